// Attaching a fitted end to its two cuts and splicing it into the outline.

#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "kernel/Numeric.h"
#include "platform/AffineEstimation.h"
#include "reform/StrokeEndFitter.h"

namespace {

bool HoldsAnEnd(const RecordContour* contour) { return contour && contour->size() >= 3; }

Point2d ToPoint2d(Point16 p) { return Point2d(p.X(), p.Y()); }

Point16 Shifted(Point16 p, int dx, int dy) { return Point16(p.X() + dx, p.Y() + dy); }

void MoveRecord(CurveRecord& r, int dx, int dy) {
  for (int i = 0; i < 4; ++i) r.SetPoint(Shifted(r.P(i), dx, dy), i);
}

// Makes r start at p; a cubic's first control travels with its start so
// the record keeps its shape there.
void StartAt(CurveRecord& r, Point16 p) {
  const Point16 old = r.P(0);
  if (r.Kind() == kKindCubic) r.SetPoint(Shifted(r.P(1), p.X() - old.X(), p.Y() - old.Y()), 1);
  r.SetPoint(p, 0);
}

// Makes r end at p; a cubic's last control travels with its end. A
// quadratic ends at P2, so that is where it gets p: written to P1 it would
// leave the contour open.
void EndAt(CurveRecord& r, Point16 p) {
  if (r.Kind() == kKindCubic) {
    const Point16 old = r.P(3);
    r.SetPoint(Shifted(r.P(2), p.X() - old.X(), p.Y() - old.Y()), 2);
    r.SetPoint(p, 3);
  } else if (r.Kind() == kKindQuadratic) {
    r.SetPoint(p, 2);
  } else {
    r.SetPoint(p, 1);
  }
}

CurveRecord PartBefore(const CurveRecord& r, double t) {
  CurveRecord first, second;
  r.SplitAt(t, first, second);
  return first;
}

CurveRecord PartAfter(const CurveRecord& r, double t) {
  CurveRecord first, second;
  r.SplitAt(t, first, second);
  return second;
}

// The snap test: p lies on r, away from both of its ends.
bool LiesWithin(const CurveRecord& r, Point16 p, double& t) {
  Point16 foot;
  const double d = r.DistanceToPoint(p, foot, t);
  return d < 5 && t > 0.01 && t < 0.99;
}

bool AxisLike(double a) { return a < 2 || a > 178; }
bool Upright(double a) { return a > 88 && a < 92; }

}  // namespace

void StrokeEndFitter::Attach() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  const int m = static_cast<int>(outline->size());
  const double a0 = (*outline)[CyclicIndex(cuts[0].record, m)].ChordAngle();
  const double a1 = (*outline)[CyclicIndex(cuts[1].record, m)].ChordAngle();
  if ((Upright(a0) && Upright(a1)) || (AxisLike(a0) && AxisLike(a1))) {
    AttachByTranslation();
  } else {
    FitByFourPoints();
  }
}

void StrokeEndFitter::AttachByTranslation() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());
  const int m = static_cast<int>(outline->size());
  const Point16 r0 = RoundHalfAwayPoint((*outline)[CyclicIndex(cuts[0].record, m)].PointAt(cuts[0].t));
  const Point16 r1 = RoundHalfAwayPoint((*outline)[CyclicIndex(cuts[1].record, m)].PointAt(cuts[1].t));

  CurveRecord& first = tpl[1];
  MoveRecord(first, r1.X() - first.P(0).X(), r1.Y() - first.P(0).Y());
  StartAt(tpl[2], first.EndPoint());

  CurveRecord& last = tpl[n - 1];
  const Point16 lastEnd = last.EndPoint();
  MoveRecord(last, r0.X() - lastEnd.X(), r0.Y() - lastEnd.Y());
  EndAt(tpl[n - 2], last.P(0));

  tpl[0] = CurveRecord(kKindLine, r0, r1);
}

void StrokeEndFitter::FitByFourPoints() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  const RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());
  const int m = static_cast<int>(outline->size());
  const CurveRecord& at0 = (*outline)[CyclicIndex(cuts[0].record, m)];
  const CurveRecord& at1 = (*outline)[CyclicIndex(cuts[1].record, m)];
  const CurveRecord last = tpl[n - 1], first = tpl[1];
  const double d1 = CurveTool::Distance16(last.P(0), last.EndPoint());
  const double d2 = CurveTool::Distance16(first.P(0), first.EndPoint());

  const std::vector<Point2d> source = {ToPoint2d(last.P(0)), ToPoint2d(last.EndPoint()), ToPoint2d(first.P(0)),
                                       ToPoint2d(first.EndPoint())};
  const CurveRecord before = PartBefore(at0, cuts[0].t);
  const CurveRecord after = PartAfter(at1, cuts[1].t);
  const std::vector<Point2d> target = {before.PointAt(before.ParamAtChordDistance(1.0, d1, true)),
                                       at0.PointAt(cuts[0].t), at1.PointAt(cuts[1].t),
                                       after.PointAt(after.ParamAtChordDistance(0.0, d2, false))};
  double map[6];
  platform::EstimateAffineMap(source, target, map);
  CurveTool::TransformRecords(templateRecords, map);
  SnapTemplateEnds();
}

void StrokeEndFitter::SnapTemplateEnds() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  RecordContour& tpl = *templateRecords;
  const RecordContour& glyph = *outline;
  const int n = static_cast<int>(tpl.size());
  const int m = static_cast<int>(glyph.size());
  const int i0 = CyclicIndex(cuts[0].record, m), i1 = CyclicIndex(cuts[1].record, m);
  double t = 0.0;

  // A failed merge keeps the flank the fit gave: half a merge would leave a
  // record that no longer meets its neighbours.
  {
    const CurveRecord a = PartBefore(glyph[i0], cuts[0].t);
    const Point16 s = tpl[n - 1].P(0);
    CurveRecord flank;
    bool made = false;
    if (tpl[n - 1].PolylineLength() > a.PolylineLength()) {
      const CurveRecord& prev = glyph[CyclicIndex(i0 - 1, m)];
      if (LiesWithin(prev, s, t)) made = MergeRecords(PartAfter(prev, t), a, &flank) != 0;
    } else if (LiesWithin(a, s, t)) {
      flank = PartAfter(a, t);
      made = true;
    }
    if (made) {
      tpl[n - 1] = flank;
      EndAt(tpl[n - 2], flank.P(0));
    }
  }
  {
    const CurveRecord b = PartAfter(glyph[i1], cuts[1].t);
    const Point16 e = tpl[1].EndPoint();
    CurveRecord flank;
    bool made = false;
    if (tpl[1].PolylineLength() > b.PolylineLength()) {
      const CurveRecord& next = glyph[CyclicIndex(i1 + 1, m)];
      if (LiesWithin(next, e, t)) made = MergeRecords(b, PartBefore(next, t), &flank) != 0;
    } else if (LiesWithin(b, e, t)) {
      flank = PartBefore(b, t);
      made = true;
    }
    if (made) {
      tpl[1] = flank;
      StartAt(tpl[2], flank.EndPoint());
    }
  }
}

// With both cuts on one record the run is either the piece of it between
// them (to after from) or the whole way round from `from` back to `to` on
// that record; the piece after `from` followed by the piece before `to`
// would run over that record twice.
void SpliceBetweenCuts(RecordContour* outline, const RecordContour& end, CutPos from, CutPos to, bool keepFrom,
                       int last) {
  if (!outline || outline->empty()) return;
  const RecordContour& glyph = *outline;
  const int m = static_cast<int>(glyph.size());
  const int i0 = CyclicIndex(from.record, m), i1 = CyclicIndex(to.record, m);
  const double t0 = from.t, t1 = to.t;
  RecordContour spliced;
  if (i0 == i1 && t1 > t0) {
    const CurveRecord at = glyph[i0];
    if (keepFrom) {
      spliced.push_back(PartBefore(at, t1));
    } else {
      // Splitting a curve reparameterises its second part linearly.
      const CurveRecord rest = PartAfter(at, t0);
      spliced.push_back(t0 < 1 ? PartBefore(rest, (t1 - t0) / (1 - t0)) : rest);
    }
  } else {
    const int e = (i1 <= i0) ? i1 + m : i1;
    spliced.push_back(keepFrom ? glyph[i0] : PartAfter(glyph[i0], t0));
    for (int k = i0 + 1; k <= e - 1; ++k) spliced.push_back(glyph[CyclicIndex(k, m)]);
    spliced.push_back(PartBefore(glyph[i1], t1));
  }
  for (int k = 1; k <= last && k < static_cast<int>(end.size()); ++k) spliced.push_back(end[k]);
  *outline = spliced;
}

void StrokeEndFitter::SpliceEnd() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  SpliceBetweenCuts(outline, *templateRecords, cuts[0], cuts[1], false,
                    static_cast<int>(templateRecords->size()) - 1);
}

void StrokeEndFitter::SpliceEndKeepCut() {
  if (cuts.size() != 2 || !HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  SpliceBetweenCuts(outline, *templateRecords, cuts[0], cuts[1], true,
                    static_cast<int>(templateRecords->size()) - 2);
}
