// Kernels on runs of numbers. Those that report a status give kErrEmptyInput for a count below 1 and touch nothing.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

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

// Σ term(i)² over i < n, in index order.
template <class Term>
double SumOfSquares(int32_t n, Term term) {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) sum = std::fma(term(i), term(i), sum);
  return sum;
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
