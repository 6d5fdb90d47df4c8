// The turn reform over the turn pieces of the bundled real glyphs: every
// turn is reformed with its own piece as the edited turn, so the outline
// must come back closed and where it was.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "BundledStrokes.h"

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"
#include "reform/StrokeEndFitter.h"

namespace {

// The largest distance from the samples of `changed` (every tenth of every
// record, rounded) to `original`.
double FarthestSample(const RecordContour& changed, RecordContour original) {
  const ContourAnalyzer view(&original);
  double farthest = 0.0;
  for (const CurveRecord& r : changed) {
    for (int i = 0; i <= 10; ++i) {
      int index = 0;
      double t = 0.0;
      Point16 foot;
      farthest = std::max(farthest, view.NearestRecord(RoundHalfAwayPoint(r.PointAt(i / 10.0)), index, t, foot));
    }
  }
  return farthest;
}

// The cut point and junction flag that the reform run hands over for the
// turn whose junction starts record r: a round junction is cut at its
// control apex.
Point16 TurnCut(const RecordContour& outline, int r, int* junctionSharp) {
  const int n = static_cast<int>(outline.size());
  const CurveRecord& rec = outline[r];
  double t = 0.0;
  *junctionSharp = 1;
  if (ContourAnalyzer::IsSmoothJunction(outline[CyclicIndex(r - 1, n)], rec) == 1 && !IsLineKind(rec.Kind()) &&
      rec.MaxBulge(t) > 0.15) {
    *junctionSharp = 0;
    return TruncatePoint(rec.ControlApex());
  }
  return rec.P(0);
}

}  // namespace

TEST(StrokeAdjusterTurnGlyphs, OwnTurnComesBackClosedAndInPlace) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int turns = 0, hooked = 0, rebuilt = 0, open = 0;
  std::vector<double> distances;
  ForEachDismantledBundledStroke(&map, [&](const DismantledStroke& s) {
    int k = -1;
    for (size_t p = 0; p < s.pieces.size() && p < s.kinds.size(); ++p) {
      if (s.kinds[p] != kPieceMiddle) continue;
      ++k;
      if (k >= static_cast<int>(s.junctions.size())) break;
      RecordContour outline = s.outline;
      int r = 0;
      if (!ContourAnalyzer::FindRecordByStart(&outline, s.junctions[k], r)) continue;
      ++turns;
      int junctionSharp = 1;
      const Point16 cut = TurnCut(outline, r, &junctionSharp);
      RecordContour piece = *s.pieces[p];
      StrokeAdjuster adj(&outline);
      adj.SetStrokeClass(s.strokeClass);
      adj.SetTurnPiece(&piece);
      adj.SetWorkingStroke(s.pieces[p]);
      adj.SetOutlineJunctionSharp(junctionSharp);
      const bool hook = adj.TurnHookClass() != 0;
      const int result = adj.ReformTurn(cut);
      if (hook) ++hooked;
      if (result == 0) continue;
      if (!hook) ++rebuilt;
      // The rebuild joins the outline's split records to the working flanks
      // where the flank ends were laid, which may be a unit or, where an
      // anchor could not be laid (a curved outline record), up to the 30 of
      // the anchor search apart: the reform run closes those gaps last.
      if (!hook) CloseContourGaps(&outline);
      if (ContourAnalyzer(&outline).IsClosed(0) != 1) {
        ++open;
        ADD_FAILURE() << s.file << " class " << s.strokeClass << " turn " << k << " comes back open";
        continue;
      }
      if (!hook) distances.push_back(FarthestSample(outline, s.outline));
    }
  });
  std::sort(distances.begin(), distances.end());
  const auto at = [&](double q) { return distances.empty() ? 0.0 : distances[static_cast<size_t>(q * (distances.size() - 1))]; };
  printf("turns %d, to the hook fitter %d, rebuilt %d, open %d; farthest sample: median %.2f, 95%% %.2f, max %.2f\n",
         turns, hooked, rebuilt, open, at(0.5), at(0.95), at(1.0));
  // Today: of 453 turns 183 go to the hook fitter and 124 are rebuilt; the
  // farthest sample lies 1.8 from the old outline at the median and 24 at
  // the 95th percentile (an anchor matched by a parameter that lands up to
  // 10 along a steep curve from the anchor's foot).
  EXPECT_EQ(open, 0);
  EXPECT_GT(rebuilt, 100);
  EXPECT_LT(at(0.5), 3.0);
  EXPECT_LT(at(0.95), 30.0);
}
