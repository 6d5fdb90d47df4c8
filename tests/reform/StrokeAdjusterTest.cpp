#include <vector>

#include <gtest/gtest.h>

#include "reform/StrokeAdjuster.h"

namespace {

// A closed contour of lines through the points, the last back to the first.
RecordContour Lines(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<std::pair<int, int>> v(pts);
  RecordContour c;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    c.push_back(CurveRecord(kKindLine, Point16(a.first, a.second), Point16(b.first, b.second)));
  }
  return c;
}

std::vector<Point16> Starts(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

// A bar from the left turning down into a post: start cut (100,150)-(100,250),
// end cut (750,900)-(850,900).
RecordContour Turn() { return Lines({{100, 150}, {100, 250}, {750, 250}, {750, 900}, {850, 900}, {850, 150}}); }

TEST(StrokeAdjuster, WorkingStrokeIsAnOwnedCopy) {
  RecordContour shape = Turn();
  const RecordContour original = shape;
  StrokeAdjuster adj(nullptr);
  EXPECT_EQ(adj.WorkingStroke(), nullptr);
  adj.SetWorkingStroke(&shape);
  ASSERT_NE(adj.WorkingStroke(), nullptr);
  EXPECT_NE(adj.WorkingStroke(), &shape);
  (*adj.WorkingStroke())[0].SetPoint(Point16(1, 1), 0);
  EXPECT_EQ(Starts(shape), Starts(original));  // the shape is never changed
  // A later part replaces the copy; a missing shape gives an empty stroke.
  RecordContour other = Lines({{0, 0}, {0, 10}, {10, 10}});
  adj.SetWorkingStroke(&other);
  EXPECT_EQ(Starts(*adj.WorkingStroke()), Starts(other));
  adj.SetWorkingStroke(nullptr);
  ASSERT_NE(adj.WorkingStroke(), nullptr);
  EXPECT_TRUE(adj.WorkingStroke()->empty());
}

TEST(StrokeAdjuster, TurnPairsAreCopied) {
  RecordContour a = Turn(), b = Turn();
  TurnPairMap pairs = {{0, {&a, &b}}};
  StrokeAdjuster adj(nullptr);
  adj.SetTurnPairs(pairs);
  pairs.clear();
  ASSERT_EQ(adj.TurnPairs().size(), 1u);
  EXPECT_EQ(adj.TurnPairs().at(0).first, &a);
  EXPECT_EQ(adj.TurnPairs().at(0).second, &b);
}

TEST(StrokeAdjuster, FindRecordOfJunction) {
  RecordContour outline = Turn();
  StrokeAdjuster adj(&outline);
  adj.JunctionPoints() = {Point16(750, 250), Point16(750, 900), Point16(250, 750)};
  struct Case {
    int k;
    int found;
    int record;
  };
  // (250, 750) swaps the halves of a start point: both must match.
  const Case cases[] = {{0, 1, 2}, {1, 1, 3}, {2, 0, -1}, {3, 0, -1}, {-1, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    int record = -1;
    EXPECT_EQ(adj.FindRecordOfJunction(c.k, &record), c.found);
    EXPECT_EQ(record, c.record);
  }
}

TEST(StrokeAdjuster, FindContourIndexMatchesTheTwin) {
  RecordContour outline = Turn();
  RecordContour shorter = Lines({{100, 150}, {100, 250}, {750, 250}});
  RecordContour moved = Lines({{100, 150}, {100, 250}, {750, 250}, {750, 900}, {850, 900}, {851, 150}});
  RecordContour twin = Turn();
  // Only the starts are compared: a twin whose last record ends elsewhere
  // still matches.
  twin[5].SetPoint(Point16(0, 0), 1);
  RecordContour later = Turn();
  RecordContourList glyph = {&shorter, nullptr, &moved, &twin, &later};
  StrokeAdjuster adj(&outline);
  int index = -1;
  EXPECT_EQ(adj.FindContourIndex(&index), 0);  // no glyph outlines yet
  adj.SetGlyphRecords(&glyph);
  ASSERT_EQ(adj.FindContourIndex(&index), 1);
  EXPECT_EQ(index, 3);
  RecordContourList none = {&shorter, &moved};
  adj.SetGlyphRecords(&none);
  index = -1;
  EXPECT_EQ(adj.FindContourIndex(&index), 0);
  EXPECT_EQ(index, -1);
}

TEST(StrokeAdjuster, LocateEndsRotatesTheStartToRecordZero) {
  constexpr int kTurnClass = 41;
  StrokeKeyPointMap map = {{kTurnClass, {Point16(100, 200), Point16(800, 200), Point16(800, 900)}}};
  // The turn with its records rotated: the start cut is record 2.
  RecordContour outline = Lines({{750, 900}, {850, 900}, {850, 150}, {100, 150}, {100, 250}, {750, 250}});
  StrokeAdjuster adj(&outline);
  adj.SetKeyPointMap(&map);
  adj.SetStrokeClass(kTurnClass + 1);
  EXPECT_EQ(adj.LocateEnds(), 0);  // a class without a template
  adj.SetStrokeClass(kTurnClass);
  ASSERT_EQ(adj.LocateEnds(), 1);
  EXPECT_EQ(adj.HeadEndRecord(), 0);
  EXPECT_EQ(outline[0].P(0), Point16(100, 150));
  EXPECT_EQ(outline[adj.TailEndRecord()].P(0), Point16(750, 900));
}

}  // namespace
