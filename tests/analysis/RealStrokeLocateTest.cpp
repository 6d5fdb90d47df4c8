// Stroke location over the bundled real glyphs: every stroke outline of
// every glyph, with the bundled stroke templates.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"

#include "analysis/ContourAnalyzer.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"

namespace {


// Whether b holds the records of a, cyclically shifted.
bool IsRotationOf(const RecordContour& a, const RecordContour& b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  const size_t n = a.size();
  for (size_t k = 0; k < n; ++k) {
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) same = std::memcmp(&a[(i + k) % n], &b[i], sizeof(CurveRecord)) == 0;
    if (same) return true;
  }
  return false;
}

}  // namespace

// Every bundled stroke: location only rotates the outline, answers indices
// of its records, and finds the start and end of nearly all strokes, and a
// corner for every turn of nearly all turning strokes. The shares pin what
// the searches achieve on these outlines today (2469 of 2511 strokes
// located, 489 of 502 turning strokes with all their corners).
TEST(RealStrokeLocate, BundledStrokesAreLocated) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int strokes = 0, located = 0, turning = 0, allCorners = 0, pieces = 0;
  for (const std::string& file : BundledGlyphFiles()) {
    for (auto& glyph : glyphfile::ReadGlyphFile(file)) {
      for (auto& stroke : *glyph->Strokes()) {
        RecordContour outline;
        ContourToRecords(*stroke->Outline(), &outline);
        const RecordContour original = outline;
        const int cls = StrokeClassOf(stroke->Code());
        const int n = static_cast<int>(outline.size());
        ++strokes;
        ContourAnalyzer view(&outline);
        view.SetKeyPointMap(&map);
        int start = -1, end = -1;
        if (view.LocateStroke(&outline, cls, start, end)) {
          ++located;
          EXPECT_EQ(start, 0);
          EXPECT_TRUE(end > 0 && end < n) << file << " class " << cls;
        }
        ASSERT_TRUE(IsRotationOf(original, outline)) << file << " class " << cls;

        const auto entry = map.find(cls);
        if (entry != map.end() && entry->second.size() >= 3) {
          ++turning;
          std::vector<Point16> corners;
          EXPECT_EQ(view.FindStrokeCorners(cls, corners), 1);
          EXPECT_LE(corners.size() + 2, entry->second.size());
          allCorners += corners.size() + 2 == entry->second.size();
        }

        RecordContour piece = original;
        int first = -1, second = -1;
        if (ContourAnalyzer(&piece).FindStrokeEnds(first, second)) {
          ++pieces;
          EXPECT_EQ(first, 0);
          EXPECT_TRUE(second > 0 && second < n);
        }
        ASSERT_TRUE(IsRotationOf(original, piece));
      }
    }
  }
  ASSERT_GT(strokes, 2000);
  EXPECT_GE(located, strokes * 97 / 100);
  EXPECT_GE(allCorners, turning * 95 / 100);
  EXPECT_GE(pieces, strokes * 97 / 100);
}
