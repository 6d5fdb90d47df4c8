// Contour analysis on stroke-sized outlines: the region area that every
// stroke-location try measures, and whole stroke location on a turning
// stroke.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/ContourAnalyzer.h"
#include "kernel/StrokeKeyPointMap.h"
#include "platform/Region.h"

namespace {

CurveRecord Cubic(Point16 a, Point16 b, Point16 c, Point16 d) { return CurveRecord(kKindCubic, a, b, c, d); }

// A wavy horizontal stroke of 40 records: 19 cubics along each flank and a
// line across each end, running the way stroke outlines run (lower flank to
// the right, upper flank back).
RecordContour WavyStroke40() {
  const int pieces = 19;
  // Both flanks share the phase of the sine, so the stroke stays 120 units thick while it waves:
  // at x = 142 the flanks lie at 568 and 448.
  auto flankY = [](double x, double base) { return base + 12.0 * std::sin(x / 60.0); };
  std::vector<Point16> lower, upper;
  // The bound is inclusive because 19 cubics need 20 end points.
  for (int i = 0; i <= pieces; ++i) {
    const double x = 100 + 800.0 * i / pieces;
    lower.emplace_back(static_cast<int>(x), static_cast<int>(flankY(x, 560)));
    upper.emplace_back(static_cast<int>(x), static_cast<int>(flankY(x, 440)));
  }
  // Takes the point at fraction f along the chord, then shifts it by dy. The +4 and -4 used below
  // bend each cubic into a slight S, so none is a disguised straight line.
  auto control = [](Point16 a, Point16 b, double f, int dy) {
    return Point16(static_cast<int>(a.X() + (b.X() - a.X()) * f), static_cast<int>(a.Y() + (b.Y() - a.Y()) * f) + dy);
  };
  RecordContour c;
  // Each record must start where the previous one ends. The lower flank is therefore walked
  // forwards and the upper one backwards, which brings the last cubic back to this line's start
  // and closes the outline.
  c.emplace_back(kKindLine, upper.front(), lower.front());
  for (int i = 0; i < pieces; ++i)
    c.push_back(Cubic(lower[i], control(lower[i], lower[i + 1], 1.0 / 3, 4), control(lower[i], lower[i + 1], 2.0 / 3, -4),
                      lower[i + 1]));
  c.emplace_back(kKindLine, lower.back(), upper.back());
  for (int i = pieces; i > 0; --i)
    c.push_back(Cubic(upper[i], control(upper[i], upper[i - 1], 1.0 / 3, 4), control(upper[i], upper[i - 1], 2.0 / 3, -4),
                      upper[i - 1]));
  return c;
}

// An L-shaped outline of six lines with both arms 100 units wide: one spans y 150 to 250, the
// other x 750 to 850.
RecordContour TurnL() {
  const Point16 p[6] = {Point16(100, 150), Point16(100, 250), Point16(750, 250),
                        Point16(750, 900), Point16(850, 900), Point16(850, 150)};
  RecordContour c;
  // The modulo joins the sixth point to the first, closing the outline.
  for (int i = 0; i < 6; ++i) c.emplace_back(kKindLine, p[i], p[(i + 1) % 6]);
  return c;
}

void BM_PixelAreaStroke40(benchmark::State& state) {
  RecordContour stroke = WavyStroke40();
  ContourAnalyzer view(&stroke);
  for (auto _ : state) benchmark::DoNotOptimize(view.PixelArea());
  state.counters["cells"] = view.PixelArea();
}
BENCHMARK(BM_PixelAreaStroke40);

void BM_RegionIntersectStroke40(benchmark::State& state) {
  RecordContour stroke = WavyStroke40();
  std::vector<Point2d> pts;
  // Flattening happens once, outside the timed loop; building both regions is timed together with
  // their intersection.
  ContourAnalyzer(&stroke).Flatten(pts);
  std::vector<platform::IntPoint> a, b;
  for (const Point2d& p : pts) {
    // Adding 0.5 before the cast rounds to nearest only for non-negative coordinates, which this
    // stroke has. The copy is shifted by (37, 21) so that the two regions overlap only in part.
    a.push_back({static_cast<int32_t>(p.x + 0.5), static_cast<int32_t>(p.y + 0.5)});
    b.push_back({static_cast<int32_t>(p.x + 0.5) + 37, static_cast<int32_t>(p.y + 0.5) + 21});
  }
  for (auto _ : state) {
    const platform::Region ra = platform::Region::FromPolygon(a), rb = platform::Region::FromPolygon(b);
    benchmark::DoNotOptimize(platform::Region::Intersect(ra, rb).Area());
  }
}
BENCHMARK(BM_RegionIntersectStroke40);

void BM_LocateStrokeTurn(benchmark::State& state) {
  StrokeKeyPointMap map;
  // The key must equal the class number passed to LocateStroke. The points follow the middle of
  // TurnL's arms, y = 200 and then x = 800.
  map[9] = {Point16(100, 200), Point16(800, 200), Point16(800, 900)};
  const RecordContour turn = TurnL();
  for (auto _ : state) {
    // LocateStroke receives a mutable contour, so each pass starts from a fresh copy; the copying
    // counts in the measured time.
    RecordContour c = turn;
    ContourAnalyzer view(&c);
    view.SetKeyPointMap(&map);
    int s = 0, e = 0;
    benchmark::DoNotOptimize(view.LocateStroke(&c, 9, s, e));
  }
}
BENCHMARK(BM_LocateStrokeTurn);

void BM_FindStrokeEndsTurn(benchmark::State& state) {
  const RecordContour turn = TurnL();
  for (auto _ : state) {
    RecordContour c = turn;
    int first = 0, second = 0;
    benchmark::DoNotOptimize(ContourAnalyzer(&c).FindStrokeEnds(first, second));
  }
}
BENCHMARK(BM_FindStrokeEndsTurn);

}  // namespace

BENCHMARK_MAIN();
