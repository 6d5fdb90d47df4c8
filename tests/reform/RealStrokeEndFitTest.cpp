// The end fitter on the bundled real glyphs: every stroke is dismantled,
// and its own head and tail pieces are trimmed and fitted back onto its
// outline at the matching key point.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledStrokes.h"

#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeEndFitter.h"
#include "tools/survey/StrokeMeasures.h"

namespace {

double Gap(Point16 p, Point2d q) { return CurveTool::PointDistance(p.X(), p.Y(), q.x, q.y); }

using measures::LargestJoinGap;

}  // namespace

// Every head and tail piece of every bundled stroke: the trim at 30 keeps
// the piece's record count and its joins, the fit at the end's own key
// point finds its anchors on nearly every outline, and it lays the cut line
// onto the two cuts. The shares pin what the fit achieves today (4722 of
// 4730 ends fitted, 3135 trimmed, 10 whose anchors lie on one line).
TEST(RealStrokeEndFit, OwnEndsFitBackOntoTheirOutline) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int ends = 0, fitted = 0, trimmed = 0, onOneLine = 0;
  ForEachDismantledBundledStroke(&map, [&](const DismantledStroke& s) {
    const std::string& file = s.file;
    const RecordContour& outline = s.outline;
    const int cls = s.strokeClass;
    const RecordContourList& pieces = s.pieces;
    const std::vector<int>& kinds = s.kinds;
    const std::vector<Point16>& keys = s.keys;
    for (size_t p = 0; p < pieces.size() && p < kinds.size(); ++p) {
      if (kinds[p] != kPieceStart && kinds[p] != kPieceEnd) continue;
      if (pieces[p]->size() < 3) continue;
      const int isHead = kinds[p] == kPieceStart ? 1 : 0;
      ++ends;
      RecordContour tpl = *pieces[p], glyphOutline = outline;
      const RecordContour before = tpl;
      StrokeEndFitter fitter;
      fitter.SetRecords(&tpl);
      fitter.SetGlyphAndClass(&glyphOutline, cls);
      fitter.TrimCorner(30);
      if (tpl.size() != before.size()) ADD_FAILURE() << "trim changed the record count";
      bool changed = false;
      for (size_t i = 0; i < tpl.size(); ++i) changed |= tpl[i].P(0) != before[i].P(0);
      if (changed) ++trimmed;
      // The trim moves one join by at most the rounding of a crossing.
      EXPECT_LE(LargestJoinGap(tpl), std::max(1, LargestJoinGap(before))) << file << " class " << cls;

      std::vector<Point2d> source;
      fitter.TemplateAnchors(&source);
      // Three anchors on one line fix no affine map: the fit then keeps
      // the shape and cannot pass through all three.
      const double area = (source[1].x - source[0].x) * (source[2].y - source[0].y) -
                          (source[1].y - source[0].y) * (source[2].x - source[0].x);
      const bool collinear = std::fabs(area) < 1.0;
      const Point16 key = isHead ? keys.front() : keys.back();
      if (!fitter.FitByThreePoints(isHead, key)) {
        EXPECT_TRUE(fitter.Cuts().empty());
        continue;
      }
      ++fitted;
      ASSERT_EQ(fitter.Cuts().size(), 2u);
      // The outline is only read.
      ASSERT_EQ(glyphOutline.size(), outline.size());
      // The cut line's two ends are carried exactly onto the two cut
      // points (within the rounding of the crossing and the records).
      const CutPos c0 = fitter.Cuts()[0], c1 = fitter.Cuts()[1];
      const Point2d q0 = outline[c0.record].PointAt(c0.t), q1 = outline[c1.record].PointAt(c1.t);
      const Point16 a = tpl[0].P(0), b = tpl[0].EndPoint();
      const double match = std::min(std::max(Gap(a, q0), Gap(b, q1)), std::max(Gap(a, q1), Gap(b, q0)));
      if (collinear) {
        ++onOneLine;
        continue;
      }
      EXPECT_LT(match, 2.5) << file << " class " << cls << (isHead ? " head" : " tail");
    }
  });
  EXPECT_GE(fitted * 100, ends * 99) << fitted << " of " << ends;
  EXPECT_GT(trimmed * 2, ends) << trimmed << " of " << ends;
  EXPECT_LT(onOneLine * 100, ends) << onOneLine << " of " << ends;
}
