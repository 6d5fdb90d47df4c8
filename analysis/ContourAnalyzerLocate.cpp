// ContourAnalyzer: locating a stroke's start, end and corners on its outline
// from the template key points of its class, and the two end cuts of a
// piece. Every search cuts the stroke across (SplitAtCrossCut) and judges
// the piece it would cut off by its share of the whole area.

#include <algorithm>
#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "analysis/CornerFinder.h"
#include "analysis/CrossSplit.h"
#include "kernel/CurveTool.h"

namespace {

// A cut piece is a stroke end when it holds less than this share of the
// whole area.
constexpr double kSmallPieceShare = 0.15;

double Bulge(const CurveRecord& r, double& t) {
  t = 0.5;
  return r.MaxBulge(t);
}

// The cosine of a record's chord, in its own direction, with q0 -> q1.
double ChordCosine(const CurveRecord& r, Point16 q0, Point16 q1) {
  return VectorCosine16(r.P(0), r.EndPoint(), q0, q1);
}


// Which half of a cross cut is measured: the run ahead of the cut (from it
// forward to the crossing) or the run behind it.
enum class Piece { kAhead, kBehind };

// Cuts record `record` across at t; true with opp when the normal meets the
// other flank, wanted(opp) holds and the measured piece, as the closed
// polygon of its run, is smaller than limit cells. polygons are the
// outline's own. A cut the caller would refuse for its crossing is never
// measured.
template <typename Wanted>
bool CutsOffLess(RecordContour* records, RecordPolygons& polygons, int record, double t, Piece piece, double limit,
                 int& opp, Wanted wanted, SearchWork* work) {
  if (work) ++work->cuts;
  double th = 0;
  if (!CrossCutAt(records, record, t, opp, th)) return false;
  if (!wanted(opp)) return false;
  // The halves of the cross split, measured without building them: the
  // piece ahead is the part of the cut record after t, the outline up to
  // the crossing and the part of the crossed record before it; the piece
  // behind is the rest.
  CurveRecord a1, a2, h1, h2;
  if (piece == Piece::kAhead) {
    (*records)[record].SplitAt(t, a1, a2);
    (*records)[opp].SplitAt(th, h1, h2);
    return polygons.PieceArea(a2, record + 1, opp, h1, limit) < limit;
  }
  (*records)[opp].SplitAt(th, h1, h2);
  (*records)[record].SplitAt(t, a1, a2);
  return polygons.PieceArea(h2, opp + 1, record, a1, limit) < limit;
}

bool AnyCrossing(int) { return true; }

// The step of t along a record: one try per `span` units of its length, at
// most `cap` (a record of no length takes the cap).
double StepAlong(const CurveRecord& r, double span, double cap) {
  const double step = span / r.PolylineLength();
  return step > 1 ? cap : step;
}

}  // namespace

// ---- Free helpers -----------------------------------------------------------

double VectorCosine16(Point16 p0, Point16 p1, Point16 q0, Point16 q1) {
  const double ux = p1.X() - p0.X(), uy = p1.Y() - p0.Y();
  const double vx = q1.X() - q0.X(), vy = q1.Y() - q0.Y();
  return (ux * vx + uy * vy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
}

int EndDirectionsAgree(CurveRecord a, CurveRecord b) {
  const std::vector<Point16> refs = {Point16(-1, 1), Point16(-1, -1)};
  return CurveTool::ChordDirectionsAgree(a, b, &refs);
}

double TurnCosine(CurveRecord a, CurveRecord b) {
  double ta = 0, tb = 0;
  const Point16 aEnd = a.EndPoint();
  Point16 aFrom = a.P(0);
  if (Bulge(a, ta) > 0.15) {
    aFrom = CurveTool::Distance16(a.P(2), aEnd) < 1.5 ? RoundAddHalfPoint(a.PointAt(ta)) : a.P(2);
  }
  const Point16 bStart = b.P(0);
  Point16 bTo = b.EndPoint();
  if (Bulge(b, tb) > 0.15) {
    bTo = CurveTool::Distance16(b.P(1), bStart) < 1.5 ? RoundAddHalfPoint(b.PointAt(tb)) : b.P(1);
  }
  const double ux = aEnd.X() - aFrom.X(), uy = aEnd.Y() - aFrom.Y();
  const double vx = bTo.X() - bStart.X(), vy = bTo.Y() - bStart.Y();
  const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
  if (lu < 1e-4 || lv < 1e-4) return 0.0;
  return (ux * vx + uy * vy) / (lu * lv);
}

int SharpestTurn(const RecordContour* contour, int from, int to) {
  if (!contour || contour->empty()) return from;
  const int n = static_cast<int>(contour->size());
  double best = 1.0;
  int result = from;
  for (int q = from; q < to; ++q) {
    const double c = TurnCosine((*contour)[CyclicIndex(q - 1, n)], (*contour)[CyclicIndex(q + 1, n)]);
    if (c < best) {
      best = c;
      result = q;
    }
  }
  return result;
}

void PushProbeOutward(std::vector<Point2d>& points) {
  if (points.size() != 4) return;
  const Point2d p0 = points[0];
  bool lower = false, lefter = false;
  for (int i = 1; i <= 3; ++i) {
    lower = lower || points[i].y > p0.y;
    lefter = lefter || points[i].x < p0.x;
  }
  if (lower) points[0].y = 2000;
  if (lefter) points[0].x = -1000;
}

// ---- Start rules ------------------------------------------------------------

int ContourAnalyzer::StartRuleFromKeyPoints(const std::vector<Point16>& keyPoints) {
  if (keyPoints.size() < 2) return 0;
  Box16 box;
  for (Point16 p : keyPoints) box.Add(p);
  const Point16 candidates[5] = {
      Point16(box.minX, box.minY), Point16(box.maxX, box.minY), Point16(box.maxX, box.maxY),
      Point16(box.minX, box.maxY), Point16((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2)};
  int k = 0;
  double nearest = 10000;
  for (int i = 0; i < 5; ++i) {
    const double d = CurveTool::Distance16(candidates[i], keyPoints[0]);
    if (d < nearest) {
      nearest = d;
      k = i;
    }
  }
  if (k >= 2) return k;
  const double angle = CurveTool::LineAngle16(keyPoints[0], keyPoints[1]);
  return (angle > 20 && angle < 85) ? 0 : 1;
}

void ContourAnalyzer::NormalizeStart(int rule) {
  int start;
  switch (rule) {
    case 0: start = FindTopmostRecord(); break;
    case 1: start = FindStartTopThird(); break;
    case 2: start = FindMaxSumRecord(); break;
    case 3:
    case 4: start = FindMaxYMinusXRecord(); break;
    default: return;
  }
  if (start > 0) RotateRecords(records, start);
}

int ContourAnalyzer::FindSplitIndex(int a, int b, int& index) const {
  const int q = b - a;
  if (q < 0) return 0;
  if (q == 0) { index = a; return 1; }
  if (q == 1) { index = b; return 1; }
  if (q == 2) { index = a + 1; return 1; }
  const int n = static_cast<int>(records->size());
  for (int r = a; r < b; ++r) {
    const int s = CyclicIndex(r, n);
    const CurveRecord& rec = (*records)[s];
    const double step = StepAlong(rec, 45, 1.0);
    for (double t = 0.15; t < 1.01; t += step) {
      CurveRecord normal;
      rec.NormalLineAt(t, 300, normal);
      int h = 0;
      Point16 p;
      double th = 0;
      if (work) ++work->cuts;
      if (!IntersectLine(normal, a, h, p, th) || h <= s) continue;
      if (h - s == 2) {
        index = b < n ? s + 1 : h;
        return 1;
      }
      if (h - s == 1) {
        index = (b < n && s != a) ? s : h;
        return 1;
      }
    }
  }
  index = b < n ? a + q / 2 : b - q / 2;
  return 1;
}

// ---- Start, corners and end ------------------------------------------------------

int ContourAnalyzer::FindStrokeStart(RecordContour* contour, int strokeClass, Point16& start) {
  const std::vector<Point16>* kpList = KeyPoints(strokeClass);
  // The start is judged against the first template segment: without a
  // second key point there is none to judge by.
  if (!kpList || kpList->size() < 2 || !Bound(contour) || !WithinSearchSpan()) return 0;
  const std::vector<Point16>& kp = *kpList;
  NormalizeStart(StartRuleFromKeyPoints(kp));

  const int n = static_cast<int>(records->size());
  RecordPolygons polygons(*records, work);
  const double total = polygons.Area();
  double h = 0.6;
  if (strokeClass == 3 || strokeClass == 4) h = 0.45;
  if (strokeClass == 7) h = 0.3;
  int s = 0;
  bool accepted = false;
  for (int f = 0; f < n && !accepted; ++f) {
    const CurveRecord& rec = (*records)[f];
    if (strokeClass == 7 &&
        TangentCosine((*records)[CyclicIndex(f - 1, n)], (*records)[CyclicIndex(f + 1, n)]) < -0.95)
      continue;
    // Two tests of a cut do not depend on where along the record it lies: a
    // record whose chord does not run with the first template segment never
    // takes a cut, and one this far from record 0, in either direction,
    // refuses its first acceptable cut and hands over to the next record.
    // Both are settled before any cut is measured.
    if (!(ChordCosine(rec, kp[0], kp[1]) > h)) continue;
    const double place = static_cast<double>(f) / n;
    if (place > 0.25 && place < 0.75) continue;
    const double step = StepAlong(rec, 45, 1.0);
    for (double t = 0.025; t < 1.01; t += step) {
      int opp = 0;
      double th = 0;
      if (work) ++work->cuts;
      if (!CrossCutAt(records, f, t, opp, th)) continue;
      const int behind = CyclicIndex(f - opp, n);
      if (n >= 5 && (behind == 1 || behind == n - 1)) continue;
      // The piece behind the cut: the rest of the crossed record, the
      // outline up to the cut record and that record's part before t.
      CurveRecord a1, a2, h1, h2;
      (*records)[opp].SplitAt(th, h1, h2);
      rec.SplitAt(t, a1, a2);
      const double limit = kSmallPieceShare * total;
      if (!(polygons.PieceArea(h2, opp + 1, f, a1, limit) < limit)) continue;
      if (behind == 2) {
        s = CyclicIndex(opp + 1, n);
      } else {
        s = f + n;
        FindSplitIndex(opp, f + n, s);
        s = CyclicIndex(s, n);
      }
      accepted = true;
      break;
    }
  }

  const double c1 = ChordCosine((*records)[s], kp[0], kp[1]);
  const int p = CyclicIndex(s - 1, n);
  if (c1 > 0.9 && strokeClass != 7) {
    start = (*records)[p].P(0);
    return 1;
  }
  const double c2 = ChordCosine((*records)[p], kp[0], kp[1]);
  if (c2 < -0.3) {
    start = (*records)[s].P(0);
    return 1;
  }
  const double limit = (strokeClass == 3 || strokeClass == 4) ? 0.69 : 0.75;
  start = c1 > limit ? (*records)[p].P(0) : (*records)[s].P(0);
  return 1;
}

int ContourAnalyzer::FindStrokeCorners(int strokeClass, std::vector<Point16>& points) {
  const std::vector<Point16>* kpList = KeyPoints(strokeClass);
  if (!kpList || !records || records->empty()) return 0;
  const std::vector<Point16>& kp = *kpList;
  const int m = static_cast<int>(kp.size());
  if (m < 3) return 1;

  // Sense 1: the outline turns with the template, the corner search walks
  // forward; sense 0: it walks backward, against the key-point order.
  std::vector<int> sense(m, 0);
  for (int i = 1; i <= m - 2; ++i) sense[i] = CurveTool::IsClockwise16(kp[i - 1], kp[i], kp[i + 1]) ? 0 : 1;

  const int n = static_cast<int>(records->size());
  int cur = 0, out = 0, prev = 0;
  for (int i = 1; i <= m - 2; ++i) {
    const int s = sense[i];
    // On a change of flank the search crosses the stroke first.
    const bool toBackward = s == 0 && (i == 1 || sense[i - 1] == 1);
    const bool toForward = s == 1 && i > 1 && sense[i - 1] == 0;
    if (toBackward || toForward) {
      if (cur == 0) {
        // Record 1, which a contour of one record does not have.
        cur = CyclicIndex(1, n);
        int corner = 0;
        if (strokeClass == 67 && FindCorner(1, corner, false)) cur = corner;
      }
      CurveRecord normal;
      (*records)[cur].NormalLineAt(toBackward ? 0.5 : 0.8, 300, normal);
      int h = 0;
      Point16 p;
      double th = 0;
      cur = IntersectLine(normal, cur, h, p, th) ? h : 0;
    }

    for (int attempt = 0; attempt < 9; ++attempt) {
      if (s == 1) {
        FindCorner(cur, out, false);
        prev = CyclicIndex(out - 1, n);
      } else {
        FindCorner(cur, out, true);
        int agree = 0;
        if (CyclicIndex(cur - out, n) == 1) agree = EndDirectionsAgree((*records)[out], (*records)[cur]);
        if (agree == 0 && (*records)[out].IsBulgy()) {
          prev = CyclicIndex(out - 1, n);
        } else {
          prev = out;
          out = CyclicIndex(out + 1, n);
        }
      }

      CurveRecord A = (*records)[prev], B = (*records)[out];
      bool judged = true;
      if (IsSmoothJunction(A, B)) {
        double tb = 0;
        if (B.Kind() != kKindCubic) {
          judged = false;
        } else if (Bulge(B, tb) > 0.2) {
          // The corner is judged at the bulge of the curve.
          const CurveRecord whole = B;
          whole.SplitAt(tb, A, B);
        }
      }
      if (judged) {
        const Point16 arriveFrom = s == 1 ? kp[i - 1] : kp[i + 1];
        const Point16 leaveTo = s == 1 ? kp[i + 1] : kp[i - 1];
        const double c1 = ChordCosine(A, arriveFrom, kp[i]);
        const double c2 = ChordCosine(B, kp[i], leaveTo);
        if ((c1 > 0.4 && c2 > 0.4) || (c1 > 0.1 && c2 > 0.8) || (c1 > 0.8 && c2 > 0.2)) {
          cur = s == 0 ? prev : out;
          points.push_back((*records)[out].P(0));
          break;
        }
      }
      cur = s == 0 ? CyclicIndex(cur - 1, n) : out;
    }
  }
  return 1;
}

int ContourAnalyzer::FindStrokeEnd(RecordContour* contour, int strokeClass, int from, Point16 start, Point16& end) {
  const std::vector<Point16>* kpList = KeyPoints(strokeClass);
  // The end is judged against the last template segment, kp[m - 2] ->
  // kp[m - 1]: without two key points there is none.
  if (!kpList || kpList->size() < 2 || !Bound(contour) || !WithinSearchSpan()) return 0;
  const std::vector<Point16>& kp = *kpList;
  const int m = static_cast<int>(kp.size());
  const int n = static_cast<int>(records->size());

  bool forward = true;
  if (m < 3) {
    from = 1;
  } else if (CurveTool::IsClockwise16(kp[m - 3], kp[m - 2], kp[m - 1])) {
    forward = false;
  }
  const Point16 e0 = kp[m - 2], e1 = kp[m - 1];
  const double h = (strokeClass == 3 || strokeClass == 4) ? 0.1 : 0.45;
  RecordPolygons polygons(*records, work);
  const double total = polygons.Area();
  platform::Rect box;
  BoundingBox(box);
  const double minSide = std::min(box.right - box.left, box.bottom - box.top);

  if (forward) {
    for (int l = from; l < n; ++l) {
      const CurveRecord& rec = (*records)[l];
      if (CurveTool::Distance16(start, rec.EndPoint()) < 0.2 * minSide) continue;
      const double c1 = ChordCosine(rec, e0, e1);
      const double step = StepAlong(rec, 45, 1.0);
      bool backedUp = false;
      for (double t = 0.1; t < 1.01;) {
        int opp = 0;
        // The end lies ahead of a record that runs with the last template
        // segment, or of a crossing on a record that runs against it.
        auto endAhead = [&](int o) { return c1 > h || ChordCosine((*records)[o], e0, e1) < -0.75; };
        if (CutsOffLess(records, polygons, l, t, Piece::kAhead, kSmallPieceShare * total, opp, endAhead, work)) {
          // A crossing before l lies beyond the contour's wrap: measure
          // the stretch cyclically, never back toward the stroke's start.
          const int b = opp < l ? opp + n : opp;
          int s;
          if (b - l == 2) {
            s = CyclicIndex(l + 1, n);
          } else {
            s = 0;
            FindSplitIndex(l, b, s);
            s = CyclicIndex(s, n);
          }
          end = (*records)[s].P(0);
          return 1;
        }
        t += step;
        // One last try near the record's end.
        if (!backedUp && t > 1) {
          t = 0.95;
          backedUp = true;
        }
      }
    }
    return 0;
  }

  for (int k = 1; k <= n - 1; ++k) {
    const int l = CyclicIndex(from - k, n);
    const CurveRecord& rec = (*records)[l];
    // Walking backward a record is left at its start: as going forward, a
    // record that leads back to within a fifth of the smaller box side of
    // the stroke's start cannot hold its end.
    if (CurveTool::Distance16(start, rec.P(0)) < 0.2 * minSide) continue;
    // The record's chord, taken backward, decides alone whether a small cut
    // on it is the end: a record that fails it is not cut at all.
    if (!(VectorCosine16(rec.EndPoint(), rec.P(0), e0, e1) > h)) continue;
    const double step = StepAlong(rec, 45, 0.5);
    bool backedUp = false;
    for (double t = 0.9; t > 0;) {
      int opp = 0;
      if (CutsOffLess(records, polygons, l, t, Piece::kBehind, kSmallPieceShare * total, opp, AnyCrossing, work)) {
        int s;
        if (l - opp == 2) {
          s = CyclicIndex(opp + 1, n);
        } else {
          s = l;
          FindSplitIndex(opp, l, s);
          s = CyclicIndex(s, n);
        }
        end = (*records)[s].P(0);
        return 1;
      }
      t -= step;
      if (!backedUp && t < 0) {
        t = 0.05;
        backedUp = true;
      }
    }
  }
  return 0;
}

int ContourAnalyzer::LocateStroke(RecordContour* contour, int strokeClass, int& startIndex, int& endIndex) {
  if (!contour || !keyPointMap || keyPointMap->empty()) return 0;
  Point16 s;
  if (!FindStrokeStart(contour, strokeClass, s)) return 0;
  int at = 0;
  if (FindRecordByStart(contour, s, at)) RotateStart(at);
  Point16 e;
  if (!FindStrokeEnd(contour, strokeClass, 1, s, e)) return 0;
  if (!FindRecordByStart(contour, e, endIndex)) return 0;
  startIndex = 0;
  return 1;
}

int ContourAnalyzer::FindStrokeEnds(int& first, int& second) {
  first = 0;
  second = 0;
  if (!records || records->size() < 4 || !WithinSearchSpan()) return 0;
  const int n = static_cast<int>(records->size());
  int c = 0;
  CornerFinder corners(records);
  if (!corners.Find(c)) return 0;

  // Which way the piece turns at its corner, from a probe pushed outside.
  const CurveRecord& rc = (*records)[c];
  std::vector<Point2d> probe = {Point2d(0, 1000)};
  double tc = 0;
  if (Bulge(rc, tc) > 0.15) {
    probe.emplace_back(rc.P(0).X(), rc.P(0).Y());
    probe.push_back(rc.PointAt(tc));
  } else {
    const Point16 before = (*records)[CyclicIndex(c - 1, n)].P(0);
    probe.emplace_back(before.X(), before.Y());
    probe.emplace_back(rc.P(0).X(), rc.P(0).Y());
  }
  probe.emplace_back(rc.EndPoint().X(), rc.EndPoint().Y());
  PushProbeOutward(probe);
  const bool ccw = CurveTool::IsCounterClockwise(&probe);

  RecordPolygons polygons(*records, work);
  const double total = polygons.Area();
  int e1 = 0, e2 = 0;
  bool found = false;
  for (int k = 0; k < n && !found; ++k) {
    const int v = CyclicIndex(c + k, n);
    const double step = StepAlong((*records)[v], 13.5, 1.0);
    for (double t = 0.1; t < 1.01;) {
      int opp = 0;
      if (CutsOffLess(records, polygons, v, t, Piece::kAhead, kSmallPieceShare * total, opp, AnyCrossing, work)) {
        e1 = CyclicIndex(opp - v, n) == 2 ? CyclicIndex(v + 1, n)
                                          : CyclicIndex(SharpestTurn(records, v, opp < v ? opp + n : opp), n);
        found = true;
        break;
      }
      const double before = t;
      t += step;
      // A step that jumps past the end from below 0.9 gets one try at 1.
      if (t > 1 && before < 0.9) t = 1.0;
    }
  }
  found = false;
  for (int k = 0; k < n && !found; ++k) {
    const int u = CyclicIndex(c - k, n);
    const double step = StepAlong((*records)[u], 13.5, 0.5);
    for (double t = 0.9; t > 0; t -= step) {
      int opp = 0;
      if (CutsOffLess(records, polygons, u, t, Piece::kBehind, kSmallPieceShare * total, opp, AnyCrossing, work)) {
        e2 = CyclicIndex(u - opp, n) == 2 ? CyclicIndex(opp + 1, n)
                                          : CyclicIndex(SharpestTurn(records, opp, u < opp ? u + n : u), n);
        found = true;
        break;
      }
    }
  }

  first = ccw ? e2 : e1;
  second = ccw ? e1 : e2;
  RotateStart(first);
  second = first < second ? second - first : second + n - first;
  first = 0;
  return second < n ? 1 : 0;
}
