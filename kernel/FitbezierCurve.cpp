#include "kernel/FitbezierCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Grid points come in blocks of this many; the arrays of a grid are
// padded to whole blocks so that a block's distances are computed at once.
constexpr size_t kBlock = 8;

size_t WholeBlocks(size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

// The parameters a search from t0 visits: t grows by repeated addition of
// 0.005, so every search that starts at t0 visits the same values in the
// same order, up to the first at or beyond tMax. With them the cubic's four
// weights at each, so that a grid point costs four products per coordinate.
struct GridSteps {
  std::vector<double> ts;
  // weights[i][j]: the weight of control point i at ts[j]; the padding
  // repeats the last step's, so that a padded block's box is its own.
  std::vector<double> weights[4];

  GridSteps(double t0, double tMax) {
    for (double t = t0;;) {
      ts.push_back(t);
      if (!(t < tMax)) break;
      t += 0.005;
    }
    // The weights are PointOnCubicRecordD's own, read off unit control
    // points: the zero terms it adds cannot change them, since no weight
    // at t >= 0 is -0, and for t < 0 only the sign of a zero point
    // coordinate could change, which no distance sees.
    static const Point2d kFirstTwo[4] = {{1, 0}, {0, 1}, {0, 0}, {0, 0}};
    static const Point2d kLastTwo[4] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}};
    const size_t padded = WholeBlocks(ts.size());
    for (std::vector<double>& w : weights) w.resize(padded);
    for (size_t j = 0; j < padded; ++j) {
      const double t = ts[std::min(j, ts.size() - 1)];
      const Point2d a = CurvePoint(kFirstTwo, t), b = CurvePoint(kLastTwo, t);
      weights[0][j] = a.x;
      weights[1][j] = a.y;
      weights[2][j] = b.x;
      weights[3][j] = b.y;
    }
  }
};

// A round's searches start at one of the quarters 0 to 3 and reach at most
// half the range beyond it (never beyond 1): the same steps every round of
// every fit, so they are made once.
const GridSteps& QuarterSteps(int lo) {
  static const GridSteps steps[4] = {GridSteps(0 / 4.0, 2 / 4.0), GridSteps(1 / 4.0, 3 / 4.0),
                                     GridSteps(2 / 4.0, 4 / 4.0), GridSteps(3 / 4.0, 4 / 4.0)};
  return steps[lo];
}

// The points a parameter search visits, evaluated once per round instead of
// once per point. Blocks of consecutive grid points carry a circle around
// them, and groups of blocks one around the group, so a search passes over
// a group or a block that cannot hold a point closer than its best so far.
// The coordinates are kept apart (all x, then all y) so that the loops over
// a grid or a block work on several points at a time; each point's sums
// and distances are still the ones of a point on its own, to the bit.
class ParamGrid {
 public:
  static constexpr size_t kGroup = 4 * kBlock;

  // Storage is kept from one build to the next: a fit builds its grids
  // afresh every round. steps must outlive the grid's use.
  void Build(const Point2d curve[4], const GridSteps& steps) {
    steps_ = &steps;
    lastT1_ = std::numeric_limits<double>::quiet_NaN();
    n_ = steps.ts.size();
    const size_t padded = WholeBlocks(n_);
    xs_.resize(padded);
    ys_.resize(padded);
    const double* w0 = steps.weights[0].data();
    const double* w1 = steps.weights[1].data();
    const double* w2 = steps.weights[2].data();
    const double* w3 = steps.weights[3].data();
    const double x0 = curve[0].x, x1 = curve[1].x, x2 = curve[2].x, x3 = curve[3].x;
    const double y0 = curve[0].y, y1 = curve[1].y, y2 = curve[2].y, y3 = curve[3].y;
    double* xs = xs_.data();
    double* ys = ys_.data();
    // PointOnCubicRecordD's sums, in its order.
    for (size_t j = 0; j < padded; ++j) {
      xs[j] = w0[j] * x0 + w1[j] * x1 + w2[j] * x2 + w3[j] * x3;
      ys[j] = w0[j] * y0 + w1[j] * y1 + w2[j] * y2 + w3[j] * y3;
    }
    blocks_.clear();
    groups_.clear();
    Box group;
    for (size_t b = 0; b < n_; b += kBlock) {
      const Box box = BlockBox(xs + b, ys + b);
      const size_t blockEnd = std::min(b + kBlock, n_);
      blocks_.push_back(box.Enclosing());
      group = b % kGroup == 0 ? box : group.Union(box);
      if (blockEnd == n_ || blockEnd % kGroup == 0) groups_.push_back(group.Enclosing());
    }
  }

  // The index of the t nearest to p among the grid's t0 and the values it
  // reaches while the one before is below t1: the first of the nearest,
  // as a scan in order with a strict comparison finds it. hint is any
  // index the search reaches (the previous point's answer, say): its
  // distance bounds the nearest one, so groups and blocks beyond that bound
  // are passed over from the start. Skipping points that cannot be nearest
  // leaves the first nearest one the first nearest of those scanned.
  size_t Nearest(double t1, Point2d p, size_t hint) {
    auto distance = [&](size_t j) {
      const double dx = p.x - xs_[j], dy = p.y - ys_[j];
      return std::sqrt(dx * dx + dy * dy);
    };
    // The search evaluates index j when ts[j - 1] < t1; a round asks for
    // the same t1 over and over.
    if (t1 != lastT1_) {
      const std::vector<double>& ts = steps_->ts;
      lastT1_ = t1;
      lastEnd_ = std::min<size_t>(ts.size(), std::lower_bound(ts.begin(), ts.end(), t1) - ts.begin() + 1);
    }
    const size_t end = lastEnd_;
    size_t best = 0;
    double bestD = distance(0);
    double bound = hint < end ? std::min(bestD, distance(hint)) : bestD;
    double d[kBlock];
    for (size_t g = 0; g < end; g += kGroup) {
      if (groups_[g / kGroup].Beyond(p, bound)) continue;
      const size_t groupEnd = std::min(g + kGroup, end);
      for (size_t b = g; b < groupEnd; b += kBlock) {
        if (blocks_[b / kBlock].Beyond(p, bound)) continue;
        // Most blocks scanned hold nothing nearer than the best so far;
        // only those that may are walked in order.
        if (!BlockDistances(xs_.data() + b, ys_.data() + b, p, bestD, d)) continue;
        const size_t count = std::min(kBlock, groupEnd - b);
        for (size_t i = b == 0 ? 1 : 0; i < count; ++i) {
          if (d[i] < bestD) {
            bestD = d[i];
            best = b + i;
          }
        }
        bound = std::min(bound, bestD);
      }
    }
    return best;
  }

  double T(size_t j) const { return steps_->ts[j]; }

 private:
  struct Circle {
    double x, y, r;
    // Every point inside lies farther from p than bound: the relative
    // slack outweighs the rounding of the distances, so no point of a
    // circle passed over can come out as close as the bound.
    bool Beyond(Point2d p, double bound) const {
      const double dx = p.x - x, dy = p.y - y;
      return (std::sqrt(dx * dx + dy * dy) - r) * (1.0 - 1e-12) > bound;
    }
  };
  struct Box {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Box Union(const Box& o) const {
      return {std::min(x0, o.x0), std::max(x1, o.x1), std::min(y0, o.y0), std::max(y1, o.y1)};
    }
    // The circle round the box, a little wider than the rounding of the
    // centre and radius could ever need.
    Circle Enclosing() const {
      const double w = x1 - x0, h = y1 - y0;
      const double r = 0.5 * std::sqrt(w * w + h * h);
      return {0.5 * (x0 + x1), 0.5 * (y0 + y1), r + 1e-9 * (r + std::fabs(x0) + std::fabs(y0) + 1.0)};
    }
  };
  // The distances of a whole block's points from p (padding too), each as
  // a point on its own gives it: the packed square roots and sums round as
  // the single ones do. False when none of them is below bestD, padding
  // and all; NaN distances are never below.
  static bool BlockDistances(const double* xs, const double* ys, Point2d p, double bestD, double* d) {
#if defined(__SSE2__)
    const __m128d px = _mm_set1_pd(p.x), py = _mm_set1_pd(p.y);
    __m128d below = _mm_setzero_pd();
    const __m128d best = _mm_set1_pd(bestD);
    for (size_t i = 0; i < kBlock; i += 2) {
      const __m128d dx = _mm_sub_pd(px, _mm_loadu_pd(xs + i)), dy = _mm_sub_pd(py, _mm_loadu_pd(ys + i));
      const __m128d di = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
      _mm_storeu_pd(d + i, di);
      below = _mm_or_pd(below, _mm_cmplt_pd(di, best));
    }
    return _mm_movemask_pd(below) != 0;
#else
    bool below = false;
    for (size_t i = 0; i < kBlock; ++i) {
      const double dx = p.x - xs[i], dy = p.y - ys[i];
      d[i] = std::sqrt(dx * dx + dy * dy);
      below = below || d[i] < bestD;
    }
    return below;
#endif
  }

  // The box of a whole block's points. It only bounds a search, so NaN
  // coordinates may fall out of it: such a point is never nearer.
  static Box BlockBox(const double* xs, const double* ys) {
#if defined(__SSE2__)
    __m128d x0 = _mm_loadu_pd(xs), x1 = x0, y0 = _mm_loadu_pd(ys), y1 = y0;
    for (size_t i = 2; i < kBlock; i += 2) {
      const __m128d x = _mm_loadu_pd(xs + i), y = _mm_loadu_pd(ys + i);
      x0 = _mm_min_pd(x0, x);
      x1 = _mm_max_pd(x1, x);
      y0 = _mm_min_pd(y0, y);
      y1 = _mm_max_pd(y1, y);
    }
    x0 = _mm_min_sd(x0, _mm_unpackhi_pd(x0, x0));
    x1 = _mm_max_sd(x1, _mm_unpackhi_pd(x1, x1));
    y0 = _mm_min_sd(y0, _mm_unpackhi_pd(y0, y0));
    y1 = _mm_max_sd(y1, _mm_unpackhi_pd(y1, y1));
    return {_mm_cvtsd_f64(x0), _mm_cvtsd_f64(x1), _mm_cvtsd_f64(y0), _mm_cvtsd_f64(y1)};
#else
    Box box{xs[0], xs[0], ys[0], ys[0]};
    for (size_t i = 1; i < kBlock; ++i) {
      box.x0 = std::min(box.x0, xs[i]);
      box.x1 = std::max(box.x1, xs[i]);
      box.y0 = std::min(box.y0, ys[i]);
      box.y1 = std::max(box.y1, ys[i]);
    }
    return box;
#endif
  }

  const GridSteps* steps_ = nullptr;
  size_t n_ = 0;
  std::vector<double> xs_, ys_;
  std::vector<Circle> blocks_;
  std::vector<Circle> groups_;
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
      grids.grid[lo].Build(curve, QuarterSteps(lo));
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
  const GridSteps steps(t0, t1);
  ParamGrid grid;
  grid.Build(curve, steps);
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
