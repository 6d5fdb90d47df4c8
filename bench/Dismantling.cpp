// Strokes dismantled per second over the bundled real glyphs, whole and by
// outline size, so the cost per stroke and its growth with the number of
// records show.

#include <vector>

#include <benchmark/benchmark.h>

#include "BundledCorpus.h"
#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"

namespace {

using bench::BenchStroke;
using bench::Corpus;
using bench::LoadCorpus;

// The strokes whose record count lies in [minRecords, maxRecords], and their
// mean record count.
std::vector<const BenchStroke*> Chosen(const Corpus& corpus, const benchmark::State& state, double& meanRecords) {
  const size_t minRecords = static_cast<size_t>(state.range(0));
  const size_t maxRecords = static_cast<size_t>(state.range(1));
  std::vector<const BenchStroke*> chosen;
  size_t records = 0;
  for (const BenchStroke& s : corpus.strokes)
    if (s.records.size() >= minRecords && s.records.size() <= maxRecords) {
      chosen.push_back(&s);
      records += s.records.size();
    }
  meanRecords = chosen.empty() ? 0.0 : static_cast<double>(records) / chosen.size();
  return chosen;
}

// The whole run: key points placed and every piece cut.
void DismantleStrokes(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  double meanRecords = 0.0;
  const std::vector<const BenchStroke*> chosen = Chosen(corpus, state, meanRecords);
  if (chosen.empty()) {
    state.SkipWithError("no stroke of this size");
    return;
  }
  StrokeKeyPointMap templates = corpus.templates;
  size_t pieces = 0;
  for (auto _ : state) {
    for (const BenchStroke* s : chosen) {
      RecordContour outline = s->records;  // matching rotates it
      StrokeDismantler d(&outline);
      d.SetStrokeClass(s->strokeClass);
      d.SetKeyPointMap(&templates);
      RecordContourList out;
      d.Dismantle(&out);
      pieces += out.size();
      CurveTool::DeleteOwnedVectors(&out);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * chosen.size()));
  state.counters["strokes"] = static_cast<double>(chosen.size());
  state.counters["records_per_stroke"] = meanRecords;
  state.counters["pieces_per_stroke"] =
      static_cast<double>(pieces) / (static_cast<double>(state.iterations()) * chosen.size());
}

// Placing the key points alone, so the share of the cuts shows against it.
void MatchStrokes(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  double meanRecords = 0.0;
  const std::vector<const BenchStroke*> chosen = Chosen(corpus, state, meanRecords);
  if (chosen.empty()) {
    state.SkipWithError("no stroke of this size");
    return;
  }
  StrokeKeyPointMap templates = corpus.templates;
  for (auto _ : state) {
    for (const BenchStroke* s : chosen) {
      RecordContour outline = s->records;
      StrokeDismantler d(&outline);
      d.SetKeyPointMap(&templates);
      benchmark::DoNotOptimize(d.MatchKeyPoints(s->strokeClass));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * chosen.size()));
  state.counters["records_per_stroke"] = meanRecords;
}

}  // namespace

// All strokes, then by outline size.
#define VORLANE_SIZE_ARGS \
  Args({0, 100000})->Args({0, 12})->Args({13, 20})->Args({21, 30})->Args({31, 100000})->Unit(benchmark::kMillisecond)
BENCHMARK(DismantleStrokes)->VORLANE_SIZE_ARGS;
BENCHMARK(MatchStrokes)->VORLANE_SIZE_ARGS;

BENCHMARK_MAIN();
