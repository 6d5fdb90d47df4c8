// The hook reform: finds the hook on the template, the matching entry on the
// outline, moves the template by three anchor pairs and splices the hook in.

#include <cmath>
#include <vector>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "kernel/Numeric.h"
#include "platform/AffineEstimation.h"
#include "reform/StrokeEndFitter.h"

namespace {

Point16 Offset(Point16 p, int dx, int dy) { return Point16(p.X() + dx, p.Y() + dy); }

// The start piece of r up to where the chord from its start reaches d. A
// chord that never reaches d would put the parameter past the end and the
// split would extrapolate beyond the record, so the record is then kept
// whole.
CurveRecord HeadByChord(const CurveRecord& r, double d) {
  const double t = r.ParamAtChordDistance(0.0, d, false);
  if (!(t < 1.0)) return r;
  CurveRecord first, second;
  r.SplitAt(t, first, second);
  return first;
}

// The counterpart of HeadByChord for the far side of a cut. With t close to 1 almost nothing of
// the record is left.
CurveRecord TailAfter(const CurveRecord& r, double t) {
  CurveRecord first, second;
  r.SplitAt(t, first, second);
  return second;
}

}  // namespace

// Walks backwards for three records c, b, a in contour order and takes the first match; with n = 6
// the first try is c = 4, b = 5, a = 0. Without a match both outputs stay empty, which callers
// detect by the anchor count.
void FindHook(const RecordContour* templateRecords, std::vector<Point2d>* anchors, RecordContour* hookRecords) {
  if (!templateRecords || !anchors || !hookRecords) return;
  anchors->clear();
  hookRecords->clear();
  const RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());
  if (n < 3) return;
  for (int k = 0; k < n; ++k) {
    const int ia = CyclicIndex(-k, n);
    const int ib = CyclicIndex(ia - 1, n);
    const int ic = CyclicIndex(ia - 2, n);
    const CurveRecord a = tpl[ia], b = tpl[ib], c = tpl[ic];
    if (b.Kind() != kKindCubic || c.Kind() != kKindCubic) continue;
    const double span = CurveTool::Distance16(c.P(0), a.P(0));
    // Coincident ends give no ratio; such a triple is no hook.
    if (!(span > 0.0)) continue;
    // The junction of the two cubics must stand well off the line across them: with a span of 20
    // it has to be more than 12 units away.
    if (!(CurveTool::SegmentDistance16(b.P(0), c.P(0), a.P(0)) / span > 0.6)) continue;
    const CurveRecord chord(kKindLine, c.P(0), a.P(0));
    const double angle = ContourAnalyzer::AngleBetweenChords(chord, a);
    // Record a must run roughly parallel to that line, in either sense, hence both ends of the
    // angle range.
    if (!(angle < 20 || angle > 160)) continue;

    // The hook is stored in contour order, e, c, b, then the start of a. AdjustHookEnds relies on
    // the first and last entries being the parts that overlap the outline.
    const CurveRecord e = tpl[CyclicIndex(ic - 1, n)];
    hookRecords->push_back(e);
    hookRecords->push_back(c);
    hookRecords->push_back(b);
    Point2d anchor0;
    if (a.PolylineLength() >= 5) {
      const double t = a.ParamAtChordDistance(0.0, 5.0, false);
      const CurveRecord piece = HeadByChord(a, 5.0);
      hookRecords->push_back(piece);
      // The fallback to the end point matches HeadByChord, which keeps the whole record when the
      // chord never reaches 5, so the anchor is always the end of the stored piece.
      anchor0 = t < 1.0 ? a.PointAt(t) : Point2d(a.EndPoint().X(), a.EndPoint().Y());
    } else {
      hookRecords->push_back(a);
      anchor0 = Point2d(a.EndPoint().X(), a.EndPoint().Y());
    }
    // This order has to match HookGlyphAnchors: a point past the entry, then the end and the start
    // of the entry record. The distance between the first two is also the length FitHook walks on
    // the outline.
    anchors->push_back(anchor0);
    anchors->push_back(Point2d(e.EndPoint().X(), e.EndPoint().Y()));
    anchors->push_back(Point2d(e.P(0).X(), e.P(0).Y()));
    return;
  }
}

// Pattern A judges the turn from the record before i into i, pattern B the turn from i into the
// next. Indices wrap, so i = 0 is compared with the last record.
int MatchDirectionPattern(const RecordContour* outline, int i, const std::vector<Point16>* patternA,
                          const std::vector<Point16>* patternB) {
  if (!outline || outline->empty()) return 0;
  const RecordContour& g = *outline;
  const int m = static_cast<int>(g.size());
  const CurveRecord before = g[CyclicIndex(i - 1, m)], here = g[CyclicIndex(i, m)], after = g[CyclicIndex(i + 1, m)];
  return CurveTool::ChordDirectionsAgree(before, here, patternA) && CurveTool::ChordDirectionsAgree(here, after, patternB)
             ? 1
             : 0;
}

int WalkAlongContour(const RecordContour* contour, int start, double length, int* index, double* t) {
  return StrokeEndFitter::WalkContour(contour, start, length, false, index, t);
}

void HookGlyphAnchors(const RecordContour* outline, int i, double length, std::vector<Point2d>* out) {
  if (!outline || outline->empty() || !out) return;
  int k = 0;
  double t = 0.0;
  // The walk comes before any point is added, so a failed walk leaves out as it was. Points are
  // appended, so the caller must pass an empty vector for its test for three to work.
  if (!WalkAlongContour(outline, i, length, &k, &t)) return;
  const RecordContour& g = *outline;
  const CurveRecord r = g[CyclicIndex(i, static_cast<int>(g.size()))];
  out->push_back(g[k].PointAt(t));
  out->push_back(Point2d(r.EndPoint().X(), r.EndPoint().Y()));
  out->push_back(Point2d(r.P(0).X(), r.P(0).Y()));
}

// Looking only at the three records after i keeps a nearby but unrelated stretch of the outline
// from winning. The first distance below 1 ends the search: with 4, 0.5 and 0.1 the second record
// is taken. On an empty contour index and t are not written.
double NearestInNext3(const RecordContour* contour, int i, Point16 point, int* index, double* t) {
  double best = 1e10;
  if (!contour || contour->empty()) return best;
  const int m = static_cast<int>(contour->size());
  for (int j = 1; j <= 3; ++j) {
    const int r = CyclicIndex(i + j, m);
    Point16 foot;
    double tr = 0.0;
    const double d = (*contour)[r].DistanceToPoint(point, foot, tr);
    if (d < best) {
      best = d;
      if (index) *index = r;
      if (t) *t = tr;
      if (best < 1) break;
    }
  }
  return best;
}

// The map places the hook only approximately, so both of its ends are replaced by pieces of the
// outline and the neighbouring hook records are bent to meet them. The outline itself is only
// read.
void AdjustHookEnds(const RecordContour* outline, int i, RecordContour* hookRecords) {
  if (!outline || outline->empty() || !hookRecords || hookRecords->size() < 3) return;
  const RecordContour& g = *outline;
  RecordContour& hook = *hookRecords;
  const int m = static_cast<int>(g.size());
  const int h = static_cast<int>(hook.size());
  const CurveRecord entry = g[CyclicIndex(i, m)];

  // Entry: the hook now leaves from the outline's own record i.
  const Point16 E = entry.EndPoint(), D = hook[0].EndPoint();
  hook[1].SetPoint(E, 0);
  // Moving the first control by the same step keeps the direction in which the curve leaves. With
  // D at (10, 10) and E at (13, 9) it shifts by (3, -1).
  if (hook[1].Kind() == kKindCubic) hook[1].SetPoint(Offset(hook[1].P(1), E.X() - D.X(), E.Y() - D.Y()), 1);
  hook[0] = entry;

  // Exit: the last hook record becomes the outline's own run of equal length.
  const Point16 S = hook[h - 1].P(0);
  int k = CyclicIndex(i + 1, m);
  double tk = 0.0;
  NearestInNext3(outline, i, S, &k, &tk);
  CurveRecord X = TailAfter(g[k], tk);
  // With lenH 5, a tail of 8 is cut back to a chord of 5, while a tail of 3 is extended by 2 from
  // the next record.
  const double lenX = X.PolylineLength(), lenH = hook[h - 1].PolylineLength();
  if (lenX > lenH) {
    X = HeadByChord(X, lenH);
  } else {
    const CurveRecord more = HeadByChord(g[CyclicIndex(k + 1, m)], lenH - lenX);
    CurveRecord merged;
    // A refused merge keeps the unmerged piece rather than a record the
    // merge never wrote.
    if (MergeRecords(X, more, &merged)) X = merged;
  }
  hook[h - 1] = X;
  const Point16 S2 = X.P(0);
  CurveRecord& prev = hook[h - 2];
  if (prev.Kind() == kKindCubic) {
    prev.SetPoint(S2, 3);
    // The last control follows the end point by the same step, so the curve arrives at the new
    // joint in its old direction.
    prev.SetPoint(Offset(prev.P(2), S2.X() - S.X(), S2.Y() - S.Y()), 2);
  } else {
    prev.SetPoint(S2, 1);
  }
}

// Rebuilds the outline as the rest of record k after the hook's end, the records up to but not
// including i, then the hook. Record i is left out because AdjustHookEnds has put a copy of it
// first in the hook, so that call must come first.
void SpliceHook(RecordContour* outline, int i, RecordContour* hookRecords) {
  if (!outline || outline->empty() || !hookRecords || hookRecords->empty()) return;
  AdjustHookEnds(outline, i, hookRecords);
  const RecordContour& g = *outline;
  const int m = static_cast<int>(g.size());
  i = CyclicIndex(i, m);
  int k = CyclicIndex(i + 1, m);
  double tk = 0.0;
  NearestInNext3(outline, i, hookRecords->back().EndPoint(), &k, &tk);
  // Unwraps the end of the run so the loop can count upwards. With m = 10, i = 8 and k = 9, e is
  // 18 and j = 10 to 17 gives records 0 to 7; with i = 9 and k = 0, e stays 9.
  const int e = i < k ? i + m : i;
  // Built apart from the outline, because g still refers to the old records while they are copied.
  RecordContour spliced;
  spliced.push_back(TailAfter(g[k], tk));
  for (int j = k + 1; j < e; ++j) spliced.push_back(g[CyclicIndex(j, m)]);
  spliced.insert(spliced.end(), hookRecords->begin(), hookRecords->end());
  *outline = spliced;
}

// Pulls the start of each record to the end of the one before it, in order, so a shift made at one
// record is seen by the next.
void CloseContourGaps(RecordContour* contour) {
  if (!contour || contour->empty()) return;
  RecordContour& c = *contour;
  const int n = static_cast<int>(c.size());
  for (int j = 0; j < n; ++j) {
    const Point16 P = c[CyclicIndex(j - 1, n)].EndPoint();
    CurveRecord& r = c[j];
    const Point16 start = r.P(0);
    const double g = CurveTool::Distance16(P, start);
    if (g < 0.0001) continue;
    r.SetPoint(P, 0);
    // For a gap between 4 and 12 point 1 moves along. On a curve that keeps the starting
    // direction; on a line it is the end point, so the whole line shifts and the next record must
    // follow. Example: a line from (106, 50) to (106, 90) after an end at (100, 50) moves to x =
    // 100, and the next record starts at (100, 90).
    if (g > 4 && g < 12) {
      r.SetPoint(Offset(r.P(1), P.X() - start.X(), P.Y() - start.Y()), 1);
      if (IsLineKind(r.Kind())) c[CyclicIndex(j + 1, n)].SetPoint(r.P(1), 0);
    }
  }
}

namespace {

// Runs a hook reform and undoes a result that does not stay in place.
template <typename Fit>
void CheckedHookReform(RecordContour* outline, RecordContour* templateRecords, Fit fit) {
  if (!outline || !templateRecords || outline->empty()) return;
  const RecordContour before = *outline, part = *templateRecords;
  fit();
  // No key point is given, so only the amount of lost outline is limited, not its place: with 40
  // units of flanks and tip at most 3 * 40 + 50 = 170, and never more than half the perimeter.
  if (ReformStaysInPlace(before, part, *outline)) return;
  *outline = before;
  *templateRecords = part;
}

}  // namespace

void StrokeEndFitter::ReformHook(RecordContour* outline, RecordContour* templateRecords, int strokeClass,
                                 Point16 keyPoint) {
  CheckedHookReform(outline, templateRecords, [&] { FitHook(outline, templateRecords, strokeClass, keyPoint); });
}

void StrokeEndFitter::ReformHookFlat(RecordContour* outline, RecordContour* templateRecords, Point16 keyPoint) {
  CheckedHookReform(outline, templateRecords, [&] { FitHookFlat(outline, templateRecords, keyPoint); });
}

void StrokeEndFitter::FitHook(RecordContour* outline, RecordContour* templateRecords, int strokeClass,
                              Point16 keyPoint) {
  if (!outline || !templateRecords || outline->empty()) return;
  if (strokeClass == 8 || strokeClass == 11) {
    FitHookFlat(outline, templateRecords, keyPoint);
    return;
  }

  std::vector<Point2d> anchors;
  RecordContour hook;
  FindHook(templateRecords, &anchors, &hook);
  if (anchors.size() != 3) return;

  const std::vector<Point16> patternA =
      strokeClass == 14 ? std::vector<Point16>{Point16(-1, 1), Point16(1, 2)}
                        : std::vector<Point16>{Point16(-1, 4), Point16(1, 2)};
  const std::vector<Point16> patternB =
      strokeClass == 14 ? std::vector<Point16>{Point16(1, 2), Point16(3, -1)}
                        : std::vector<Point16>{Point16(1, 2), Point16(1, -1)};
  const int m = static_cast<int>(outline->size());
  int i = 0;
  while (i < m && !MatchDirectionPattern(outline, i, &patternA, &patternB)) ++i;
  if (i == m) return;

  const double length = std::hypot(anchors[0].x - anchors[1].x, anchors[0].y - anchors[1].y);
  std::vector<Point2d> targets;
  HookGlyphAnchors(outline, i, length, &targets);
  if (targets.size() != 3) return;

  double map[6];
  platform::EstimateAffineMap(anchors, targets, map);
  if (!FitKeepsScale(map)) return;
  CurveTool::TransformRecords(templateRecords, map);
  // The hook is a separate copy of template records, so it needs the same map applied on its own.
  CurveTool::TransformRecords(&hook, map);
  SpliceHook(outline, i, &hook);

  ContourAnalyzer view(outline);
  // Merging comes first, so the closing test and any gap repair work on the final set of records.
  view.MergeCollinear();
  if (!view.IsClosed(0)) CloseContourGaps(outline);
}
