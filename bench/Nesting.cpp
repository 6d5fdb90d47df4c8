// Contour nesting of a glyph-sized set of contours, and the shape distance
// of two stroke outlines, the unit of work of the clustering's distance
// matrix.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchInputs.h"
#include "analysis/ContourNesting.h"
#include "library/StrokeShapeDistance.h"

namespace {

RecordContour Rect(int x0, int y0, int x1, int y1, bool hole) {
  std::vector<Point16> p = {Point16(x0, y0), Point16(x0, y1), Point16(x1, y1), Point16(x1, y0)};
  if (hole) p = {p[0], p[3], p[2], p[1]};
  RecordContour c;
  for (int i = 0; i < 4; ++i) c.emplace_back(kKindLine, p[i], p[(i + 1) % 4]);
  return c;
}

using bench::WavyStroke;

// Twelve contours: a ring inside a ring (four rectangles) and eight
// strokes, most of them inside the outer box, as the nesting meets a
// glyph's outlines.
std::vector<RecordContour> Glyph() {
  std::vector<RecordContour> g = {Rect(50, 50, 950, 950, false), Rect(100, 100, 900, 900, true),
                                  Rect(300, 300, 700, 700, false), Rect(350, 350, 650, 650, true)};
  for (int i = 0; i < 8; ++i) g.push_back(WavyStroke(5, 120, 880, 150 + 95 * i));
  return g;
}

void BM_NestGlyph(benchmark::State& state) {
  std::vector<RecordContour> glyph = Glyph();
  RecordContourList list;
  for (RecordContour& c : glyph) list.push_back(&c);
  for (auto _ : state) {
    NestingMap map;
    ContourNesting::Nest(list, map);
    benchmark::DoNotOptimize(map.size());
    ContourNesting::FreeNesting(map);
  }
}
BENCHMARK(BM_NestGlyph);

// Records per outline: 12 is the bundled strokes' mean.
void BM_ShapeDistance(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const RecordContour a = bench::DistanceStrokeA(records), b = bench::DistanceStrokeB(records);
  StrokeShapeDistance d;
  d.SetStrokes(&a, &b);
  for (auto _ : state) benchmark::DoNotOptimize(d.Distance());
}
BENCHMARK(BM_ShapeDistance)->Arg(12)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
