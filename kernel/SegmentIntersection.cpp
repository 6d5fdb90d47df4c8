#include "kernel/SegmentIntersection.h"

#include <cmath>

#include "kernel/Numeric.h"

namespace {

using Tol = IntersectionTolerances;

// num / den, or the same along the other axis when den is zero (a segment
// with equal ends in the coordinate used), else 0.
double ParamOrOther(double num, double den, double numOther, double denOther) {
  if (den != 0.0) return num / den;
  if (denOther != 0.0) return numOther / denOther;
  return 0.0;
}

// Real cube root as the signed power: the root finder's thresholds were set
// against this form, not against std::cbrt.
double SignedCubeRoot(double v) {
  double r = std::pow(std::fabs(v), 0.3333333333333333);
  return v < 0 ? -r : r;
}

void Swap(double& a, double& b) {
  double t = a;
  a = b;
  b = t;
}

}  // namespace

void CurveSegment::SetLinePoints(double ax0, double ay0, double ax1, double ay1) {
  x0 = ax0;
  y0 = ay0;
  x1 = ax1;
  y1 = ay1;
}

void CurveSegment::SetLine(const double p[4]) { SetLinePoints(p[0], p[1], p[2], p[3]); }

void CurveSegment::SetCubicPoints(double ax0, double ay0, double ax1, double ay1, double ax2, double ay2,
                                  double ax3, double ay3) {
  x0 = ax0;
  y0 = ay0;
  x1 = ax1;
  y1 = ay1;
  x2 = ax2;
  y2 = ay2;
  x3 = ax3;
  y3 = ay3;
}

void CurveSegment::SetCubic(const double p[8]) {
  SetCubicPoints(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

void CurveSegment::LineEquation(double& a, double& b, double& c) const {
  a = y0 - y1;
  b = x1 - x0;
  c = x0 * y1 - x1 * y0;
}

void CurveSegment::LinePolynomial(double out[4]) const {
  out[0] = x1 - x0;
  out[1] = x0;
  out[2] = y1 - y0;
  out[3] = y0;
}

void CurveSegment::CubicPolynomial(double outX[4], double outY[4]) const {
  outX[0] = x3 - 3.0 * x2 + 3.0 * x1 - x0;
  outX[1] = 3.0 * (x2 - 2.0 * x1 + x0);
  outX[2] = 3.0 * (x1 - x0);
  outX[3] = x0;
  outY[0] = y3 - 3.0 * y2 + 3.0 * y1 - y0;
  outY[1] = 3.0 * (y2 - 2.0 * y1 + y0);
  outY[2] = 3.0 * (y1 - y0);
  outY[3] = y0;
}

void CurveSegment::Sort4Descending(double& a, double& b, double& c, double& d) {
  if (b > a) Swap(a, b);
  if (c > b) Swap(b, c);
  if (b > a) Swap(a, b);
  if (d > c) Swap(c, d);
  if (c > b) Swap(b, c);
  if (b > a) Swap(a, b);
}

int CurveSegment::IntersectLineLine(const CurveSegment& a, const CurveSegment& b, double tA[], double tB[],
                                    Point2d pts[], unsigned& count) {
  count = 0;
  const bool aVertical = std::fabs(a.x0 - a.x1) < Tol::TolCoord;
  const bool bVertical = std::fabs(b.x0 - b.x1) < Tol::TolCoord;
  if (aVertical && bVertical) {
    if (std::fabs(a.x0 - b.x0) >= Tol::TolCoord) return kSegNone;
    double s1 = a.y0, s2 = a.y1, s3 = b.y0, s4 = b.y1;
    Sort4Descending(s1, s2, s3, s4);
    // The two middle values, whether or not the y ranges overlap: for a gap
    // they are its inner ends and their parameters fall outside [0, 1].
    const double inner[2] = {s2, s3};
    for (int k = 0; k < 2; ++k) {
      if (k == 1 && !(std::fabs(s3 - s2) > Tol::TolCoord)) break;
      const double y = inner[k];
      tA[count] = ParamOrOther(y - a.y0, a.y1 - a.y0, a.x0 - a.x0, a.x1 - a.x0);
      tB[count] = ParamOrOther(y - b.y0, b.y1 - b.y0, a.x0 - b.x0, b.x1 - b.x0);
      pts[count].Set(a.x0, y);
      ++count;
    }
    return kSegCollinear;
  }
  double pa[4], pb[4];
  a.LinePolynomial(pa);
  b.LinePolynomial(pb);
  const double dxA = pa[0], x0A = pa[1], dyA = pa[2], y0A = pa[3];
  const double dxB = pb[0], x0B = pb[1], dyB = pb[2], y0B = pb[3];
  const double det = dxA * dyB - dyA * dxB;
  if (std::fabs(det) >= Tol::TolEpsilon) {
    tA[0] = ((y0A - y0B) * dxB + (x0B - x0A) * dyB) / det;
    tB[0] = ((y0A - y0B) * dxA + (x0B - x0A) * dyA) / det;
    pts[0].Set(x0A + tA[0] * dxA, y0A + tA[0] * dyA);
    count = 1;
    return kSegCrossing;
  }
  // Parallel: collinear when the two lines agree in y at the inner x values.
  double s1 = a.x1, s2 = b.x1, s3 = a.x0, s4 = b.x0;
  Sort4Descending(s1, s2, s3, s4);
  const double inner[2] = {s2, s3};
  for (int k = 0; k < 2; ++k) {
    if (k == 1 && !(count == 1 && std::fabs(s2 - s3) > Tol::TolCoord)) break;
    const double x = inner[k];
    const double ta = ParamOrOther(x - a.x0, a.x1 - a.x0, 0.0, a.y1 - a.y0);
    const double tb = ParamOrOther(x - b.x0, b.x1 - b.x0, a.y0 + ta * (a.y1 - a.y0) - b.y0, b.y1 - b.y0);
    const double yA = a.y0 + ta * (a.y1 - a.y0);
    const double yB = b.y0 + tb * (b.y1 - b.y0);
    if (!(std::fabs(yA - yB) < Tol::TolCoord)) continue;
    tA[count] = ta;
    tB[count] = tb;
    pts[count].Set(x, (ta == 0.0 || ta == 1.0) ? yB : yA);
    ++count;
  }
  return count > 0 ? kSegCollinear : kSegNone;
}

int CurveSegment::IntersectLineCubic(const CurveSegment& line, const CurveSegment& cubic, double tL[],
                                     double tC[], Point2d pts[], unsigned& count) {
  count = 0;
  double la, lb, lc;
  line.LineEquation(la, lb, lc);
  const double norm = std::sqrt(la * la + lb * lb);
  // A line of zero length has no direction to cross.
  if (norm == 0.0) return kSegNone;
  la /= norm;
  lb /= norm;
  lc /= norm;
  double px[4], py[4];
  cubic.CubicPolynomial(px, py);
  const double c3 = la * px[0] + lb * py[0];
  const double c2 = la * px[1] + lb * py[1];
  const double c1 = la * px[2] + lb * py[2];
  const double c0 = la * px[3] + lb * py[3] + lc;

  double roots[3];
  unsigned n = 0;
  if (std::fabs(c3) < Tol::TolCoordSqHalf) {
    if (std::fabs(c2) < Tol::TolCoordSqHalf) {
      if (std::fabs(c1) < Tol::TolCoordSqHalf) {
        // Every control point on one line parallel to L: the cubic is its chord.
        CurveSegment chord;
        chord.SetLinePoints(cubic.x0, cubic.y0, cubic.x3, cubic.y3);
        const int result = IntersectLineLine(line, chord, tL, tC, pts, count);
        // A straight cubic need not run evenly along its chord: each point's
        // parameter is the cubic's own there, not its share of the chord.
        const bool byX = std::fabs(cubic.x3 - cubic.x0) >= std::fabs(cubic.y3 - cubic.y0);
        for (unsigned k = 0; k < count; ++k) {
          double t, other;
          if (byX ? ParamAtX(pts[k].x, cubic, t, other) : ParamAtY(pts[k].y, cubic, t, other)) tC[k] = t;
        }
        return result;
      }
      roots[n++] = -c0 / c1;
    } else {
      const double disc = c1 * c1 - 4.0 * c2 * c0;
      if (std::fabs(disc) < Tol::TolEpsilonSq) {
        roots[n++] = -0.5 * c1 / c2;
      } else if (disc > 0) {
        const double s = std::sqrt(disc);
        roots[n++] = (s - c1) * 0.5 / c2;
        roots[n++] = (-c1 - s) * 0.5 / c2;
      } else {
        return kSegNoRealRoot;
      }
    }
  } else {
    const double a = c2 / c3, b = c1 / c3, c = c0 / c3;
    const double p = b - a * a / 3.0;
    const double q = c - a * b / 3.0 + 2.0 * a * a * a / 27.0;
    const double h = q / 2.0;
    const double disc = h * h + p * p * p / 27.0;
    if (std::fabs(disc) < Tol::TolEpsilonCube) {
      const double u = SignedCubeRoot(h);
      roots[n++] = u - a / 3.0;
      roots[n++] = -2.0 * u - a / 3.0;
    } else if (disc > 0) {
      const double s = std::sqrt(disc);
      roots[n++] = SignedCubeRoot(s - h) + SignedCubeRoot(-h - s) - a / 3.0;
    } else {
      const double r = std::sqrt(h * h - disc);
      const double theta = ClampedAcos(-h / r) / 3.0;
      const double m = std::pow(r, 0.3333333333333333);
      const double cs = std::cos(theta);
      const double sn = std::sqrt(1.0 - cs * cs);
      const double r0 = 2.0 * m * cs;
      const double r1 = -m * cs - std::sqrt(3.0) * m * sn;
      const double r2 = -r0 - r1;
      roots[n++] = r0 - a / 3.0;
      roots[n++] = r1 - a / 3.0;
      roots[n++] = r2 - a / 3.0;
    }
  }
  const bool byY = std::fabs(line.y1 - line.y0) >= Tol::TolEpsilon;
  for (unsigned k = 0; k < n; ++k) {
    const double t = roots[k];
    const double x = px[0] * t * t * t + px[1] * t * t + px[2] * t + px[3];
    const double y = py[0] * t * t * t + py[1] * t * t + py[2] * t + py[3];
    pts[count].Set(x, y);
    tC[count] = t;
    // A line too short in y is measured on x; one with no width at all (a
    // vertical stub under TolEpsilon) falls back to y after all.
    tL[count] = byY ? (y - line.y0) / (line.y1 - line.y0)
                    : ParamOrOther(x - line.x0, line.x1 - line.x0, y - line.y0, line.y1 - line.y0);
    // On a long line that rises only a little, a root a hair off the line
    // moves the y measure by whole lengths of it: where that parameter puts
    // the line more than a unit from the point, x, the line's longer extent,
    // measures instead.
    if (byY && std::fabs(line.x1 - line.x0) > std::fabs(line.y1 - line.y0) &&
        std::hypot(line.x0 + tL[count] * (line.x1 - line.x0) - x, line.y0 + tL[count] * (line.y1 - line.y0) - y) > 1.0)
      tL[count] = (x - line.x0) / (line.x1 - line.x0);
    ++count;
  }
  return kSegRoots;
}

int CurveSegment::IntersectWithFilter(const CurveSegment& line, const CurveSegment& s, double tS[],
                                      Point2d pts[], unsigned& count, int sIsCubic, int filter,
                                      double margin) const {
  count = 0;
  double tL[kSegmentResultCapacity];
  const int result = sIsCubic ? IntersectLineCubic(line, s, tL, tS, pts, count)
                              : IntersectLineLine(line, s, tL, tS, pts, count);
  if (!filter || count == 0) return result;
  const double ex = isCubic ? x3 : x1;
  const double ey = isCubic ? y3 : y1;
  const double minX = std::fmin(x0, ex) - margin, maxX = std::fmax(x0, ex) + margin;
  const double minY = std::fmin(y0, ey) - margin, maxY = std::fmax(y0, ey) + margin;
  const double sEndX = sIsCubic ? s.x3 : s.x1;
  const double sEndY = sIsCubic ? s.y3 : s.y1;
  unsigned kept = 0;
  for (unsigned k = 0; k < count; ++k) {
    const Point2d p = pts[k];
    double t = tS[k];
    Point2d q = p;
    if (std::fabs(p.x - s.x0) < Tol::TolHalfCoord && std::fabs(p.y - s.y0) < Tol::TolHalfCoord) {
      q.Set(s.x0, s.y0);
      t = 0.0;
    } else if (std::fabs(p.x - sEndX) < Tol::TolHalfCoord && std::fabs(p.y - sEndY) < Tol::TolHalfCoord) {
      q.Set(sEndX, sEndY);
      t = 1.0;
    } else if (!(t >= 0.0 && t <= 1.0 && p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY)) {
      continue;
    }
    pts[kept] = q;
    tS[kept] = t;
    ++kept;
  }
  count = kept;
  return result;
}

namespace {

// ParamAtX and ParamAtY in one: axis 0 probes a vertical line at v, axis 1
// a horizontal one.
bool ParamAtCoordinate(int axis, double v, const CurveSegment& c, double& t, double& other) {
  const double start = axis == 0 ? c.x0 : c.y0;
  const double end = axis == 0 ? c.x3 : c.y3;
  if (std::fabs(v - start) < Tol::TolCoord) {
    t = 0.0;
    other = axis == 0 ? c.y0 : c.x0;
    return true;
  }
  if (std::fabs(v - end) < Tol::TolCoord) {
    t = 1.0;
    other = axis == 0 ? c.y3 : c.x3;
    return true;
  }
  CurveSegment probe;
  if (axis == 0) {
    probe.SetLinePoints(v, 0.0, v, 100.0);
  } else {
    probe.SetLinePoints(0.0, v, 100.0, v);
  }
  double tL[kSegmentResultCapacity] = {}, tC[kSegmentResultCapacity] = {};
  Point2d pts[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectLineCubic(probe, c, tL, tC, pts, n);
  for (unsigned k = 0; k < n; ++k) {
    if (tC[k] >= 0.0 && tC[k] <= 1.0) {
      t = tC[k];
      other = axis == 0 ? pts[k].y : pts[k].x;
      return true;
    }
  }
  return false;
}

}  // namespace

bool CurveSegment::ParamAtX(double x, const CurveSegment& cubic, double& t, double& y) {
  return ParamAtCoordinate(0, x, cubic, t, y);
}

bool CurveSegment::ParamAtY(double y, const CurveSegment& cubic, double& t, double& x) {
  return ParamAtCoordinate(1, y, cubic, t, x);
}
