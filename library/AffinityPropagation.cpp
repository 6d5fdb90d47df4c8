#include "library/AffinityPropagation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The top two of a multiset as the strict searches from -1e10 find them:
// y1 the largest above the floor and k1 its first index (0 when nothing
// passes the floor), y2 the largest of the rest (y1 again when y1 occurs
// twice). NaN never enters.
struct TopTwo {
  double y1 = kSearchFloor;
  double y2 = kSearchFloor;
  int k1 = 0;
  // Values must come in index order.
  void Add(double v, int k) {
    if (v > y1) {
      y2 = y1 > y2 ? y1 : y2;
      y1 = v;
      k1 = k;
    } else if (v > y2) {
      y2 = v;
    }
  }
  // Lane results, in any order: a lane's first maximum at index k, or any
  // other value of it (k < 0).
  void Merge(double v, int k) {
    if (v > y1) {
      y2 = y1 > y2 ? y1 : y2;
      y1 = v;
      k1 = k;
    } else if (v == y1) {
      y2 = v;
      if (k >= 0 && k < k1) k1 = k;
    } else if (v > y2) {
      y2 = v;
    }
  }
};

// The row kernels of an iteration, written once over four-wide vectors of
// the compiler (element-wise selects, no reassociation, no contraction, so
// every lane computes what the scalar loop computes) and built twice: for
// AVX2, with the vector loops, and for the baseline, with the scalar loop
// alone (four-wide vectors split onto SSE2 run three times slower than
// it). The AVX2 build is taken when the processor has it; a run may insist
// on the baseline, which is how the tests hold the two builds to the same
// bits.
// The helpers pass vectors by value inside this file only, so the ABI note
// on vector arguments does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Vec4 __attribute__((vector_size(32)));
typedef long long Mask4 __attribute__((vector_size(32)));

// Everything that handles the vectors is inlined into the kernels, so each
// build of a kernel keeps them in its own registers (a call between builds
// would pass them by different conventions).
#define VECTOR_INLINE inline __attribute__((always_inline))
#if defined(__x86_64__) || defined(__i386__)
#define VORLANE_WIDE_ROWS 1
#endif

VECTOR_INLINE Vec4 Load4(const double* p) {
  Vec4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
VECTOR_INLINE void Store4(double* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }
VECTOR_INLINE Vec4 Splat4(double x) { return Vec4{x, x, x, x}; }

// Running maxima of A + S over blocks of four: per lane the largest, its
// first index and the largest of the rest.
struct LaneTops {
  Vec4 m1 = Splat4(kSearchFloor), m2 = Splat4(kSearchFloor);
  Mask4 at1 = {0, 0, 0, 0};
  VECTOR_INLINE void Add(Vec4 v, Mask4 index) {
    const Mask4 above = v > m1;
    const Vec4 second = above ? m1 : v;
    m2 = second > m2 ? second : m2;
    m1 = above ? v : m1;
    at1 = above ? index : at1;
  }
  VECTOR_INLINE void MergeInto(TopTwo* top) const {
    for (int l = 0; l < 4; ++l) top->Merge(m1[l], static_cast<int>(at1[l]));
    for (int l = 0; l < 4; ++l) top->Merge(m2[l], -1);
  }
};

// Availabilities off the diagonal, min(T - max(R, 0), 0) damped, for
// k in [from, to); A + S of each cell goes to the searches.
template <bool kWide>
VECTOR_INLINE void OffDiagonalAvailabilities(double* __restrict a, const double* __restrict r,
                                      const double* __restrict sums, const double* __restrict s, int from, int to,
                                      double lambda, LaneTops* lanes, TopTwo* rest) {
  const Vec4 zero = Splat4(0.0), keep = Splat4(1 - lambda), old = Splat4(lambda);
  Mask4 index = Mask4{0, 1, 2, 3} + from;
  int k = from;
  for (; kWide && k + 4 <= to; k += 4, index += 4) {
    const Vec4 rv = Load4(r + k);
    const Vec4 off = Load4(sums + k) - (rv > zero ? rv : zero);
    const Vec4 an = keep * (off < zero ? off : zero) + old * Load4(a + k);
    Store4(a + k, an);
    lanes->Add(an + Load4(s + k), index);
  }
  for (; k < to; ++k) {
    const double off = sums[k] - (r[k] > 0 ? r[k] : 0.0);
    a[k] = (1 - lambda) * (off < 0 ? off : 0.0) + lambda * a[k];
    rest->Merge(a[k] + s[k], k);
  }
}

// The top two of A + S of a row, for the first responsibilities.
template <bool kWide>
VECTOR_INLINE TopTwo RowTopTwoBody(const double* __restrict a, const double* __restrict s, int n) {
  LaneTops lanes;
  TopTwo top;
  Mask4 index = {0, 1, 2, 3};
  int k = 0;
  for (; kWide && k + 4 <= n; k += 4, index += 4) lanes.Add(Load4(a + k) + Load4(s + k), index);
  for (; k < n; ++k) top.Merge(a[k] + s[k], k);
  if (kWide) lanes.MergeInto(&top);
  return top;
}

// Row i of the availabilities from row i of the responsibilities r and the
// column sums of Rp: off the diagonal min(T - max(R, 0), 0), on it T - R,
// damped. Returns the top two of A + S of the new row, which the next
// responsibilities of the row need.
template <bool kWide>
VECTOR_INLINE TopTwo AvailabilityRowBody(double* __restrict a, const double* __restrict r, const double* __restrict sums,
                       const double* __restrict s, int n, int i, double lambda) {
  LaneTops lanes;
  TopTwo top;
  OffDiagonalAvailabilities<kWide>(a, r, sums, s, 0, i, lambda, &lanes, &top);
  a[i] = (1 - lambda) * (sums[i] - r[i]) + lambda * a[i];
  top.Merge(a[i] + s[i], i);
  OffDiagonalAvailabilities<kWide>(a, r, sums, s, i + 1, n, lambda, &lanes, &top);
  if (kWide) lanes.MergeInto(&top);
  return top;
}

// Row i of the responsibilities, S - y1 everywhere but S - y2 at k1, damped
// and clamped; adds the row's Rp (R itself on the diagonal) to sums. The
// loop treats every cell alike; k1 and the diagonal are then redone from
// the values they had, each sum taking exactly one term per row.
template <bool kWide>
VECTOR_INLINE void ResponsibilityRowBody(double* __restrict r, const double* __restrict s, double* __restrict sums, int n, int i,
                       int k1, double y1, double y2, double lambda) {
  const double oldAtK1 = r[k1], sumAtK1 = sums[k1], sumAtI = sums[i];
  const Vec4 zero = Splat4(0.0), keep = Splat4(1 - lambda), old = Splat4(lambda), clamp = Splat4(kClamp);
  const Vec4 first = Splat4(y1);
  int k = 0;
  for (; kWide && k + 4 <= n; k += 4) {
    const Vec4 damped = keep * (Load4(s + k) - first) + old * Load4(r + k);
    const Vec4 rn = clamp < damped ? clamp : damped;
    Store4(r + k, rn);
    Store4(sums + k, Load4(sums + k) + (rn > zero ? rn : zero));
  }
  for (; k < n; ++k) {
    const double damped = (1 - lambda) * (s[k] - y1) + lambda * r[k];
    r[k] = kClamp < damped ? kClamp : damped;
    sums[k] += r[k] > 0 ? r[k] : 0.0;
  }
  const double damped = (1 - lambda) * (s[k1] - y2) + lambda * oldAtK1;
  r[k1] = kClamp < damped ? kClamp : damped;
  sums[k1] = sumAtK1 + (r[k1] > 0 ? r[k1] : 0.0);
  sums[i] = sumAtI + r[i];
}

// One build of the three kernels.
struct RowLoops {
  TopTwo (*rowTopTwo)(const double*, const double*, int);
  TopTwo (*availabilityRow)(double*, const double*, const double*, const double*, int, int, double);
  void (*responsibilityRow)(double*, const double*, double*, int, int, int, double, double, double);
};

#define VORLANE_ROW_LOOPS(NAME, WIDE, ATTRIBUTES)                                                              \
  ATTRIBUTES TopTwo RowTopTwo##NAME(const double* __restrict a, const double* __restrict s, int n) {     \
    return RowTopTwoBody<WIDE>(a, s, n);                                                                       \
  }                                                                                                      \
  ATTRIBUTES TopTwo AvailabilityRow##NAME(double* __restrict a, const double* __restrict r,              \
                                          const double* __restrict sums, const double* __restrict s,     \
                                          int n, int i, double lambda) {                                 \
    return AvailabilityRowBody<WIDE>(a, r, sums, s, n, i, lambda);                                             \
  }                                                                                                      \
  ATTRIBUTES void ResponsibilityRow##NAME(double* __restrict r, const double* __restrict s,              \
                                          double* __restrict sums, int n, int i, int k1, double y1,      \
                                          double y2, double lambda) {                                    \
    ResponsibilityRowBody<WIDE>(r, s, sums, n, i, k1, y1, y2, lambda);                                         \
  }                                                                                                      \
  const RowLoops k##NAME##RowLoops = {RowTopTwo##NAME, AvailabilityRow##NAME, ResponsibilityRow##NAME};

VORLANE_ROW_LOOPS(Plain, false, )
#ifdef VORLANE_WIDE_ROWS
VORLANE_ROW_LOOPS(Wide, true, __attribute__((target("avx2"))))
#endif

// The build this processor runs best, asked for once.
const RowLoops& FastestRowLoops() {
#ifdef VORLANE_WIDE_ROWS
  static const RowLoops* const loops = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &kWideRowLoops : &kPlainRowLoops;
  }();
  return *loops;
#else
  return kPlainRowLoops;
#endif
}

// Doubles as unsigned keys in the same order (negative values reversed
// below the positive ones), so a radix pass can bucket them.
uint64_t OrderKey(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return (u >> 63) ? ~u : (u | 0x8000000000000000ull);
}

double FromOrderKey(uint64_t u) {
  u = (u >> 63) ? (u & ~0x8000000000000000ull) : ~u;
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// The key of rank k (from 0). A pass on the top 16 bits narrows the keys
// to one bucket, which is then searched: a selection in two linear passes,
// where the median of a few hundred thousand similarities would otherwise
// cost as much as a dozen iterations.
uint64_t NthSmallestKey(std::vector<uint64_t>& keys, std::size_t k) {
  if (keys.size() < 4096) {
    std::nth_element(keys.begin(), keys.begin() + k, keys.end());
    return keys[k];
  }
  std::vector<uint32_t> histogram(1u << 16, 0);
  for (uint64_t u : keys) ++histogram[u >> 48];
  std::size_t bucket = 0, before = 0;
  while (before + histogram[bucket] <= k) before += histogram[bucket++];
  std::vector<uint64_t> in;
  in.reserve(histogram[bucket]);
  for (uint64_t u : keys)
    if ((u >> 48) == bucket) in.push_back(u);
  std::nth_element(in.begin(), in.begin() + (k - before), in.end());
  return in[k - before];
}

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
  state_ = seed;
}

void AffinityPropagation::UseClockSeed() { fixedSeed_ = false; }

void AffinityPropagation::UsePlainRowLoops(bool plain) { plainRowLoops_ = plain; }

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
  // dest is rows x cols; the source of a transpose is cols x rows. Through
  // a copy in the source's own shape, so source and destination may be one
  // square matrix.
  const int sourceRows = transpose ? cols : rows, sourceCols = transpose ? rows : cols;
  std::vector<double> tmp(static_cast<std::size_t>(rows) * cols);
  for (int i = 0; i < sourceRows; ++i)
    for (int j = 0; j < sourceCols; ++j) tmp[static_cast<std::size_t>(i) * sourceCols + j] = source[i][j];
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      dest[i][j] = transpose ? tmp[static_cast<std::size_t>(j) * sourceCols + i] : tmp[static_cast<std::size_t>(i) * cols + j];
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
  std::vector<uint64_t> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int t = 0; t < count; ++t)
    if (triples[t] != nullptr) keys.push_back(OrderKey(triples[t]->s));
  if (keys.empty()) return 0.0;
  const std::size_t half = keys.size() / 2;
  const uint64_t upper = NthSmallestKey(keys, half);
  if (keys.size() % 2 == 1) return FromOrderKey(upper);
  // The value of rank half - 1 is the largest key below the upper middle,
  // unless that one occurs at rank half - 1 as well.
  std::size_t below = 0;
  uint64_t lower = 0;
  for (uint64_t u : keys) {
    if (u < upper) {
      ++below;
      if (u > lower) lower = u;
    }
  }
  if (below < half) lower = upper;
  return (FromOrderKey(lower) + FromOrderKey(upper)) / 2.0;
}

void AffinityPropagation::BuildSimilarityMatrix(SimilarityTriple** triples, int n, double preference, double** s) {
  for (int i = 0; i < n; ++i) std::fill(s[i], s[i] + n, kMissingSimilarity);
  if (triples == nullptr) return;
  const long long count = static_cast<long long>(n) * (n - 1);
  for (long long t = 0; t < count; ++t) {
    const SimilarityTriple* tr = triples[t];
    if (tr == nullptr) continue;
    // Item numbers come from outside: one that names no item once
    // truncated toward zero is no cell (-0.5 is item 0).
    if (!(tr->i > -1.0 && tr->i < n && tr->j > -1.0 && tr->j < n)) continue;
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

void AffinityPropagation::Run(std::vector<int>& labels, std::vector<int>& exemplars, int* iterations,
                              std::vector<double>* evidence) {
  labels.clear();
  exemplars.clear();
  if (iterations != nullptr) *iterations = 0;
  if (evidence != nullptr) evidence->clear();
  // Beyond 46340 items N x N no longer fits an int (and the matrices would
  // need tens of gigabytes).
  if (triples_ == nullptr || n_ < 3 || n_ > 46340) return;
  const int n = n_;
  const double lambda = damping_;
  const RowLoops& loops = plainRowLoops_ ? kPlainRowLoops : FastestRowLoops();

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

  std::vector<double> nextColSum(static_cast<std::size_t>(n));
  std::vector<uint8_t> isExemplar(static_cast<std::size_t>(n), 0);

  // Responsibilities of row i from the top two of A + S of the row: y2 is
  // searched with the cell at k1 hidden behind -100000.
  auto responsibilities = [&](int i, const TopTwo& top, double* sums) {
    const double y2 = top.y2 > kHiddenMaximum ? top.y2 : kHiddenMaximum;
    loops.responsibilityRow(R[i], S[i], sums, n, i, top.k1, top.y1, y2, lambda);
  };

  // Row i of the availabilities of one iteration needs only row i of its
  // responsibilities and the column sums, and row i of the next
  // responsibilities only row i of those availabilities: one walk over the
  // rows does both, which saves trips through the matrices. The
  // responsibilities made ahead by the walk that ends the run are never
  // read; the exemplars come from E of the last iteration.
  std::fill(colSum.begin(), colSum.end(), 0.0);
  for (int i = 0; i < n; ++i) responsibilities(i, loops.rowTopTwo(A[i], S[i], n), colSum.data());
  int it = 1;
  for (;; ++it) {
    const bool more = it < maxits_;
    std::fill(nextColSum.begin(), nextColSum.end(), 0.0);
    const std::size_t col = static_cast<std::size_t>((it - 1) % window);
    int exemplarCount = 0;
    for (int i = 0; i < n; ++i) {
      const TopTwo top = loops.availabilityRow(A[i], R[i], colSum.data(), S[i], n, i, lambda);
      const double diagonal = A[i][i] + R[i][i];
      if (evidence != nullptr) evidence->push_back(diagonal);
      const uint8_t e = diagonal > 0 ? 1 : 0;
      isExemplar[i] = e;
      uint8_t& slot = history[static_cast<std::size_t>(i) * window + col];
      se[i] += e - slot;
      slot = e;
      exemplarCount += e;
      if (more) responsibilities(i, top, nextColSum.data());
    }

    if (it >= window || it >= maxits_) {
      bool converged = true;
      for (int i = 0; i < n && converged; ++i) converged = se[i] == 0 || se[i] == window;
      if ((converged && exemplarCount > 0) || it == maxits_) break;
    }
    colSum.swap(nextColSum);
  }
  if (iterations != nullptr) *iterations = it;

  std::vector<int> centres;
  for (int i = 0; i < n; ++i)
    if (isExemplar[i]) centres.push_back(i);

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
