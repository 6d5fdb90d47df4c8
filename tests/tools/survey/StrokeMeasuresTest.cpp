// The measures the survey holds the whole set to, on shapes small enough to
// see the answer.

#include <cmath>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "tools/survey/StrokeMeasures.h"

namespace {

RecordContour Records(const std::string& d) {
  RecordContour out;
  ContourToRecords(glyphfile::ContourFromSvgPath(d), &out);
  return out;
}

// Runs with the clockwise normal pointing into the bar, as outlines do.
const char kBar[] = "M 100 450 L 100 550 L 900 550 L 900 450 Z";

}  // namespace

TEST(StrokeMeasures, CodesInOrderCountsEachKindAndRefusesOtherOrders) {
  struct Case {
    std::vector<int> codes;
    bool inOrder;
    measures::PartCounts counts;
  } cases[] = {
      {{0, 1}, true, {1, 1, 0, 0}},
      {{0, 1, 3, 4, 5}, true, {1, 1, 0, 1}},
      // Two turns and both ends: copies from the highest code in steps of 2.
      {{0, 1, 3, 4, 6, 8, 10, 12}, true, {1, 1, 0, 2}},
      // A tail hook after the turn, no tail piece.
      {{0, 3, 2, 4, 5}, true, {1, 0, 1, 1}},
      {{}, true, {0, 0, 0, 0}},
      {{1, 0}, false, {}},
      {{0, 1, 3, 4}, false, {}},        // turn codes not a multiple of 3
      {{0, 1, 3, 5, 4}, false, {}},     // copies out of order
      {{0, 1, 2, 2, 2}, false, {}},     // more hooks than two ends
  };
  for (const Case& c : cases) {
    measures::PartCounts got;
    const bool inOrder = measures::CodesInOrder(c.codes, got);
    EXPECT_EQ(inOrder, c.inOrder) << ::testing::PrintToString(c.codes);
    if (c.inOrder) {
      EXPECT_TRUE(got == c.counts) << ::testing::PrintToString(c.codes);
    }
  }
}

TEST(StrokeMeasures, JudgePartsWantsEveryTemplatePartClosed) {
  const measures::PartCounts bar{1, 1, 0, 0};
  measures::PartList parts;
  parts.push_back(glyphfile::ContourFromSvgPath("M 100 450 L 150 450 L 150 550 L 100 550 Z", 0));
  measures::DismantleVerdict v = measures::JudgeParts(parts, bar);
  EXPECT_TRUE(v.placed);
  EXPECT_FALSE(v.complete);  // the tail is missing
  parts.push_back(glyphfile::ContourFromSvgPath("M 850 450 L 900 450 L 900 550 L 850 550 Z", 1));
  v = measures::JudgeParts(parts, bar);
  EXPECT_TRUE(v.complete);
  EXPECT_TRUE(v.closed);
  parts.push_back(glyphfile::ContourFromSvgPath("M 850 450 L 900 450 L 900 550", 3));
  v = measures::JudgeParts(parts, bar);
  EXPECT_FALSE(v.closed);
  EXPECT_FALSE(v.complete);
  EXPECT_FALSE(measures::JudgeParts({}, bar).placed);
}

TEST(StrokeMeasures, FarthestFromTheOutlineAndReachBeyondTheBox) {
  const RecordContour bar = Records(kBar);
  EXPECT_EQ(measures::FarthestFrom(bar, bar), 0);
  // The same bar 6 units wider on every side: every point 6 off, corners
  // 6 * sqrt 2.
  const RecordContour wider = Records("M 94 444 L 94 556 L 906 556 L 906 444 Z");
  EXPECT_NEAR(measures::FarthestFrom(wider, bar), 6 * std::sqrt(2.0), 1e-9);
  // A spike far out on one flank.
  const RecordContour spiked = Records("M 100 450 L 100 550 L 900 550 L 900 450 L 540 450 L 520 100 L 500 450 Z");
  EXPECT_NEAR(measures::FarthestFrom(spiked, bar), 350, 1e-9);
  // Stopping early still reports a distance past the limit.
  EXPECT_GT(measures::FarthestFrom(spiked, bar, 15), 15);

  const Box16 box = measures::BoxOf(bar);
  EXPECT_EQ(measures::ReachBeyond(bar, box), 0);
  EXPECT_EQ(measures::ReachBeyond(spiked, box), 350);
  const Box16 both = measures::UnionOf(box, measures::BoxOf(spiked));
  EXPECT_EQ(measures::ReachBeyond(spiked, both), 0);
  // A line's two unused points, which a map applied to all four points of
  // a moved end leaves anywhere, are no points of the outline.
  RecordContour moved = bar;
  moved[0].SetPoint(Point16(689, -1060), 2);
  moved[0].SetPoint(Point16(689, -1060), 3);
  EXPECT_EQ(measures::ReachBeyond(moved, box), 0);
  EXPECT_EQ(measures::BoxOf(moved).minY, box.minY);
}

TEST(StrokeMeasures, JoinGapsAndClosedRecords) {
  RecordContour bar = Records(kBar);
  EXPECT_TRUE(measures::IsClosed(bar));
  EXPECT_EQ(measures::LargestJoinGap(bar), 0);
  bar.erase(bar.begin() + 2);  // the right end goes: a gap of 100 across
  EXPECT_FALSE(measures::IsClosed(bar));
  EXPECT_EQ(measures::LargestJoinGap(bar), 100);
  EXPECT_FALSE(measures::IsClosed(RecordContour()));
}

TEST(StrokeMeasures, WeightChangeOfABarStaysNearAndMovesTheArea) {
  const RecordContour bar = Records(kBar);
  const double area = measures::Area(bar);
  EXPECT_NEAR(area, 80000, 1e-6);
  for (int bold : {1, 0}) {
    const measures::WeightChange w = measures::ChangeWeight(bar, 5, bold);
    EXPECT_TRUE(w.closed);
    EXPECT_TRUE(w.linesAndCubics);
    EXPECT_LE(w.farthest, measures::kFarOffsetFactor * 5);
    EXPECT_EQ(w.area > area, bold == 1);
  }
}
