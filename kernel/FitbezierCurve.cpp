#include "kernel/FitbezierCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/CVar2Dim1Equations.h"
#include "kernel/PublicFunction.h"

double BernsteinB0(double t) { return (1.0 - t) * (1.0 - t) * (1.0 - t); }
double BernsteinB1(double t) { return 3.0 * t * (1.0 - t) * (1.0 - t); }
double BernsteinB2(double t) { return 3.0 * t * t * (1.0 - t); }
double BernsteinB3(double t) { return t * t * t; }

namespace {

Point2d CurvePoint(const Point2d c[4], double t) { return PublicFunction::PointOnCubicRecordD(c[0], c[1], c[2], c[3], t); }

// PublicFunction::Distance, written out so that the fit's searches inline it.
inline double Dist(Point2d a, Point2d b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The points a parameter search visits, evaluated once per round instead of
// once per point: t starts at t0 and grows by repeated addition of 0.005, so
// every search that starts at t0 visits the same values in the same order.
// Blocks of consecutive grid points carry a circle around them, so a search
// passes over a block that cannot hold a point closer than its best so far.
class ParamGrid {
 public:
  static constexpr size_t kBlock = 8;

  ParamGrid() = default;
  ParamGrid(const Point2d curve[4], double t0, double tMax) { Build(curve, t0, tMax); }

  // Storage is kept from one build to the next: a fit builds its grids
  // afresh every round.
  void Build(const Point2d curve[4], double t0, double tMax) {
    ts_.clear();
    pts_.clear();
    circles_.clear();
    lastT1_ = std::numeric_limits<double>::quiet_NaN();
    for (double t = t0;;) {
      ts_.push_back(t);
      if (!(t < tMax)) break;
      t += 0.005;
    }
    pts_.resize(ts_.size());
    for (size_t j = 0; j < ts_.size(); ++j) pts_[j] = CurvePoint(curve, ts_[j]);
    for (size_t b = 0; b < pts_.size(); b += kBlock) {
      double x0 = pts_[b].x, x1 = x0, y0 = pts_[b].y, y1 = y0;
      const size_t blockEnd = std::min(b + kBlock, pts_.size());
      for (size_t j = b + 1; j < blockEnd; ++j) {
        x0 = std::min(x0, pts_[j].x);
        x1 = std::max(x1, pts_[j].x);
        y0 = std::min(y0, pts_[j].y);
        y1 = std::max(y1, pts_[j].y);
      }
      // The circle round the block's box, a little wider than the rounding
      // of the centre and radius could ever need.
      const double w = x1 - x0, h = y1 - y0;
      const double r = 0.5 * std::sqrt(w * w + h * h);
      circles_.push_back({0.5 * (x0 + x1), 0.5 * (y0 + y1), r + 1e-9 * (r + std::fabs(x0) + std::fabs(y0) + 1.0)});
    }
  }

  // The index of the t nearest to p among the grid's t0 and the values it
  // reaches while the one before is below t1: the first of the nearest,
  // as a scan in order with a strict comparison finds it. hint is any
  // index the search reaches (the previous point's answer, say): its
  // distance bounds the nearest one, so blocks beyond that bound are passed
  // over from the start. Skipping points that cannot be nearest leaves the
  // first nearest one the first nearest of those scanned.
  size_t Nearest(double t1, Point2d p, size_t hint) {
    auto squared = [&](size_t j) {
      const double dx = p.x - pts_[j].x, dy = p.y - pts_[j].y;
      return dx * dx + dy * dy;
    };
    // The search evaluates index j when ts_[j - 1] < t1; a round asks for
    // the same t1 over and over.
    if (t1 != lastT1_) {
      lastT1_ = t1;
      lastEnd_ = std::min<size_t>(ts_.size(), std::lower_bound(ts_.begin(), ts_.end(), t1) - ts_.begin() + 1);
    }
    const size_t end = lastEnd_;
    size_t best = 0;
    double bestD = std::sqrt(squared(0));
    double bound = hint < end ? std::min(bestD, std::sqrt(squared(hint))) : bestD;
    for (size_t b = 0; b < end; b += kBlock) {
      // Every point of the block lies at least this far from p; the
      // relative slack outweighs the rounding of the distances, so no
      // point of a skipped block can come out as close as the bound.
      const Circle& c = circles_[b / kBlock];
      const double dx = p.x - c.x, dy = p.y - c.y;
      if ((std::sqrt(dx * dx + dy * dy) - c.r) * (1.0 - 1e-12) > bound) continue;
      const size_t blockEnd = std::min(b + kBlock, end);
      for (size_t j = std::max<size_t>(b, 1); j < blockEnd; ++j) {
        const double d = std::sqrt(squared(j));
        if (d < bestD) {
          bestD = d;
          best = j;
          if (d < bound) bound = d;
        }
      }
    }
    return best;
  }

  double T(size_t j) const { return ts_[j]; }

 private:
  struct Circle {
    double x, y, r;
  };
  std::vector<double> ts_;
  std::vector<Point2d> pts_;
  std::vector<Circle> circles_;
  double lastT1_ = std::numeric_limits<double>::quiet_NaN();
  size_t lastEnd_ = 0;
};

// The grids of one round, one per start quarter, each reaching the farthest
// end a search from it asks for; built when first needed.
struct RoundGrids {
  ParamGrid grid[5];
  bool built[5];
};

void ReparameterizeWith(RoundGrids& grids, const std::vector<Point2d>& points, const Point2d curve[4],
                        double* params) {
  Point2d samples[5];
  int count = 0;
  for (double t = 0.0; t < 1.0001; t += 0.25) samples[count++] = CurvePoint(curve, t);
  const int last = count - 1;
  std::fill(grids.built, grids.built + 5, false);
  // Neighbouring points lie near each other's parameter: each grid's last
  // answer is the next search's hint.
  size_t hints[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i < points.size(); ++i) {
    // NearestSampleIndex over the five samples.
    int k = 0;
    double kD = Dist(samples[0], points[i]);
    for (int j = 1; j < count; ++j) {
      const double d = Dist(samples[j], points[i]);
      if (d < kD) {
        k = j;
        kD = d;
      }
    }
    const int lo = k == 0 ? 0 : k - 1;
    const int hi = k == last ? last : k + 1;
    if (!grids.built[lo]) {
      grids.grid[lo].Build(curve, lo / 4.0, std::min(lo + 2, last) / 4.0);
      grids.built[lo] = true;
    }
    hints[lo] = grids.grid[lo].Nearest(hi / 4.0, points[i], hints[lo]);
    params[i] = grids.grid[lo].T(hints[lo]);
  }
}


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
  RoundGrids grids;
  for (int round = 0; round < 5; ++round) {
    const Point2d curve[4] = {out.p[0], out.p[1], out.p[2], out.p[3]};
    ReparameterizeWith(grids, pts, curve, params.data());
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
  RoundGrids grids;
  ReparameterizeWith(grids, points, curve, params);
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
  ParamGrid grid(curve, t0, t1);
  return grid.T(grid.Nearest(t1, p, 0));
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
