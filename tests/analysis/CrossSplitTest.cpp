#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "analysis/CrossSplit.h"

namespace {

double Area(RecordContour& half) { return ContourAnalyzer(&half).PixelArea(); }

}  // namespace

TEST(CrossSplit, BarIsCutIntoItsTwoRuns) {
  const RecordContour bar = Bar();
  RecordContour a, b;
  int hit = -1;
  // 0.025 along the lower flank, 20 from the left cap.
  ASSERT_EQ(SplitAtCrossCut(&bar, 1, 0.025, hit, &a, &b), 1);
  EXPECT_EQ(hit, 3);
  EXPECT_EQ(Area(a), 78000);
  EXPECT_EQ(Area(b), 2000);
  ASSERT_EQ(a.size(), 3u);  // rest of the lower flank, right cap, upper flank to the crossing
  ASSERT_EQ(b.size(), 3u);  // rest of the upper flank, left cap, lower flank to the cut
  EXPECT_EQ(a.front().P(0), Point16(120, 550));
  EXPECT_EQ(a.back().EndPoint(), Point16(120, 450));
  EXPECT_EQ(b.front().P(0), Point16(120, 450));
  EXPECT_EQ(b.back().EndPoint(), Point16(120, 550));
  for (const RecordContour* half : {&a, &b})
    for (size_t i = 1; i < half->size(); ++i) EXPECT_EQ((*half)[i].P(0), (*half)[i - 1].EndPoint());
}

TEST(CrossSplit, CrossingOnANeighbourLeavesOneHalfTwoRecords) {
  // A trapezoid whose right side leans over the lower flank.
  const RecordContour shape = Lines({{100, 450}, {100, 550}, {300, 550}, {200, 450}});
  struct Case {
    const char* name;
    int a;
    double t;
    int hit;
    size_t sizeA, sizeB;
  } cases[] = {
      // From the lower flank at x = 250 the normal meets the record after.
      {"lands on the next record", 1, 0.75, 2, 2, 4},
      // From the middle of the slanted side it meets the record before.
      {"lands on the previous record", 2, 0.5, 1, 4, 2},
  };
  for (const Case& c : cases) {
    RecordContour a, b;
    int hit = -1;
    ASSERT_EQ(SplitAtCrossCut(&shape, c.a, c.t, hit, &a, &b), 1) << c.name;
    EXPECT_EQ(hit, c.hit) << c.name;
    EXPECT_EQ(a.size(), c.sizeA) << c.name;
    EXPECT_EQ(b.size(), c.sizeB) << c.name;
  }
}

TEST(CrossSplit, RefusedCutsLeaveTheHalvesUntouched) {
  const RecordContour bar = Bar(), back = Reversed(Bar()), empty;
  const CurveRecord marker(kKindLine, Point16(1, 2), Point16(3, 4));
  struct Case {
    const char* name;
    const RecordContour* outline;
    int a;
    bool halves;
  } cases[] = {
      {"index equal to n", &bar, 4, true},
      {"negative index", &bar, -1, true},
      {"empty outline", &empty, 0, true},
      {"no outline", nullptr, 0, true},
      {"missing half", &bar, 1, false},
      {"normal meets nothing", &back, 1, true},
  };
  for (const Case& c : cases) {
    RecordContour a = {marker}, b = {marker};
    int hit = -7;
    EXPECT_EQ(SplitAtCrossCut(c.outline, c.a, 0.5, hit, &a, c.halves ? &b : nullptr), 0) << c.name;
    EXPECT_EQ(hit, -7) << c.name;
    EXPECT_EQ(a.size(), 1u) << c.name;
    EXPECT_EQ(b.size(), 1u) << c.name;
  }
}
