// Roots, record segments, line geometry, angles, polygons, hulls, vector
// similarities and affine maps of CurveTool.

#include "kernel/CurveTool.h"

#include <cmath>

#include "kernel/CurveToolInternal.h"

namespace {

// The signed real cube root the solvers were tuned against.
double SignedCubeRoot(double v) {
  const double r = std::pow(std::fabs(v), 0.3333333333333333);
  return v < 0 ? -r : r;
}

double CubicValue(double a, double b, double c, double d, double t) { return ((a * t + b) * t + c) * t + d; }

// A root satisfies the cubic when its residual is small against the size of
// the terms that make it up.
bool SatisfiesCubic(double a, double b, double c, double d, double t) {
  if (!std::isfinite(t)) return false;
  const double at = std::fabs(t);
  const double scale = std::fabs(a) * at * at * at + std::fabs(b) * at * at + std::fabs(c) * at + std::fabs(d);
  return std::fabs(CubicValue(a, b, c, d, t)) <= 1e-6 * scale + 1e-12;
}

// Bisection on [lo, hi] where the cubic changes sign (or is zero at an end),
// then a Newton polish that is kept only when it improves the residual.
double BracketedRoot(double a, double b, double c, double d, double lo, double hi) {
  double flo = CubicValue(a, b, c, d, lo);
  if (flo == 0.0) return lo;
  for (int i = 0; i < 200 && hi - lo > 0; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    const double fm = CubicValue(a, b, c, d, mid);
    if (fm == 0.0) return mid;
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return lo + (hi - lo) / 2;
}

// Every real root of a true cubic (a != 0) in ascending order, found by
// bracketing between the turning points: the fallback where the closed
// forms lose the root to their absolute thresholds.
int RobustCubicRoots(double a, double b, double c, double d, double roots[3]) {
  // Monic form, so the bound and the turning points are on one scale.
  const double B = b / a, C = c / a, D = d / a;
  const double bound = 1.0 + std::fmax(std::fabs(B), std::fmax(std::fabs(C), std::fabs(D)));
  double knots[4];
  int nk = 0;
  knots[nk++] = -bound;
  const double disc = B * B - 3.0 * C;
  if (disc > 0) {
    const double s = std::sqrt(disc);
    double t1 = (-B - s) / 3.0, t2 = (-B + s) / 3.0;
    knots[nk++] = t1;
    knots[nk++] = t2;
  }
  knots[nk++] = bound;
  int n = 0;
  for (int i = 0; i + 1 < nk && n < 3; ++i) {
    const double lo = knots[i], hi = knots[i + 1];
    const double flo = CubicValue(1.0, B, C, D, lo), fhi = CubicValue(1.0, B, C, D, hi);
    if ((flo < 0) != (fhi < 0) || flo == 0.0) {
      const double r = BracketedRoot(1.0, B, C, D, lo, hi);
      if (n == 0 || std::fabs(r - roots[n - 1]) > 1e-12 * (1.0 + std::fabs(r))) roots[n++] = r;
    } else if (i > 0 && SatisfiesCubic(1.0, B, C, D, lo)) {
      // A turning point on the axis: a double root.
      if (n == 0 || roots[n - 1] != lo) roots[n++] = lo;
    }
  }
  return n;
}

// The roots by Shengjin's discriminants, every threshold 1e-4, in the order
// each branch gives them; a != 0.
void ShengjinRoots(double a, double b, double c, double d, double roots[3], int& count) {
  count = 0;
  const double A = b * b - 3.0 * a * c;
  const double B = b * c - 9.0 * a * d;
  const double C = c * c - 3.0 * b * d;
  const double delta = B * B - 4.0 * A * C;
  if (std::fabs(A) < 1e-4 && std::fabs(B) < 1e-4) {
    roots[0] = roots[1] = roots[2] = -b / (3.0 * a);
    count = 1;
  } else if (delta > 1e-4) {
    const double y1 = A * b + 3.0 * a * (-B + std::sqrt(delta)) / 2.0;
    const double y2 = A * b + 3.0 * a * (-B - std::sqrt(delta)) / 2.0;
    roots[0] = (-b - SignedCubeRoot(y1) - SignedCubeRoot(y2)) / (3.0 * a);
    count = 1;
  } else if (std::fabs(delta) <= 1e-4) {
    if (std::fabs(A) > 1e-4) {
      const double k = B / A;
      roots[0] = -b / a + k;
      roots[1] = roots[2] = -k / 2.0;
      count = 3;
    }
  } else if (A != 0.0) {
    const double theta = ClampedAcos((2.0 * A * b - 3.0 * a * B) / (2.0 * std::pow(A, 1.5)));
    const double sa = std::sqrt(A), c3 = std::cos(theta / 3.0), s3 = std::sin(theta / 3.0);
    roots[0] = (-b - 2.0 * sa * c3) / (3.0 * a);
    roots[1] = (-b + sa * (c3 + std::sqrt(3.0) * s3)) / (3.0 * a);
    roots[2] = (-b + sa * (c3 - std::sqrt(3.0) * s3)) / (3.0 * a);
    count = 3;
  }
}


// Rotation of p about c.
Point2d RotateAbout(Point2d c, Point2d p, double angle) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  const double cs = std::cos(angle), sn = std::sin(angle);
  return Point2d(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
}

// (b - a) x (c - a): positive when c lies left of a->b.
double HullCross(const Point2d& a, const Point2d& b, const Point2d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Point16 ChordOf(const CurveRecord& r) {
  const Point16 end = r.Kind() == kKindCubic ? r.P(3) : r.P(1);
  return Point16(LowBits16(end.X() - r.P(0).X()), LowBits16(end.Y() - r.P(0).Y()));
}

// Within 5 degrees of an axis-parallel reference, else within 45.
bool ChordWithin(Point16 chord, Point16 ref) {
  const double limit = (ref.X() == 0 || ref.Y() == 0) ? 5.0 : 45.0;
  return !(CurveTool::AngleBetweenVectors16(chord, ref) > limit);
}

template <typename Better>
Point2d Extreme(const std::vector<Point2d>* pts, Better better) {
  if (!pts || pts->empty()) return Point2d();
  Point2d best = (*pts)[0];
  for (const Point2d& p : *pts)
    if (better(p, best)) best = p;
  return best;
}

}  // namespace

double ParamOnSegment(Point16 a, Point16 b, double x, double y) {
  const double dx = std::fabs(static_cast<double>(b.X() - a.X()));
  if (!(dx < 1e-4)) return std::fabs(x - a.X()) / dx;
  const double dy = std::fabs(static_cast<double>(b.Y() - a.Y()));
  if (dy == 0.0) return 0.0;
  return std::fabs(y - a.Y()) / dy;
}

int CurveTool::SolveQuadratic(double a, double b, double c, double& r0, double& r1) {
  if (std::fabs(a) >= 1e-10) {
    const double disc = b * b - 4.0 * a * c;
    if (std::fabs(disc) < 1e-10) {
      r0 = r1 = -b / (2.0 * a);
    } else if (disc > 0) {
      r0 = (-b + std::sqrt(disc)) / (2.0 * a);
      r1 = (-b - std::sqrt(disc)) / (2.0 * a);
    } else {
      return 0;
    }
    return 1;
  }
  if (std::fabs(b) >= 1e-10) {
    r0 = r1 = -c / b;
    return 1;
  }
  return 0;
}

void CurveTool::SolveCubic(const double coeff[4], double roots[3], int& count) {
  const double a = coeff[0], b = coeff[1], c = coeff[2], d = coeff[3];
  count = 0;
  if (std::fabs(a) < 1e-4) {
    count = SolveQuadratic(b, c, d, roots[0], roots[1]) ? 2 : 0;
    // A leading coefficient that is small but not zero still makes a cubic,
    // which the checks below hold to having a root.
    if (a == 0.0) return;
  } else {
    ShengjinRoots(a, b, c, d, roots, count);
  }
  // The thresholds are absolute, so near a multiple root they can report no
  // root, or roots that are not roots at all. A cubic always has a real
  // root: solve it numerically instead.
  bool sound = count > 0;
  for (int i = 0; i < count && sound; ++i) sound = SatisfiesCubic(a, b, c, d, roots[i]);
  if (!sound) count = RobustCubicRoots(a, b, c, d, roots);
}


void CurveTool::RecordToSegment(CurveRecord record, CurveSegment* out) {
  if (!out) return;
  const int kind = record.Kind();
  if (IsLineKind(kind)) {
    out->SetLinePoints(record.P(0).X(), record.P(0).Y(), record.P(1).X(), record.P(1).Y());
  } else if (kind == kKindCubic) {
    out->SetCubicPoints(record.P(0).X(), record.P(0).Y(), record.P(1).X(), record.P(1).Y(), record.P(2).X(),
                        record.P(2).Y(), record.P(3).X(), record.P(3).Y());
  }
}

int CurveTool::FirstSegmentIntersection(CurveSegment line, CurveSegment cubic, Point2d* point, double* t) {
  double tL[kSegmentResultCapacity], tC[kSegmentResultCapacity];
  Point2d pts[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectLineCubic(line, cubic, tL, tC, pts, n);
  for (unsigned k = 0; k < n; ++k) {
    if (tL[k] >= -1e-4 && tL[k] <= 1.0001 && tC[k] > -1e-4 && tC[k] <= 1.0001) {
      if (point) *point = pts[k];
      if (t) *t = tC[k];
      return 1;
    }
  }
  return 0;
}

bool CurveTool::SegmentsStraddle(Point16 a, Point16 b, Point16 c, Point16 d) {
  return IsClockwise16(a, b, c) != IsClockwise16(a, b, d) && IsClockwise16(c, d, a) != IsClockwise16(c, d, b);
}

bool CurveTool::IntersectLineRecords(CurveRecord r1, CurveRecord r2, Point2d* point, double* t2) {
  if (!SegmentsStraddle(r1.P(0), r1.P(1), r2.P(0), r2.P(1))) return false;
  const Point2d p = IntersectLines16(r1.P(0), r1.P(1), r2.P(0), r2.P(1));
  if (point) *point = p;
  if (t2) *t2 = ParamOnSegment(r2.P(0), r2.P(1), p.x, p.y);
  return true;
}

Point2d CurveTool::FootOfPerpendicular(Point16 a, Point16 b, Point16 p) {
  // A point gives no line to drop onto.
  if (a == b) return Point2d(a.X(), a.Y());
  const Point2d q = OffsetPointClockwise(a.X(), a.Y(), b.X(), b.Y(), p.X(), p.Y(), 1000.0);
  return IntersectLines(a.X(), a.Y(), b.X(), b.Y(), p.X(), p.Y(), q.x, q.y);
}

Point2d CurveTool::NormalsIntersection(Point2d c, Point2d p, Point2d q) {
  const Point2d p2 = RotateAbout(p, c, 1.5707963);
  const Point2d q2 = RotateAbout(q, c, 1.5707963);
  return IntersectLines(p.x, p.y, p2.x, p2.y, q.x, q.y, q2.x, q2.y);
}

Point2d CurveTool::OffsetPointClockwise16(Point16 a, Point16 b, Point16 p, double dist) {
  return OffsetPointClockwise(a.X(), a.Y(), b.X(), b.Y(), p.X(), p.Y(), dist);
}

Point16 CurveTool::PointAlongDirection(Point16 a, Point16 b, Point16 c, double dist) {
  if (a == b) return c;
  const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
  const double len = std::sqrt(dx * dx + dy * dy);
  return TruncatePoint(c.X() + dist * dx / len, c.Y() + dist * dy / len);
}

double CurveTool::LineAngleDegrees(Point16 a, Point16 b) {
  const double dx = a.X() - b.X();
  double angle;
  if (std::fabs(dx) < 1e-4) {
    angle = 1.5707963;
  } else {
    angle = std::atan((b.Y() - a.Y()) / dx);
    if (angle < 0) angle += 3.1415926;
  }
  return angle * 180.0 / 3.14;
}

double CurveTool::AngleBetweenVectors16(Point16 u, Point16 v) {
  const double ux = u.X(), uy = u.Y(), vx = v.X(), vy = v.Y();
  const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
  if (lu == 0.0 || lv == 0.0) return 0.0;
  const double cosine = (ux * vx + uy * vy) / (lu * lv);
  if (std::fabs(cosine - 1.0) < 0.001) return 0.0;
  // Clamped: an antiparallel pair can round past -1, and a NaN angle would
  // pass every limit test.
  return ClampedAcos(cosine) * 180.0 / 3.1415;
}

int CurveTool::ChordDirectionsAgree(CurveRecord r1, CurveRecord r2, const std::vector<Point16>* refs) {
  if (!refs || refs->size() < 2) return 0;
  if (!ChordWithin(ChordOf(r1), (*refs)[0])) return 0;
  return ChordWithin(ChordOf(r2), (*refs)[1]) ? 1 : 0;
}

bool CurveTool::PointInPolygon(int n, std::vector<double>* xs, std::vector<double>* ys, double px, double py) {
  if (!xs || !ys || n <= 0) return false;
  if (static_cast<size_t>(n) > xs->size() || static_cast<size_t>(n) > ys->size()) return false;
  const std::vector<double>& x = *xs;
  const std::vector<double>& y = *ys;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((py < y[i]) != (py < y[j]) && px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i]) inside = !inside;
  }
  return inside;
}

double CurveTool::PolygonArea2(const std::vector<Point2d>* polygon) {
  if (!polygon || polygon->empty()) return 0.0;
  const std::vector<Point2d>& p = *polygon;
  double sum = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point2d& q = p[(i + 1) % p.size()];
    sum += p[i].x * q.y - p[i].y * q.x;
  }
  return sum;
}

bool CurveTool::IsCounterClockwise(const std::vector<Point2d>* polygon) { return PolygonArea2(polygon) > 0; }

int CurveTool::ConvexHullOfPolyline(const Point2d* pts, int n, Point2d* out) {
  if (!pts || !out || n <= 0) return 0;
  if (n < 3) {
    for (int i = 0; i < n; ++i) out[i] = pts[i];
    out[n] = pts[0];
    return n;
  }
  std::vector<Point2d> dq(2 * n + 1);
  int bottom = n - 2, top = n + 1;
  dq[top] = dq[bottom] = pts[2];
  if (HullCross(pts[0], pts[1], pts[2]) > 0) {
    dq[n - 1] = pts[0];
    dq[n] = pts[1];
  } else {
    dq[n - 1] = pts[1];
    dq[n] = pts[0];
  }
  for (int i = 3; i < n; ++i) {
    const Point2d& v = pts[i];
    if (HullCross(dq[bottom], dq[bottom + 1], v) > 0 && HullCross(dq[top - 1], dq[top], v) > 0) continue;
    // On collinear input nothing is ever left of an edge; the deque keeps
    // at least one edge so neither end runs past the other.
    while (bottom + 1 < top && !(HullCross(dq[bottom], dq[bottom + 1], v) > 0)) ++bottom;
    dq[--bottom] = v;
    while (top - 1 > bottom && !(HullCross(dq[top - 1], dq[top], v) > 0)) --top;
    dq[++top] = v;
  }
  for (int i = bottom; i <= top; ++i) out[i - bottom] = dq[i];
  return top - bottom;
}

Point2d CurveTool::MinXPoint(const std::vector<Point2d>* pts) {
  return Extreme(pts, [](const Point2d& p, const Point2d& b) { return p.x < b.x; });
}
Point2d CurveTool::MaxXPoint(const std::vector<Point2d>* pts) {
  return Extreme(pts, [](const Point2d& p, const Point2d& b) { return p.x > b.x; });
}
Point2d CurveTool::MinYPoint(const std::vector<Point2d>* pts) {
  return Extreme(pts, [](const Point2d& p, const Point2d& b) { return p.y < b.y; });
}
Point2d CurveTool::MaxYPoint(const std::vector<Point2d>* pts) {
  return Extreme(pts, [](const Point2d& p, const Point2d& b) { return p.y > b.y; });
}

double CurveTool::CosineSimilarity(std::vector<double>* a, std::vector<double>* b) {
  if (!a || !b || a->size() != b->size()) return 0.0;
  double dot = 0.0, na = 0.0, nb = 0.0;
  for (size_t i = 0; i < a->size(); ++i) {
    dot += (*a)[i] * (*b)[i];
    na += (*a)[i] * (*a)[i];
    nb += (*b)[i] * (*b)[i];
  }
  if (na == 0.0 || nb == 0.0) return 0.0;
  return dot / (std::sqrt(na) * std::sqrt(nb));
}

void CurveTool::EdgeVectorsAt(const std::vector<Point2d>* polygon, int i, std::vector<double>* out) {
  if (!out) return;
  out->clear();
  if (!polygon || polygon->empty()) return;
  const std::vector<Point2d>& p = *polygon;
  const int n = static_cast<int>(p.size());
  const int at = CyclicIndex(i, n);
  const int prev = CyclicIndex(at + n - 1, n), next = CyclicIndex(at + 1, n);
  out->push_back(p[at].x - p[prev].x);
  out->push_back(p[at].y - p[prev].y);
  out->push_back(p[next].x - p[at].x);
  out->push_back(p[next].y - p[at].y);
}

double CurveTool::Similarity4(std::vector<double>* a, std::vector<double>* b) {
  if (!a || !b || a->size() != 4 || b->size() != 4) return 0.0;
  std::vector<double> a1(a->begin(), a->begin() + 2), b1(b->begin(), b->begin() + 2);
  std::vector<double> a2(a->begin() + 2, a->end()), b2(b->begin() + 2, b->end());
  return (CosineSimilarity(a, b) + CosineSimilarity(&a1, &b1) + CosineSimilarity(&a2, &b2)) / 3.0;
}

void CurveTool::AffinePoint(double x, double y, double out[2], const double m[6]) {
  out[0] = m[0] * x + m[1] * y + m[2];
  out[1] = m[3] * x + m[4] * y + m[5];
}

void CurveTool::TransformRecords(RecordContour* records, const double m[6]) {
  if (!records || !m) return;
  for (CurveRecord& r : *records) {
    for (int i = 0; i < 4; ++i) {
      double q[2];
      AffinePoint(r.P(i).X(), r.P(i).Y(), q, m);
      r.SetPoint(RoundHalfAwayPoint(q[0], q[1]), i);
    }
  }
}
