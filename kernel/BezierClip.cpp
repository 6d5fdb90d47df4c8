#include "kernel/BezierClip.h"

#include <algorithm>
#include <cmath>

#include "kernel/Numeric.h"

namespace {

using Tol = IntersectionTolerances;

inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }

inline double MapInto(const ClipCurve& c, double t) { return c.t0 + (c.t1 - c.t0) * t; }

inline bool EndsWithin(const CurveSegment& c, double tol) {
  return std::fabs(c.x3 - c.x0) < tol && std::fabs(c.y3 - c.y0) < tol;
}

// The roots of 3a t^2 + 2b t + c (a derivative) strictly inside (0, 1).
void DerivativeRoots(double a, double b, double c, double* out, int& n) {
  double r[2];
  int k = 0;
  if (std::fabs(a) < Tol::TolEpsilon) {
    if (std::fabs(b) > Tol::TolEpsilon) r[k++] = -c / (2.0 * b);
  } else {
    const double disc = b * b - 3.0 * a * c;
    if (disc >= 0) {
      const double s = std::sqrt(disc);
      r[k++] = (-b + s) / (3.0 * a);
      r[k++] = (-b - s) / (3.0 * a);
    }
  }
  for (int i = 0; i < k; ++i)
    if (r[i] > 0.0 && r[i] < 1.0) out[n++] = r[i];
}

// A bridging line as the clipping reads it: a cubic whose control points
// lie evenly on the line, so its parameter runs linearly along it.
CurveSegment LineAsCubic(const CurveSegment& line) {
  CurveSegment c;
  c.SetCubicPoints(line.x0, line.y0, line.x0 + (line.x1 - line.x0) / 3.0, line.y0 + (line.y1 - line.y0) / 3.0,
                   line.x0 + 2.0 * (line.x1 - line.x0) / 3.0, line.y0 + 2.0 * (line.y1 - line.y0) / 3.0,
                   line.x1, line.y1);
  c.isCubic = 1;
  return c;
}

void RecordPoint(Point2d pts[], unsigned& count, ClipCurve& a, double ta, ClipCurve& b, double tb,
                 double x, double y) {
  // The recursion stops descending past six points and a last step adds at
  // most three; the guard keeps the nine slots safe whatever happens.
  if (count >= kSegmentResultCapacity) return;
  pts[count].Set(x, y);
  a.params[count] = ta;
  b.params[count] = tb;
  ++count;
}

// Clips c to the fat line of `fat`. False when nothing of c is left.
bool ClipToFatLine(const CurveSegment& fat, ClipCurve& c, int& flat, int& point, double& lo, double& hi) {
  double iv[2];
  if (!CurveSegment::FatLineClip(fat, c.curve, iv)) return false;
  lo = iv[0];
  hi = iv[1];
  const double s0 = MapInto(c, lo), s1 = MapInto(c, hi);
  CurveSegment sub = c.curve;
  CurveSegment::SubCurveOf(c.curve, lo, hi, sub);
  c.curve = sub;
  c.t0 = s0;
  c.t1 = s1;
  if (!flat && (EndsWithin(c.curve, Tol::TolHalfCoordScaled) || CurveSegment::IsFlat(c.curve, Tol::TolHalfCoordScaled)))
    flat = 1;
  if (flat && EndsWithin(c.curve, Tol::TolCoord)) point = 1;
  return true;
}

double CubicAt(const CurveSegment& c, double t, int axis) {
  const double s = 1.0 - t;
  const double p0 = axis == 0 ? c.x0 : c.y0, p1 = axis == 0 ? c.x1 : c.y1;
  const double p2 = axis == 0 ? c.x2 : c.y2, p3 = axis == 0 ? c.x3 : c.y3;
  return s * s * s * p0 + 3.0 * s * s * t * p1 + 3.0 * s * t * t * p2 + t * t * t * p3;
}

double DistanceAt(const CurveSegment& c, double t, double x, double y) {
  const double dx = CubicAt(c, t, 0) - x, dy = CubicAt(c, t, 1) - y;
  return std::sqrt(dx * dx + dy * dy);
}

// The one-flat terminal step: the flat curve's chord against the other
// sub-curve. Each curve writes its parameters to its own array, whichever of
// the two is flat.
void FlatAgainstCurve(const CurveSegment& reference, ClipCurve& flatC, ClipCurve& other, Point2d pts[],
                      unsigned& count) {
  CurveSegment chord;
  chord.SetLinePoints(flatC.curve.x0, flatC.curve.y0, flatC.curve.x3, flatC.curve.y3);
  double tl[kSegmentResultCapacity], tc[kSegmentResultCapacity];
  Point2d cp[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectLineCubic(chord, other.curve, tl, tc, cp, n);
  const double g = Tol::TolHalfCoordScaled;
  auto inGrownBox = [g](const CurveSegment& c, const Point2d& p) {
    return p.x >= std::fmin(c.x0, c.x3) - g && p.x <= std::fmax(c.x0, c.x3) + g &&
           p.y >= std::fmin(c.y0, c.y3) - g && p.y <= std::fmax(c.y0, c.y3) + g;
  };
  for (unsigned k = 0; k < n; ++k) {
    if (!inGrownBox(flatC.curve, cp[k]) || !inGrownBox(other.curve, cp[k])) continue;
    CurveSegment probe;
    probe.SetLinePoints(cp[k].x, cp[k].y, cp[k].x, cp[k].y);
    double t[2];
    int usedStart = 1;
    if (!reference.PointOnCubic(probe, flatC.curve, t, 1, usedStart)) continue;
    const double tOther = std::min(1.0, std::max(0.0, tc[k]));
    // A root of the chord's line beyond the other piece's ends, clamped
    // onto an end, is a point of that piece only if the end lies at it.
    if (DistanceAt(other.curve, tOther, cp[k].x, cp[k].y) > Tol::TolCoordScaled) continue;
    RecordPoint(pts, count, flatC, MapInto(flatC, t[0]), other, MapInto(other, tOther), cp[k].x, cp[k].y);
  }
}

inline bool InEndBox(const CurveSegment& c, double x, double y) {
  return x >= std::fmin(c.x0, c.x3) && x <= std::fmax(c.x0, c.x3) && y >= std::fmin(c.y0, c.y3) &&
         y <= std::fmax(c.y0, c.y3);
}

// The coordinate of a test point on the axis in which c's ends differ more
// (y when the y difference is larger), with c's ends on that axis.
struct AxisCoordinate {
  bool byY;
  double v, start, end;
};

AxisCoordinate AxisOf(const CurveSegment& c, double tx, double ty) {
  const bool byY = std::fabs(c.y3 - c.y0) > std::fabs(c.x3 - c.x0);
  return {byY, byY ? ty : tx, byY ? c.y0 : c.x0, byY ? c.y3 : c.x3};
}

// A coordinate within tol of an end of c gives that end.
bool SnapToEnd(const CurveSegment& c, const AxisCoordinate& a, double tol, double& qx, double& qy, double& qt) {
  if (std::fabs(a.v - a.start) < tol) {
    qx = c.x0;
    qy = c.y0;
    qt = 0.0;
    return true;
  }
  if (std::fabs(a.v - a.end) < tol) {
    qx = c.x3;
    qy = c.y3;
    qt = 1.0;
    return true;
  }
  return false;
}

bool InAxisRange(const AxisCoordinate& a) {
  return a.v >= std::fmin(a.start, a.end) && a.v <= std::fmax(a.start, a.end);
}

// The point found on the curve stands for the test point when it lies
// within 0.5 of it in x and in y.
bool AcceptedPoint(double qx, double qy, double tx, double ty) {
  return std::fabs(qx - tx) < Tol::TolCoordScaled && std::fabs(qy - ty) < Tol::TolCoordScaled;
}

}  // namespace

void CurveSegment::SubCurveOf(const CurveSegment& c, double t0, double t1, CurveSegment& out) {
  // Blossoms B(t0,t0,t0), B(t0,t0,t1), B(t0,t1,t1), B(t1,t1,t1).
  auto blossom = [&c](double u, double v, double w, double& bx, double& by) {
    const double ax = Lerp(c.x0, c.x1, u), bx1 = Lerp(c.x1, c.x2, u), cx = Lerp(c.x2, c.x3, u);
    const double ay = Lerp(c.y0, c.y1, u), by1 = Lerp(c.y1, c.y2, u), cy = Lerp(c.y2, c.y3, u);
    const double dx = Lerp(ax, bx1, v), ex = Lerp(bx1, cx, v);
    const double dy = Lerp(ay, by1, v), ey = Lerp(by1, cy, v);
    bx = Lerp(dx, ex, w);
    by = Lerp(dy, ey, w);
  };
  double px[4], py[4];
  blossom(t0, t0, t0, px[0], py[0]);
  blossom(t0, t0, t1, px[1], py[1]);
  blossom(t0, t1, t1, px[2], py[2]);
  blossom(t1, t1, t1, px[3], py[3]);
  out.SetCubicPoints(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]);
}

void CurveSegment::SubSegment(double t0, double t1, CurveSegment& out) const {
  SubCurveOf(*this, t0, t1, out);
  out.isCubic = 1;
}

void CurveSegment::SplitHalf(const CurveSegment& c, CurveSegment& left, CurveSegment& right) {
  const double ax = (c.x0 + c.x1) * 0.5, ay = (c.y0 + c.y1) * 0.5;
  const double bx = (c.x1 + c.x2) * 0.5, by = (c.y1 + c.y2) * 0.5;
  const double cx = (c.x2 + c.x3) * 0.5, cy = (c.y2 + c.y3) * 0.5;
  const double dx = (ax + bx) * 0.5, dy = (ay + by) * 0.5;
  const double ex = (bx + cx) * 0.5, ey = (by + cy) * 0.5;
  const double mx = (dx + ex) * 0.5, my = (dy + ey) * 0.5;
  left.SetCubicPoints(c.x0, c.y0, ax, ay, dx, dy, mx, my);
  right.SetCubicPoints(mx, my, ex, ey, cx, cy, c.x3, c.y3);
  left.isCubic = c.isCubic;
  right.isCubic = c.isCubic;
}

int CurveSegment::IsFlat(const CurveSegment& c, double tol) {
  if (std::fabs(c.x3 - c.x0) <= tol || std::fabs(c.y3 - c.y0) <= tol) return 1;
  const double dx = c.x3 - c.x0, dy = c.y3 - c.y0;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double d1 = std::fabs((c.x1 - c.x0) * dy - (c.y1 - c.y0) * dx) / len;
  const double d2 = std::fabs((c.x2 - c.x0) * dy - (c.y2 - c.y0) * dx) / len;
  return d1 <= tol && d2 <= tol;
}

int CurveSegment::BoxesOverlap(const CurveSegment& a, const CurveSegment& b) {
  const double tol = Tol::TolCoord;
  const double aMinX = std::fmin(a.x0, a.x3), aMaxX = std::fmax(a.x0, a.x3);
  const double aMinY = std::fmin(a.y0, a.y3), aMaxY = std::fmax(a.y0, a.y3);
  const double bMinX = std::fmin(b.x0, b.x3), bMaxX = std::fmax(b.x0, b.x3);
  const double bMinY = std::fmin(b.y0, b.y3), bMaxY = std::fmax(b.y0, b.y3);
  if (aMinX > bMaxX + tol || aMaxX < bMinX - tol) return 0;
  if (aMinY > bMaxY + tol || aMaxY < bMinY - tol) return 0;
  return 1;
}

void CurveSegment::SplitAtExtremaAndInflections(CurveSegment pieces[14], unsigned& count,
                                                double pieceRange[28]) const {
  count = 0;
  double px[4], py[4];
  CubicPolynomial(px, py);
  double r[6];
  int n = 0;
  DerivativeRoots(px[0], px[1], px[2], r, n);
  DerivativeRoots(py[0], py[1], py[2], r, n);
  {
    const double c = 3.0 * (px[1] * py[0] - px[0] * py[1]);
    const double d = 3.0 * (px[2] * py[0] - px[0] * py[2]);
    const double e = px[2] * py[1] - px[1] * py[2];
    double q[2];
    int k = 0;
    if (std::fabs(c) < Tol::TolEpsilon) {
      if (std::fabs(d) > Tol::TolEpsilon) q[k++] = -e / d;
    } else {
      const double disc = d * d - 4.0 * e * c;
      if (disc >= 0) {
        const double s = std::sqrt(disc);
        q[k++] = (-d + s) / (2.0 * c);
        q[k++] = (-d - s) / (2.0 * c);
      }
    }
    for (int i = 0; i < k; ++i)
      if (q[i] > 0.0 && q[i] < 1.0) r[n++] = q[i];
  }
  if (n == 0) return;
  std::stable_sort(r, r + n);

  double runX = x0, runY = y0, runT = 0.0;
  bool dropped = false;
  auto push = [&](const CurveSegment& s, double lo, double hi) {
    pieces[count] = s;
    if (pieceRange) {
      pieceRange[2 * count] = lo;
      pieceRange[2 * count + 1] = hi;
    }
    ++count;
  };
  auto bridgeTo = [&](double x, double y, double t) {
    CurveSegment line;
    line.SetLinePoints(runX, runY, x, y);
    line.x2 = line.x3 = 0.0;
    line.y2 = line.y3 = 0.0;
    line.isCubic = 0;
    push(line, runT, t);
  };
  for (int i = 0; i <= n; ++i) {
    const double lo = i == 0 ? 0.0 : r[i - 1];
    const double hi = i == n ? 1.0 : r[i];
    CurveSegment sub;
    SubSegment(lo, hi, sub);
    if (std::fabs(sub.x3 - sub.x0) <= Tol::TolCoord && std::fabs(sub.y3 - sub.y0) <= Tol::TolCoord) {
      dropped = true;
      continue;
    }
    if (dropped && (std::fabs(sub.x0 - runX) > Tol::TolEpsilon || std::fabs(sub.y0 - runY) > Tol::TolEpsilon))
      bridgeTo(sub.x0, sub.y0, lo);
    dropped = false;
    push(sub, lo, hi);
    runX = sub.x3;
    runY = sub.y3;
    runT = hi;
  }
  if (dropped && (std::fabs(x3 - runX) > Tol::TolEpsilon || std::fabs(y3 - runY) > Tol::TolEpsilon))
    bridgeTo(x3, y3, 1.0);
}

int CurveSegment::FatLineClip(const CurveSegment& p, const CurveSegment& q, double interval[2]) {
  const double eps = Tol::TolEpsilon;
  double k = 0.0, norm = 1.0;
  const bool vertical = std::fabs(p.x3 - p.x0) < eps;
  if (!vertical) {
    k = (p.y3 - p.y0) / (p.x3 - p.x0);
    norm = std::sqrt(k * k + 1.0);
  }
  auto dist = [&](double x, double y) {
    return vertical ? x - p.x0 : (-k * x + y + k * p.x0 - p.y0) / norm;
  };
  double f = dist(p.x1, p.y1), g = dist(p.x2, p.y2);
  if (f > g) std::swap(f, g);
  double dmin, dmax;
  if (f > 0) {
    dmin = 0.0;
    dmax = 3.0 * g / 4.0;
  } else if (g < 0) {
    dmin = 3.0 * f / 4.0;
    dmax = 0.0;
  } else {
    dmin = 4.0 * f / 9.0;
    dmax = 4.0 * g / 9.0;
  }
  const double qt[4] = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
  const double qd[4] = {dist(q.x0, q.y0), dist(q.x1, q.y1), dist(q.x2, q.y2), dist(q.x3, q.y3)};
  bool allAbove = true, allBelow = true, allInside = true;
  for (double d : qd) {
    if (!(d > dmax + eps)) allAbove = false;
    if (!(d < dmin - eps)) allBelow = false;
    if (d < dmin - eps || d > dmax + eps) allInside = false;
  }
  if (allAbove || allBelow) return 0;
  if (allInside) {
    interval[0] = 0.0;
    interval[1] = 1.0;
    return 1;
  }
  double tmin = 1.0, tmax = 0.0;
  auto widen = [&](double t) {
    if (t < tmin) tmin = t;
    if (t > tmax) tmax = t;
  };
  static const int kEdges[6][2] = {{0, 3}, {0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}};
  for (const auto& e : kEdges) {
    const double tE = qt[e[0]], dE = qd[e[0]], tG = qt[e[1]], dG = qd[e[1]];
    bool met[2] = {false, false};
    const double levels[2] = {dmin, dmax};
    for (int l = 0; l < 2; ++l) {
      const double level = levels[l];
      double t;
      if (std::fabs(dE - level) <= eps) {
        t = tE;
      } else if (std::fabs(dG - level) <= eps) {
        t = tG;
      } else if (level >= std::fmin(dE, dG) && level <= std::fmax(dE, dG) && std::fabs(dE - dG) >= eps) {
        t = tE + (level - dE) * (tG - tE) / (dG - dE);
        t = std::min(tG, std::max(tE, t));
      } else {
        continue;
      }
      met[l] = true;
      widen(t);
    }
    if (met[0] && met[1]) continue;
    if (met[0]) {
      widen(dE >= dG ? tE : tG);
    } else if (met[1]) {
      widen(dE < dG ? tE : tG);
    } else if (dmin < dE && dE < dmax) {
      widen(tE);
      widen(tG);
    }
  }
  if (!(tmin <= tmax)) return 0;
  interval[0] = tmin;
  interval[1] = tmax;
  return 1;
}

int CurveSegment::PointOnCubic(const CurveSegment& p, const CurveSegment& c, double t[2], int useStart,
                               int& usedStart) const {
  double tx = p.x0, ty = p.y0;
  if (!useStart) {
    usedStart = InEndBox(c, p.x0, p.y0) ? 1 : 0;
    if (!usedStart) {
      tx = p.x3;
      ty = p.y3;
    }
  }
  const AxisCoordinate axis = AxisOf(c, tx, ty);
  double qx, qy, qt;
  const bool atEnd = SnapToEnd(c, axis, Tol::TolCoord, qx, qy, qt);
  if (!atEnd && InAxisRange(axis)) {
    CurveSegment probe;
    if (std::fabs(c.x0 - c.x3) < Tol::TolEpsilon) {
      probe.SetLinePoints(tx, ty, tx + 100.0, ty);
    } else {
      const double k = (c.y3 - c.y0) / (c.x3 - c.x0);
      probe.SetLinePoints(tx, ty, tx - 100.0 * k, ty + 100.0);
    }
    double ts[kSegmentResultCapacity];
    Point2d pts[kSegmentResultCapacity];
    unsigned n = 0;
    // The box of the reference piece is grown by the acceptance distance:
    // a crossing at a piece end sits on the edge of that box, and the probe
    // can meet c just beyond it.
    IntersectWithFilter(probe, c, ts, pts, n, 1, 1, Tol::TolCoordScaled);
    if (n == 0) return 0;
    qx = pts[0].x;
    qy = pts[0].y;
    qt = ts[0];
  } else if (!atEnd && !SnapToEnd(c, axis, Tol::TolCoordScaled, qx, qy, qt)) {
    // Just beyond an end of c (the wider snap) a crossing of two chords
    // that are flat only within 0.25 can fall when the true crossing sits at
    // the end of a piece; the end stands for it and the distance test below
    // still decides. Anything farther is off c.
    return 0;
  }
  if (!AcceptedPoint(qx, qy, tx, ty)) return 0;
  t[0] = t[1] = qt;
  return 1;
}

int CurveSegment::PointOnCurveByAxis(const CurveSegment& p, const CurveSegment& c, double t[2]) {
  const bool start = InEndBox(c, p.x0, p.y0);
  const double tx = start ? p.x0 : p.x3, ty = start ? p.y0 : p.y3;
  const AxisCoordinate axis = AxisOf(c, tx, ty);
  double qx, qy, qt;
  if (!SnapToEnd(c, axis, Tol::TolEpsilon, qx, qy, qt)) {
    double other;
    if (!InAxisRange(axis) || !(axis.byY ? ParamAtY(axis.v, c, qt, other) : ParamAtX(axis.v, c, qt, other)))
      return 0;
    qx = axis.byY ? other : axis.v;
    qy = axis.byY ? axis.v : other;
  }
  if (!AcceptedPoint(qx, qy, tx, ty)) return 0;
  t[0] = t[1] = qt;
  return 1;
}

namespace {

struct EndPoint {
  double x, y, t;
};

}  // namespace

int CurveSegment::OverlapTest(const CurveSegment& a, const CurveSegment& b, double tA[2], double tB[2],
                              Point2d pts[2], double tol) {
  // Vertical or horizontal pieces: overlap when b's ends sit on a's two
  // ends; the stretch is then a itself, each end paired with b's end on it.
  auto axisCase = [&](bool vertical) -> int {
    const double aFix0 = vertical ? a.x0 : a.y0;
    const double bFix0 = vertical ? b.x0 : b.y0, bFix3 = vertical ? b.x3 : b.y3;
    const double aRun0 = vertical ? a.y0 : a.x0, aRun3 = vertical ? a.y3 : a.x3;
    const double bRun0 = vertical ? b.y0 : b.x0, bRun3 = vertical ? b.y3 : b.x3;
    if (!(std::fabs(bFix0 - bFix3) < tol) || !(std::fabs(bFix0 - aFix0) < tol)) return 0;
    // One end of b on each end of a: two ends on the same end of a (a point
    // of b at one end of a long a) share no stretch with a.
    auto near = [&](double v, double w) { return std::fabs(v - w) <= tol; };
    const bool sameWay = near(bRun0, aRun0) && near(bRun3, aRun3);
    if (!sameWay && !(near(bRun0, aRun3) && near(bRun3, aRun0))) return 0;
    pts[0].Set(a.x0, a.y0);
    pts[1].Set(a.x3, a.y3);
    tA[0] = 0.0;
    tA[1] = 1.0;
    tB[0] = sameWay ? 0.0 : 1.0;
    tB[1] = sameWay ? 1.0 : 0.0;
    return 1;
  };
  if (std::fabs(a.x0 - a.x3) < tol) return axisCase(true);
  if (std::fabs(a.y0 - a.y3) < tol) return axisCase(false);

  const EndPoint a0{a.x0, a.y0, 0.0}, a3{a.x3, a.y3, 1.0};
  const EndPoint b0{b.x0, b.y0, 0.0}, b3{b.x3, b.y3, 1.0};
  const EndPoint lowA = a0.x <= a3.x ? a0 : a3, highA = a0.x <= a3.x ? a3 : a0;
  const EndPoint lowB = b0.x <= b3.x ? b0 : b3, highB = b0.x <= b3.x ? b3 : b0;
  if (!(lowB.x <= highA.x - tol) || !(highB.x >= lowA.x + tol)) return 0;

  // Each end of the stretch: where the ends meet, or the inner end of one
  // piece probed on the other.
  auto stretchEnd = [&](const EndPoint& ea, const EndPoint& eb, bool aIsInner, EndPoint& pt, double& ta,
                        double& tb) -> bool {
    if (std::fabs(ea.x - eb.x) < tol) {
      if (!(std::fabs(ea.y - eb.y) < tol)) return false;
      pt = ea;
      ta = ea.t;
      tb = eb.t;
      return true;
    }
    double t, y;
    if (aIsInner) {
      if (!ParamAtX(ea.x, b, t, y) || !(std::fabs(y - ea.y) < tol)) return false;
      pt = ea;
      ta = ea.t;
      tb = t;
    } else {
      if (!ParamAtX(eb.x, a, t, y) || !(std::fabs(y - eb.y) < tol)) return false;
      pt = eb;
      ta = t;
      tb = eb.t;
    }
    return true;
  };
  EndPoint start{}, end{};
  double ta0, tb0, ta1, tb1;
  if (!stretchEnd(lowA, lowB, lowA.x > lowB.x, start, ta0, tb0)) return 0;
  if (!stretchEnd(highA, highB, highA.x < highB.x, end, ta1, tb1)) return 0;
  const double mx = (start.x + end.x) / 2.0;
  double tm, ya, yb;
  if (!ParamAtX(mx, a, tm, ya) || !ParamAtX(mx, b, tm, yb)) return 0;
  if (std::fabs(ya - yb) > tol) return 0;
  tA[0] = ta0;
  tA[1] = ta1;
  tB[0] = tb0;
  tB[1] = tb1;
  pts[0].Set(start.x, start.y);
  pts[1].Set(end.x, end.y);
  return 1;
}

int CurveSegment::ClipIntersect(ClipCurve& a, ClipCurve& b, Point2d pts[], unsigned& count, int& overlap,
                                unsigned& depth, int flatA, int flatB) const {
  // Past the limit the 12 unwinds the whole recursion; the counter stays up.
  if (++depth > kClipMaxDepth) return kSegTooDeep;
  int pointA = flatA && EndsWithin(a.curve, Tol::TolEpsilon);
  int pointB = flatB && EndsWithin(b.curve, Tol::TolEpsilon);
  double a0 = 0.0, a1 = 1.0, b0 = 0.0, b1 = 1.0;
  if (!(pointA || pointB || (flatA && flatB))) {
    if (!ClipToFatLine(a.curve, b, flatB, pointB, b0, b1)) {
      --depth;
      return kSegNone;
    }
    if (!(pointA || pointB || (flatA && flatB))) {
      if (!ClipToFatLine(b.curve, a, flatA, pointA, a0, a1)) {
        --depth;
        return kSegNone;
      }
    }
  }

  int result = kSegNone;
  if (pointA || pointB) {
    if (pointA && pointB) {
      const double g = (a.curve.x0 + a.curve.x3 + b.curve.x0 + b.curve.x3) / 4.0;
      const double h = (a.curve.y0 + a.curve.y3 + b.curve.y0 + b.curve.y3) / 4.0;
      const double tol = Tol::TolHalfCoordScaled;
      if (std::fabs(g - a.curve.x0) < tol && std::fabs(h - a.curve.y0) < tol && std::fabs(g - b.curve.x0) < tol &&
          std::fabs(h - b.curve.y0) < tol)
        RecordPoint(pts, count, a, (a.t0 + a.t1) / 2.0, b, (b.t0 + b.t1) / 2.0, g, h);
    } else {
      ClipCurve& pc = pointA ? a : b;
      ClipCurve& cc = pointA ? b : a;
      double t[2];
      int usedStart = 0;
      if (PointOnCubic(pc.curve, cc.curve, t, 0, usedStart)) {
        const double px = usedStart ? pc.curve.x0 : pc.curve.x3;
        const double py = usedStart ? pc.curve.y0 : pc.curve.y3;
        const double tp = usedStart ? pc.t0 : pc.t1;
        RecordPoint(pts, count, pc, tp, cc, MapInto(cc, t[0]), px, py);
      }
    }
    if (count > kClipOverlapCount) overlap = 1;
  } else if ((flatA && flatB) || (depth == kClipMaxDepth && (flatA || flatB))) {
    if (flatA && flatB) {
      CurveSegment chordA, chordB;
      chordA.SetLinePoints(a.curve.x0, a.curve.y0, a.curve.x3, a.curve.y3);
      chordB.SetLinePoints(b.curve.x0, b.curve.y0, b.curve.x3, b.curve.y3);
      double ta[kSegmentResultCapacity], tb[kSegmentResultCapacity];
      Point2d cp[kSegmentResultCapacity];
      unsigned n = 0;
      CurveSegment::IntersectLineLine(chordA, chordB, ta, tb, cp, n);
      for (unsigned k = 0; k < n; ++k) {
        CurveSegment probe;
        probe.SetLinePoints(cp[k].x, cp[k].y, cp[k].x, cp[k].y);
        double t1[2], t2[2];
        int usedStart = 1;
        if (!PointOnCubic(probe, a.curve, t1, 1, usedStart)) continue;
        if (!PointOnCubic(probe, b.curve, t2, 1, usedStart)) continue;
        RecordPoint(pts, count, a, MapInto(a, t1[0]), b, MapInto(b, t2[0]), cp[k].x, cp[k].y);
      }
    } else if (flatA) {
      FlatAgainstCurve(*this, a, b, pts, count);
    } else {
      FlatAgainstCurve(*this, b, a, pts, count);
    }
    if (count > kClipOverlapCount) overlap = 1;
  } else {
    const bool progressedA = a1 - a0 < Tol::ClipProgress;
    const bool progressedB = b1 - b0 < Tol::ClipProgress;
    if (progressedA && progressedB) {
      ClipCurve ca = a, cb = b;
      result = ClipIntersect(ca, cb, pts, count, overlap, depth, flatA, flatB);
    } else {
      const bool splitA = a1 - a0 > b1 - b0;
      const ClipCurve& whole = splitA ? a : b;
      const ClipCurve& other = splitA ? b : a;
      CurveSegment halves[2];
      SplitHalf(whole.curve, halves[0], halves[1]);
      const double mid = (whole.t0 + whole.t1) / 2.0;
      const int inherited = splitA ? flatA : flatB;
      for (int side = 0; side < 2; ++side) {
        if (overlap || result == kSegTooDeep || !BoxesOverlap(halves[side], other.curve)) continue;
        ClipCurve half;
        half.curve = halves[side];
        half.t0 = side == 0 ? whole.t0 : mid;
        half.t1 = side == 0 ? mid : whole.t1;
        half.params = whole.params;
        const int halfFlat = EndsWithin(half.curve, Tol::TolHalfCoordScaled) ? 1 : inherited;
        ClipCurve rest = other;
        result = splitA ? ClipIntersect(half, rest, pts, count, overlap, depth, halfFlat, flatB)
                        : ClipIntersect(rest, half, pts, count, overlap, depth, flatA, halfFlat);
      }
    }
  }
  --depth;
  return result;
}

int CurveSegment::IntersectPieces(const CurveSegment& a, const CurveSegment& b, double tA[9], double tB[9],
                                  Point2d pts[9], unsigned& count) const {
  count = 0;
  if (OverlapTest(a, b, tA, tB, pts, Tol::TolCoord)) {
    count = 2;
    return kSegOverlap;
  }
  ClipCurve ca, cb;
  ca.curve = a;
  ca.params = tA;
  cb.curve = b;
  cb.params = tB;
  int overlap = 0;
  unsigned depth = 0;
  const int result = ClipIntersect(ca, cb, pts, count, overlap, depth, 0, 0);
  if (result == kSegTooDeep) count = 0;
  if (overlap) {
    double oa[2], ob[2];
    Point2d op[2];
    if (OverlapTest(a, b, oa, ob, op, Tol::TolHalfCoordScaled)) {
      for (int k = 0; k < 2; ++k) {
        tA[k] = oa[k];
        tB[k] = ob[k];
        pts[k] = op[k];
      }
      count = 2;
      return kSegOverlapLoose;
    }
  }
  return result;
}

namespace {

// The pieces of a cubic as the clipping reads them, with the interval each
// covers on the whole cubic.
unsigned ClipPieces(const CurveSegment& cubic, CurveSegment pieces[14], double range[28]) {
  unsigned n = 0;
  cubic.SplitAtExtremaAndInflections(pieces, n, range);
  if (n == 0) {
    pieces[0] = cubic;
    range[0] = 0.0;
    range[1] = 1.0;
    return 1;
  }
  for (unsigned i = 0; i < n; ++i)
    if (!pieces[i].isCubic) pieces[i] = LineAsCubic(pieces[i]);
  return n;
}

// Pieces whose end boxes lie this far apart cannot give a point: every
// point the clipping records lies within 0.5 of both curves.
constexpr double kPieceGap = 1.0;
// Crossings found closer than this, in glyph units, are one crossing.
constexpr double kSameCrossing = 1.0;

bool PiecesNear(const CurveSegment& a, const CurveSegment& b) {
  return !(std::fmin(a.x0, a.x3) > std::fmax(b.x0, b.x3) + kPieceGap ||
           std::fmax(a.x0, a.x3) < std::fmin(b.x0, b.x3) - kPieceGap ||
           std::fmin(a.y0, a.y3) > std::fmax(b.y0, b.y3) + kPieceGap ||
           std::fmax(a.y0, a.y3) < std::fmin(b.y0, b.y3) - kPieceGap);
}

double CubicSlope(const CurveSegment& c, double t, int axis) {
  const double s = 1.0 - t;
  const double p0 = axis == 0 ? c.x0 : c.y0, p1 = axis == 0 ? c.x1 : c.y1;
  const double p2 = axis == 0 ? c.x2 : c.y2, p3 = axis == 0 ? c.x3 : c.y3;
  return 3.0 * (s * s * (p1 - p0) + 2.0 * s * t * (p2 - p1) + t * t * (p3 - p2));
}

// The clipping accepts a crossing within half a unit of both curves, so its
// parameters carry that slack. A few Newton steps on A(s) = B(t) settle a
// clear crossing exactly; a grazing or overlapping one (a near-singular
// step, no convergence, or a move beyond a small neighbourhood) keeps the
// clip parameters.
void RefineCrossing(const CurveSegment& a, const CurveSegment& b, double& s, double& t) {
  double u = s, v = t;
  for (int iter = 0; iter < 8; ++iter) {
    const double fx = CubicAt(a, u, 0) - CubicAt(b, v, 0), fy = CubicAt(a, u, 1) - CubicAt(b, v, 1);
    if (std::fabs(fx) < 1e-9 && std::fabs(fy) < 1e-9) {
      if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0 && std::fabs(u - s) < 0.02 && std::fabs(v - t) < 0.02) {
        s = u;
        t = v;
      }
      return;
    }
    const double ax = CubicSlope(a, u, 0), ay = CubicSlope(a, u, 1);
    const double bx = CubicSlope(b, v, 0), by = CubicSlope(b, v, 1);
    // [ax -bx; ay -by] (du, dv) = -(fx, fy)
    const double det = -ax * by + bx * ay;
    const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
    if (!(std::fabs(det) > 1e-3 * scale)) return;
    const double du = (-fx * -by - -bx * -fy) / det;
    const double dv = (ax * -fy - ay * -fx) / det;
    u += du;
    v += dv;
    if (!std::isfinite(u) || !std::isfinite(v)) return;
  }
}

// The parameter of the reported point (x, y) on cubic c. The clip
// parameter, mapped back from its piece, is the crossing's own; the
// diagonal probe through the truncated point only stands in when that
// parameter is unusable or lands farther from the point than a probe
// crossing does.
double ParameterOfPoint(const CurveSegment& c, double clipT, double x, double y) {
  const bool clipUsable = std::isfinite(clipT) && clipT >= 0.0 && clipT <= 1.0;
  // Truncation moves a point by less than sqrt(2) units.
  if (clipUsable && DistanceAt(c, clipT, x, y) < 1.5) return clipT;
  CurveSegment probe;
  probe.SetLinePoints(x - 50.0, y - 50.0, x + 50.0, y + 50.0);
  double tl[kSegmentResultCapacity], tc[kSegmentResultCapacity];
  Point2d cp[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectLineCubic(probe, c, tl, tc, cp, n);
  double best = clipUsable ? clipT : std::fmin(1.0, std::fmax(0.0, std::isfinite(clipT) ? clipT : 0.0));
  double bestDist = DistanceAt(c, best, x, y);
  for (unsigned k = 0; k < n; ++k) {
    if (!(tl[k] >= 0.0 && tl[k] <= 1.0 && tc[k] >= 0.0 && tc[k] <= 1.0)) continue;
    const double d = DistanceAt(c, tc[k], x, y);
    if (d < bestDist) {
      bestDist = d;
      best = tc[k];
    }
  }
  return best;
}

}  // namespace

int CurveSegment::IntersectCubicCubic(const CurveSegment& a, const CurveSegment& b, double tA[], double tB[],
                                      Point2d pts[], unsigned& count) {
  count = 0;
  CurveSegment wa = a, wb = b;
  wa.isCubic = 1;
  wb.isCubic = 1;
  CurveSegment pa[14], pb[14];
  double ra[28], rb[28];
  const unsigned na = ClipPieces(wa, pa, ra);
  const unsigned nb = ClipPieces(wb, pb, rb);
  double clipA[kSegmentResultCapacity], clipB[kSegmentResultCapacity];
  Point2d found[kSegmentResultCapacity];
  for (unsigned i = 0; i < na; ++i) {
    for (unsigned j = 0; j < nb; ++j) {
      if (!PiecesNear(pa[i], pb[j])) continue;
      double ta[9], tb[9];
      Point2d pp[9];
      unsigned n = 0;
      pa[i].IntersectPieces(pa[i], pb[j], ta, tb, pp, n);
      for (unsigned k = 0; k < n; ++k) {
        const double x = TruncateTowardZero(pp[k].x), y = TruncateTowardZero(pp[k].y);
        // One crossing on a piece boundary is found by both pieces, each
        // within the acceptance distance of it, so the two may truncate to
        // neighbouring units: closer than one unit they are one crossing.
        bool seen = false;
        for (unsigned m = 0; m < count && !seen; ++m)
          seen = (pts[m].x == x && pts[m].y == y) ||
                 std::hypot(found[m].x - pp[k].x, found[m].y - pp[k].y) < kSameCrossing;
        if (seen || count >= kSegmentResultCapacity) continue;
        found[count] = pp[k];
        pts[count].Set(x, y);
        clipA[count] = ra[2 * i] + (ra[2 * i + 1] - ra[2 * i]) * ta[k];
        clipB[count] = rb[2 * j] + (rb[2 * j + 1] - rb[2 * j]) * tb[k];
        ++count;
      }
    }
  }
  for (unsigned m = 0; m < count; ++m) {
    RefineCrossing(wa, wb, clipA[m], clipB[m]);
    tA[m] = ParameterOfPoint(wa, clipA[m], pts[m].x, pts[m].y);
    tB[m] = ParameterOfPoint(wb, clipB[m], pts[m].x, pts[m].y);
  }
  return kSegCubicDone;
}
