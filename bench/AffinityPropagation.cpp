// Affinity propagation on the group sizes the cluster builder meets (its
// groups stop near 400 strokes). The same program writes the timed matrices
// and runs single matrices from files, so the comparison script can time and
// check another implementation on exactly the same input:
//   bench_AffinityPropagation --write-matrix N FILE
//   bench_AffinityPropagation --run FILE      (prints exemplars and labels)

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "library/AffinityPropagation.h"

namespace {

// An n x n similarity matrix, row-major; the diagonal is not used.
struct Matrix {
  int n = 0;
  std::vector<double> s;
};

// Points in clumps of a dozen or so around scattered centres, compared by
// negated distance: groups of similar strokes, as the shape distance sees
// them. A fixed generator keeps the matrices the same from run to run.
Matrix ClumpedPoints(int n) {
  uint32_t state = 20240601u + static_cast<uint32_t>(n);
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  const int clumps = n / 12 + 1;
  std::vector<double> cx(clumps), cy(clumps);
  for (int c = 0; c < clumps; ++c) {
    cx[c] = 1000.0 * next();
    cy[c] = 1000.0 * next();
  }
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<int>(next() * clumps) % clumps;
    x[i] = cx[c] + 60.0 * (next() - 0.5);
    y[i] = cy[c] + 60.0 * (next() - 0.5);
  }
  Matrix m;
  m.n = n;
  m.s.assign(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) m.s[static_cast<std::size_t>(i) * n + j] = -std::hypot(x[i] - x[j], y[i] - y[j]);
  return m;
}

// The triples the cluster builder would pass for a matrix.
struct Triples {
  explicit Triples(const Matrix& m) {
    values.reserve(static_cast<std::size_t>(m.n) * (m.n - 1));
    for (int i = 0; i < m.n; ++i)
      for (int j = 0; j < m.n; ++j)
        if (i != j) values.push_back({double(i), double(j), m.s[static_cast<std::size_t>(i) * m.n + j]});
    for (SimilarityTriple& t : values) pointers.push_back(&t);
  }
  std::vector<SimilarityTriple> values;
  std::vector<SimilarityTriple*> pointers;
};

void TimeRuns(benchmark::State& state, bool plainRowLoops) {
  const Matrix m = ClumpedPoints(static_cast<int>(state.range(0)));
  Triples t(m);
  AffinityPropagation ap;
  ap.SetSimilarities(t.pointers.data(), m.n);
  ap.SetSeed(0);
  ap.UsePlainRowLoops(plainRowLoops);
  int iterations = 0;
  std::vector<int> labels, exemplars;
  for (auto _ : state) {
    ap.Run(labels, exemplars, &iterations);
    benchmark::DoNotOptimize(labels.data());
  }
  state.counters["iterations"] = iterations;
  state.counters["exemplars"] = static_cast<double>(exemplars.size());
}

void BM_AffinityPropagation(benchmark::State& state) { TimeRuns(state, false); }
BENCHMARK(BM_AffinityPropagation)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The same with the baseline build of the row loops, which processors
// without AVX2 run.
void BM_AffinityPropagationBaseline(benchmark::State& state) { TimeRuns(state, true); }
BENCHMARK(BM_AffinityPropagationBaseline)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

bool WriteMatrix(const Matrix& m, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "%d\n", m.n);
  for (int i = 0; i < m.n; ++i) {
    for (int j = 0; j < m.n; ++j) std::fprintf(f, j ? " %.17g" : "%.17g", m.s[static_cast<std::size_t>(i) * m.n + j]);
    std::fputc('\n', f);
  }
  return std::fclose(f) == 0;
}

bool ReadMatrix(const std::string& path, Matrix* m) {
  std::ifstream in(path);
  if (!(in >> m->n) || m->n < 0 || m->n > 5000) return false;
  m->s.assign(static_cast<std::size_t>(m->n) * m->n, 0.0);
  for (double& v : m->s)
    if (!(in >> v)) return false;
  return true;
}

int RunFile(const std::string& path) {
  Matrix m;
  if (!ReadMatrix(path, &m)) {
    std::cerr << "cannot read matrix " << path << "\n";
    return 1;
  }
  Triples t(m);
  AffinityPropagation ap;
  ap.SetSimilarities(t.pointers.empty() ? nullptr : t.pointers.data(), m.n);
  ap.SetSeed(0);
  std::vector<int> labels, exemplars;
  int iterations = 0;
  ap.Run(labels, exemplars, &iterations);
  std::cout << "iterations " << iterations << "\nexemplars";
  for (int e : exemplars) std::cout << ' ' << e;
  std::cout << "\nlabels";
  for (int l : labels) std::cout << ' ' << l;
  std::cout << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-matrix") == 0) {
    const int n = std::atoi(argv[2]);
    return n >= 0 && n <= 5000 && WriteMatrix(ClumpedPoints(n), argv[3]) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) return RunFile(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
