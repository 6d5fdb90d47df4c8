// The distance matrix of one label group of the cluster builder: 400 real
// strokes of one class (the bundled horizontal strokes), every pair once.
// Prepared: each stroke sampled and measured once, then the pairs;
// resampled: Distance() on every pair, which samples both strokes afresh.
// Both give the same bits (the tests check it); this shows what the
// preparation saves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "library/StrokeShapeDistance.h"

namespace {

const std::vector<RecordContour>& GroupStrokes() {
  static std::vector<RecordContour> strokes = [] {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VORLANE_SOURCE_DIR) + "/data/glyphs"))
      if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<RecordContour> out;
    for (const std::string& f : files)
      for (const auto& glyph : glyphfile::ReadGlyphFile(f))
        for (const auto& stroke : *glyph->Strokes())
          if ((stroke->Code() >> 8) == 1 && out.size() < 400) {
            out.emplace_back();
            ContourToRecords(*stroke->Outline(), &out.back());
          }
    return out;
  }();
  return strokes;
}

void BM_DistanceMatrixPrepared(benchmark::State& state) {
  const std::vector<RecordContour>& strokes = GroupStrokes();
  const int n = static_cast<int>(strokes.size());
  std::vector<double> d(static_cast<std::size_t>(n) * n);
  for (auto _ : state) {
    std::vector<StrokeShapeDistance::Prepared> shapes;
    shapes.reserve(n);
    for (const RecordContour& c : strokes) shapes.push_back(StrokeShapeDistance::Prepare(c));
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) d[i * n + j] = d[j * n + i] = StrokeShapeDistance::Distance(shapes[i], shapes[j]);
    benchmark::DoNotOptimize(d.data());
  }
  state.counters["members"] = n;
}
BENCHMARK(BM_DistanceMatrixPrepared)->Unit(benchmark::kMillisecond);

// The preparation alone, to tell it from the pairs.
void BM_PrepareGroup(benchmark::State& state) {
  const std::vector<RecordContour>& strokes = GroupStrokes();
  for (auto _ : state) {
    std::vector<StrokeShapeDistance::Prepared> shapes;
    for (const RecordContour& c : strokes) shapes.push_back(StrokeShapeDistance::Prepare(c));
    benchmark::DoNotOptimize(shapes.data());
  }
}
BENCHMARK(BM_PrepareGroup)->Unit(benchmark::kMillisecond);

void BM_DistanceMatrixResampled(benchmark::State& state) {
  const std::vector<RecordContour>& strokes = GroupStrokes();
  const int n = static_cast<int>(strokes.size());
  std::vector<double> d(static_cast<std::size_t>(n) * n);
  StrokeShapeDistance distance;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        distance.SetStrokes(&strokes[i], &strokes[j]);
        d[i * n + j] = d[j * n + i] = distance.Distance();
      }
    benchmark::DoNotOptimize(d.data());
  }
  state.counters["members"] = n;
}
BENCHMARK(BM_DistanceMatrixResampled)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
