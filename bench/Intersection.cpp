// Line-cubic throughput and cubic-cubic intersection per pair family, with
// the same pairs timed through lib2geom's Bezier clipping where it is
// installed (a benchmark-only peer, see bench/CMakeLists.txt).
//
// Counters: "points" is the number of crossings reported per pair;
// "too_deep" the number of piece pairs whose clipping ran past the depth
// limit (they contribute no point).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel/BezierClip.h"
#include "kernel/SegmentIntersection.h"

#ifdef VORLANE_HAVE_2GEOM
#include <2geom/basic-intersection.h>
#include <2geom/point.h>
#endif

namespace {

CurveSegment Cubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
  CurveSegment s;
  s.SetCubicPoints(x0, y0, x1, y1, x2, y2, x3, y3);
  s.SetIsCubic(1);
  return s;
}

// The name points to a string literal, so pairs can be copied and the name used as a label without
// owning it.
struct Pair {
  const char* name;
  CurveSegment a, b;
};

// Glyph-sized pairs (em 1000) of each family.
std::vector<Pair> Families() {
  // The arch is symmetric about x = 200 and peaks at t = 0.5, where y = (3 * 400 + 3 * 400) / 8 =
  // 300. The tangent and near-tangent partners are placed against that height.
  const CurveSegment arch = Cubic(0, 0, 0, 400, 400, 400, 400, 0);
  CurveSegment middle;
  // A piece of the arch lying exactly on it, from (62.5, 225) over the top to (337.5, 225), so the
  // overlapping pair shares a stretch rather than single points.
  arch.SubSegment(0.25, 0.75, middle);
  // The position in this list is the benchmark argument, so order and length must agree with the
  // DenseRange calls. The near-tangent partner is flat at 299.5 and cuts the arch twice, near x =
  // 187.8 and 212.2; at 300 the two meet in one touch at (200, 300). The cusp curve has zero
  // derivative at t = 0.5, in the same point, and its partner at 160 crosses both legs below it.
  return {
      {"ordinary", arch, Cubic(0, 400, 0, 0, 400, 0, 400, 400)},
      {"ordinary_s", Cubic(0, 0, 600, 0, -200, 400, 400, 400), Cubic(0, 400, 130, 100, 270, 300, 400, 0)},
      {"near_tangent", arch, Cubic(0, 299.5, 130, 299.5, 270, 299.5, 400, 299.5)},
      {"tangent", arch, Cubic(0, 300, 130, 300, 270, 300, 400, 300)},
      {"identical", arch, arch},
      {"overlapping", arch, middle},
      {"cusp", Cubic(0, 0, 400, 400, 0, 400, 400, 0), Cubic(0, 160, 130, 160, 270, 160, 400, 160)},
  };
}

// 64 pairs of random cubics in a 400-unit box, the same every run.
std::vector<Pair> RandomPairs() {
  uint32_t seed = 2024;
  auto next = [&seed]() {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is well defined. The
    // low eight bits are dropped because they repeat with a short period in such a generator; the
    // remainder gives whole numbers 0..400.
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 401);
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < 64; ++i) {
    Pair p{"random", {}, {}};
    p.a = Cubic(next(), next(), next(), next(), next(), next(), next(), next());
    p.b = Cubic(next(), next(), next(), next(), next(), next(), next(), next());
    pairs.push_back(p);
  }
  return pairs;
}

void BM_CubicCubicRandom(benchmark::State& state) {
  const std::vector<Pair> pairs = RandomPairs();
  // Nine slots, since two distinct cubics meet in at most nine points; n receives how many were
  // filled.
  double ta[9], tb[9];
  Point2d pts[9];
  unsigned n = 0;
  for (auto _ : state) {
    for (const Pair& p : pairs) {
      CurveSegment::IntersectCubicCubic(p.a, p.b, ta, tb, pts, n);
      benchmark::DoNotOptimize(n);
    }
    benchmark::ClobberMemory();
  }
  // Items are pairs, so the rate reads as pairs per second and compares directly with the lib2geom
  // run over the same pairs.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_CubicCubicRandom);

void BM_CubicCubic(benchmark::State& state) {
  const Pair pair = Families()[state.range(0)];
  state.SetLabel(pair.name);
  double ta[9], tb[9];
  Point2d pts[9];
  unsigned n = 0;
  for (auto _ : state) {
    CurveSegment::IntersectCubicCubic(pair.a, pair.b, ta, tb, pts, n);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  // The count left by the last iteration stands for all of them, as the input never changes.
  state.counters["points"] = n;
  // Which piece pairs gave up at the depth limit.
  CurveSegment pa[14], pb[14];
  unsigned na = 0, nb = 0;
  pair.a.SplitAtExtremaAndInflections(pa, na);
  pair.b.SplitAtExtremaAndInflections(pb, nb);
  // When the split reports no pieces, the whole curve stands in as the single piece. Without this
  // the loops below would test nothing and too_deep would read 0.
  if (na == 0) pa[na++] = pair.a;
  if (nb == 0) pb[nb++] = pair.b;
  int deep = 0;
  for (unsigned i = 0; i < na; ++i)
    for (unsigned j = 0; j < nb; ++j) {
      unsigned k = 0;
      // Only the status matters here; the points found are discarded and k restarts for each pair.
      // This runs after the timed loop and adds nothing to the time.
      if (pa[i].IntersectPieces(pa[i], pb[j], ta, tb, pts, k) == kSegTooDeep) ++deep;
    }
  state.counters["too_deep"] = deep;
}
// Both ends of the range are included: 0 to 6 are the seven entries of Families(). A new family
// needs a wider range here and in the lib2geom run.
BENCHMARK(BM_CubicCubic)->DenseRange(0, 6);

#ifdef VORLANE_HAVE_2GEOM
std::vector<Geom::Point> Controls(const CurveSegment& s) {
  return {Geom::Point(s.x0, s.y0), Geom::Point(s.x1, s.y1), Geom::Point(s.x2, s.y2), Geom::Point(s.x3, s.y3)};
}

void BM_CubicCubic_lib2geom(benchmark::State& state) {
  const Pair pair = Families()[state.range(0)];
  state.SetLabel(pair.name);
  const std::vector<Geom::Point> a = Controls(pair.a), b = Controls(pair.b);
  std::vector<std::pair<double, double>> xs;
  for (auto _ : state) {
    xs.clear();
    // Each entry of xs is a pair of parameters, one on a and one on b, not a point. The list is
    // emptied before each call, so its size afterwards is the count for one pair.
    Geom::find_intersections_bezier_clipping(xs, a, b, 1e-6);
    benchmark::DoNotOptimize(xs.data());
    benchmark::ClobberMemory();
  }
  state.counters["points"] = static_cast<double>(xs.size());
}
BENCHMARK(BM_CubicCubic_lib2geom)->DenseRange(0, 6);

void BM_CubicCubicRandom_lib2geom(benchmark::State& state) {
  std::vector<std::pair<std::vector<Geom::Point>, std::vector<Geom::Point>>> pairs;
  // Converted before the timed loop, so the peer is not charged for the change of representation.
  for (const Pair& p : RandomPairs()) pairs.emplace_back(Controls(p.a), Controls(p.b));
  std::vector<std::pair<double, double>> xs;
  for (auto _ : state) {
    for (const auto& p : pairs) {
      xs.clear();
      Geom::find_intersections_bezier_clipping(xs, p.first, p.second, 1e-6);
      benchmark::DoNotOptimize(xs.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_CubicCubicRandom_lib2geom);
#endif

// A fan of lines through the arch: crossings, tangents and misses.
void BM_LineCubic(benchmark::State& state) {
  const CurveSegment arch = Cubic(0, 0, 0, 400, 400, 400, 400, 0);
  std::vector<CurveSegment> lines;
  for (int i = 0; i < 64; ++i) {
    CurveSegment l;
    // Steps of 1/64 of a half turn, from 0 up to just short of pi. Each segment starts at (200,
    // 150), under the arch, and is 300 long: i = 0 ends at (500, 150), and i = 32 goes straight up
    // to (200, 450), through the top of the arch.
    const double angle = i * 3.14159265358979 / 64;
    l.SetLinePoints(200, 150, 200 + 300 * std::cos(angle), 150 + 300 * std::sin(angle));
    lines.push_back(l);
  }
  double tl[9], tc[9];
  Point2d pts[9];
  unsigned n = 0;
  for (auto _ : state) {
    for (const CurveSegment& l : lines) {
      CurveSegment::IntersectLineCubic(l, arch, tl, tc, pts, n);
      benchmark::DoNotOptimize(n);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_LineCubic);

}  // namespace

BENCHMARK_MAIN();
