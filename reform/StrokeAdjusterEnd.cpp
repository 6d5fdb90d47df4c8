// Further end operations: fitting the working stroke to a stroke end by
// direct measures (directions and widths of its first records against a
// dismantled piece, boxes, corners, the outline's own directions), and
// joining its records onto a contour.

#include <algorithm>
#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "analysis/CornerFinder.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "reform/StrokeAdjuster.h"

namespace {

// Bulge above which a flank record is taken at its tip rather than its end.
constexpr double kBulgyFlank = 0.1;

double Bulge(const CurveRecord& r, double* t = nullptr) {
  double at = 0.0;
  const double b = r.MaxBulge(at);
  if (t) *t = at;
  return b;
}

bool HasRecords(const RecordContour* c, size_t count) { return c && c->size() >= count; }

platform::Rect Box(RecordContour* c) {
  platform::Rect box;
  ContourAnalyzer(c).BoundingBox(box);
  return box;
}

// Record 1 read as a line for its direction: a curve by its start tangent,
// or by its chord when the tangent leg is too short to point anywhere.
CurveRecord FlankAsLine(const CurveRecord& r) {
  if (IsLineKind(r.Kind())) return r;
  const Point16 to = CurveTool::Distance16(r.P(0), r.P(1)) < 4.0 ? r.EndPoint() : r.P(1);
  return CurveRecord(kKindLine, r.P(0), to);
}

}  // namespace

bool CompareValueAscending(const std::pair<int, double>& a, const std::pair<int, double>& b) {
  return a.second < b.second;
}

int StrokeAdjuster::FindEndRecords(const RecordContour* c, int* a, int* b) {
  if (!c || c->size() < 3) return 0;
  const RecordContour& r = *c;
  const int n = static_cast<int>(r.size());
  if (n == 4) {
    int shortest = 0;
    for (int i = 1; i < 4; ++i)
      if (r[i].PolylineLength() < r[shortest].PolylineLength()) shortest = i;
    *a = shortest;
    *b = (shortest + 2) % 4;
    return 1;
  }
  std::vector<std::pair<int, double>> candidates;
  for (int i = 0; i < n; ++i) {
    const CurveRecord& before = r[CyclicIndex(i - 1, n)];
    const CurveRecord& after = r[CyclicIndex(i + 1, n)];
    const double angle = ContourAnalyzer::AngleBetweenChords(before, after);
    if ((angle >= -0.0001 && angle <= 15.0001) || (angle >= 164.9999 && angle < 180.0001))
      candidates.emplace_back(i, CurveRecord::PairDistance(before, after));
  }
  if (candidates.empty()) return 0;
  if (candidates.size() == 1) {
    *a = *b = candidates[0].first;
    return 0;
  }
  std::stable_sort(candidates.begin(), candidates.end(), CompareValueAscending);
  const int u = candidates[0].first, v = candidates[1].first;
  const Point16 pu = r[u].P(0), pv = r[v].P(0);
  // Both cuts are record indices: across a bar the left one first, across
  // a post the lower one first.
  if (std::abs(pu.Y() - pv.Y()) < 20) {
    *a = pv.X() < pu.X() ? v : u;
  } else {
    *a = pv.Y() < pu.Y() ? u : v;
  }
  *b = *a == u ? v : u;
  return 1;
}

void StrokeAdjuster::EndAngles(double* workingAngle, double* pieceAngle, int head) {
  *workingAngle = 0.0;
  *pieceAngle = 0.0;
  RecordContour* piece = head ? firstPiece : secondPiece;
  // A cut that is a line between flanks that run on from it (not folded
  // across) shows the end's direction in its first flank.
  auto straightCut = [](const RecordContour* c) {
    int a = 0, b = 0;
    if (!HasRecords(c, 3) || !FindEndRecords(c, &a, &b)) return false;
    if (!IsLineKind((*c)[a].Kind())) return false;
    const double angle = ContourAnalyzer::AngleBetweenChords(c->back(), (*c)[1]);
    return !(angle > 20.0 && angle < 160.0);
  };
  if (!straightCut(piece) || !straightCut(workingStroke)) return;
  *pieceAngle = (*piece)[1].ChordAngle();
  *workingAngle = (*workingStroke)[1].ChordAngle();
}

void StrokeAdjuster::TemplateEndFlags(int* first, int* last) {
  *first = 0;
  *last = 0;
  if (!classKeyPoints || classKeyPoints->size() < 2) return;
  const std::vector<Point16>& k = *classKeyPoints;
  const size_t m = k.size();
  auto diagonal = [](Point16 p, Point16 q) {
    const double a = CurveTool::LineAngleDegrees(p, q);
    return a > 15.0 && a < 75.0;
  };
  *first = diagonal(k[0], k[1]) ? 1 : 0;
  *last = diagonal(k[m - 2], k[m - 1]) ? 1 : 0;
}

int StrokeAdjuster::CompareFirstRecords(const RecordContour* a, const RecordContour* b, double* dAngle,
                                        double* dWidth) {
  *dAngle = 0.0;
  *dWidth = 0.0;
  if (!HasRecords(a, 4) || !HasRecords(b, 4)) return 0;
  *dWidth = ((*a)[0].PolylineLength() - (*b)[0].PolylineLength()) / 2.0;
  *dAngle = ChordAngleDifference(FlankAsLine((*b)[1]).ChordAngle(), FlankAsLine((*a)[1]).ChordAngle());
  return 1;
}

void StrokeAdjuster::EndOffset(double* dx, double* dy, int head) {
  *dx = 0.0;
  *dy = 0.0;
  RecordContour* piece = head ? firstPiece : secondPiece;
  if (!HasRecords(piece, 3) || !HasRecords(workingStroke, 1)) return;
  const CurveRecord& flank = (*piece)[1];
  const Point16 a = flank.P(0);
  double t = 0.0;
  const Point16 b = Bulge(flank, &t) > kBulgyFlank ? TruncatePoint(flank.PointAt(t)) : flank.EndPoint();
  const int n = static_cast<int>(workingStroke->size());
  const Point16 c = (*workingStroke)[CyclicIndex(workingFirstCut + 1, n)].P(0);
  const Point2d foot = CurveTool::FootOfPerpendicular(a, b, c);
  *dx = foot.x - c.X();
  *dy = foot.y - c.Y();
  // Along the flank the foot says nothing: the boxes' matching sides do.
  const platform::Rect pb = Box(piece), wb = Box(workingStroke);
  const double direction = CurveTool::LineAngle16(a, b);
  if (direction < 20.0 || direction > 160.0)
    *dx = b.X() < a.X() ? pb.left - wb.left : pb.right - wb.right;
  else
    *dy = b.Y() < a.Y() ? pb.top - wb.top : pb.bottom - wb.bottom;
}

void StrokeAdjuster::EndTranslation(double* dx, double* dy, int head) {
  *dx = 0.0;
  *dy = 0.0;
  RecordContour* piece = head ? firstPiece : secondPiece;
  if (!HasRecords(piece, 1) || !HasRecords(workingStroke, 1)) return;
  int first = 0, last = 0;
  TemplateEndFlags(&first, &last);
  const platform::Rect pb = Box(piece), wb = Box(workingStroke);
  double tx, ty;
  if (head) {
    tx = first ? pb.right - wb.right : pb.left - wb.left;
    ty = pb.top - wb.top;
  } else {
    tx = last ? pb.left - wb.left : pb.right - wb.right;
    ty = pb.bottom - wb.bottom;
  }
  const CurveRecord& p0 = (*piece)[0];
  const CurveRecord& w0 = (*workingStroke)[0];
  if (IsLineKind(p0.Kind()) && IsLineKind(w0.Kind())) {
    // A straight cut is matched by its middle across the axis it crosses.
    const Point16 mp = TruncatePoint((p0.P(0).X() + p0.P(1).X()) / 2.0, (p0.P(0).Y() + p0.P(1).Y()) / 2.0);
    const Point16 mw = TruncatePoint((w0.P(0).X() + w0.P(1).X()) / 2.0, (w0.P(0).Y() + w0.P(1).Y()) / 2.0);
    const double u = CurveTool::LineAngle16(w0.P(0), w0.P(1));
    if (u > 80.0 && u < 100.0) ty = mp.Y() - mw.Y();
    if (u < 15.0 || u > 165.0) tx = mp.X() - mw.X();
  }
  ContourAnalyzer(workingStroke).Translate(tx, ty);

  int a = 0, b = 0;
  if (!outline || !FindEndRecords(workingStroke, &a, &b)) return;
  const int n = static_cast<int>(workingStroke->size());
  if (workingFirstCut < 0 || workingFirstCut >= n) return;
  const CurveRecord& cutRecord = (*workingStroke)[workingFirstCut];
  const Point16 s = cutRecord.P(0), e = cutRecord.EndPoint();
  const CurveRecord reach(kKindLine, CurveTool::PointAlongDirection(e, s, s, 100.0),
                          CurveTool::PointAlongDirection(s, e, e, 100.0));
  CurveSegment reachSegment{};
  CurveTool::RecordToSegment(reach, &reachSegment);
  const int end = std::min(tailEndRecord, static_cast<int>(outline->size()));
  for (int i = std::max(headEndRecord, 0); i < end; ++i) {
    const CurveRecord& r = (*outline)[i];
    Point2d hit;
    double t = 0.0;
    bool found = false;
    if (IsLineKind(r.Kind())) {
      found = CurveTool::IntersectLineRecords(reach, r, &hit, &t);
    } else if (r.Kind() == kKindCubic) {
      CurveSegment curve{};
      CurveTool::RecordToSegment(r, &curve);
      found = CurveTool::FirstSegmentIntersection(reachSegment, curve, &hit, &t) == 1;
    }
    if (!found) continue;
    const Point16 from = head ? s : e;
    *dx = hit.x - from.X();
    *dy = hit.y - from.Y();
    if (std::sqrt(*dx * *dx + *dy * *dy) > 30.0) *dx = *dy = 0.0;
    return;
  }
}

int StrokeAdjuster::ReformEndByBoxes(int head) {
  if (!HasRecords(workingStroke, 1)) return 1;
  double workingAngle = 0.0, pieceAngle = 0.0;
  EndAngles(&workingAngle, &pieceAngle, head);
  const double turn = ChordAngleDifference(workingAngle, pieceAngle);
  if (std::fabs(turn * 3.1415926 / 180.0) < 1.0) RotateByDegrees(workingStroke, turn);
  double dx = 0.0, dy = 0.0;
  EndTranslation(&dx, &dy, head);
  ContourAnalyzer(workingStroke).Translate(dx, dy);

  const int n = static_cast<int>(workingStroke->size());
  if (workingFirstCut < 0 || workingFirstCut >= n) return 1;
  const CurveRecord& cutRecord = (*workingStroke)[workingFirstCut];
  std::vector<int> records;
  std::vector<double> params;
  CollectNearPoints(&records, &params, {cutRecord.P(0), cutRecord.EndPoint()});
  if (records.size() == 2 && records[0] != records[1]) return 1;
  double ex = 0.0, ey = 0.0;
  EndOffset(&ex, &ey, head);
  if (std::fabs(ex) > 0.5 || std::fabs(ey) > 0.5) ContourAnalyzer(workingStroke).Translate(ex, ey);
  return 1;
}

void StrokeAdjuster::AlignEndDirection(int head) {
  RecordContour* piece = head ? firstPiece : secondPiece;
  if (!HasRecords(piece, 2) || !HasRecords(workingStroke, 2)) return;
  auto leaving = [](const CurveRecord& r) {
    const Point2d a = r.PointAt(0.0), b = r.PointAt(0.2);
    return CurveTool::LineAngle(a.x, a.y, b.x, b.y);
  };
  const double ap = leaving((*piece)[1]);
  const double aw = leaving((*workingStroke)[1]);
  const double d = ChordAngleDifference(aw, ap);
  if (std::fabs(d) > 0.5 && std::fabs(d) < 90.0) RotateByDegrees(workingStroke, d);
  // What the turn about the box centre left of the difference (a turn too
  // small to be made, or rounding) is taken out about the flank's start.
  const double rest = ChordAngleDifference(leaving((*workingStroke)[1]), ap);
  if (std::fabs(rest) > 1.5 && std::fabs(rest) < 90.0)
    RotateByDegreesAbout(workingStroke, rest, (*workingStroke)[1].P(0));
}

int StrokeAdjuster::AxisScale(int head) {
  RecordContour* piece = head ? firstPiece : secondPiece;
  if (!HasRecords(piece, 1) || !HasRecords(workingStroke, 1)) return 1;
  const CurveRecord& p0 = (*piece)[0];
  const CurveRecord& w0 = (*workingStroke)[0];
  const double lp = p0.ArcLength(), lw = w0.ArcLength();
  const double a = w0.ChordAngle();
  double sx = 1.0, sy = 1.0;
  // A zero length on either side gives no ratio: the stroke keeps its size
  // rather than being divided by zero or flattened onto an axis.
  if (std::fabs(a) < 2.0 || a > 178.0 || (a > 88.0 && a < 92.0)) {
    if (!(lp > 0.0 && lw > 0.0)) return 1;
    (std::fabs(a) < 2.0 || a > 178.0 ? sx : sy) = lp / lw;
  } else {
    const double cp = CurveTool::Distance16(p0.P(0), p0.EndPoint());
    const double cw = CurveTool::Distance16(w0.P(0), w0.EndPoint());
    if (!(cp > 0.0 && cw > 0.0)) return 1;
    sx = sy = cp / cw;
  }
  ContourAnalyzer(workingStroke).Scale(sx, sy);
  return 1;
}

int StrokeAdjuster::RotateAndScaleEnd(int head) {
  RecordContour* piece = head ? firstPiece : secondPiece;
  double dAngle = 0.0, dWidth = 0.0;
  if (!CompareFirstRecords(piece, workingStroke, &dAngle, &dWidth)) return 1;
  if (std::fabs(dAngle) > 0.5 && std::fabs(dAngle) < 70.0) RotateByDegrees(workingStroke, dAngle);
  if (std::fabs(dWidth) > 0.5 && std::fabs(dWidth) < 30.0) AxisScale(head);
  return 1;
}

int StrokeAdjuster::OffsetFlankRecords(double distance) {
  if (!HasRecords(workingStroke, 2)) return 0;
  CurveRecord normal;
  (*workingStroke)[0].NormalLineAt(0.5, 800.0, normal);
  ContourAnalyzer view(workingStroke);
  int hit = 0;
  Point16 point;
  double t = 0.0;
  if (!view.IntersectLine(normal, 0, hit, point, t)) return 0;
  const int n = static_cast<int>(workingStroke->size());
  const int from = partMode == 1 ? 1 : hit + 1;
  const int to = partMode == 1 ? hit - 1 : n - 1;
  for (int i = from; i <= to; ++i) view.OffsetRecord(i, distance);
  return 1;
}

int StrokeAdjuster::CornerTranslation(double* dx, double* dy) {
  if (!HasRecords(hookPiece, 2) || !HasRecords(workingStroke, 2)) return 0;
  auto cornerPoint = [](RecordContour* c, Point16* p) {
    int index = 0;
    if (!CornerFinder(c).Find(index)) return false;
    const CurveRecord& r = (*c)[index];
    double t = 0.0;
    *p = !IsLineKind(r.Kind()) && Bulge(r, &t) > kBulgyFlank ? TruncatePoint(r.PointAt(t)) : r.P(0);
    return true;
  };
  Point16 hookCorner, workingCorner;
  if (!cornerPoint(hookPiece, &hookCorner) || !cornerPoint(workingStroke, &workingCorner)) return 0;
  *dx = hookCorner.X() - workingCorner.X();
  *dy = hookCorner.Y() - workingCorner.Y();
  if (classKeyPoints && classKeyPoints->size() >= 3) {
    const std::vector<Point16>& k = *classKeyPoints;
    const size_t m = k.size();
    const double direction = CurveTool::LineAngle16(k[m - 3], k[m - 2]);
    const Point16 hs = (*hookPiece)[1].P(0), ws = (*workingStroke)[1].P(0);
    if (direction > 20.0 && direction < 120.0)
      *dx = hs.X() - ws.X();
    else
      *dy = hs.Y() - ws.Y();
  }
  return 1;
}

int StrokeAdjuster::MoveByCorners() {
  double dx = 0.0, dy = 0.0;
  if (CornerTranslation(&dx, &dy)) ContourAnalyzer(workingStroke).Translate(dx, dy);
  return 1;
}

void StrokeAdjuster::CompareEndTangents(std::vector<int>* records, std::vector<double>* params) {
  if (!records || !params || records->size() < 2 || params->size() < 2) return;
  if (!outline || !HasRecords(workingStroke, 2)) return;
  const int n = static_cast<int>(outline->size());
  const int r0 = (*records)[0], r1 = (*records)[1];
  if (r0 < 0 || r0 >= n || r1 < 0 || r1 >= n) return;
  const double t0 = (*params)[0], t1 = (*params)[1];
  RecordContour& w = *workingStroke;
  const double d1 = ChordAngleDifference((*outline)[r0].DirectionAt(t0, false), w[1].DirectionAt(0.0, false));
  const double d2 = ChordAngleDifference((*outline)[r1].DirectionAt(t1, true), w.back().DirectionAt(1.0, true));
  const double e = (d1 + d2) / 2.0;
  if (std::fabs(d1) >= 4.0 && std::fabs(d2) >= 4.0 && std::fabs(e) >= 4.0 &&
      std::fabs(-e * 3.1415926 / 180.0) < 1.5707963)
    RotateByDegreesAbout(workingStroke, -e, w[1].P(0));

  const int m = static_cast<int>(w.size());
  if (workingFirstCut < 0 || workingFirstCut >= m) return;
  const Point16 first = w[workingFirstCut].P(0), second = w[workingFirstCut].EndPoint();
  CollectNearPoints(records, params, {first, second});
  if (records->size() != 2 || params->size() != 2 || (*records)[0] == (*records)[1]) return;
  const Point2d p0 = (*outline)[r0].PointAt(t0), p1 = (*outline)[r1].PointAt(t1);
  const double ex = ((p0.x - first.X()) + (p1.x - second.X())) / 2.0;
  const double ey = ((p0.y - first.Y()) + (p1.y - second.Y())) / 2.0;
  if (std::fabs(ex) <= 20.0 && std::fabs(ey) <= 20.0) ContourAnalyzer(workingStroke).Translate(ex, ey);
}

void StrokeAdjuster::MoveByFarthestPoint(const std::vector<Point16>& points) {
  if (points.empty() || !outline || outline->empty() || !workingStroke) return;
  const ContourAnalyzer view(outline);
  double farthest = -1.0;
  Point16 from, to;
  for (const Point16& p : points) {
    int index = 0;
    double t = 0.0;
    Point16 foot;
    const double d = view.NearestRecord(p, index, t, foot);
    if (d > farthest) {
      farthest = d;
      from = p;
      to = foot;
    }
  }
  ContourAnalyzer(workingStroke).Translate(to.X() - from.X(), to.Y() - from.Y());
}

void StrokeAdjuster::RotateToSplitDirection(int record, double t, RecordContour* c) {
  if (!outline || record < 0 || record >= static_cast<int>(outline->size()) || !HasRecords(c, 2)) return;
  CurveRecord e, rest;
  (*outline)[record].SplitAt(t, e, rest);
  // Where the outline runs on from the split: 20 along a curve, its tip when
  // it is shorter, its end when it is flat.
  Point2d ahead;
  double tip = 0.0;
  if (Bulge(rest, &tip) > 0.025) {
    if (rest.PolylineLength() > 20.0) {
      double t20 = 0.0;
      rest.ParamAtDistance(rest.P(0), 20.0, t20);
      ahead = rest.PointAt(t20);
    } else {
      ahead = rest.PointAt(tip);
    }
  } else {
    ahead = rest.PointAt(1.0);
  }
  const CurveRecord& c1 = (*c)[1];
  const Point16 c1To = Bulge(c1) > 0.025 ? c1.P(1) : c1.EndPoint();
  const double aE = e.ChordAngle();
  const double a1 = CurveTool::LineAngle(rest.P(0).X(), rest.P(0).Y(), ahead.x, ahead.y);
  const double a2 = CurveTool::LineAngle16(c1.P(0), c1To);
  if (!(std::fabs(ChordAngleDifference(a1, a2)) > 4.0)) return;
  const double w = (ChordAngleDifference(a2, a1) + ChordAngleDifference(a2, aE)) / 2.0;
  if (std::fabs(w) > 4.0 && std::fabs(w) < 30.0) RotateByDegrees(c, w);
}

void JoinRecordEnds(CurveRecord* a, CurveRecord* b, int bendSecond) {
  if (!a || !b) return;
  const Point16 end = a->EndPoint();
  const CurveRecord& kept = bendSecond ? *a : *b;
  if (kept.PolylineLength() > 150.0 || CurveTool::Distance16(end, b->P(0)) <= 5.0) return;
  const Point2d aMid = a->PointAt(0.5), bMid = b->PointAt(0.5);
  const double alphaA = CurveTool::LineAngle(aMid.x, aMid.y, end.X(), end.Y());
  const double alphaB = CurveTool::LineAngle(b->P(0).X(), b->P(0).Y(), bMid.x, bMid.y);
  if (bendSecond) {
    const double w = ChordAngleDifference(alphaA, alphaB) / 2.0;
    if (std::fabs(w) < 5.0) return;
    if (std::fabs(w) < 20.0) b->Rotate(w * 3.1415926 / 180.0, b->EndPoint());
    b->SetPoint(end, 0);
    return;
  }
  const double w = ChordAngleDifference(alphaB, alphaA) / 2.0;
  if (std::fabs(w) < 5.0) return;
  if (std::fabs(w) < 20.0) a->Rotate(w * 3.1415926 / 180.0, a->P(0));
  if (a->Kind() == kKindCubic) {
    a->SetPoint(b->P(0), 3);
  } else {
    a->SetKind(kKindQuadratic);
    a->SetPoint(b->P(0), 2);
  }
}

void StrokeAdjuster::SpliceAtEnds(RecordContour* c) {
  if (!HasRecords(workingStroke, 4) || !HasRecords(c, 1)) return;
  RecordContour& w = *workingStroke;
  JoinRecordEnds(&c->back(), &w[1], 1);
  JoinRecordEnds(&w.back(), &(*c)[0], 0);
  w[1].SetPoint(c->back().EndPoint(), 0);
  SetRecordEnd(w.back(), (*c)[0].P(0));
  c->insert(c->end(), w.begin() + 1, w.end());
}
