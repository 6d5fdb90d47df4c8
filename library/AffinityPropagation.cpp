#include "library/AffinityPropagation.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "kernel/Numeric.h"

namespace {

// Similarity of a pair that has no triple, and the value that hides the
// first maximum while the second is searched.
constexpr double kMissingSimilarity = -100000.0;
constexpr double kHiddenMaximum = -100000.0;
// Every maximum search starts here and needs a strictly greater value.
constexpr double kSearchFloor = -1e10;
constexpr double kClamp = 1.7977e+38;
// Noise: relative to the value, plus an absolute term for zero similarities.
constexpr double kNoiseRelative = 2.2204e-16;
constexpr double kNoiseAbsolute = 2.2251e-38;

// An N x N matrix for the length of a run.
class SquareMatrix {
 public:
  explicit SquareMatrix(int n) : n_(n), m_(AffinityPropagation::AllocMatrix(n, n)) {}
  ~SquareMatrix() { AffinityPropagation::FreeMatrix(m_, n_); }
  SquareMatrix(const SquareMatrix&) = delete;
  SquareMatrix& operator=(const SquareMatrix&) = delete;
  double** Rows() const { return m_; }
  double* operator[](int i) const { return m_[i]; }

 private:
  int n_;
  double** m_;
};

}  // namespace

AffinityPropagation::AffinityPropagation() = default;

AffinityPropagation::~AffinityPropagation() = default;

void AffinityPropagation::SetSimilarities(SimilarityTriple** triples, int n) {
  triples_ = triples;
  n_ = n;
}

void AffinityPropagation::SetSeed(uint32_t seed) {
  fixedSeed_ = true;
  seed_ = seed;
}

void AffinityPropagation::UseClockSeed() { fixedSeed_ = false; }

int AffinityPropagation::NextDraw() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

// --- Matrix and vector helpers ------------------------------------------------

double** AffinityPropagation::AllocMatrix(int rows, int cols) {
  const int r = std::max(rows, 0);
  const std::size_t c = static_cast<std::size_t>(std::max(cols, 0));
  // One block for all cells keeps the rows adjacent in memory.
  double** m = new double*[r > 0 ? r : 1];
  double* cells = new double[std::max<std::size_t>(static_cast<std::size_t>(r) * c, 1)]();
  m[0] = cells;
  for (int i = 1; i < r; ++i) m[i] = cells + static_cast<std::size_t>(i) * c;
  return m;
}

void AffinityPropagation::FreeMatrix(double** m, int /*rows*/) {
  if (m == nullptr) return;
  delete[] m[0];
  delete[] m;
}

void AffinityPropagation::FreeArray(double* a) {
  if (a != nullptr) delete[] a;
}

int AffinityPropagation::IsSymmetric(double** m, int rows, int cols) {
  if (rows != cols) return 0;
  for (int i = 0; i < rows; ++i)
    for (int j = i + 1; j < cols; ++j)
      if (!(std::fabs(m[i][j] - m[j][i]) <= 0.001)) return 0;
  return 1;
}

void AffinityPropagation::CopyMatrix(double** source, int rows, int cols, double** dest, int transpose) {
  // Through a copy, so source and destination may be one square matrix.
  std::vector<double> tmp(static_cast<std::size_t>(rows) * cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) tmp[static_cast<std::size_t>(i) * cols + j] = source[i][j];
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      dest[i][j] = transpose ? tmp[static_cast<std::size_t>(j) * cols + i] : tmp[static_cast<std::size_t>(i) * cols + j];
}

void AffinityPropagation::MaxWithIndex(const double* v, int n, double* max, int* index) {
  double best = kSearchFloor;
  for (int k = 0; k < n; ++k) {
    if (v[k] > best) {
      best = v[k];
      *index = k;
    }
  }
  *max = best;
}

double AffinityPropagation::Sum(const double* v, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += v[k];
  return s;
}

void AffinityPropagation::RowSums(double** m, int rows, int cols, double* out, int flag) {
  if (flag == 0) {
    for (int i = 0; i < rows; ++i) out[i] = Sum(m[i], cols);
    return;
  }
  for (int j = 0; j < cols; ++j) out[j] = 0.0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) out[j] += m[i][j];
}

double AffinityPropagation::MedianSimilarity(SimilarityTriple** triples, int count) {
  if (triples == nullptr || count <= 0) return 0.0;
  std::vector<double> s;
  s.reserve(static_cast<std::size_t>(count));
  for (int t = 0; t < count; ++t)
    if (triples[t] != nullptr) s.push_back(triples[t]->s);
  if (s.empty()) return 0.0;
  // The middle of the sorted values without sorting them all: nth_element
  // places the upper middle value, the largest below it is the lower one.
  const std::size_t half = s.size() / 2;
  std::nth_element(s.begin(), s.begin() + half, s.end());
  const double upper = s[half];
  if (s.size() % 2 == 1) return upper;
  const double lower = *std::max_element(s.begin(), s.begin() + half);
  return (lower + upper) / 2.0;
}

void AffinityPropagation::BuildSimilarityMatrix(SimilarityTriple** triples, int n, double preference, double** s) {
  for (int i = 0; i < n; ++i) std::fill(s[i], s[i] + n, kMissingSimilarity);
  if (triples == nullptr) return;
  const long long count = static_cast<long long>(n) * (n - 1);
  for (long long t = 0; t < count; ++t) {
    const SimilarityTriple* tr = triples[t];
    if (tr == nullptr) continue;
    // Item numbers come from outside: one that names no item is no cell.
    if (!(tr->i >= 0.0 && tr->i < n && tr->j >= 0.0 && tr->j < n)) continue;
    const int i = TruncateTowardZero(tr->i);
    const int j = TruncateTowardZero(tr->j);
    s[i][j] = tr->s;
    s[i][i] = preference;
  }
}

void AffinityPropagation::AddNoise(double** s, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double draw = (NextDraw() % 10000) / 10001.0;
      s[i][j] += (kNoiseRelative * s[i][j] + kNoiseAbsolute * 100.0) * draw;
    }
  }
}

void AffinityPropagation::AssignToExemplars(double** s, int n, const std::vector<int>& exemplars, std::vector<int>* out) {
  out->assign(static_cast<std::size_t>(n), 0);
  const int k = static_cast<int>(exemplars.size());
  for (int i = 0; i < n; ++i) {
    double best = kSearchFloor;
    int pos = 0;
    for (int j = 0; j < k; ++j) {
      const double v = s[i][exemplars[j]];
      if (v > best) {
        best = v;
        pos = j;
      }
    }
    (*out)[i] = pos;
  }
  for (int j = 0; j < k; ++j) (*out)[exemplars[j]] = j;
}

double AffinityPropagation::NetSimilarity(double** s, int /*n*/, const int* exemplarOf, const std::vector<int>& items) {
  double sum = 0.0;
  for (int i : items) sum += s[i][exemplarOf[i]];
  return sum;
}

// --- The run --------------------------------------------------------------------

void AffinityPropagation::Run(std::vector<int>& labels, std::vector<int>& exemplars, int* iterations) {
  labels.clear();
  exemplars.clear();
  if (iterations != nullptr) *iterations = 0;
  // Beyond 46340 items N(N-1) no longer fits an int (and the matrices would
  // need tens of gigabytes).
  if (triples_ == nullptr || n_ < 3 || n_ > 46340) return;
  const int n = n_;
  const double lambda = damping_;

  const double preference = MedianSimilarity(triples_, n * (n - 1));
  SquareMatrix S(n), R(n), A(n);
  BuildSimilarityMatrix(triples_, n, preference, S.Rows());
  // The callers pass every pair both ways with one value; the result is
  // not acted upon, asymmetric input is read as given.
  (void)IsSymmetric(S.Rows(), n, n);

  state_ = fixedSeed_ ? seed_ : static_cast<uint32_t>(std::time(nullptr));
  AddNoise(S.Rows(), n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      if (S[i][k] < -kClamp) S[i][k] = -kClamp;

  // Exemplar history: row i holds E(i) of the last convits iterations;
  // se(i), its row sum, is kept as the history changes.
  const int window = convits_;
  std::vector<uint8_t> history(static_cast<std::size_t>(n) * window, 0);
  std::vector<int> se(static_cast<std::size_t>(n), 0);
  std::vector<double> colSum(static_cast<std::size_t>(n));

  int it = 1;
  for (;; ++it) {
    // Responsibilities, row by row. y1 at k1 is the largest A + S (first
    // wins, k1 = 0 when nothing passes the floor); y2 the largest with the
    // cell at k1 hidden behind -100000.
    for (int i = 0; i < n; ++i) {
      const double* a = A[i];
      const double* s = S[i];
      double y1 = kSearchFloor;
      int k1 = 0;
      double others = kSearchFloor;
      for (int k = 0; k < n; ++k) {
        const double v = a[k] + s[k];
        if (v > y1) {
          if (y1 > others) others = y1;
          y1 = v;
          k1 = k;
        } else if (v > others) {
          others = v;
        }
      }
      const double y2 = others > kHiddenMaximum ? others : kHiddenMaximum;
      double* r = R[i];
      for (int k = 0; k < n; ++k) {
        const double fresh = s[k] - (k == k1 ? y2 : y1);
        double damped = (1 - lambda) * fresh + lambda * r[k];
        if (damped > kClamp) damped = kClamp;
        r[k] = damped;
      }
    }

    // Availabilities. Column k sums Rp(i) = max(R(i, k), 0), with the
    // diagonal's own R(k, k), top to bottom; the rows are then walked once.
    std::fill(colSum.begin(), colSum.end(), 0.0);
    for (int i = 0; i < n; ++i) {
      const double* r = R[i];
      for (int k = 0; k < n; ++k) colSum[k] += (k == i || r[k] > 0) ? r[k] : 0.0;
    }
    for (int i = 0; i < n; ++i) {
      const double* r = R[i];
      double* a = A[i];
      for (int k = 0; k < n; ++k) {
        const double rp = (k == i || r[k] > 0) ? r[k] : 0.0;
        double fresh = colSum[k] - rp;
        if (k != i && fresh >= 0) fresh = 0;
        a[k] = (1 - lambda) * fresh + lambda * a[k];
      }
    }

    // Which items are exemplars now, into the history window.
    const std::size_t col = static_cast<std::size_t>((it - 1) % window);
    int exemplarCount = 0;
    for (int i = 0; i < n; ++i) {
      const uint8_t e = A[i][i] + R[i][i] > 0 ? 1 : 0;
      uint8_t& slot = history[static_cast<std::size_t>(i) * window + col];
      se[i] += e - slot;
      slot = e;
      exemplarCount += e;
    }

    if (it >= window || it >= maxits_) {
      bool converged = true;
      for (int i = 0; i < n && converged; ++i) converged = se[i] == 0 || se[i] == window;
      if ((converged && exemplarCount > 0) || it == maxits_) break;
    }
  }
  if (iterations != nullptr) *iterations = it;

  std::vector<int> centres;
  for (int i = 0; i < n; ++i)
    if (A[i][i] + R[i][i] > 0) centres.push_back(i);

  std::vector<int> exemplarOf(static_cast<std::size_t>(n), n - 1);
  if (!centres.empty()) {
    std::vector<int> c;
    AssignToExemplars(S.Rows(), n, centres, &c);

    // Refine: within each cluster the member most similar to all members
    // becomes its exemplar; c stays as assigned meanwhile.
    const int k = static_cast<int>(centres.size());
    std::vector<std::vector<int>> members(static_cast<std::size_t>(k));
    for (int i = 0; i < n; ++i) members[c[i]].push_back(i);
    std::vector<int> candidate(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < k; ++j) {
      double best = kSearchFloor;
      int chosen = centres[j];
      for (int m : members[j]) {
        for (int i : members[j]) candidate[i] = m;
        const double net = NetSimilarity(S.Rows(), n, candidate.data(), members[j]);
        if (net > best) {
          best = net;
          chosen = m;
        }
      }
      centres[j] = chosen;
    }

    AssignToExemplars(S.Rows(), n, centres, &c);
    for (int i = 0; i < n; ++i) exemplarOf[i] = centres[c[i]];
  }

  labels = exemplarOf;
  exemplars = exemplarOf;
  std::sort(exemplars.begin(), exemplars.end());
  exemplars.erase(std::unique(exemplars.begin(), exemplars.end()), exemplars.end());
}
