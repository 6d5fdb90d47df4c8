/*
 * Fits a template stroke end to an outline by three matching points, and shortens a template by
 * moving its cut line. FitByThreePoints drives the fit: TemplateAnchors picks the source points,
 * the distance between the first two sets how far GlyphAnchors walks along the outline, and the
 * affine map estimated from both triples moves the template. The order of points must agree in
 * both triples: a point out along the end, the cut on that same side, then the cut across the
 * stroke. GlyphAnchors also fills the shared cuts list that later splicing reads. TrimCorner
 * stands apart and uses only the template.
 */
#include "reform/StrokeEndFitter.h"

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "platform/AffineEstimation.h"
#include "platform/Region.h"

namespace {

// Fewer records than a cut line and two flanks hold no end to fit.
bool HoldsAnEnd(const RecordContour* contour) { return contour && contour->size() >= 3; }

Point2d ToPoint2d(Point16 p) { return Point2d(p.X(), p.Y()); }

}  // namespace

void StrokeEndFitter::TemplateAnchors(std::vector<Point2d>* out) const {
  if (!out) return;
  out->clear();
  if (!HoldsAnEnd(templateRecords)) return;
  const RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());

  platform::Rect box;
  std::vector<Point2d> extremes;
  ContourAnalyzer(templateRecords).ExactExtremePoints(box, extremes);

  const CurveRecord& r1 = tpl[1];
  const double a = r1.ChordAngle();
  const Point16 s1 = r1.P(0), e1 = r1.EndPoint();
  // The extreme that lies farthest out along the end, seen from the
  // direction in which record 1 leaves the cut line.
  bool flag;
  Point2d chosen;
  if (a < 2 || a > 178) {
    flag = e1.X() < s1.X();
    chosen = flag ? CurveTool::MinXPoint(&extremes) : CurveTool::MaxXPoint(&extremes);
  } else {
    // Away from the near-horizontal case the direction is read from y, which grows downward. With
    // a chord angle of 30 and e1 above s1, flag is true and the extreme of greatest x is taken; at
    // 150 the same rise takes the least x.
    flag = e1.Y() < s1.Y();
    if (a >= 2 && a < 40) {
      chosen = flag ? CurveTool::MaxXPoint(&extremes) : CurveTool::MinXPoint(&extremes);
    } else if (a > 140 && a <= 178) {
      chosen = flag ? CurveTool::MinXPoint(&extremes) : CurveTool::MaxXPoint(&extremes);
    } else {
      // 88 < a < 92, 40 <= a <= 88 and 92 <= a <= 140 all take y.
      chosen = flag ? CurveTool::MinYPoint(&extremes) : CurveTool::MaxYPoint(&extremes);
    }
  }
  const Point16 q = RoundHalfAwayPoint(chosen);
  // The flank is the one that runs toward the chosen extreme's side: record 1 when it heads there
  // itself, else record n-1. Projecting q onto its line puts the first anchor in line with that
  // flank.
  const CurveRecord& flank = flag ? tpl[n - 1] : tpl[1];
  out->push_back(CurveTool::FootOfPerpendicular(flank.P(0), flank.EndPoint(), q));
  const CurveRecord& cut = tpl[0];
  // The cut line's end on the chosen flank goes first, since record n-1 ends at P(0) and record 1
  // starts at EndPoint(). FitByThreePoints relies on this when it measures from the first anchor
  // to the second.
  if (flag) {
    out->push_back(ToPoint2d(cut.P(0)));
    out->push_back(ToPoint2d(cut.EndPoint()));
  } else {
    out->push_back(ToPoint2d(cut.EndPoint()));
    out->push_back(ToPoint2d(cut.P(0)));
  }
}

int StrokeEndFitter::WalkContour(const RecordContour* contour, int start, double length, bool backward, int* index,
                                 double* t) {
  if (!contour || !index || !t) return 0;
  const int m = static_cast<int>(contour->size());
  double walked = 0.0;
  // Stopping at m - 1 steps keeps the walk from coming back round to record start.
  for (int k = 1; k < m; ++k) {
    const int r = CyclicIndex(backward ? start - k : start + k, m);
    const CurveRecord& rec = (*contour)[r];
    const double arc = rec.ArcLength();
    // With arcs of 30 and 50 and a length of 60, the first record is passed and the second is hit
    // with rest 30. An exact fit counts as a hit, at the far end of the record.
    if (!(walked + arc < length)) {
      const double rest = length - walked;
      double u = 0.0;
      if (backward) {
        CurveRecord reversed = rec;
        rec.ReverseInto(reversed);
        reversed.ParamAtDistance(reversed.P(0), rest, u);
        // The distance was measured from the record's end, so the parameter is turned back to the
        // record's own direction: 0.3 on the reversed copy is 0.7 here.
        u = 1.0 - u;
      } else {
        rec.ParamAtDistance(rec.P(0), rest, u);
      }
      *index = r;
      *t = u;
      return 1;
    }
    walked += arc;
  }
  return 0;
}

int StrokeEndFitter::WalkForward(int start, double length, int* index, double* t) const {
  return WalkContour(outline, start, length, false, index, t);
}

int StrokeEndFitter::WalkBackward(int start, double length, int* index, double* t) const {
  return WalkContour(outline, start, length, true, index, t);
}

void StrokeEndFitter::GlyphAnchors(int forward, int start, double length, std::vector<Point2d>* out) {
  if (!out || !HoldsAnEnd(outline)) return;
  const RecordContour& glyph = *outline;
  const int m = static_cast<int>(glyph.size());
  int i = 0;
  double t = 0.0;
  const int found = forward ? WalkForward(start, length, &i, &t) : WalkBackward(start, length, &i, &t);
  if (!found) return;

  // Either way the first anchor is where the walk set out.
  out->push_back(ToPoint2d(glyph[CyclicIndex(forward ? start + 1 : start, m)].P(0)));
  // This goes in before the crossing is known, so a failure below leaves two points in out;
  // callers have to check for three.
  out->push_back(glyph[i].PointAt(t));

  CurveRecord normal;
  glyph[i].NormalLineAt(t, 500.0, normal);
  // A parameter outside the record's range gives no normal, and a normal
  // that is not there crosses nothing.
  if (normal.Kind() != kKindLine) return;
  int k = 0;
  Point16 crossing;
  double tk = 0.0;
  if (!ContourAnalyzer(outline).IntersectLine(normal, CyclicIndex(i + 1, m), k, crossing, tk)) return;
  out->push_back(ToPoint2d(crossing));
  const CutPos here{i, t}, across{k, tk};
  // A forward walk leads from the end into the body, so the body begins at the walked place and
  // that is c0. A backward walk reaches the body's other side, which makes the walked place c1.
  if (forward) {
    cuts.push_back(here);
    cuts.push_back(across);
  } else {
    cuts.push_back(across);
    cuts.push_back(here);
  }
}

int StrokeEndFitter::FitByThreePoints(int forward, Point16 keyPoint) {
  // GlyphAnchors only appends, so cuts from an earlier call have to go first.
  cuts.clear();
  if (!HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return 0;
  int start = 0;
  if (!ContourAnalyzer::FindRecordByStart(outline, keyPoint, start)) return 0;
  std::vector<Point2d> source;
  TemplateAnchors(&source);
  // Indexing is safe from an empty list here because the size check above ensures TemplateAnchors
  // fills its three points.
  const double length = CurveTool::PointDistance(source[0].x, source[0].y, source[1].x, source[1].y);
  std::vector<Point2d> target;
  GlyphAnchors(forward, start, length, &target);
  if (target.size() != 3) return 0;
  double m[6];
  platform::EstimateAffineMap(source, target, m);
  CurveTool::TransformRecords(templateRecords, m);
  return 1;
}

void StrokeEndFitter::TrimCorner(double length) {
  if (!HoldsAnEnd(templateRecords)) return;
  RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());
  // Copies, because the records in tpl are overwritten below while these are still needed.
  const CurveRecord left = tpl[n - 1], right = tpl[1], cutLine = tpl[0];

  if (length > left.PolylineLength() && length > right.PolylineLength()) return;
  double unused = 0.0;
  // Only nearly straight flanks are trimmed; the bulge position returned through unused is not
  // needed.
  if (left.MaxBulge(unused) > 0.08 || right.MaxBulge(unused) > 0.08) return;

  const double dL = CurveTool::SegmentDistance16(left.P(0), cutLine.P(0), cutLine.EndPoint());
  const double dR = CurveTool::SegmentDistance16(right.EndPoint(), cutLine.P(0), cutLine.EndPoint());
  const ContourAnalyzer view(templateRecords);
  CurveRecord normal;
  int k = 0;
  Point16 crossing;
  double tk = 0.0;

  // The flank whose far end lies nearer the cut line is the one measured. With dL 40 and dR 60
  // that is the left one; a tie goes to the right.
  if (dR > dL) {
    // Parameter 0 of the left flank is its far end, so the chord of the given length is counted
    // from there and the piece next to the old cut line is dropped.
    const double t = left.ParamAtChordDistance(0.0, length, false);
    left.NormalLineAt(t, 500.0, normal);
    if (normal.Kind() != kKindLine) return;
    if (!view.IntersectLine(normal, 0, k, crossing, tk)) return;
    // The new cut line must end on the flank across; landing on any other
    // record would leave the records in between doubled over the new flank.
    if (k != 1) return;
    CurveRecord kept, dropped, before, after;
    left.SplitAt(t, kept, dropped);
    tpl[k].SplitAt(tk, before, after);
    // The template is first written here, after the last early return, so a failed trim changes
    // nothing.
    tpl[n - 1] = kept;
    tpl[0].SetPoint(kept.EndPoint(), 0);
    tpl[0].SetPoint(crossing, 1);
    tpl[1] = after;
    return;
  }

  CurveRecord reversed = right;
  right.ReverseInto(reversed);
  // The right flank has its far end at parameter 1, so it is measured on the reversed copy: 0.7
  // there gives t = 0.3, and the piece from 0.3 to 1 is kept.
  const double t = 1.0 - reversed.ParamAtChordDistance(0.0, length, false);
  right.NormalLineAt(t, 500.0, normal);
  if (normal.Kind() != kKindLine) return;
  if (!view.IntersectLine(normal, CyclicIndex(2, n), k, crossing, tk)) return;
  // As on the other side, the crossing has to fall on the opposite flank, here record n-1.
  if (k != n - 1) return;
  CurveRecord dropped, kept, before, after;
  right.SplitAt(t, dropped, kept);
  tpl[k].SplitAt(tk, before, after);
  tpl[1] = kept;
  tpl[0].SetPoint(crossing, 0);
  tpl[0].SetPoint(kept.P(0), 1);
  // Record n-1 runs toward the cut line, so its piece before the crossing is the one that stays.
  tpl[n - 1] = before;
}
