#include "kernel/FitbezierCurve.h"

#include <algorithm>
#include <cmath>

#include "kernel/CVar2Dim1Equations.h"
#include "kernel/PublicFunction.h"

double BernsteinB0(double t) { return (1.0 - t) * (1.0 - t) * (1.0 - t); }
double BernsteinB1(double t) { return 3.0 * t * (1.0 - t) * (1.0 - t); }
double BernsteinB2(double t) { return 3.0 * t * t * (1.0 - t); }
double BernsteinB3(double t) { return t * t * t; }

namespace {

Point2d CurvePoint(const Point2d c[4], double t) { return PublicFunction::PointOnCubicRecordD(c[0], c[1], c[2], c[3], t); }

double Dist(Point2d a, Point2d b) { return PublicFunction::Distance(a.x, a.y, b.x, b.y); }

}  // namespace

bool FitbezierCurve::FitCubic(const double* params, CurveRecordD& out) {
  if (points_ == nullptr || points_->size() < 4 || params == nullptr) return false;
  const std::vector<Point2d>& pts = *points_;
  const size_t n = pts.size();
  const Point2d f = pts.front(), l = pts.back();
  double s01 = 0, s11 = 0, s21 = 0, s31 = 0, s02 = 0, s12 = 0, s22 = 0, s32 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // The ends are fixed, so only the interior points take part.
  for (size_t i = 1; i + 1 < n; ++i) {
    const double t = params[i];
    const double b0 = BernsteinB0(t), b1 = BernsteinB1(t), b2 = BernsteinB2(t), b3 = BernsteinB3(t);
    s01 += b0 * b1;
    s11 += b1 * b1;
    s21 += b2 * b1;
    s31 += b3 * b1;
    s02 += b0 * b2;
    s12 += b1 * b2;
    s22 += b2 * b2;
    s32 += b3 * b2;
    x1 += b1 * pts[i].x;
    x2 += b2 * pts[i].x;
    y1 += b1 * pts[i].y;
    y2 += b2 * pts[i].y;
  }
  double p1x = 0, p2x = 0, p1y = 0, p2y = 0;
  if (!CVar2Dim1Equations(s11, s21, s01 * f.x + s31 * l.x - x1, s12, s22, s02 * f.x + s32 * l.x - x2).Solve(p1x, p2x)) {
    return false;
  }
  if (!CVar2Dim1Equations(s11, s21, s01 * f.y + s31 * l.y - y1, s12, s22, s02 * f.y + s32 * l.y - y2).Solve(p1y, p2y)) {
    return false;
  }
  out.kind = kKindCubic;
  out.p[0] = f;
  out.p[1] = Point2d(p1x, p1y);
  out.p[2] = Point2d(p2x, p2y);
  out.p[3] = l;
  return true;
}

void FitbezierCurve::Fit(CurveRecordD& out, double /*tolerance*/) {
  if (points_ == nullptr || points_->size() < 4) return;
  const std::vector<Point2d>& pts = *points_;
  const size_t n = pts.size();
  std::vector<double> params(n);
  // i / n: the last point gets (n - 1) / n, not 1.
  for (size_t i = 0; i < n; ++i) params[i] = static_cast<double>(i) / static_cast<double>(n);
  if (!FitCubic(params.data(), out)) {
    out.kind = kKindLine;
    out.p[0] = pts.front();
    out.p[1] = pts.back();
    return;
  }
  for (int round = 0; round < 5; ++round) {
    const Point2d curve[4] = {out.p[0], out.p[1], out.p[2], out.p[3]};
    Reparameterize(pts, curve, params.data());
    FitCubic(params.data(), out);
  }
}

bool FitbezierCurve::FitLine(CurveRecordD& out, double tolerance) {
  if (points_ == nullptr || points_->empty()) return false;
  const std::vector<Point2d>& pts = *points_;
  const Point2d f = pts.front(), l = pts.back();
  const std::array<double, 3> line = LineThroughPoints(f.x, f.y, l.x, l.y);
  double e = 0.0;
  if (std::fabs(line[1]) < 1e-4) {
    for (const Point2d& p : pts) {
      const double d = PublicFunction::DistancePointToLine(p.x, p.y, f.x, f.y, l.x, l.y);
      e += d * d;
    }
  } else {
    // The vertical deviation, which is what the slope form measures.
    for (const Point2d& p : pts) {
      const double d = line[0] * p.x + line[2] - p.y;
      e += d * d;
    }
  }
  const double rms = std::sqrt(e / static_cast<double>(pts.size()));
  if (!(rms < tolerance)) return false;
  out.kind = kKindLine;
  out.p[0] = f;
  out.p[1] = l;
  return true;
}

void FitbezierCurve::Reparameterize(const std::vector<Point2d>& points, const Point2d curve[4], double* params) {
  std::vector<Point2d> samples;
  for (double t = 0.0; t < 1.0001; t += 0.25) samples.push_back(CurvePoint(curve, t));
  const int last = static_cast<int>(samples.size()) - 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const int k = NearestSampleIndex(samples, points[i]);
    const int lo = k == 0 ? 0 : k - 1;
    const int hi = k == last ? last : k + 1;
    params[i] = RefineParam(curve, lo / 4.0, hi / 4.0, points[i]);
  }
}

int FitbezierCurve::NearestSampleIndex(const std::vector<Point2d>& samples, Point2d p) {
  int best = 0;
  double bestD = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double d = Dist(samples[i], p);
    if (i == 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

double FitbezierCurve::RefineParam(const Point2d curve[4], double t0, double t1, Point2d p) {
  // The fit's inner loop. The root is monotone, so a squared distance that
  // is not smaller cannot give a smaller distance: only candidates pay for
  // the root, and the strict comparison stays the one on distances.
  auto squared = [&](double t) {
    const Point2d q = CurvePoint(curve, t);
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
  };
  double best = t0;
  double bestSquared = squared(t0);
  double bestD = std::sqrt(bestSquared);
  for (double t = t0; t < t1;) {
    t += 0.005;
    const double s = squared(t);
    if (s < bestSquared) {
      const double d = std::sqrt(s);
      if (d < bestD) {
        bestD = d;
        bestSquared = s;
        best = t;
      }
    }
  }
  return best;
}

int FitbezierCurve::ChordLengthParams(const std::vector<Point2d>& points, double* params) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return n;
  params[0] = 0.0;
  for (int i = 1; i < n; ++i) params[i] = params[i - 1] + Dist(points[i], points[i - 1]);
  const double total = params[n - 1];
  if (!(total > 0)) {
    // All points coincide: spread the parameters evenly instead of 0 / 0.
    for (int i = 0; i < n; ++i) params[i] = static_cast<double>(i) / (n - 1);
    return n;
  }
  for (int i = 1; i < n; ++i) params[i] /= total;
  return n;
}

std::array<double, 3> LineThroughPoints(double x0, double y0, double x1, double y1) {
  return PublicFunction::LineCoefficients(x0, y0, x1, y1);
}

double MaxPairDistance(const std::vector<Point2d>& a, const std::vector<Point2d>& b) {
  if (a.size() >= b.size() + 3) return 100.0;
  double best = 0.0;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) best = std::max(best, Dist(a[i], b[i]));
  return best;
}

int MergeByRefit(CurveRecord a, CurveRecord b, CurveRecord& merged) {
  const double step = (a.ArcLength() + b.ArcLength()) / 150.0;
  std::vector<Point2d> samples;
  a.ResampleByLength(samples, step);
  b.ResampleByLength(samples, step);

  FitbezierCurve fitter(&samples);
  CurveRecordD fit;
  if (!fitter.FitLine(fit, 0.1)) fitter.Fit(fit, 0.1);

  CurveRecord m;
  m.SetKind(fit.kind);
  // A line uses P0 and P1 only; the rest stays (0, 0).
  const int used = IsLineKind(fit.kind) ? 2 : 4;
  for (int i = 0; i < used; ++i) m.SetPoint(RoundAddHalfPoint(fit.p[i]), i);

  std::vector<Point2d> check;
  m.ResampleByLength(check, step);
  if (MaxPairDistance(samples, check) > 4) return 0;
  merged = m;
  return 1;
}

int MergeRecords(CurveRecord a, CurveRecord b, CurveRecord* out) {
  if (out == nullptr) return 0;
  if (IsLineKind(a.Kind()) && IsLineKind(b.Kind())) {
    *out = CurveRecord(kKindLine, a.P(0), b.P(1));
    return 1;
  }
  CurveRecord m;
  if (!MergeByRefit(a, b, m)) return 0;
  const Point16 end = b.Kind() == kKindCubic ? b.P(3) : b.Kind() == kKindQuadratic ? b.P(2) : b.P(1);
  m.SetPoint(a.P(0), 0);
  // The end goes where the merged kind reads it, so the contour stays closed.
  m.SetPoint(end, IsLineKind(m.Kind()) ? 1 : 3);
  *out = m;
  return 1;
}
