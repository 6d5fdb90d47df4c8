// The stroke reform over the bundled real glyphs, end to end through the
// export: every stroke reformed with its own parts (self-reform), and the
// first stroke of every code carried onto the others of its code in the
// glyph (carry-over). Each shard prints one line per class so the README
// figures can be summed over the shards:
//   reform-stats self|carry CLASS STROKES CHANGED CLOSED DISTANCES...

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"
#include "analysis/ContourAnalyzer.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "interface/ModuleTemplates.h"
#include "interface/StrokeReform.h"
#include "kernel/CurveTool.h"

namespace {

// A reform refits cubics, which takes milliseconds a stroke: the glyph files
// fall into shards that run side by side.
const int kShards = 8;

// Self-reform: the largest distance from the new outline's flattened points
// to the old outline's polyline, in glyph units. The end fitter lays a part
// back onto the outline its own cut came from, but its anchors are found
// afresh, so a self-reformed end moves by some units: over the bundled
// strokes the median is about 10 and the 95th percentile about 35. A part
// laid more than a third of the em away has gone to the wrong place
// altogether, and a shard whose median passes 20 has lost its aim.
const double kSelfReformLimit = 333.0;
const double kSelfReformMedianLimit = 20.0;

RecordContour RecordsOf(const boost::shared_ptr<TS_Contour>& contour) {
  RecordContour r;
  if (contour) ContourToRecords(contour, &r);
  return r;
}

std::vector<Point2d> Polyline(RecordContour& c) {
  std::vector<Point2d> points;
  ContourAnalyzer(&c).Flatten(points);
  return points;
}

// The largest distance from a sample of a to the closed polyline of b.
double LargestDistance(RecordContour& a, RecordContour& b) {
  const std::vector<Point2d> pa = Polyline(a), pb = Polyline(b);
  double largest = 0;
  for (const Point2d& p : pa) {
    double nearest = 1e18;
    for (size_t i = 0; i < pb.size(); ++i) {
      const Point2d& s0 = pb[i];
      const Point2d& s1 = pb[(i + 1) % pb.size()];
      nearest = std::min(nearest, CurveTool::SegmentDistance(p.x, p.y, s0.x, s0.y, s1.x, s1.y));
    }
    largest = std::max(largest, nearest);
  }
  return largest;
}

struct ClassStats {
  int strokes = 0, changed = 0, closed = 0;
  std::vector<double> distances;
};

void Print(const char* what, const std::map<int, ClassStats>& stats) {
  for (const auto& [cls, s] : stats) {
    std::printf("reform-stats %s %d %d %d %d", what, cls, s.strokes, s.changed, s.closed);
    for (double d : s.distances) std::printf(" %.1f", d);
    std::printf("\n");
  }
}

// Dismantles the stroke's outline into fresh parts, all flagged.
void GiveOwnParts(TS_Stroke& stroke) {
  stroke.Parts()->clear();
  TSS_StrokeDismantling(*stroke.Outline(), stroke.Parts());
  for (auto& part : *stroke.Parts()) part->SetFlag(1);
}

class StrokeReformGlyphs : public ModuleTemplatesParamTest<int> {
 protected:
  void SetUp() override {
    ModuleTemplatesParamTest::SetUp();
    InstallBundledTemplates();
  }
};

// Every stroke reformed in its glyph with its own parts, under a code of its
// own so that no other stroke follows: the outline comes back whole and
// close to where it was.
TEST_P(StrokeReformGlyphs, SelfReformStaysWholeAndClose) {
  ASSERT_FALSE(ModuleKeyPointMap()->empty());
  std::map<int, ClassStats> stats;
  const std::vector<std::string> files = BundledGlyphFiles();
  for (size_t f = GetParam(); f < files.size(); f += kShards) {
    for (auto& glyph : glyphfile::ReadGlyphFile(files[f])) {
      int index = 0;
      for (auto& stroke : *glyph->Strokes()) {
        const std::string where = files[f] + " stroke " + std::to_string(index++);
        const uint32_t code = stroke->Code();
        const int cls = StrokeClassOf(code);
        if (IsWholeReplacementClass(cls)) continue;
        GiveOwnParts(*stroke);
        RecordContour before = RecordsOf(*stroke->Outline());
        const std::string pathBefore = glyphfile::SvgPathFromContour(**stroke->Outline());
        stroke->SetCode((code & ~0xFFu) | 0xFFu);
        TSS_Vorlane(glyph, stroke, boost::shared_ptr<TS_Stroke>());
        stroke->SetCode(code);
        RecordContour after = RecordsOf(*stroke->Outline());
        ClassStats& s = stats[cls];
        ++s.strokes;
        if (glyphfile::SvgPathFromContour(**stroke->Outline()) != pathBefore) ++s.changed;
        const bool whole = IsWholeOutline(after);
        s.closed += whole ? 1 : 0;
        EXPECT_TRUE(whole) << where;
        const double d = LargestDistance(after, before);
        s.distances.push_back(d);
        EXPECT_LE(d, kSelfReformLimit) << where << "\n  before " << pathBefore << "\n  after  "
                                       << glyphfile::SvgPathFromContour(**stroke->Outline());
        stroke->Parts()->clear();
      }
    }
  }
  Print("self", stats);
  std::vector<double> all;
  for (const auto& entry : stats) all.insert(all.end(), entry.second.distances.begin(), entry.second.distances.end());
  ASSERT_FALSE(all.empty());
  std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
  EXPECT_LE(all[all.size() / 2], kSelfReformMedianLimit);
}

// The first stroke of every code with two or more strokes in a glyph, with
// its own parts all flagged, carried onto the others.
TEST_P(StrokeReformGlyphs, CarryOverKeepsEveryOutlineWhole) {
  std::map<int, ClassStats> stats;
  const std::vector<std::string> files = BundledGlyphFiles();
  for (size_t f = GetParam(); f < files.size(); f += kShards) {
    for (auto& glyph : glyphfile::ReadGlyphFile(files[f])) {
      std::map<uint32_t, std::vector<boost::shared_ptr<TS_Stroke>>> byCode;
      for (auto& stroke : *glyph->Strokes()) byCode[stroke->Code()].push_back(stroke);
      for (auto& [code, strokes] : byCode) {
        const int cls = StrokeClassOf(code);
        if (strokes.size() < 2 || IsWholeReplacementClass(cls)) continue;
        GiveOwnParts(*strokes[0]);
        std::vector<std::string> before;
        for (auto& s : strokes) before.push_back(glyphfile::SvgPathFromContour(**s->Outline()));
        TSS_Vorlane(glyph, strokes[0], boost::shared_ptr<TS_Stroke>());
        ClassStats& st = stats[cls];
        for (size_t i = 1; i < strokes.size(); ++i) {
          ++st.strokes;
          if (glyphfile::SvgPathFromContour(**strokes[i]->Outline()) != before[i]) ++st.changed;
          const bool whole = IsWholeOutline(RecordsOf(*strokes[i]->Outline()));
          st.closed += whole ? 1 : 0;
          EXPECT_TRUE(whole) << files[f] << " code " << code << " stroke " << i;
        }
        strokes[0]->Parts()->clear();
      }
    }
  }
  Print("carry", stats);
}

INSTANTIATE_TEST_SUITE_P(Shards, StrokeReformGlyphs, ::testing::Range(0, kShards));

}  // namespace
