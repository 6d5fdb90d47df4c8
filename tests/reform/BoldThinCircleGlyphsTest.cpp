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
#include "tools/survey/StrokeMeasures.h"

namespace {

using measures::Area;
using measures::IsClosed;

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

}  // namespace
