// Weight change over the bundled real glyphs: every stroke outline made
// bolder and thinner.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "reform/BoldThinCircle.h"
#include "tools/survey/StrokeMeasures.h"

namespace {

using measures::Area;
using measures::IsClosed;

// The outline as a chain of short chords, for distances to it.
std::vector<std::pair<Point2d, Point2d>> Chords(const RecordContour& c) {
  std::vector<std::pair<Point2d, Point2d>> chords;
  for (const CurveRecord& r : c) {
    std::vector<Point2d> s;
    r.Sample(s, 0.01);
    for (size_t i = 1; i < s.size(); ++i) chords.push_back({s[i - 1], s[i]});
  }
  return chords;
}

double DistanceToChord(Point2d p, const std::pair<Point2d, Point2d>& c) {
  const double dx = c.second.x - c.first.x, dy = c.second.y - c.first.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - c.first.x) * dx + (p.y - c.first.y) * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(p.x - c.first.x - t * dx, p.y - c.first.y - t * dy);
}

// The farthest point of offset (sampled along its records) from outline,
// when it lies farther than bound; 0 when every point lies within it.
double FarthestBeyond(const RecordContour& outline, const RecordContour& offset, double bound) {
  const std::vector<std::pair<Point2d, Point2d>> chords = Chords(outline);
  double worst = 0;
  for (const CurveRecord& r : offset) {
    std::vector<Point2d> s;
    r.Sample(s, 0.05);
    for (const Point2d& p : s) {
      double best = 1e18;
      for (const auto& c : chords) {
        best = std::min(best, DistanceToChord(p, c));
        if (best <= bound) break;
      }
      if (best > bound) worst = std::max(worst, best);
    }
  }
  return worst;
}

// How far a weight change may move any point: the distance itself, with
// room for the mitres (limited to a few times the distance) and the refits.
const double kOffsetReach = 3;

// The glyph files fall into shards that run side by side: a weight change
// refits every cubic, which takes milliseconds per stroke.
const int kShards = 8;

class BoldThinCircleGlyphs : public ::testing::TestWithParam<int> {};

// Every bundled stroke made bolder and thinner by 5: both offsets are closed
// outlines of lines and cubics; bolder encloses more than the stroke, thinner
// less. At 2 and at 5 no point of either lies farther than three times the
// distance from the stroke.
TEST_P(BoldThinCircleGlyphs, BundledStrokesAreOffsetClosedBothWays) {
  const double d = 5;
  int strokes = 0;
  const std::vector<std::string> files = BundledGlyphFiles();
  for (size_t f = GetParam(); f < files.size(); f += kShards) {
    const std::string& file = files[f];
    for (auto& glyph : glyphfile::ReadGlyphFile(file)) {
      for (auto& stroke : *glyph->Strokes()) {
        RecordContour outline;
        ContourToRecords(*stroke->Outline(), &outline);
        if (outline.size() < 2) continue;
        ++strokes;
        const double area = Area(outline);
        RecordContour bolder, thinner;
        BoldThinCircle(outline, d, 1).OffsetContour(bolder);
        BoldThinCircle(outline, d, 0).OffsetContour(thinner);
        const std::string where = file + " stroke code " + std::to_string(stroke->Code());
        for (const RecordContour* c : {&bolder, &thinner}) {
          EXPECT_TRUE(IsClosed(*c)) << where;
          for (const CurveRecord& r : *c) EXPECT_TRUE(r.Kind() == kKindLine || r.Kind() == kKindCubic) << where;
        }
        EXPECT_GT(Area(bolder), area) << where;
        EXPECT_LT(Area(thinner), area) << where;
        EXPECT_EQ(FarthestBeyond(outline, bolder, kOffsetReach * d), 0) << where << " bolder by " << d;
        EXPECT_EQ(FarthestBeyond(outline, thinner, kOffsetReach * d), 0) << where << " thinner by " << d;
        for (int bold : {1, 0}) {
          RecordContour offset;
          BoldThinCircle(outline, 2, bold).OffsetContour(offset);
          EXPECT_EQ(FarthestBeyond(outline, offset, kOffsetReach * 2), 0) << where << " bold " << bold << " by 2";
        }
      }
    }
  }
  // About 2500 strokes in all.
  EXPECT_GT(strokes, 200);
}

INSTANTIATE_TEST_SUITE_P(Shards, BoldThinCircleGlyphs, ::testing::Range(0, kShards));

// Real strokes that a weight change once carried far out
// (tests/data/weight-change-strokes.txt): where a record of a unit or two
// runs back along its flank an unlimited mitre ran thousands of units out,
// and at a tip tighter than the distance one refitted cubic missed its
// offset points. Both ways, at the distance that showed it, the offset is
// closed and stays near the stroke.
TEST(BoldThinCircleGlyphs, StrokesOnceCarriedFarOutStayNearTheStroke) {
  int cases = 0;
  for (const std::string& line : TestDataLines("weight-change-strokes.txt")) {
    std::istringstream fields(line);
    std::string code, character, svg;
    int index = 0;
    double d = 0;
    fields >> code >> character >> index >> d;
    std::getline(fields, svg);
    RecordContour outline;
    ContourToRecords(glyphfile::ContourFromSvgPath(svg), &outline);
    ++cases;
    for (int bold : {1, 0}) {
      RecordContour offset;
      BoldThinCircle(outline, d, bold).OffsetContour(offset);
      const std::string where = code + " stroke " + std::to_string(index) + " bold " + std::to_string(bold);
      EXPECT_TRUE(IsClosed(offset)) << where;
      EXPECT_EQ(FarthestBeyond(outline, offset, kOffsetReach * d), 0) << where;
    }
  }
  EXPECT_EQ(cases, 3);
}

RecordContour Moved(const RecordContour& c, int dx, int dy) {
  RecordContour out = c;
  for (CurveRecord& r : out) {
    for (int i = 0; i < 4; ++i) r.SetPoint(Point16(r.P(i).X() + dx, r.P(i).Y() + dy), i);
  }
  return out;
}

// A stroke near the top or left edge offsets past 0. Where two offset
// records are trimmed at their crossing they meet on whole units, and
// rounding such a corner again must not move its negative coordinates: the
// bundled dots moved well past 0 and thickened by 10 all stay closed.
TEST(BoldThinCircleGlyphs, DotsOffsetInNegativeCoordinatesStayClosed) {
  int dots = 0;
  for (const std::string& file : BundledGlyphFiles()) {
    for (auto& glyph : glyphfile::ReadGlyphFile(file)) {
      for (auto& stroke : *glyph->Strokes()) {
        if (StrokeClassOf(stroke->Code()) != 5) continue;
        RecordContour outline;
        ContourToRecords(*stroke->Outline(), &outline);
        if (outline.size() < 2) continue;
        ++dots;
        RecordContour bolder;
        BoldThinCircle(Moved(outline, -1100, -1100), 10, 1).OffsetContour(bolder);
        EXPECT_TRUE(IsClosed(bolder)) << file << " stroke code " << stroke->Code();
      }
    }
  }
  EXPECT_GT(dots, 100);
}

}  // namespace
