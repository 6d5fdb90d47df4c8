// The fixed inputs of the hot paths, one workload each, for instruction
// counts: `bench_Workloads --once NAME` runs workload NAME once to warm up
// and once more inside MeasuredWorkload, the one function that
// bench/callgrind.sh counts. Without --once the workloads are timed as
// benchmarks.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "BundledCorpus.h"
#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "library/StrokeShapeDistance.h"
#include "reform/BoldThinCircle.h"

namespace {

double Fit100() {
  const std::vector<Point2d> pts = bench::FitPoints100();
  CurveRecordD out;
  FitbezierCurve(&pts).Fit(out, 0.1);
  return out.p[1].x;
}

double Merge() {
  CurveRecord a, b, out;
  bench::FitCurve().SplitAt(0.4, a, b);
  return MergeRecords(a, b, &out) + out.P(1).X();
}

double WeightChangeYi(int bold) {
  RecordContour out;
  BoldThinCircle(bench::StrokeYi(), 5, bold).OffsetContour(out);
  return static_cast<double>(out.size());
}

double DismantleBundled() {
  const bench::Corpus& corpus = bench::LoadCorpus();
  StrokeKeyPointMap templates = corpus.templates;
  size_t pieces = 0;
  for (const bench::BenchStroke& s : corpus.strokes) {
    RecordContour outline = s.records;
    StrokeDismantler d(&outline);
    d.SetStrokeClass(s.strokeClass);
    d.SetKeyPointMap(&templates);
    RecordContourList out;
    d.Dismantle(&out);
    pieces += out.size();
    CurveTool::DeleteOwnedVectors(&out);
  }
  return static_cast<double>(pieces);
}

double Distance40() {
  const RecordContour a = bench::DistanceStrokeA(40), b = bench::DistanceStrokeB(40);
  StrokeShapeDistance d;
  d.SetStrokes(&a, &b);
  return d.Distance();
}

struct Workload {
  const char* name;
  double (*run)();
};

const Workload kWorkloads[] = {
    {"fit100", Fit100},
    {"merge", Merge},
    {"bolder-yi", [] { return WeightChangeYi(1); }},
    {"thinner-yi", [] { return WeightChangeYi(0); }},
    {"dismantle-bundled", DismantleBundled},
    {"distance40", Distance40},
};

const Workload* Find(const char* name) {
  for (const Workload& w : kWorkloads)
    if (std::strcmp(w.name, name) == 0) return &w;
  return nullptr;
}

}  // namespace

// Kept out of line and outside any namespace so that callgrind's
// --toggle-collect=MeasuredWorkload* finds it by name.
__attribute__((noinline)) double MeasuredWorkload(const Workload& w) { return w.run(); }

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
    const Workload* w = Find(argv[2]);
    if (w == nullptr) {
      std::fprintf(stderr, "unknown workload %s\n", argv[2]);
      return 2;
    }
    // The first run fills what is read once (the corpus, lazy tables).
    const double warm = w->run();
    const double measured = MeasuredWorkload(*w);
    std::printf("%s %.17g %.17g\n", w->name, warm, measured);
    return warm == measured ? 0 : 1;
  }
  for (const Workload& w : kWorkloads)
    benchmark::RegisterBenchmark(w.name, [&w](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(w.run());
    });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
