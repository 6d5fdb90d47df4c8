#include <gtest/gtest.h>

#include "analysis/ContourFixtures.h"
#include "analysis/CornerFinder.h"

TEST(CornerFinder, InnerCornerOfATurn) {
  for (int k = 0; k < 6; ++k) {
    RecordContour turn = Rotated(TurnL(), k);
    int index = -1;
    ASSERT_EQ(CornerFinder(&turn).Find(index), 1) << k;
    EXPECT_EQ(turn[index].P(0), Point16(750, 250)) << k;
  }
}

TEST(CornerFinder, SmallAndConvexContoursGiveRecordZero) {
  RecordContour empty;
  int index = -1;
  EXPECT_EQ(CornerFinder(nullptr).Find(index), 0);
  EXPECT_EQ(CornerFinder(&empty).Find(index), 0);
  EXPECT_EQ(index, -1);
  RecordContour bar = Bar();  // four records: no hull
  EXPECT_EQ(CornerFinder(&bar).Find(index), 1);
  EXPECT_EQ(index, 0);
  RecordContour hexagon = Lines({{100, 0}, {0, 50}, {0, 150}, {100, 200}, {200, 150}, {200, 50}});
  index = -1;
  EXPECT_EQ(CornerFinder(&hexagon).Find(index), 1);
  EXPECT_EQ(index, 0);
}

// The inner corner rounded by a cubic that bulges into it: the cubic is cut
// at its largest bulge, the second half starts deepest, and the record
// reported is the cubic itself.
TEST(CornerFinder, DeepestPlaceOnABulgyCubicReportsTheCubic) {
  RecordContour turn = TurnL();
  turn[1].SetPoint(Point16(650, 250), 1);
  turn.insert(turn.begin() + 2, CurveRecord(kKindCubic, Point16(650, 250), Point16(750, 250), Point16(750, 250),
                                            Point16(750, 350)));
  turn[3].SetPoint(Point16(750, 350), 0);
  ASSERT_TRUE(turn[2].IsBulgy());
  int index = -1;
  ASSERT_EQ(CornerFinder(&turn).Find(index), 1);
  EXPECT_EQ(index, 2);
}
