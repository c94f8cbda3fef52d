// Kernels on runs of numbers. Those that report a status give kErrEmptyInput for a count below 1 and touch nothing.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "platform/simd.h"

namespace quern {

ErrorCode ZeroFill(double* x, int32_t n);
ErrorCode CopyDoubles(const double* source, int32_t n, double* destination);

// y = a·x + b, in place if y is null.
ErrorCode Line1Core(double* x, int32_t n, double* y, double a, double b);
ErrorCode LinEvCore(double* x, int32_t rows, int32_t cols, double* y, double a, double b);

// The extremes of the values that are not NaN, and where they first occur; NaN and -1 if there are none.
ErrorCode ArrayMaxMinSkipNaN(const double* x, int32_t n, double* max, int32_t* max_index, double* min,
                             int32_t* min_index);

// Reverses x into out, or in place if out is null or x.
ErrorCode ReverseArray(double* x, int32_t n, double* out);

// 1 if all values are positive, -1 if all are negative, else 0. A NaN after the first value is passed over. n >= 1.
int32_t UniformSign(const double* x, int32_t n);

// -1 if there are more negative values than positive ones, else 1.
int32_t MajoritySign(const double* x, int32_t n);

// Sorts `count` records of `size` bytes by a comparator in the manner of qsort.
ErrorCode SortArray(void* base, int32_t count, int32_t size, int (*comparator)(const void*, const void*));

struct ValueRange {
  double min, max;
};

// Of n >= 1 values. A NaN is passed over, unless it comes first.
inline ValueRange RangeOfValues(const double* x, int32_t n) {
  ValueRange range = {x[0], x[0]};
  for (int32_t i = 1; i < n; ++i) range = {std::min(range.min, x[i]), std::max(range.max, x[i])};
  return range;
}

// What a pairwise sum adds up: the terms themselves, or their squares.
enum class Summands { kTerms, kSquares };

// Pairwise sums. Runs of up to 128 terms are each gathered in sixteen interleaved partial sums, which are added in a
// fixed tree, and the halves of longer ranges are summed apart. The rounding error grows with log n rather than n, the
// partial sums need not wait for each other, and the order is the same on every target, whatever the width of its
// vectors. Each square is fused into its partial sum. Fewer than sixteen terms are summed in index order.
namespace pairwise {

inline constexpr int32_t kRun = 128, kPartials = 16;

// One run of count <= kRun values, less `centre`.
template <Summands kSummands>
double SumRun(const double* values, int32_t count, double centre) {
  constexpr int32_t kVectors = kPartials / kLanes;
  Lanes sums[kVectors] = {};
  int32_t i = 0;
  for (; count - i >= kPartials; i += kPartials) {
    for (int32_t v = 0; v < kVectors; ++v) {
      const Lanes next = LoadLanes(values + i + v * kLanes) - Broadcast(centre);
      sums[v] = kSummands == Summands::kSquares ? MulAdd(next, next, sums[v]) : sums[v] + next;
    }
  }
  double partial[kPartials];
  for (int32_t v = 0; v < kVectors; ++v) StoreLanes(sums[v], partial + v * kLanes);
  for (; i < count; ++i) {
    const double next = values[i] - centre;
    partial[0] = kSummands == Summands::kSquares ? std::fma(next, next, partial[0]) : partial[0] + next;
  }
  for (int32_t width = kPartials / 2; width > 0; width /= 2) {
    for (int32_t k = 0; k < width; ++k) partial[k] = partial[2 * k] + partial[2 * k + 1];
  }
  return partial[0];
}

// leaf(begin, end) sums one run.
template <class Leaf>
double SumRange(int32_t begin, int32_t end, const Leaf& leaf) {
  if (end - begin <= kRun) return leaf(begin, end);
  const int32_t runs = (end - begin + kRun - 1) / kRun;
  const int32_t middle = begin + runs / 2 * kRun;
  return SumRange(begin, middle, leaf) + SumRange(middle, end, leaf);
}

}  // namespace pairwise

// Σ (x[i] − centre) or Σ (x[i] − centre)² over i < n, pairwise. Subtracting 0 changes no value.
template <Summands kSummands>
double PairwiseSum(const double* x, int32_t n, double centre = 0) {
  return pairwise::SumRange(0, n, [x, centre](int32_t begin, int32_t end) {
    return pairwise::SumRun<kSummands>(x + begin, end - begin, centre);
  });
}

// Σ term(i) or Σ term(i)² over i < n, pairwise. The terms of a run are formed first, so that the sums run in vectors
// whatever the terms are.
template <Summands kSummands, class Term>
double PairwiseSum(int32_t n, const Term& term) {
  return pairwise::SumRange(0, n, [&term](int32_t begin, int32_t end) {
    double terms[pairwise::kRun];
    for (int32_t i = begin; i < end; ++i) terms[i - begin] = term(i);
    return pairwise::SumRun<kSummands>(terms, end - begin, 0);
  });
}

// Σ term(i)² over i < n, pairwise.
template <class Term>
double SumOfSquares(int32_t n, const Term& term) {
  return PairwiseSum<Summands::kSquares>(n, term);
}

// base⁰ … base^(count − 1) by repeated multiplication, for count >= 1.
template <class T>
void FillPowers(T base, int32_t count, T* powers) {
  powers[0] = 1;
  for (int32_t k = 1; k < count; ++k) powers[k] = powers[k - 1] * base;
}

// Makes the history of a stream the last `length` values of itself followed by `recent`.
template <class T>
void AppendToHistory(const T* recent, int32_t count, T* history, int32_t length) {
  const int32_t taken = std::min(count, length);
  if (taken > 0) std::copy_n(recent + (count - taken), taken, std::copy(history + taken, history + length, history));
}

}  // namespace quern
