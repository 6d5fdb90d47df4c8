#include "library/AffinityPropagation.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The N(N-1) triples of a similarity function over n items, i outer, both
// ascending, as the cluster builder passes them.
class Similarities {
 public:
  Similarities(int n, const std::function<double(int, int)>& s) : n_(n) {
    triples_.reserve(static_cast<std::size_t>(n) * (n > 0 ? n - 1 : 0));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != j) triples_.push_back({double(i), double(j), s(i, j)});
    for (SimilarityTriple& t : triples_) pointers_.push_back(&t);
  }
  static Similarities OnALine(const std::vector<double>& x) {
    return Similarities(static_cast<int>(x.size()), [x](int i, int j) { return -std::fabs(x[i] - x[j]); });
  }
  SimilarityTriple** Triples() { return pointers_.empty() ? nullptr : pointers_.data(); }
  int N() const { return n_; }

 private:
  int n_;
  std::vector<SimilarityTriple> triples_;
  std::vector<SimilarityTriple*> pointers_;
};

struct Result {
  std::vector<int> labels, exemplars;
  int iterations = 0;
  std::vector<double> evidence;
};

// plain: the baseline build of the row loops, whatever the processor has.
Result RunWithSeed(Similarities& sim, uint32_t seed, bool plain = false) {
  AffinityPropagation ap;
  ap.SetSimilarities(sim.Triples(), sim.N());
  ap.SetSeed(seed);
  ap.UsePlainRowLoops(plain);
  Result r;
  ap.Run(r.labels, r.exemplars, &r.iterations, &r.evidence);
  return r;
}

const uint32_t kSeeds[] = {0u, 1u, 2u, 7u, 99u, 12345u, 0xFFFFFFFFu};

}  // namespace

TEST(AffinityPropagation, SeparatedGroupsGetTheirMiddleItemsForEverySeed) {
  struct Case {
    const char* name;
    std::vector<double> x;
    std::vector<int> labels;
  } cases[] = {
      {"two triples", {0, 1, 2, 100, 101, 102}, {1, 1, 1, 4, 4, 4}},
      {"three triples", {0, 1, 2, 100, 101, 102, 200, 201, 202}, {1, 1, 1, 4, 4, 4, 7, 7, 7}},
      {"three triples shuffled", {201, 0, 102, 1, 200, 100, 2, 202, 101}, {0, 3, 8, 3, 0, 8, 3, 0, 8}},
  };
  for (Case& c : cases) {
    Similarities sim = Similarities::OnALine(c.x);
    for (uint32_t seed : kSeeds) {
      const Result r = RunWithSeed(sim, seed);
      EXPECT_EQ(r.labels, c.labels) << c.name << " seed " << seed;
      std::set<int> distinct(c.labels.begin(), c.labels.end());
      EXPECT_EQ(r.exemplars, std::vector<int>(distinct.begin(), distinct.end())) << c.name << " seed " << seed;
    }
  }
}

// Positions 0, 1, 3, 20 and 21: the preference is -17.5 (between -18 and
// -17 of the 20 sorted similarities), and 20 and 21 are an exact tie that
// only the noise breaks, so which of them wins depends on the seed alone.
TEST(AffinityPropagation, NoiseSeedBreaksAnExactTie) {
  Similarities sim = Similarities::OnALine({0, 1, 3, 20, 21});
  EXPECT_DOUBLE_EQ(AffinityPropagation::MedianSimilarity(sim.Triples(), 20), -17.5);
  std::set<int> winners;
  for (uint32_t seed = 0; seed < 32; ++seed) {
    const Result r = RunWithSeed(sim, seed);
    ASSERT_EQ(r.exemplars.size(), 2u) << seed;
    const int e = r.exemplars[1];
    ASSERT_TRUE(e == 3 || e == 4) << seed;
    EXPECT_EQ(r.labels, (std::vector<int>{1, 1, 1, e, e})) << seed;
    winners.insert(e);
    const Result again = RunWithSeed(sim, seed);
    EXPECT_EQ(again.labels, r.labels) << "seed " << seed << " must repeat";
  }
  EXPECT_EQ(winners, (std::set<int>{3, 4})) << "the seed must reach the noise";
}

TEST(AffinityPropagation, NoExemplarFallsBackToTheLastItem) {
  // Similarities so low that the clamp at -1.7977e38 flattens them and their
  // noise into one value: nothing passes the -1e10 search floor, no item
  // ever becomes an exemplar, whatever the seed.
  Similarities flattened(6, [](int, int) { return -1e300; });
  for (uint32_t seed : kSeeds) {
    const Result r = RunWithSeed(flattened, seed);
    EXPECT_EQ(r.labels, std::vector<int>(6, 5)) << seed;
    EXPECT_EQ(r.exemplars, std::vector<int>{5}) << seed;
    EXPECT_EQ(r.iterations, 500) << "without exemplars the run never converges";
  }
  // Five equal similarities: only the noise separates the items, and with
  // seeds 4 and 6 it leaves none of them an exemplar.
  Similarities equal(5, [](int, int) { return -1.0; });
  for (uint32_t seed : {4u, 6u}) {
    const Result r = RunWithSeed(equal, seed);
    EXPECT_EQ(r.labels, std::vector<int>(5, 4)) << seed;
    EXPECT_EQ(r.exemplars, std::vector<int>{4}) << seed;
    EXPECT_EQ(r.iterations, 500) << seed;
  }
}

TEST(AffinityPropagation, TooFewItemsOrNoTriplesLeaveBothEmpty) {
  for (int n : {0, 1, 2}) {
    Similarities sim(n, [](int i, int j) { return -std::abs(i - j) * 1.0; });
    AffinityPropagation ap;
    ap.SetSimilarities(sim.Triples(), n);
    std::vector<int> labels{9}, exemplars{9};
    ap.Run(labels, exemplars);
    EXPECT_TRUE(labels.empty()) << n;
    EXPECT_TRUE(exemplars.empty()) << n;
  }
  AffinityPropagation unset;
  std::vector<int> labels{9}, exemplars{9};
  unset.Run(labels, exemplars);
  EXPECT_TRUE(labels.empty());
  EXPECT_TRUE(exemplars.empty());
}

// Random point sets of various sizes: the outputs always agree with each
// other, and the convergence window bounds the iterations from below.
TEST(AffinityPropagation, OutputsAreConsistentOnRandomInput) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> coord(0.0, 1000.0);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 3 + trial;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = coord(gen);
      y[i] = coord(gen);
    }
    Similarities sim(n, [&](int i, int j) { return -std::hypot(x[i] - x[j], y[i] - y[j]); });
    const Result r = RunWithSeed(sim, static_cast<uint32_t>(trial));
    ASSERT_EQ(r.labels.size(), static_cast<std::size_t>(n));
    ASSERT_FALSE(r.exemplars.empty());
    EXPECT_GE(r.iterations, 50) << n;
    EXPECT_LE(r.iterations, 500) << n;
    for (std::size_t k = 1; k < r.exemplars.size(); ++k) EXPECT_LT(r.exemplars[k - 1], r.exemplars[k]) << n;
    const std::set<int> exemplars(r.exemplars.begin(), r.exemplars.end());
    for (int label : r.labels) EXPECT_TRUE(exemplars.count(label)) << n;
    for (int e : r.exemplars) EXPECT_EQ(r.labels[e], e) << n;
  }
}

TEST(AffinityPropagation, ClockSeededRunsWithinOneSecondAgree) {
  Similarities sim = Similarities::OnALine({0, 1, 3, 20, 21});
  AffinityPropagation ap;
  ap.SetSimilarities(sim.Triples(), sim.N());
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    std::vector<int> l1, e1, l2, e2;
    ap.Run(l1, e1);
    ap.Run(l2, e2);
    if (std::time(nullptr) != before) continue;  // the clock ticked between them
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(e1, e2);
    return;
  }
}

// Item numbers are truncated toward zero, so -0.5 names item 0 and 2.9
// item 2; what names no item then is left out.
TEST(AffinityPropagationSteps, SimilarityMatrixTruncatesItemNumbersAndIgnoresTheRest) {
  SimilarityTriple good{0, 1, -3.0}, negative{-1, 1, -4.0}, tooLarge{1, 3, -5.0}, notANumber{NAN, 0, -6.0},
      huge{1e300, 0, -7.0}, fraction{2.9, 0.5, -8.0};
  SimilarityTriple* triples[6] = {&good, &negative, &tooLarge, &notANumber, &huge, &fraction};
  double** s = AffinityPropagation::AllocMatrix(3, 3);
  AffinityPropagation::BuildSimilarityMatrix(triples, 3, -2.0, s);
  const double m = -100000.0;
  const double expected[3][3] = {{-2.0, -3.0, m}, {m, m, m}, {-8.0, m, -2.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(s[i][j], expected[i][j]) << i << "," << j;

  SimilarityTriple rowBelowZero{-0.5, 2, -9.0}, columnBelowZero{1, -0.99, -10.0}, minusOne{-1.0, 1, -11.0};
  SimilarityTriple* nearZero[6] = {&rowBelowZero, &columnBelowZero, &minusOne, nullptr, nullptr, nullptr};
  AffinityPropagation::BuildSimilarityMatrix(nearZero, 3, -2.0, s);
  const double expectedNearZero[3][3] = {{-2.0, m, -9.0}, {-10.0, -2.0, m}, {m, m, m}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(s[i][j], expectedNearZero[i][j]) << "near zero " << i << "," << j;
  AffinityPropagation::FreeMatrix(s, 3);
}

TEST(AffinityPropagationSteps, SearchesKeepTheFirstMaximumAboveTheFloor) {
  const double v[] = {-3.0, 5.0, 5.0, -1e11};
  double max = 0;
  int index = -7;
  AffinityPropagation::MaxWithIndex(v, 4, &max, &index);
  EXPECT_EQ(max, 5.0);
  EXPECT_EQ(index, 1);
  const double low[] = {-1e10, -1e12};
  index = -7;
  AffinityPropagation::MaxWithIndex(low, 2, &max, &index);
  EXPECT_EQ(max, -1e10);
  EXPECT_EQ(index, -7) << "nothing passes the floor: index untouched";

  SimilarityTriple a{0, 1, -4}, b{1, 0, -1}, c{0, 2, -9};
  SimilarityTriple* odd[3] = {&a, &b, &c};
  EXPECT_EQ(AffinityPropagation::MedianSimilarity(odd, 3), -4.0);
  EXPECT_EQ(AffinityPropagation::MedianSimilarity(odd, 2), -2.5);
}

TEST(AffinityPropagationSteps, CopyMatrixTransposesInPlace) {
  double** m = AffinityPropagation::AllocMatrix(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = 10 * i + j;
  AffinityPropagation::CopyMatrix(m, 3, 3, m, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], 10 * j + i);
  EXPECT_EQ(AffinityPropagation::IsSymmetric(m, 3, 3), 0);
  double sums[3];
  AffinityPropagation::RowSums(m, 3, 3, sums, 1);
  EXPECT_EQ(sums[2], 20 + 21 + 22);
  AffinityPropagation::FreeMatrix(m, 3);
}

// A transpose of a 3 x 2 source fills a 2 x 3 destination from the source's
// own rows, never reading past them.
TEST(AffinityPropagationSteps, CopyMatrixTransposesANonSquareSource) {
  double** source = AffinityPropagation::AllocMatrix(3, 2);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) source[i][j] = 10 * i + j;
  double** dest = AffinityPropagation::AllocMatrix(2, 3);
  AffinityPropagation::CopyMatrix(source, 2, 3, dest, 1);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(dest[i][j], 10 * j + i) << i << "," << j;
  AffinityPropagation::CopyMatrix(dest, 2, 3, dest, 0);
  EXPECT_EQ(dest[1][2], 21);
  AffinityPropagation::FreeMatrix(source, 3);
  AffinityPropagation::FreeMatrix(dest, 2);
}

namespace {

// A run spelled out step by step, cell by cell and column by column, with
// the same noise (AddNoise right after SetSeed draws what a run with that
// seed draws). The fast run reorganises every loop; it must still agree
// with this one bit for bit, ties included.
Result ReferenceRun(Similarities& sim, uint32_t seed) {
  using AP = AffinityPropagation;
  const int n = sim.N();
  const int convits = 50, maxits = 500;
  const double lambda = 0.5;
  std::vector<double> values;
  for (int t = 0; t < n * (n - 1); ++t) values.push_back(sim.Triples()[t]->s);
  std::sort(values.begin(), values.end());
  const double p = (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;

  double** S = AP::AllocMatrix(n, n);
  double** R = AP::AllocMatrix(n, n);
  double** A = AP::AllocMatrix(n, n);
  AP::BuildSimilarityMatrix(sim.Triples(), n, p, S);
  AffinityPropagation noise;
  noise.SetSeed(seed);
  noise.AddNoise(S, n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      if (S[i][k] < -1.7977e+38) S[i][k] = -1.7977e+38;

  std::vector<std::vector<int>> history(n, std::vector<int>(convits, 0));
  std::vector<double> as(n), old(n), rp(n);
  Result r;
  int it = 1;
  for (;; ++it) {
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < n; ++k) {
        old[k] = R[i][k];
        as[k] = A[i][k] + S[i][k];
      }
      double y1 = 0, y2 = 0;
      int k1 = 0, unused = 0;
      AP::MaxWithIndex(as.data(), n, &y1, &k1);
      as[k1] = -100000.0;
      AP::MaxWithIndex(as.data(), n, &y2, &unused);
      for (int k = 0; k < n; ++k) R[i][k] = S[i][k] - y1;
      R[i][k1] = S[i][k1] - y2;
      for (int k = 0; k < n; ++k) {
        R[i][k] = (1 - lambda) * R[i][k] + lambda * old[k];
        if (R[i][k] > 1.7977e+38) R[i][k] = 1.7977e+38;
      }
    }
    for (int k = 0; k < n; ++k) {
      for (int i = 0; i < n; ++i) {
        old[i] = A[i][k];
        rp[i] = R[i][k] > 0 ? R[i][k] : 0;
      }
      rp[k] = R[k][k];
      const double t = AP::Sum(rp.data(), n);
      for (int i = 0; i < n; ++i) {
        A[i][k] = t - rp[i];
        if (i != k && !(A[i][k] < 0)) A[i][k] = 0;
        A[i][k] = (1 - lambda) * A[i][k] + lambda * old[i];
      }
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
      r.evidence.push_back(A[i][i] + R[i][i]);
      history[i][(it - 1) % convits] = A[i][i] + R[i][i] > 0 ? 1 : 0;
      count += history[i][(it - 1) % convits];
    }
    if (it >= convits || it >= maxits) {
      bool converged = true;
      for (int i = 0; i < n; ++i) {
        int se = 0;
        for (int v : history[i]) se += v;
        converged = converged && (se == 0 || se == convits);
      }
      if ((converged && count > 0) || it == maxits) break;
    }
  }
  r.iterations = it;

  std::vector<int> centres;
  for (int i = 0; i < n; ++i)
    if (A[i][i] + R[i][i] > 0) centres.push_back(i);
  r.labels.assign(n, n - 1);
  if (!centres.empty()) {
    const int k = static_cast<int>(centres.size());
    auto assign = [&](std::vector<int>& c) {
      c.assign(n, 0);
      for (int i = 0; i < n; ++i) {
        double best = -1e10;
        for (int j = 0; j < k; ++j)
          if (S[i][centres[j]] > best) {
            best = S[i][centres[j]];
            c[i] = j;
          }
      }
      for (int j = 0; j < k; ++j) c[centres[j]] = j;
    };
    std::vector<int> c;
    assign(c);
    for (int j = 0; j < k; ++j) {
      double best = -1e10;
      for (int m = 0; m < n; ++m) {
        if (c[m] != j) continue;
        double sum = 0;
        for (int i = 0; i < n; ++i)
          if (c[i] == j) sum += S[i][m];
        if (sum > best) {
          best = sum;
          centres[j] = m;
        }
      }
    }
    assign(c);
    for (int i = 0; i < n; ++i) r.labels[i] = centres[c[i]];
  }
  std::set<int> distinct(r.labels.begin(), r.labels.end());
  r.exemplars.assign(distinct.begin(), distinct.end());
  AP::FreeMatrix(S, n);
  AP::FreeMatrix(R, n);
  AP::FreeMatrix(A, n);
  return r;
}

}  // namespace

// Small integer similarities make ties everywhere (first maxima, equal
// second maxima, exemplars on the diagonal); sizes around multiples of four
// and eight reach every tail of the row loops; some inputs are lopsided.
// Both builds of the row loops (the AVX2 one where the processor has it,
// and the baseline) must agree with the spelled-out run.
TEST(AffinityPropagation, BothRowLoopBuildsAgreeWithTheStepByStepRun) {
  std::mt19937 gen(11);
  int trial = 0;
  for (int n : {3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 67}) {
    for (int variant = 0; variant < 4; ++variant, ++trial) {
      std::uniform_int_distribution<int> small(-6, 0);
      std::uniform_real_distribution<double> wide(-1000.0, 0.0);
      std::vector<double> m(static_cast<std::size_t>(n) * n);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
          double v = variant == 0 ? small(gen) : variant == 1 ? wide(gen) : variant == 2 ? -std::abs(i - j) : small(gen) * 1e6;
          m[i * n + j] = m[j * n + i] = v;
        }
      // One row of an asymmetric variant runs the other way.
      if (variant == 3)
        for (int j = 0; j < n; ++j) m[j] = wide(gen);
      Similarities sim(n, [&](int i, int j) { return m[i * n + j]; });
      const uint32_t seed = static_cast<uint32_t>(trial * 7919);
      const Result expected = ReferenceRun(sim, seed);
      for (bool plain : {false, true}) {
        const Result got = RunWithSeed(sim, seed, plain);
        EXPECT_EQ(got.labels, expected.labels) << "n " << n << " variant " << variant << " plain " << plain;
        EXPECT_EQ(got.exemplars, expected.exemplars) << "n " << n << " variant " << variant << " plain " << plain;
        EXPECT_EQ(got.iterations, expected.iterations) << "n " << n << " variant " << variant << " plain " << plain;
        // The messages themselves, bit for bit: a fused multiply-add or a
        // reordered sum anywhere shows here long before it flips a label.
        EXPECT_TRUE(got.evidence == expected.evidence) << "n " << n << " variant " << variant << " plain " << plain;
      }
    }
  }
}

// Large inputs take a bucketed selection; it must land on the values a full
// sort puts in the middle, with duplicates across the middle, both signs
// and zeros among them.
TEST(AffinityPropagationSteps, MedianOfManyEqualsTheSortedMiddle) {
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> coarse(-40, 40);
  std::uniform_real_distribution<double> fine(-1e6, 1e6);
  for (int trial = 0; trial < 12; ++trial) {
    const int count = 4096 + 2 * trial * 977 + (trial % 2);
    std::vector<SimilarityTriple> t(count);
    std::vector<SimilarityTriple*> p;
    std::vector<double> values;
    for (SimilarityTriple& x : t) {
      x.s = trial % 3 == 0 ? fine(gen) : coarse(gen) * (trial % 3 == 1 ? 0.5 : 1e-300);
      values.push_back(x.s);
      p.push_back(&x);
    }
    std::sort(values.begin(), values.end());
    const std::size_t h = values.size() / 2;
    const double expected = values.size() % 2 ? values[h] : (values[h - 1] + values[h]) / 2.0;
    EXPECT_EQ(AffinityPropagation::MedianSimilarity(p.data(), count), expected) << "trial " << trial;
  }
}

// Similarities a hundred million times the distances: every cluster's sums
// of similarities to a candidate fall below the -1e10 search floor, so the
// refinement finds no member that passes it and each exemplar stays where
// the messages put it (6 for the first eight items with this seed), rather
// than falling to the first member.
TEST(AffinityPropagation, RefinementKeepsTheExemplarWhenNoMemberSumPassesTheFloor) {
  Similarities sim(10, [](int i, int j) {
    const double x[] = {0, 1, 2, 3, 4, 40, 41, 42, 43, 44};
    return -1e8 * std::fabs(x[i] - x[j]);
  });
  const Result r = RunWithSeed(sim, 2);
  EXPECT_EQ(r.labels, (std::vector<int>{6, 6, 6, 6, 6, 6, 6, 6, 9, 9}));
  EXPECT_EQ(r.exemplars, (std::vector<int>{6, 9}));
  EXPECT_EQ(r.labels, ReferenceRun(sim, 2).labels);
}
