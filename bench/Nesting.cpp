// Contour nesting of a glyph-sized set of contours, and the shape distance
// of two stroke outlines, the unit of work of the clustering's distance
// matrix.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

// A wavy horizontal stroke: `pieces` cubics along each flank, a line across
// each end.
RecordContour WavyStroke(int pieces, int x0, int x1, int y) {
  std::vector<Point16> lower, upper;
  for (int i = 0; i <= pieces; ++i) {
    const double x = x0 + (x1 - x0) * static_cast<double>(i) / pieces;
    const int wave = static_cast<int>(12.0 * std::sin(x / 60.0));
    lower.emplace_back(static_cast<int>(x), y + 40 + wave);
    upper.emplace_back(static_cast<int>(x), y - 40 + wave);
  }
  auto at = [](Point16 a, Point16 b, double f, int dy) {
    return Point16(static_cast<int>(a.X() + (b.X() - a.X()) * f), static_cast<int>(a.Y() + (b.Y() - a.Y()) * f) + dy);
  };
  RecordContour c;
  c.emplace_back(kKindLine, upper.front(), lower.front());
  for (int i = 0; i < pieces; ++i)
    c.emplace_back(kKindCubic, lower[i], at(lower[i], lower[i + 1], 1.0 / 3, 4), at(lower[i], lower[i + 1], 2.0 / 3, -4),
                   lower[i + 1]);
  c.emplace_back(kKindLine, lower.back(), upper.back());
  for (int i = pieces; i > 0; --i)
    c.emplace_back(kKindCubic, upper[i], at(upper[i], upper[i - 1], 1.0 / 3, 4), at(upper[i], upper[i - 1], 2.0 / 3, -4),
                   upper[i - 1]);
  return c;
}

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
  const int pieces = static_cast<int>(state.range(0) / 2 - 1);
  const RecordContour a = WavyStroke(pieces, 100, 900, 500), b = WavyStroke(pieces, 150, 700, 300);
  StrokeShapeDistance d;
  d.SetStrokes(&a, &b);
  for (auto _ : state) benchmark::DoNotOptimize(d.Distance());
}
BENCHMARK(BM_ShapeDistance)->Arg(12)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
