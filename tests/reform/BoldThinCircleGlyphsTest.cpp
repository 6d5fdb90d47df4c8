// Weight change over the bundled real glyphs: every stroke outline made
// bolder and thinner.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "reform/BoldThinCircle.h"

namespace {

bool IsClosed(const RecordContour& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].EndPoint() != c[(i + 1) % c.size()].P(0)) return false;
  }
  return !c.empty();
}

// The enclosed area of the outline, from a fine sampling of its records.
double Area(const RecordContour& c) {
  std::vector<Point2d> pts;
  for (const CurveRecord& r : c) {
    std::vector<Point2d> s;
    r.Sample(s, 0.05);
    if (!s.empty()) s.pop_back();
    pts.insert(pts.end(), s.begin(), s.end());
  }
  return std::fabs(CurveTool::PolygonArea2(&pts)) / 2;
}

// The glyph files fall into shards that run side by side: a weight change
// refits every cubic, which takes milliseconds per stroke.
const int kShards = 8;

class BoldThinCircleGlyphs : public ::testing::TestWithParam<int> {};

// Every bundled stroke made bolder and thinner by 5: both offsets are closed
// outlines of lines and cubics; bolder encloses more than the stroke, thinner
// less.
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
      }
    }
  }
  // About 2500 strokes in all.
  EXPECT_GT(strokes, 200);
}

INSTANTIATE_TEST_SUITE_P(Shards, BoldThinCircleGlyphs, ::testing::Range(0, kShards));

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
