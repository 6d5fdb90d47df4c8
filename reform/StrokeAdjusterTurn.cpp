// Turn reform: the edited shape of one turn is fitted to the turn piece cut
// from another outline (corner, arm widths, direction, position), the ends
// of its two flanks are laid onto the outline, and the two flanks replace
// the outline's own flanks at that turn.

#include <algorithm>
#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "analysis/CornerFinder.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "reform/StrokeAdjuster.h"
#include "reform/StrokeEndFitter.h"

namespace {

// Bulge above which a record counts as a round corner rather than a flat
// side meeting another at a point.
constexpr double kRoundCornerBulge = 0.15;
// An anchor farther than this from the outline has no place on it.
constexpr double kAnchorReach = 30.0;
// The rebuild copies at most this many outline records outside the two
// replaced runs: a turn of a longer outline is left to the outline.
constexpr int kMaxCopiedRecords = 100;

// Within `limit` degrees of horizontal, whichever way the chord was folded.
bool NearHorizontal(double chordAngle, double limit) {
  return std::fabs(ChordAngleDifference(chordAngle, 0.0)) < limit;
}

Point16 Moved(Point16 p, double dx, double dy) { return Point16(RoundAddHalf(p.X() + dx), RoundAddHalf(p.Y() + dy)); }

void MovePoints(CurveRecord& r, double dx, double dy, int first, int last) {
  for (int i = first; i <= last; ++i) r.SetPoint(Moved(r.P(i), dx, dy), i);
}

// Moves the whole record: the points its kind uses, so a line keeps its
// unused points at the origin.
void MoveRecord(CurveRecord& r, double dx, double dy) {
  MovePoints(r, dx, dy, 0, IsLineKind(r.Kind()) ? 1 : r.Kind() == kKindQuadratic ? 2 : 3);
}

// A line-kind record after a sharp junction takes only its near end; its far
// end follows when the record then runs near an axis, so that a cap or a
// flat side stays square.
bool FollowsAxis(const CurveRecord& r) {
  const double a = r.ChordAngle();
  return std::fabs(ChordAngleDifference(a, 0.0)) < 10.0 || (a > 85.0 && a < 95.0);
}

double Bulge(const CurveRecord& r) {
  double t = 0.0;
  return r.MaxBulge(t);
}

}  // namespace

double ChordAngleDifference(double a, double b) {
  double d = std::fmod(a - b, 180.0);
  if (d >= 90.0) d -= 180.0;
  if (d < -90.0) d += 180.0;
  return d;
}

int StrokeAdjuster::TurnHookClass() const {
  if (!workingStroke || workingStroke->empty()) return 0;
  const CurveRecord& first = (*workingStroke)[0];
  const bool flat = NearHorizontal(first.ChordAngle(), 5.0);
  if (strokeClass == 11 || strokeClass == 14 || strokeClass == 15 || strokeClass == 21)
    return flat && first.EndPoint().X() - first.P(0).X() > 0 ? 11 : strokeClass;
  return flat ? 11 : 0;
}

int StrokeAdjuster::ReformTurn(Point16 cut) {
  if (!outline || !workingStroke || workingStroke->empty()) return 0;
  const int hookClass = TurnHookClass();
  if (hookClass != 0) {
    StrokeEndFitter fitter;
    fitter.ReformHook(outline, workingStroke, hookClass, cut);
    return 1;
  }
  ContourAnalyzer working(workingStroke);
  if (!working.FindStrokeEnds(workingFirstCut, workingSecondCut)) return 0;
  workingEndsCounterClockwise = working.IsRangeCounterClockwise(workingFirstCut, workingSecondCut) ? 1 : 0;
  UpdateSharpCornerFlag();
  if (!AdjustCornerAndWidths() && strokeClass != 13) return 0;
  if (!working.FindStrokeEnds(workingFirstCut, workingSecondCut)) return 0;
  RotateToPiece();

  std::vector<Point16> points;
  std::vector<double> values;
  if (!CornerFeatures(workingStroke, &points, &values) || points.size() != 3) return 0;
  int dx = 0, dy = 0;
  if (!KeyPointOffset(&dx, &dy)) {
    dx = LowBits16(cut.X() - points[1].X());
    dy = LowBits16(cut.Y() - points[1].Y());
  }
  if (outlineJunctionSharp != workingCornerSharp) SmoothCorner(cut, &dx, &dy);
  working.Translate(dx, dy);

  const RecordContour& w = *workingStroke;
  const int n = static_cast<int>(w.size());
  if (workingSecondCut < 0 || workingSecondCut >= n) return 0;
  const std::vector<Point16> anchors = {w[0].EndPoint(), w[workingSecondCut].P(0), w[workingSecondCut].EndPoint(),
                                        w[0].P(0)};
  std::vector<int> records;
  std::vector<double> params;
  CollectNearPoints(&records, &params, anchors);
  if (records.size() != 4) return 0;
  std::vector<int> distinct(records);
  std::sort(distinct.begin(), distinct.end());
  if (std::unique(distinct.begin(), distinct.end()) != distinct.end()) return 0;
  std::vector<std::pair<int, double>> matches;
  for (size_t i = 0; i < 4; ++i) matches.emplace_back(records[i], params[i]);
  MoveFourKeyPoints(matches, anchors);
  return RebuildAtMatches(matches);
}

int StrokeAdjuster::RebuildAtMatches(const std::vector<std::pair<int, double>>& matches) {
  if (!outline || !workingStroke || matches.size() != 4) return 0;
  const int n = static_cast<int>(outline->size());
  for (const auto& m : matches)
    if (m.first < 0 || m.first >= n) return 0;
  const int r0 = matches[0].first, r1 = matches[1].first, r2 = matches[2].first, r3 = matches[3].first;
  // Flank 1 replaces the outline from r0 forward to r1 and flank 2 from r2
  // to r3; between them the outline keeps its own records. That only makes
  // one closed contour when the four come in this cyclic order: any other
  // order would copy outline records twice or lose them.
  const int o1 = CyclicIndex(r1 - r0, n), o2 = CyclicIndex(r2 - r0, n), o3 = CyclicIndex(r3 - r0, n);
  if (!(0 < o1 && o1 < o2 && o2 < o3)) return 0;

  // The pieces in cyclic order from r0, each with the outline record it
  // starts at; the contour is then read from the piece at the lowest record,
  // so that where the outline keeps its records it keeps their order too.
  struct Piece {
    int at;
    RecordContour records;
  };
  std::vector<Piece> pieces;
  int copied = 0;
  auto copyRun = [&](int from, int count) {
    for (int k = 0; k < count; ++k) {
      const int d = CyclicIndex(from + k, n);
      pieces.push_back({d, {(*outline)[d]}});
      ++copied;
    }
  };
  pieces.push_back({r0, {}});
  AssemblePiece(r0, r1, matches[0].second, matches[1].second, &pieces.back().records, 1);
  copyRun(r1 + 1, o2 - o1 - 1);
  pieces.push_back({r2, {}});
  AssemblePiece(r2, r3, matches[2].second, matches[3].second, &pieces.back().records, 0);
  copyRun(r3 + 1, n - o3 - 1);
  if (copied > kMaxCopiedRecords) return 0;

  size_t first = 0;
  for (size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i].at < pieces[first].at) first = i;
  RecordContour rebuilt;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const RecordContour& part = pieces[(first + i) % pieces.size()].records;
    rebuilt.insert(rebuilt.end(), part.begin(), part.end());
  }
  outline->swap(rebuilt);
  return 1;
}

void StrokeAdjuster::AssemblePiece(int a, int c, double ta, double tc, RecordContour* out, int side) {
  const int n = static_cast<int>(outline->size());
  if (!out || a < 0 || a >= n || c < 0 || c >= n) return;
  CurveRecord head, rest;
  (*outline)[a].SplitAt(ta, head, rest);
  out->push_back(head);
  const int m = static_cast<int>(workingStroke->size());
  const int from = side == 1 ? workingFirstCut + 1 : workingSecondCut + 1;
  const int to = side == 1 ? workingSecondCut - 1 : m - 1;
  for (int i = std::max(from, 0); i <= to && i < m; ++i) out->push_back((*workingStroke)[i]);
  CurveRecord before, tail;
  (*outline)[c].SplitAt(tc, before, tail);
  out->push_back(tail);
}

void StrokeAdjuster::UpdateSharpCornerFlag() {
  CornerFinder finder(workingStroke);
  int c = 0;
  if (!finder.Find(c)) return;
  workingCornerSharp = Bulge((*workingStroke)[c]) > kRoundCornerBulge ? 0 : 1;
}

void StrokeAdjuster::RotateToPiece() {
  std::vector<Point16> piecePoints, workingPoints;
  std::vector<double> pieceValues, workingValues;
  if (!CornerFeatures(turnPiece, &piecePoints, &pieceValues) || piecePoints.size() != 3) return;
  if (!CornerFeatures(workingStroke, &workingPoints, &workingValues) || workingPoints.size() != 3) return;
  const double ap = CurveTool::LineAngleDegrees(piecePoints[0], piecePoints[1]);
  const double aw = CurveTool::LineAngleDegrees(workingPoints[0], workingPoints[1]);
  const double d = ChordAngleDifference(aw, ap);
  if (std::fabs(d) > 3.0 && std::fabs(d) < 20.0) RotateByDegrees(workingStroke, d);
}

void RotateByDegrees(RecordContour* contour, double degrees) {
  if (!contour) return;
  ContourAnalyzer view(contour);
  platform::Rect box;
  view.BoundingBox(box);
  RotateByDegreesAbout(contour, degrees, Point16((box.left + box.right) / 2, (box.top + box.bottom) / 2));
}

void RotateByDegreesAbout(RecordContour* contour, double degrees, Point16 centre) {
  const double angle = degrees * 3.1415926 / 180.0;
  if (!contour || !(std::fabs(angle) > 0.01)) return;
  const platform::IntPoint c{centre.X(), centre.Y()};
  ContourAnalyzer(contour).Rotate(angle, &c);
}

int IntersectKeyDirections(RecordContour* shape, int* firstCut, int* secondCut, Point2d* meet) {
  if (!shape) return 0;
  ContourAnalyzer view(shape);
  int f = 0, s = 0;
  if (!view.FindStrokeEnds(f, s)) return 0;
  const RecordContour& r = *shape;
  const int n = static_cast<int>(r.size());
  if (f < 0 || f >= n || s < 0 || s >= n) return 0;
  for (int i = 2; i <= s - 1; ++i)
    if (ContourAnalyzer::IsSmoothJunction(r[i - 1], r[i]) != 1) return 0;
  for (int i = s + 2; i <= n - 1; ++i)
    if (ContourAnalyzer::IsSmoothJunction(r[i - 1], r[i]) != 1) return 0;
  const Point16 a = r[f].P(0);
  const Point2d a1 = CurveTool::OffsetPointClockwise16(a, r[f].EndPoint(), a, 500.0);
  const Point16 b = r[s].EndPoint();
  const Point2d b1 = CurveTool::OffsetPointClockwise16(r[s].P(0), b, b, 500.0);
  *meet = CurveTool::IntersectLines(a.X(), a.Y(), a1.x, a1.y, b.X(), b.Y(), b1.x, b1.y);
  *firstCut = f;
  *secondCut = s;
  return 1;
}

int StrokeAdjuster::KeyPointOffset(int* dx, int* dy) {
  int f = 0, s = 0;
  Point2d workingMeet, pieceMeet;
  if (!IntersectKeyDirections(workingStroke, &f, &s, &workingMeet)) return 0;
  if (!IntersectKeyDirections(turnPiece, &f, &s, &pieceMeet)) return 0;
  *dx = TruncateTowardZero(pieceMeet.x - workingMeet.x);
  *dy = TruncateTowardZero(pieceMeet.y - workingMeet.y);
  return 1;
}

void StrokeAdjuster::SmoothCorner(Point16 cut, int* dx, int* dy) {
  if (!workingStroke || workingStroke->empty()) return;
  CornerFinder finder(workingStroke);
  int c = 0;
  if (!finder.Find(c)) return;
  const RecordContour& r = *workingStroke;
  const int n = static_cast<int>(r.size());
  double bulgeT = 0.0;
  Point16 corner;
  if (r[c].MaxBulge(bulgeT) > kRoundCornerBulge) {
    // Only a round corner that runs on smoothly into both arms and whose
    // tip lies near its control apex may stand in for a sharp one.
    const double before = ContourAnalyzer::TangentCosine(r[CyclicIndex(c - 1, n)], r[c]);
    const double after = ContourAnalyzer::TangentCosine(r[c], r[CyclicIndex(c + 1, n)]);
    if (!(before >= 0.975 && after >= 0.975)) return;
    const Point2d tip = r[c].PointAt(bulgeT);
    const Point2d apex = r[c].ControlApex();
    if (!(CurveTool::PointDistance(tip.x, tip.y, apex.x, apex.y) <= 100.0)) return;
    corner = RoundAddHalfPoint(apex);
  } else {
    corner = r[c].P(0);
  }
  *dx = cut.X() - corner.X();
  *dy = cut.Y() - corner.Y();
}

int StrokeAdjuster::CollectNearPoints(std::vector<int>* records, std::vector<double>* params,
                                      const std::vector<Point16>& points) {
  if (!outline || outline->empty()) return 1;
  const ContourAnalyzer view(outline);
  for (const Point16& p : points) {
    int index = 0;
    double t = 0.0;
    Point16 foot;
    if (view.NearestRecord(p, index, t, foot) < kAnchorReach) {
      records->push_back(index);
      params->push_back(t);
    }
  }
  return 1;
}

void StrokeAdjuster::MoveFourKeyPoints(const std::vector<std::pair<int, double>>& matches,
                                       const std::vector<Point16>& anchors) {
  if (matches.size() != 4 || anchors.size() != 4 || !workingStroke || !outline) return;
  const ContourAnalyzer view(workingStroke);
  const bool swapped = view.IsRangeCounterClockwise(workingFirstCut + 1, workingSecondCut - 1) != 0;
  const int role[4] = {swapped ? 2 : 0, swapped ? 3 : 1, swapped ? 0 : 2, swapped ? 1 : 3};
  // The far end of each flank is laid down only where the outline there runs
  // along an axis: elsewhere the flank's own direction is kept.
  auto alongAxis = [&](int m) {
    const int r = matches[m].first;
    if (r < 0 || r >= static_cast<int>(outline->size())) return false;
    const double a = (*outline)[r].ChordAngle();
    return NearHorizontal(a, 2.0) || (a > 88.0 && a < 92.0);
  };
  MoveKeyPoint(matches[role[0]], anchors[role[0]], 0, 1);
  MoveKeyPoint(matches[role[1]], anchors[role[1]], 1, 1);
  if (alongAxis(role[2])) MoveKeyPoint(matches[role[2]], anchors[role[2]], 0, 1);
  if (alongAxis(role[3])) MoveKeyPoint(matches[role[3]], anchors[role[3]], 1, 1);
}

void StrokeAdjuster::MoveKeyPoint(std::pair<int, double> match, Point16 anchor, int side, int checkSmooth) {
  if (!outline || !workingStroke || workingStroke->empty()) return;
  const int r = match.first;
  const double t = match.second;
  if (r < 0 || r >= static_cast<int>(outline->size())) return;
  int w0 = 0;
  if (!ContourAnalyzer::FindRecordByStart(workingStroke, anchor, w0)) return;
  const CurveRecord& target = (*outline)[r];
  if (Bulge(target) > kRoundCornerBulge) return;
  const Point2d f = target.PointAt(t);
  if (std::fabs(f.x - anchor.X()) <= 0.5 && std::fabs(f.y - anchor.Y()) <= 0.5) return;

  CurveRecord run = target;
  if (t < 0.95) {
    CurveRecord head;
    target.SplitAt(t, head, run);
  }
  const Point16 l0 = run.P(0), l1 = run.EndPoint();
  const Point16 v = RoundAddHalfPoint(f);
  RecordContour& ws = *workingStroke;
  const int n = static_cast<int>(ws.size());

  if (side == 1) {
    const int wi = CyclicIndex(w0 - 1, n);
    CurveRecord& w = ws[wi];
    const int dx = v.X() - anchor.X(), dy = v.Y() - anchor.Y();
    if (w.Kind() == kKindCubic) {
      w.SetPoint(v, 3);
      w.SetPoint(Point16(w.P(2).X() + dx, w.P(2).Y() + dy), 2);
    } else {
      w.SetPoint(v, 1);
    }
    ws[w0].SetPoint(v, 0);
    if (Bulge(w) > 0.08 || Bulge(target) > 0.12) return;
    if (checkSmooth && ContourAnalyzer::IsSmoothJunction(ws[CyclicIndex(wi - 1, n)], w) == 0) return;
    const Point2d q = CurveTool::FootOfPerpendicular(l0, l1, w.P(0));
    const double ex = q.x - w.P(0).X(), ey = q.y - w.P(0).Y();
    if (std::sqrt(ex * ex + ey * ey) < 0.99) return;
    w.SetPoint(RoundAddHalfPoint(q), 0);
    if (w.Kind() == kKindCubic) w.SetPoint(TruncatePoint(w.P(1).X() + ex, w.P(1).Y() + ey), 1);
    MoveStrokeEnd(workingStroke, wi, ex, ey, 1);
    return;
  }

  CurveRecord& w = ws[w0];
  w.SetPoint(v, 0);
  CurveRecord& before = ws[CyclicIndex(w0 - 1, n)];
  before.SetPoint(v, before.Kind() == kKindCubic ? 3 : 1);
  if (CurveTool::Distance16(v, anchor) > 1.5 && w.Kind() == kKindCubic)
    w.SetPoint(Point16(w.P(1).X() + v.X() - anchor.X(), w.P(1).Y() + v.Y() - anchor.Y()), 1);
  if (Bulge(w) > 0.08) return;
  if (checkSmooth && ContourAnalyzer::IsSmoothJunction(w, ws[CyclicIndex(w0 + 1, n)]) == 0) return;
  const Point16 e = CubicOrLineEnd(w);
  const Point2d q = CurveTool::FootOfPerpendicular(l0, l1, e);
  const double ex = q.x - e.X(), ey = q.y - e.Y();
  if (std::sqrt(ex * ex + ey * ey) < 0.99) return;
  if (w.Kind() == kKindCubic) {
    w.SetPoint(TruncatePoint(w.P(2).X() + ex, w.P(2).Y() + ey), 2);
    w.SetPoint(RoundAddHalfPoint(q), 3);
  } else {
    w.SetPoint(RoundAddHalfPoint(q), 1);
  }
  FixControlSide(&w);
  MoveStrokeEnd(workingStroke, w0, ex, ey, 0);
}

void MoveStrokeEnd(RecordContour* contour, int k, double dx, double dy, int side) {
  if (!contour || contour->empty()) return;
  RecordContour& c = *contour;
  const int n = static_cast<int>(c.size());
  if (k < 0 || k >= n) return;
  const int step = side == 0 ? 1 : -1;
  // Record k itself has been laid down by the caller: the walk covers the
  // others, each once.
  int last = k;
  for (int j = 1; j < n; ++j) {
    const int i = CyclicIndex(k + step * j, n);
    CurveRecord& r = c[i];
    last = i;
    if (r.Kind() == kKindCubic) {
      if (Bulge(r) > 0.015) {
        // A bulgy curve absorbs the move in its near control, which keeps
        // the direction the curve had there.
        const CurveRecord old = r;
        if (side == 0) {
          MovePoints(r, dx, dy, 0, 1);
          r.SetPoint(RoundAddHalfPoint(old.TangentFoot(true, r.P(0))), 1);
        } else {
          MovePoints(r, dx, dy, 2, 3);
          r.SetPoint(RoundAddHalfPoint(old.TangentFoot(false, r.P(3))), 2);
        }
        break;
      }
      MoveRecord(r, dx, dy);
      continue;
    }
    const CurveRecord& neighbour = c[CyclicIndex(i - step, n)];
    const int smooth = side == 0 ? ContourAnalyzer::IsSmoothJunction(neighbour, r)
                                 : ContourAnalyzer::IsSmoothJunction(r, neighbour);
    if (smooth == 0) {
      if (side == 0) {
        MovePoints(r, dx, dy, 0, 0);
        if (FollowsAxis(r)) MovePoints(r, dx, dy, 1, 1);
      } else {
        MovePoints(r, dx, dy, 1, 1);
        if (FollowsAxis(r)) MovePoints(r, dx, dy, 0, 0);
      }
      break;
    }
    MoveRecord(r, dx, dy);
  }
  if (last == k) return;
  if (side == 0) {
    CurveRecord& next = c[CyclicIndex(last + 1, n)];
    if (next.P(0) != c[last].EndPoint()) next.SetPoint(c[last].EndPoint(), 0);
  } else {
    SetRecordEnd(c[CyclicIndex(last - 1, n)], c[last].P(0));
  }
}

void FixControlSide(CurveRecord* record) {
  if (!record || record->Kind() != kKindCubic) return;
  const Point16 p0 = record->P(0), p1 = record->P(1), p2 = record->P(2), p3 = record->P(3);
  if (CurveTool::IsClockwise16(p0, p3, p1) != CurveTool::IsClockwise16(p0, p3, p2))
    record->SetPoint(TruncatePoint(CurveTool::FootOfPerpendicular(p0, p3, p1)), 1);
}
