// Stroke weight change: a whole outline made bolder, and one flank run.
// The reform calls it once for the outline and once per arm of every turn.

#include <vector>

#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "reform/BoldThinCircle.h"

namespace {

using bench::Line;

RecordContour Bar() {
  return {Line(100, 450, 100, 550), Line(100, 550, 900, 550), Line(900, 550, 900, 450), Line(900, 450, 100, 450)};
}

void BM_OffsetContourBar(benchmark::State& state) {
  const RecordContour bar = Bar();
  RecordContour out;
  for (auto _ : state) {
    out.clear();
    BoldThinCircle(bar, 10, 1).OffsetContour(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OffsetContourBar);

void BM_OffsetContourStroke(benchmark::State& state) {
  const RecordContour stroke = bench::StrokeYi();
  const int bold = static_cast<int>(state.range(0));
  RecordContour out;
  for (auto _ : state) {
    out.clear();
    BoldThinCircle(stroke, 5, bold).OffsetContour(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OffsetContourStroke)->Arg(1)->Arg(0);

void BM_OffsetSegmentRangeStroke(benchmark::State& state) {
  const RecordContour stroke = bench::StrokeYi();
  RecordContour out;
  for (auto _ : state) {
    out.clear();
    BoldThinCircle(stroke, 6, 1).OffsetSegmentRange(0, 8, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OffsetSegmentRangeStroke);

}  // namespace

BENCHMARK_MAIN();
