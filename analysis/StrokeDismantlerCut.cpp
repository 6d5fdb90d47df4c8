// Cutting the pieces: the walks that place a cut at a length along the
// outline, the cross cut of an end piece, the two cuts around a turn, the
// hook cut and the dismantling run.

#include <algorithm>
#include <cmath>

#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"

namespace {

CurveRecord Line(Point16 from, Point16 to) { return CurveRecord(kKindLine, from, to); }

// The part of a record between two parameters. A straight record stays a
// straight kind-1 segment between the two points, its ends rounded as a
// split rounds them, so it meets the cut lines exactly; curves become the
// cubic between the two parameters.
CurveRecord PartBetween(const CurveRecord& r, double t0, double t1) {
  if (IsLineKind(r.Kind())) return Line(RoundHalfAwayPoint(r.PointAt(t0)), RoundHalfAwayPoint(r.PointAt(t1)));
  CurveRecord out = r;
  r.SubCurve(t0, t1, out);
  return out;
}

bool IsClosedRun(const RecordContour& piece) {
  if (piece.empty()) return false;
  const int n = static_cast<int>(piece.size());
  for (int i = 0; i < n; ++i)
    if (piece[static_cast<size_t>(i)].P(0) != piece[static_cast<size_t>(CyclicIndex(i - 1, n))].EndPoint())
      return false;
  return true;
}

}  // namespace

void StrokeDismantler::AppendRun(int from, int to, RecordContour& out) const {
  const int n = RecordCount();
  for (int i = CyclicIndex(from + 1, n); i != to; i = CyclicIndex(i + 1, n)) out.push_back(Record(i));
}

bool StrokeDismantler::KeepPiece(RecordContour* piece, int kind, RecordContourList* pieces) {
  CloseSmallGaps(piece);
  DropZeroLengthRecords(piece);
  if (!IsClosedRun(*piece)) {
    delete piece;
    return false;
  }
  pieces->push_back(piece);
  pieceKinds_.push_back(kind);
  return true;
}

bool StrokeDismantler::CutAndKeepPiece(int record, double t, int isHead, int kind, RecordContourList* pieces) {
  RecordContour* piece = new RecordContour;
  if (!CutPiece(record, t, piece, isHead)) {
    delete piece;
    return false;
  }
  return KeepPiece(piece, kind, pieces);
}

void StrokeDismantler::HookFlags(int& head, int& tail) const {
  head = 0;
  tail = 0;
  if (matchedKeyPoints_.size() > 2 && endCheck_ && templateKeyPoints_ != nullptr)
    EndSegmentFlags(*templateKeyPoints_, head, tail);
}

double StrokeDismantler::StretchedCutParam(int index, double d, int tries, bool fromEnd) const {
  const CurveRecord& r = Record(index);
  // Measured from the end, the distance is taken on the reversed record.
  CurveRecord measured = r;
  if (fromEnd) r.ReverseInto(measured);
  ContourAnalyzer analyzer(outline_);
  double t = 0.0;
  for (int m = 1; m <= tries; ++m) {
    double u = 0.0;
    measured.ParamAtDistance(measured.P(0), d, u);
    t = fromEnd ? 1 - u : u;
    CurveRecord normal = Line(r.P(0), r.P(0));
    r.NormalLineAt(t, 500, normal);
    int h = 0;
    Point16 point;
    double th = 0.0;
    if (analyzer.IntersectLine(normal, index, h, point, th) && ContourAnalyzer::TangentCosine(r, Record(h)) < -0.85)
      break;
    d = d * (1 + 0.1 * m);
  }
  return t;
}

int StrokeDismantler::FindCutForward(int from, double length, int& record, double& t) const {
  const int n = RecordCount();
  double acc = 0.0;
  for (int s = std::max(from, 0); s < n; ++s) {
    const double l = Record(s).ArcLength();
    if (acc + l < length) {
      acc += l;
      continue;
    }
    // Short cuts on the bar classes may land where the normal misses the
    // other flank: they get three more, longer tries.
    const int tries = (length < 100 && (strokeClass_ == 1 || strokeClass_ == 2)) ? 4 : 1;
    t = StretchedCutParam(s, length - acc, tries, false);
    record = s;
    return 1;
  }
  return 0;
}

int StrokeDismantler::FindCutBackward(int from, double length, int& record, double& t) const {
  const int n = RecordCount();
  double acc = 0.0;
  for (int i = 1; i <= n - 1; ++i) {
    const int c = CyclicIndex(from - i, n);
    const double l = Record(c).ArcLength();
    if (acc + l < length) {
      acc += l;
      continue;
    }
    t = StretchedCutParam(c, length - acc, 5, true);
    record = c;
    return 1;
  }
  return 0;
}

int StrokeDismantler::CutPiece(int a, double t, RecordContour* piece, int isHead) const {
  const int n = RecordCount();
  if (piece == nullptr || a < 0 || a >= n) return 0;
  const CurveRecord& ra = Record(a);
  const Point16 p = RoundAddHalfPoint(ra.PointAt(t));
  Point16 d0 = p, d1 = RoundAddHalfPoint(ra.PointAt(t + 0.1));
  if (t >= 0.9) {
    d0 = RoundAddHalfPoint(ra.PointAt(0.9));
    d1 = ra.EndPoint();
  }
  const Point16 f = RoundAddHalfPoint(CurveTool::OffsetPointClockwise16(d0, d1, p, 300));
  ContourAnalyzer analyzer(outline_);
  int h = 0;
  Point16 crossing;
  double th = 0.0;
  if (!analyzer.IntersectLine(Line(p, f), a, h, crossing, th)) return 0;

  CurveRecord a1, a2, h1, h2;
  ra.SplitAt(t, a1, a2);
  Record(h).SplitAt(th, h1, h2);
  RecordContour run;
  if (isHead) {
    run.push_back(h2);
    AppendRun(h, a, run);
    run.push_back(a1);
  } else {
    run.push_back(a2);
    AppendRun(a, h, run);
    run.push_back(h1);
  }
  // The cross line closes the piece.
  piece->push_back(Line(run.back().EndPoint(), run.front().P(0)));
  piece->insert(piece->end(), run.begin(), run.end());
  return piece->empty() ? 0 : 1;
}

void StrokeDismantler::CutEndPieces(RecordContourList* pieces) {
  const size_t k = matchedKeyPoints_.size();
  if (pieces == nullptr || templateKeyPoints_ == nullptr || k < 2 || arcLengths_.size() + 1 < k) return;
  int head = 0, tail = 0;
  HookFlags(head, tail);

  if (!head) {
    double length = SizeFormula(arcLengths_.front());
    // The formula falls this low only for implausibly long arcs: then
    // neither end is trusted.
    if (length < 5) return;
    if (strokeClass_ == 7 && length > 120) length = 70;
    int record = 0;
    double t = 0.0;
    // A walk that runs out of outline found no place to cut.
    if (FindCutForward(1, length, record, t)) CutAndKeepPiece(record, t, 1, kPieceStart, pieces);
  }
  if (!tail) {
    const int e = std::max(0, RecordStartingAt(matchedKeyPoints_.back()));
    const double length = SizeFormula(arcLengths_.back());
    int record = 0;
    double t = 0.0;
    if (FindCutBackward(e, length, record, t)) CutAndKeepPiece(record, t, 0, kPieceEnd, pieces);
  }
}

void StrokeDismantler::CutMiddlePieces(RecordContourList* pieces) {
  const int k = static_cast<int>(matchedKeyPoints_.size());
  if (pieces == nullptr || templateKeyPoints_ == nullptr || k < 3) return;
  int head = 0, tail = 0;
  HookFlags(head, tail);
  if (strokeClass_ == 76) cutWidth_ = 40.0;

  const int n = RecordCount();
  const int first = head ? 2 : 1;
  const int last = tail ? k - 2 : k - 1;
  for (int i = first; i < last; ++i) {
    // A key point that starts no record has no junction to cut at.
    const int r = RecordStartingAt(matchedKeyPoints_[static_cast<size_t>(i)]);
    if (r < 0) continue;
    JunctionCut junction;
    junction.j = r;
    const CurveRecord& rr = Record(r);
    double bulgeT = 0.0;
    if (!IsLineKind(rr.Kind()) && rr.IsBulgy()) {
      // A bulgy record turns inside itself: the junction is its bulge.
      rr.MaxBulge(bulgeT);
      rr.SplitAt(bulgeT, junction.a, junction.b);
    } else {
      junction.a = Record(CyclicIndex(r - 1, n));
      junction.b = rr;
    }
    junction.smooth = ContourAnalyzer::IsSmoothJunction(junction.a, junction.b);
    RecordContour* piece = new RecordContour;
    junction.piece = piece;
    if (!CutMiddlePiece(junction)) {
      delete piece;
      continue;
    }
    if (KeepPiece(piece, kPieceMiddle, pieces)) junctionPoints_.push_back(rr.P(0));
  }
  if (tail) CutHookPiece(pieces, 1);
  if (head) CutHookPiece(pieces, 0);
}

int StrokeDismantler::CutMiddlePiece(JunctionCut& junction) const {
  const int n = RecordCount();
  if (junction.piece == nullptr || n == 0) return 0;
  double unused = 0.0;
  // A strongly bulging record gives no clean flank to cut across.
  if (junction.a.MaxBulge(unused) > 0.24 || junction.b.MaxBulge(unused) > 0.24) return 0;

  CurveRecord lineA, lineB;
  RecordContour run;
  CutAtJunction(junction.a, junction.b, lineA, lineB, junction.j, run, junction.smooth);

  ContourAnalyzer analyzer(outline_);
  int hA = 0, hB = 0;
  Point16 pA, pB;
  double tA = 0.0, tB = 0.0;
  if (!analyzer.IntersectLine(lineA, junction.j, hA, pA, tA)) return 0;
  lineA = Line(pA, lineA.P(0));
  if (!analyzer.IntersectLine(lineB, junction.j, hB, pB, tB)) return 0;
  lineB = Line(lineB.P(0), pB);
  junction.hit = hA;

  // The far run goes forward from where lineB lands to where lineA lands. It
  // lies on the other flank, so a walk that would pass the junction's own
  // record means the two cross lines crossed: no piece.
  RecordContour far;
  if (hA == hB) {
    far.push_back(PartBetween(Record(hA), tB, tA));
  } else {
    for (int i = CyclicIndex(hB + 1, n); i != hA; i = CyclicIndex(i + 1, n))
      if (i == junction.j) return 0;
    CurveRecord first, second;
    Record(hB).SplitAt(tB, first, second);
    far.push_back(second);
    AppendRun(hB, hA, far);
    Record(hA).SplitAt(tA, first, second);
    far.push_back(first);
  }

  RecordContour& piece = *junction.piece;
  piece.insert(piece.end(), run.begin(), run.end());
  piece.push_back(lineB);
  piece.insert(piece.end(), far.begin(), far.end());
  piece.push_back(lineA);
  return 1;
}

void StrokeDismantler::CutAtJunction(CurveRecord a, CurveRecord b, CurveRecord& lineA, CurveRecord& lineB,
                                     int j, RecordContour& run, int smooth) const {
  const int n = RecordCount();
  lineA = CurveRecord(kKindLine, Point16(), Point16());
  lineB = lineA;
  if (n == 0) return;

  // Cut distance: narrower where a neighbouring arc is short, so the piece
  // does not reach into the next turn; narrower again at a smooth junction.
  double w = cutWidth_;
  const Point16 junctionPoint = b.P(0);
  const size_t k = matchedKeyPoints_.size();
  for (size_t i = 1; i + 1 < k; ++i) {
    if (matchedKeyPoints_[i] != junctionPoint) continue;
    if (i < arcLengths_.size()) {
      const double m = std::min(arcLengths_[i - 1], arcLengths_[i]);
      if (m > 20 && m < w) w = 0.45 * m;
    }
    break;
  }
  if (smooth) w = 0.8 * w;

  // A's side, behind the junction.
  Point16 cA, fromA, toA;
  if (smooth) {
    // The leg's far point gives the direction; a control point on top of the
    // start gives none, so the next distinct point stands in.
    Point16 lead = a.P(1);
    if (lead == a.P(0)) lead = (a.Kind() == kKindCubic && a.P(2) != a.P(0)) ? a.P(2) : a.EndPoint();
    const double l = a.PolylineLength();
    if (l < w)
      cA = CurveTool::PointAlongDirection(lead, a.P(0), a.P(0), (w - l) * 1.2);
    else
      cA = TruncatePoint(a.PointAt(0.1));
    fromA = a.P(0);
    toA = lead;
  } else {
    double t = a.ParamAtChordDistance(1.0, w, true);
    if (t < 0.15) t = 0.15;
    cA = RoundAddHalfPoint(a.PointAt(t));
    fromA = RoundAddHalfPoint(a.PointAt(t - 0.1));
    toA = cA;
  }
  lineA = Line(cA, RoundAddHalfPoint(CurveTool::OffsetPointClockwise16(fromA, toA, cA, 300)));

  // B's side, ahead of the junction.
  Point16 cB, fromB, toB;
  if (smooth) {
    if (b.Kind() == kKindCubic) {
      fromB = CurveTool::Distance16(b.P(2), b.P(3)) < 2 ? b.P(0) : b.P(2);
      toB = b.P(3);
    } else {
      fromB = b.P(0);
      toB = CurveTool::Distance16(b.P(0), b.P(1)) < 2 ? b.EndPoint() : b.P(1);
    }
    const double l = b.PolylineLength();
    if (l < w)
      cB = CurveTool::PointAlongDirection(fromB, toB, toB, (w - l) * 1.2);
    else
      cB = TruncatePoint(b.PointAt(0.9));
  } else {
    double t = b.ParamAtChordDistance(0.0, w, false);
    if (t > 0.85) t = 0.85;
    cB = RoundAddHalfPoint(b.PointAt(t));
    fromB = cB;
    toB = RoundAddHalfPoint(b.PointAt(t + 0.1));
  }
  lineB = Line(cB, RoundAddHalfPoint(CurveTool::OffsetPointClockwise16(fromB, toB, cB, 300)));

  // Snap both cut points onto the outline records around the junction.
  auto nearest = [&](Point16 p, int step, int& index, double& t) {
    double best = 10000;
    for (int d = 0; d <= 2; ++d) {
      const int i = CyclicIndex(j + step * d, n);
      Point16 foot;
      double ti = 0.0;
      const double dist = Record(i).DistanceToPoint(p, foot, ti);
      if (dist < best) {
        best = dist;
        index = i;
        t = ti;
      }
    }
  };
  int iA = CyclicIndex(j, n), iB = iA;
  double tA = 0.0, tB = 1.0;
  nearest(lineA.P(0), -1, iA, tA);
  nearest(lineB.P(0), 1, iB, tB);

  CurveRecord first, second;
  if (iA == iB) {
    if (tA < 0) tA = 0;
    if (tB > 1) tB = 1;
    run.push_back(PartBetween(Record(iA), tA, tB));
  } else {
    Record(iA).SplitAt(tA, first, second);
    run.push_back(second);
    // Near a start cap the run may pass from the last record to record 0.
    AppendRun(iA, iB, run);
    Record(iB).SplitAt(tB, first, second);
    run.push_back(first);
  }
  Record(iA).SplitAt(tA, first, second);
  lineA.SetPoint(second.P(0), 0);
  Record(iB).SplitAt(tB, first, second);
  lineB.SetPoint(second.P(0), 0);
}

void StrokeDismantler::CutHookPiece(RecordContourList* pieces, int isTail) {
  const int k = static_cast<int>(matchedKeyPoints_.size());
  if (pieces == nullptr || templateKeyPoints_ == nullptr || k < 3) return;
  const std::vector<Point16>& kp = *templateKeyPoints_;
  if (kp.size() < 3) return;
  const int n = RecordCount();
  const Point16 key = isTail ? matchedKeyPoints_[static_cast<size_t>(k - 2)] : matchedKeyPoints_[1];
  const int r = RecordStartingAt(key);
  if (r < 0) return;

  // Which side of the key point the hook end lies on, by the turn at the key
  // point: a counter-clockwise turn puts the key point on the flank walked
  // first, a clockwise one on the flank walked back. At the tail the hook
  // then lies ahead of the key point; at the head it lies behind it, so the
  // same turn asks for the other side.
  int ccw = 1;
  if (isTail) {
    const size_t m = kp.size();
    if (CurveTool::IsClockwise16(kp[m - 3], kp[m - 2], kp[m - 1])) ccw = 0;
  } else {
    if (!CurveTool::IsClockwise16(kp[0], kp[1], kp[2])) ccw = 0;
    ContourAnalyzer analyzer(outline_);
    if (analyzer.IsRangeCounterClockwise(0, CyclicIndex(r + 1, n))) ccw = 0;
  }

  const CurveRecord& rr = Record(r);
  const bool bulgy = !IsLineKind(rr.Kind()) && rr.IsBulgy();
  CurveRecord partA, partB;
  double lenA = 0.0, lenB = 0.0, bulgeT = 0.0;
  if (bulgy) {
    rr.MaxBulge(bulgeT);
    rr.SplitAt(bulgeT, partA, partB);
    lenA = partA.ArcLength();
    lenB = partB.ArcLength();
  }

  double w = hookCutLength_;
  // Small strokes get a shorter hook cut.
  if (box_.right - box_.left < 250 && box_.bottom - box_.top < 250) w = 40;

  int record = 0;
  double t = 0.0;
  int found = 0;
  if (ccw) {
    if (!bulgy) {
      found = FindCutBackward(r, w, record, t);
    } else if (w > lenA) {
      found = FindCutBackward(r, w - lenA, record, t);
    } else {
      // On the key point's own record, measured back from its bulge point.
      CurveRecord reversed = partA;
      partA.ReverseInto(reversed);
      double u = 0.0;
      reversed.ParamAtDistance(reversed.P(0), w, u);
      record = r;
      t = rr.ParamOfPoint(RoundHalfAwayPoint(reversed.PointAt(u)));
      found = 1;
    }
  } else {
    if (!bulgy) {
      found = FindCutForward(r, w, record, t);
    } else if (w > lenB) {
      found = FindCutForward(CyclicIndex(r + 1, n), w - lenB, record, t);
    } else {
      // On the key point's own record, measured on from its bulge point.
      double u = 0.0;
      partB.ParamAtDistance(partB.P(0), w, u);
      record = r;
      t = rr.ParamOfPoint(RoundHalfAwayPoint(partB.PointAt(u)));
      found = 1;
    }
  }
  if (found) CutAndKeepPiece(record, t, ccw ? 0 : 1, kPieceHook, pieces);
}

int StrokeDismantler::Dismantle(RecordContourList* pieces) {
  if (pieces == nullptr || outline_ == nullptr) return 0;
  if (!MatchKeyPoints(strokeClass_)) return 0;
  ContourAnalyzer analyzer(outline_);
  analyzer.BoundingBox(box_);
  CutEndPieces(pieces);
  CutMiddlePieces(pieces);
  for (RecordContour* piece : *pieces) {
    CloseSmallGaps(piece);
    DropZeroLengthRecords(piece);
  }
  return 1;
}
