// Stroke weight change: a whole outline made bolder, and one flank run.
// The reform calls it once for the outline and once per arm of every turn.

#include <vector>

#include <benchmark/benchmark.h>

#include "reform/BoldThinCircle.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}

// A horizontal stroke of the bundled glyph 一, its points truncated.
RecordContour Stroke() {
  return {Cubic(505, 505, 541, 503, 575, 501, 608, 499), Cubic(608, 499, 696, 492, 786, 494, 878, 504),
          Cubic(878, 504, 897, 507, 908, 505, 913, 498), Cubic(913, 498, 918, 488, 917, 478, 908, 469),
          Cubic(908, 469, 886, 448, 858, 430, 825, 415), Cubic(825, 415, 814, 410, 799, 411, 779, 416),
          Cubic(779, 416, 730, 425, 626, 438, 468, 455), Cubic(468, 455, 273, 471, 161, 479, 133, 480),
          Line(133, 480, 121, 480),                      Cubic(121, 480, 110, 480, 104, 484, 103, 493),
          Cubic(103, 493, 102, 502, 109, 513, 124, 524), Cubic(124, 524, 136, 534, 154, 543, 178, 552),
          Cubic(178, 552, 186, 555, 197, 554, 210, 548), Cubic(210, 548, 221, 544, 250, 539, 298, 533),
          Cubic(298, 533, 360, 520, 429, 511, 505, 505)};
}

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
  const RecordContour stroke = Stroke();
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
  const RecordContour stroke = Stroke();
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
