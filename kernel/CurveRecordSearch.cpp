// Searches on one record: extrema, bulge, normals, parameters of points and
// distances. Comparisons are strict so that on a tie the earlier candidate
// stays.

#include <algorithm>
#include <cmath>

#include "kernel/CurveRecord.h"
#include "kernel/CurveTool.h"

namespace {


// Tolerance test for the -1 that the searches below return for no root; -1 lies outside [0, 1], so
// a kept parameter is not mistaken for it.
bool IsNone(double t) { return std::fabs(t + 1.0) < 1e-6; }

// The parameter of the extremum of a quadratic on one coordinate, or -1.
double QuadraticExtremum(double c0, double c1, double c2) {
  // Setting the derivative to zero gives t = (c0 - c1) / den. Coordinates 0, 10, 0 give den = -20
  // and t = 0.5.
  const double den = c0 + c2 - 2.0 * c1;
  // Evenly spaced coordinates such as 0, 10, 20 change linearly and have no turning point; leaving
  // here also avoids dividing by zero.
  if (std::fabs(den) < 1e-4) return -1.0;
  const double t = -(c1 - c0) / den;
  return (t > 0 && t < 1) ? t : -1.0;
}

// The derivative of one coordinate of a cubic as h t^2 + g t + l.
struct Derivative {
  double h, g, l;
  double At(double t) const { return h * t * t + g * t + l; }
};

// For 0, 10, 10, 0 this gives h = 0, g = -60, l = 30, so the root is 0.5. A zero h is allowed
// because SolveQuadratic falls back to the linear equation.
Derivative DerivativeOf(double c0, double c1, double c2, double c3) {
  return {3.0 * (-c0 + 3.0 * c1 - 3.0 * c2 + c3), 6.0 * (c0 - 2.0 * c1 + c2), 3.0 * (c1 - c0)};
}

// Roots of d = 0 that are true turning points: the other coordinate must be
// moving (|other| >= otherMin) and the curve not at a cusp or inflection
// (|cross| >= 0.001); only roots in [0, 1] count, and a double root once.
void TurningRoots(const Derivative& d, const Derivative& other, double otherMin,
                  const Derivative& x, const Derivative& y, double& r1, double& r2) {
  double a = 0.0, b = 0.0;
  if (!CurveTool::SolveQuadratic(d.h, d.g, d.l, a, b)) {
    r1 = r2 = -1.0;
    return;
  }
  // x' y'' - y' x''.
  auto cross = [&](double t) {
    // The t^3 terms of the two products cancel, which leaves this quadratic in t.
    return (y.h * x.g - x.h * y.g) * t * t + 2.0 * (y.h * x.l - x.h * y.l) * t + (y.g * x.l - x.g * y.l);
  };
  auto keep = [&](double r) {
    if (std::fabs(other.At(r)) < otherMin || std::fabs(cross(r)) < 0.001) return -1.0;
    if (r < 0 || r > 1) return -1.0;
    return r;
  };
  r1 = keep(a);
  r2 = keep(b);
  // SolveQuadratic writes a double or linear root to both outputs, so the second copy is dropped
  // here to keep callers from seeing one extremum twice.
  if (std::fabs(r1 - r2) < 1e-10) r2 = -1.0;
}

// The first root of a t^3 + b t^2 + c t + d in the solver's order with
// 1e-4 <= t <= 1.0001.
bool FirstCubicRootInRange(const double coeff[4], double& t) {
  double roots[3] = {0.0, 0.0, 0.0};
  int count = 0;
  CurveTool::SolveCubic(coeff, roots, count);
  // Returns the first root in range, which need not be the smallest, since the closed-form
  // branches of SolveCubic do not sort their roots. On failure t is left untouched.
  for (int i = 0; i < count && i < 3; ++i) {
    if (roots[i] >= 1e-4 && roots[i] <= 1.0001) {
      t = roots[i];
      return true;
    }
  }
  return false;
}

}  // namespace

void CurveRecord::QuadraticExtremaT(double& tx, double& ty) const {
  tx = QuadraticExtremum(P(0).X(), P(1).X(), P(2).X());
  ty = QuadraticExtremum(P(0).Y(), P(1).Y(), P(2).Y());
}

// The result is a flag, 1 when at least one extremum was found, not a count. Slots without an
// extremum hold -1.
int CurveRecord::CubicExtremaT(double& x1, double& x2, double& y1, double& y2) const {
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  const Derivative dx = DerivativeOf(p0.X(), p1.X(), p2.X(), p3.X());
  const Derivative dy = DerivativeOf(p0.Y(), p1.Y(), p2.Y(), p3.Y());
  // An x extremum needs y moving at 0.001 or more, while a y extremum accepts x moving as slowly
  // as 1e-6.
  TurningRoots(dx, dy, 0.001, dx, dy, x1, x2);
  TurningRoots(dy, dx, 1e-6, dx, dy, y1, y2);
  return (IsNone(x1) && IsNone(x2) && IsNone(y1) && IsNone(y2)) ? 0 : 1;
}

void CurveRecord::QuadraticExtremaPoints(std::vector<Point2d>& points, std::vector<double>& ts) const {
  double t[2];
  QuadraticExtremaT(t[0], t[1]);
  for (double v : t) {
    // Drops the -1 markers. Values arrive as the x extremum, then the y extremum, not by rising t,
    // so a caller that needs order must sort.
    if (v >= 0 && v <= 1) {
      points.push_back(PointAt(v));
      ts.push_back(v);
    }
  }
}

void CurveRecord::CubicExtremaPoints(std::vector<Point2d>& points, std::vector<double>& ts) const {
  double t[4];
  CubicExtremaT(t[0], t[1], t[2], t[3]);
  for (double v : t) {
    if (v >= 0 && v <= 1) {
      points.push_back(PointAt(v));
      ts.push_back(v);
    }
  }
}

void CurveRecord::ExtremaPoints(uint8_t kind, std::vector<Point2d>& points, std::vector<double>& ts) const {
  points.clear();
  if (kind == kKindCubic) {
    CubicExtremaPoints(points, ts);
  } else if (kind == kKindQuadratic) {
    QuadraticExtremaPoints(points, ts);
  }
}

// Samples the curve at steps of 0.02 and returns the largest distance from the chord as a fraction
// of its length: 25 off a chord of 100 gives 0.25. tOut is written only when a sample lies off the
// chord, so the caller should initialise it.
double CurveRecord::MaxBulge(double& tOut) const {
  if (IsLineKind(kind_)) return 0.0;
  const Point16 a = P(0);
  const Point16 b = kind_ == kKindQuadratic ? P(2) : P(3);
  double best = 0.0;
  // The limit 1.01 lets the sample at t = 1 survive the rounding that builds up in t, yet stops
  // before 1.02.
  for (double t = 0.0; t < 1.01; t += 0.02) {
    const Point2d q = PointAt(t);
    const double d = CurveTool::SegmentDistance(q.x, q.y, a.X(), a.Y(), b.X(), b.Y());
    if (d > best) {
      best = d;
      tOut = t;
    }
  }
  const double chord = CurveTool::Distance16(a, b);
  // A closed curve has almost no chord to divide by, so it reports 0.
  if (chord < 0.001) return 0.0;
  return best / chord;
}

bool CurveRecord::IsBulgy() const {
  if (IsLineKind(kind_) || kind_ == kKindQuadratic) return false;
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  const double angle = CurveTool::VectorAngle16(p0, p1, p2, p3);
  const double g = CurveTool::Distance16(p0, p3);
  if (std::fabs(g) < 1e-4) return false;
  const double h = CurveTool::SegmentDistance16(p1, p0, p3) / g;
  const double l = CurveTool::SegmentDistance16(p2, p0, p3) / g;
  // h and l are the control distances relative to the chord. Above 0.35 either one is enough;
  // between 0.25 and 0.35 the angle must also lie between 65 and 110. With a chord of 100, a
  // control 30 away therefore needs the angle test, and one 40 away does not.
  return (angle > 65 && angle < 110 && (h > 0.25 || l > 0.25)) || h > 0.35 || l > 0.35;
}

void CurveRecord::NormalLineAt(double t, double length, CurveRecord& out) const {
  // The upper bound is generous on purpose: parameters a little past 1, as
  // ParamAtChordDistance returns them, still get their normal.
  if (t < -0.0001 || t > 10001.0) return;
  const Point2d b = PointAt(t);
  Point2d a = b, c = b;
  // The direction is a chord over 0.1 of the parameter, taken forward from b, or backward when t
  // is at the end. Either way a precedes c along the curve, which keeps the normal on the same
  // side.
  if (std::fabs(t - 1.0) < 1e-4) {
    a = PointAt(t - 0.1);
  } else {
    c = PointAt(t + 0.1);
  }
  const Point2d n = CurveTool::OffsetPointClockwise(a.x, a.y, c.x, c.y, b.x, b.y, length);
  out = CurveRecord(kKindLine, RoundHalfAwayPoint(b), RoundHalfAwayPoint(n));
}

// Drops the control next to the chosen end onto the line through the given point parallel to that
// end's leg. With leg (0,0) to (100,0) and through (50,30), q is (550,30) and the foot is
// (100,30). If the leg has no length, q equals through and through itself is returned.
Point2d CurveRecord::TangentFoot(bool atStart, Point16 through) const {
  if (kind_ != kKindCubic) return Point2d();
  const Point16 legStart = atStart ? P(0) : P(3);
  const Point16 control = atStart ? P(1) : P(2);
  const Point16 q = CurveTool::PointAlongDirection(legStart, control, through, 500.0);
  return CurveTool::FootOfPerpendicular(through, q, control);
}

int CurveRecord::PointAtY(int y, double& t, Point2d& point) const {
  if (IsLineKind(kind_)) {
    const double dy = P(1).Y() - P(0).Y();
    if (std::fabs(dy) < 1e-4) return 0;
    // Not clamped: a y beyond the ends gives t outside [0, 1]. From y 10 to y 30, asking for 15
    // gives 0.25.
    t = (y - P(0).Y()) / dy;
    point = PointAt(t);
    return 1;
  }
  // A quadratic is solved on its equal cubic: its P3 is not a control.
  Point2d q[4];
  EquivalentCubic(q);
  // Power-basis coefficients of y(t) minus the wanted y, highest power first as SolveCubic
  // expects.
  const double coeff[4] = {q[3].y + 3.0 * (q[1].y - q[2].y) - q[0].y, 3.0 * (q[0].y + q[2].y - 2.0 * q[1].y),
                           3.0 * (q[1].y - q[0].y), q[0].y - y};
  double root = 0.0;
  if (!FirstCubicRootInRange(coeff, root)) return 0;
  t = root;
  point = PointAt(t);
  return 1;
}

// Inverts the curve by solving for x and choosing the root whose point is closest to p. A result
// of 0.0 can mean either the start or that nothing matched, so callers must measure the distance
// at the result themselves, as NearestPoint does.
double CurveRecord::ParamOfPoint(Point16 p) const {
  if (IsLineKind(kind_)) {
    const Point16 a = P(0), b = P(1);
    if (CurveTool::SegmentDistance16(p, a, b) >= 10) return 0.0;
    // The parameter of the projection; a ratio of coordinate differences
    // would misplace points on slanted lines and divide by zero on a point.
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return 0.0;
    // The projection is not clamped: on (0,0) to (100,0), the point (105,0) is within 10 of the
    // segment and gives 1.05.
    return ((p.X() - a.X()) * dx + (p.Y() - a.Y()) * dy) / len2;
  }
  if (kind_ == kKindCubic) {
    double coeff[4];
    CubicCoefficients(coeff, 1);
    coeff[3] -= p.X();
    double roots[3] = {0.0, 0.0, 0.0};
    int count = 0;
    CurveTool::SolveCubic(coeff, roots, count);
    if (count == 0) return 0.0;
    double best = 100000.0, t = 0.0;
    for (int i = 0; i < count && i < 3; ++i) {
      const double r = roots[i];
      if (!(r > 1e-4 && r < 1.0001)) continue;
      const double d = CurveTool::Distance16(RoundHalfAwayPoint(PointAt(r)), p);
      if (d < best) {
        best = d;
        t = r;
      }
    }
    // Where the curve runs nearly vertical, a small error in x moves the root far or loses it, so
    // y is solved instead. If that also finds nothing, the x candidate stays.
    if (best > 10) {
      double ty = 0.0;
      Point2d unused;
      if (PointAtY(p.Y(), ty, unused)) t = ty;
    }
    return t;
  }
  double coeff[3];
  QuadraticCoefficients(coeff, 1);
  coeff[2] -= p.X();
  double r1 = 0.0, r2 = 0.0;
  double d1 = 100000.0, d2 = 100000.0;
  if (CurveTool::SolveQuadratic(coeff[0], coeff[1], coeff[2], r1, r2)) {
    if (r1 > 1e-4 && r1 < 1.0001) d1 = CurveTool::Distance16(RoundHalfAwayPoint(PointAt(r1)), p);
    if (r2 > 1e-4 && r2 < 1.0001) d2 = CurveTool::Distance16(RoundHalfAwayPoint(PointAt(r2)), p);
  }
  // Equal distances select r2. When neither root was in range both distances are still 100000, and
  // the next test returns 0.
  const double r = d2 > d1 ? r1 : r2;
  const double d = d2 > d1 ? d1 : d2;
  if (d > 10) return 0.0;
  return r;
}

// Tries the solved parameter first, then the two ends, then bisection. t is relative to this
// record, so for a split piece it is not a parameter of the whole curve.
double CurveRecord::NearestPoint(Point16 p, Point16& nearest, double& t) const {
  const double t0 = ParamOfPoint(p);
  const Point2d b0 = PointAt(t0);
  const double e0 = CurveTool::PointDistance(p.X(), p.Y(), b0.x, b0.y);
  if (e0 < 1.5) {
    t = t0;
    nearest = RoundHalfAwayPoint(b0);
    return e0;
  }
  double lo = 0.0, hi = 1.0;
  double dlo = CurveTool::Distance16(p, P(0));
  if (std::fabs(dlo) < 0.1) {
    t = 0.0;
    nearest = P(0);
    return dlo;
  }
  double dhi = CurveTool::Distance16(p, EndPoint());
  if (std::fabs(dhi) < 0.1) {
    t = 1.0;
    nearest = EndPoint();
    return dhi;
  }
  // Bisection toward the nearer end; the distance is not unimodal in
  // general, so the answer is checked against the solved parameter below.
  double mid = 0.5;
  Point16 m;
  for (int i = 1;; ++i) {
    mid = (lo + hi) / 2.0;
    m = RoundHalfAwayPoint(PointAt(mid));
    const double dm = CurveTool::Distance16(p, m);
    if (dlo > dhi && dm < dlo) {
      lo = mid;
      dlo = dm;
    } else {
      hi = mid;
      dhi = dm;
    }
    if (dlo < 0.1 || dhi < 0.1 || dm < 0.1) {
      // A hit is reported as 0.1 rather than its measured distance; this stays below e0, which is
      // at least 1.5 here, so the hit is kept.
      dlo = dhi = 0.1;
      break;
    }
    // Unless a hit ends it sooner, the loop makes at least 7 halvings, even if both distances
    // start out equal, and at most 101.
    if (!((std::fabs(dlo - dhi) >= 0.1 || i <= 6) && i <= 100)) break;
  }
  nearest = m;
  t = mid;
  if (dlo > e0) {
    t = t0;
    nearest = RoundHalfAwayPoint(b0);
    return e0;
  }
  return dlo;
}

double CurveRecord::DistanceToPoint(Point16 p, Point16& foot, double& t) const {
  const double t0 = ParamOfPoint(p);
  const Point2d b0 = PointAt(t0);
  const double e0 = CurveTool::PointDistance(p.X(), p.Y(), b0.x, b0.y);
  if (e0 < 1.5) {
    t = t0;
    foot = RoundHalfAwayPoint(b0);
    return e0;
  }
  if (IsLineKind(kind_)) return NearestPoint(p, foot, t);

  std::vector<Point2d> points;
  std::vector<double> all;
  ExtremaPoints(kind_, points, all);
  std::vector<double> cuts;
  for (double v : all) {
    // Cuts at the very ends would only produce pieces of almost no length, and a cut at 1 would
    // make the divisor 1 - prev zero for a later one.
    if (v > 1e-4 && v < 0.9999) cuts.push_back(v);
  }
  if (cuts.empty()) return NearestPoint(p, foot, t);
  std::sort(cuts.begin(), cuts.end());

  // Between extrema each piece is monotone in both coordinates, where the
  // bisection of NearestPoint can be trusted.
  std::vector<CurveRecord> pieces;
  CurveRecord rest = *this;
  double prev = 0.0;
  for (double c : cuts) {
    CurveRecord first, second;
    // c is a parameter of the whole curve, but rest covers only [prev, 1], so it is rescaled: prev
    // 0.25 and c 0.5 split rest at 1/3. This relies on the cuts being sorted.
    rest.SplitAt((c - prev) / (1.0 - prev), first, second);
    pieces.push_back(first);
    rest = second;
    prev = c;
  }
  pieces.push_back(rest);

  double best = 100000.0;
  foot = P(0);
  for (const CurveRecord& piece : pieces) {
    Point16 n;
    double tp = 0.0;
    const double d = piece.NearestPoint(p, n, tp);
    if (d < best) {
      best = d;
      foot = n;
    }
  }
  // Each tp belongs to its piece, so t is solved again on the whole curve from the winning foot.
  t = ParamOfPoint(foot);
  return best;
}

// For curves, bisects for the t whose point is d away from p. It moves forward whenever the point
// is too near, so it relies on the distance growing with t. Lines measure d from their start and
// do not use p.
void CurveRecord::ParamAtDistance(Point16 p, double d, double& t) const {
  if (IsLineKind(kind_)) {
    const Point16 q = CurveTool::PointAlongDirection(P(0), P(1), P(0), d);
    t = ParamOfPoint(q);
    return;
  }
  double lo = 0.0, hi = 1.0;
  double dlo = CurveTool::Distance16(p, P(0));
  if (std::fabs(dlo - d) < 0.1) {
    t = 0.0;
    return;
  }
  double dhi = CurveTool::Distance16(p, EndPoint());
  if (std::fabs(dhi - d) < 0.1) {
    t = 1.0;
    return;
  }
  double mid = 0.5;
  for (int i = 1;; ++i) {
    mid = (lo + hi) / 2.0;
    const double f = CurveTool::Distance16(p, RoundHalfAwayPoint(PointAt(mid)));
    if (d > f) {
      lo = mid;
      dlo = f;
    } else {
      hi = mid;
      dhi = f;
    }
    if (std::fabs(dlo - d) < 0.1 || std::fabs(dhi - d) < 0.1 || std::fabs(f - d) < 0.1) break;
    // Ends once the bracket distances agree within 0.1, or after 16 halvings, so t may be
    // approximate.
    if (!(std::fabs(dlo - dhi) >= 0.1 && i <= 15)) break;
  }
  t = mid;
}

double CurveRecord::PairDistance(CurveRecord a, CurveRecord b) {
  const Point16 aEnd = a.EndPoint(), bEnd = b.EndPoint();
  const Point16 probe = RoundHalfAwayPoint(CurveTool::MidNormalPoint16(a.P(0), aEnd, 300.0));
  // Only one side of b is accepted for the probe, 300 from the middle of a's chord; otherwise 1000
  // is returned in place of a measured distance.
  if (CurveTool::IsClockwise16(b.P(0), bEnd, probe)) return 1000.0;
  Point16 foot;
  double t = 0.0;
  // The record with the longer chord is the one measured against: a's start to b, or b's end to a.
  // Equal chords use a.
  if (CurveTool::Distance16(b.P(0), bEnd) > CurveTool::Distance16(a.P(0), aEnd)) {
    return b.DistanceToPoint(a.P(0), foot, t);
  }
  return a.DistanceToPoint(bEnd, foot, t);
}
