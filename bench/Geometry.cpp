// The hot paths of the record geometry: sampling, lengths, nearest points
// and the least-squares fit that merging and offsetting run per record.

#include <vector>

#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "kernel/CurveRecord.h"
#include "kernel/FitbezierCurve.h"
#include "kernel/PublicFunction.h"

namespace {

// Built once before main runs and only read afterwards; the 100-point fit and the DTW run take
// their own inputs instead.
const CurveRecord kCurve = bench::FitCurve();

void BM_Sample(benchmark::State& state) {
  std::vector<Point2d> out;
  out.reserve(128);
  for (auto _ : state) {
    // clear() keeps the capacity, so once the vector is large enough the later passes time the
    // sampling without any allocation.
    out.clear();
    kCurve.Sample(out, 0.01);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Sample);

void BM_ResampleByLength(benchmark::State& state) {
  std::vector<Point2d> out;
  for (auto _ : state) {
    out.clear();
    kCurve.ResampleByLength(out, 5.0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ResampleByLength);

void BM_SampleAndExtend(benchmark::State& state) {
  CurveRecordD rec;
  rec.kind = kKindCubic;
  // SampleAndExtend takes the double record, so the control points are widened once here, outside
  // the timed loop.
  for (int i = 0; i < 4; ++i) rec.p[i] = Point2d(kCurve.P(i).X(), kCurve.P(i).Y());
  std::vector<Point2d> out;
  for (auto _ : state) {
    out.clear();
    PublicFunction::SampleAndExtend(rec, out, 50);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SampleAndExtend);

void BM_ArcLength(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kCurve.ArcLength());
}
BENCHMARK(BM_ArcLength);

void BM_NearestPoint(benchmark::State& state) {
  // Off the curve, so the bisection runs rather than the solved parameter.
  const Point16 probes[] = {Point16(300, 500), Point16(100, 300), Point16(650, 600), Point16(400, 340)};
  size_t i = 0;
  for (auto _ : state) {
    Point16 nearest;
    double t = 0;
    // The index walks the four probes in turn (i = 5 takes probe 1), so the reported time is a
    // mean over them.
    benchmark::DoNotOptimize(kCurve.NearestPoint(probes[i++ % 4], nearest, t));
  }
}
BENCHMARK(BM_NearestPoint);

void BM_DistanceToPoint(benchmark::State& state) {
  // The same four probes as in BM_NearestPoint, so the two timings can be set side by side.
  const Point16 probes[] = {Point16(300, 500), Point16(100, 300), Point16(650, 600), Point16(400, 340)};
  size_t i = 0;
  for (auto _ : state) {
    Point16 foot;
    double t = 0;
    benchmark::DoNotOptimize(kCurve.DistanceToPoint(probes[i++ % 4], foot, t));
  }
}
BENCHMARK(BM_DistanceToPoint);

void BM_Fit100(benchmark::State& state) {
  const std::vector<Point2d> pts = bench::FitPoints100();
  // The fitter is given the address of pts, which is declared first and so outlives it. Its
  // construction stays outside the timing.
  FitbezierCurve fitter(&pts);
  for (auto _ : state) {
    CurveRecordD out;
    fitter.Fit(out, 0.1);
    benchmark::DoNotOptimize(out.p[1].x);
  }
}
BENCHMARK(BM_Fit100);

void BM_MergeRecords(benchmark::State& state) {
  CurveRecord a, b;
  kCurve.SplitAt(0.4, a, b);
  for (auto _ : state) {
    CurveRecord out;
    benchmark::DoNotOptimize(MergeRecords(a, b, &out));
  }
}
BENCHMARK(BM_MergeRecords);

void BM_DtwDistance250(benchmark::State& state) {
  std::vector<Point2d> a, b;
  for (int i = 0; i < 250; ++i) {
    // Saw-tooth heights of periods 7 and 5 fall into step only every 35 points: point 10 is (10,
    // 3) here and (10.5, 0) in b.
    a.push_back(Point2d(i, i % 7));
    b.push_back(Point2d(i + 0.5, i % 5));
  }
  for (auto _ : state) benchmark::DoNotOptimize(DtwDistance(&a, 250, &b, 250, 10));
}
BENCHMARK(BM_DtwDistance250);

}  // namespace

BENCHMARK_MAIN();
