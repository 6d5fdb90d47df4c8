#pragma once
// Exemplar selection by affinity propagation (Frey and Dueck): responsibility
// and availability messages on a dense similarity matrix, damped, stopped by
// a convergence window, with the exemplars refined once before the final
// assignment. The preference is the median similarity, pairs without a
// similarity get -100000, and a tiny noise breaks ties between equal
// similarities.

#include <cstdint>
#include <vector>

// The similarity s of item i to item j; i and j are item numbers held as
// doubles. The caller owns the triples.
struct SimilarityTriple {
  double i;
  double j;
  double s;
};

class AffinityPropagation {
 public:
  AffinityPropagation();
  ~AffinityPropagation();

  // The N(N-1) triples of N items (the array of pointers and the triples
  // stay the caller's).
  void SetSimilarities(SimilarityTriple** triples, int n);

  // The noise comes from a generator of the object's own. By default every
  // run seeds it from the clock, so runs within the same second agree and
  // runs at other times may break ties differently; after SetSeed every run
  // seeds it with seed instead.
  void SetSeed(uint32_t seed);
  void UseClockSeed();

  // The row loops are built twice from one source, for AVX2 (taken when the
  // processor has it) and for the baseline; both give the same bits. With
  // plain set, runs take the baseline build whatever the processor.
  void UsePlainRowLoops(bool plain);

  // labels: the exemplar of every item, in item order (an exemplar is its
  // own); exemplars: the distinct exemplars, ascending. Both are emptied, and
  // stay empty without triples or with fewer than 3 items. iterations, when
  // given, receives the number of message-passing iterations run; evidence,
  // when given, receives A(i, i) + R(i, i) of every item after every
  // iteration (N values per iteration, the sign of each deciding whether
  // the item is an exemplar then), which shows any change in the messages
  // down to the last bit.
  void Run(std::vector<int>& labels, std::vector<int>& exemplars, int* iterations = nullptr,
           std::vector<double>* evidence = nullptr);

  // The steps of a run. A matrix is an array of row pointers; S[i][k] is the
  // similarity of item i to candidate exemplar k.
  static int IsSymmetric(double** m, int rows, int cols);
  static double** AllocMatrix(int rows, int cols);
  static void FreeMatrix(double** m, int rows);
  static void FreeArray(double* a);
  // dest (rows x cols) = source, or source transposed (source then being
  // cols x rows); dest may be source itself when square.
  static void CopyMatrix(double** source, int rows, int cols, double** dest, int transpose);
  // Largest value and its first index, from -1e10 with strict greater-than;
  // index is left alone when no value exceeds -1e10.
  static void MaxWithIndex(const double* v, int n, double* max, int* index);
  static double Sum(const double* v, int n);
  // Row sums (flag 0) or column sums (flag 1).
  static void RowSums(double** m, int rows, int cols, double* out, int flag);
  // The median of the s values (the mean of the two middle ones for an even
  // count); 0 for no triples.
  static double MedianSimilarity(SimilarityTriple** triples, int count);
  // Every cell S(i, j) += (eps S(i, j) + tiny) * draw, row by row, with
  // draws from this object's generator where it stands (a run reseeds it
  // first; SetSeed reseeds it too, so noise added right after SetSeed is
  // the noise of a run with that seed).
  void AddNoise(double** s, int n);
  // For every item, the position in exemplars of the exemplar it is most
  // similar to (0 when none exceeds -1e10); every exemplar gets its own.
  static void AssignToExemplars(double** s, int n, const std::vector<int>& exemplars, std::vector<int>* out);
  // Fills S with -100000, then S(i, j) = s and S(i, i) = preference for each
  // triple; triples naming items outside 0..n-1 are ignored.
  static void BuildSimilarityMatrix(SimilarityTriple** triples, int n, double preference, double** s);
  // Sum of S(i, exemplarOf[i]) over the listed items.
  static double NetSimilarity(double** s, int n, const int* exemplarOf, const std::vector<int>& items);

 private:
  // Draws of the noise: a 15-bit linear congruential generator, so the run
  // shares no state with anything else in the process.
  int NextDraw();

  SimilarityTriple** triples_ = nullptr;
  int n_ = 0;
  int maxits_ = 500;
  int convits_ = 50;
  double damping_ = 0.5;
  bool fixedSeed_ = false;
  uint32_t seed_ = 0;
  uint32_t state_ = 0;
  bool plainRowLoops_ = false;
};
