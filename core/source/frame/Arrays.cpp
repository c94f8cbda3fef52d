/*
 * Copies, scales, scans, reverses and sorts arrays that the caller owns, with no state kept
 * between calls. The routines stand alone, except that LinEvCore hands a matrix to Line1Core as
 * one run of rows·cols values. The scans rely on a NaN failing every ordered comparison.
 */
#include "frame/arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/floating.h"

namespace quern {

ErrorCode ZeroFill(double* x, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  std::fill_n(x, n, 0.0);
  return kOk;
}

ErrorCode CopyDoubles(const double* source, int32_t n, double* destination) {
  if (n < 1) return kErrEmptyInput;
  // memmove rather than memcpy, so that the two ranges may overlap.
  std::memmove(destination, source, n * sizeof(double));
  return kOk;
}

ErrorCode Line1Core(double* x, int32_t n, double* y, double a, double b) {
  if (n < 1) return kErrEmptyInput;
  std::transform(x, x + n, y ? y : x, [=](double v) { return std::fma(v, a, b); });
  return kOk;
}

ErrorCode LinEvCore(double* x, int32_t rows, int32_t cols, double* y, double a, double b) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  return Line1Core(x, rows * cols, y, a, b);
}

ErrorCode ArrayMaxMinSkipNaN(const double* x, int32_t n, double* max, int32_t* max_index, double* min,
                             int32_t* min_index) {
  if (n < 1) return kErrEmptyInput;
  const auto first = static_cast<int32_t>(std::find_if_not(x, x + n, qkIsNaN) - x);
  if (first == n) {
    *max = *min = iDNaN;
    *max_index = *min_index = -1;
    return kOk;
  }

  double largest = x[first], smallest = x[first];
  *max_index = *min_index = first;
  // A later NaN fails both tests and is skipped, whereas starting from one would make every test
  // fail, hence the search above. Strict comparisons keep the first index of a tie: 2, 5, 5 gives
  // max_index 1.
  for (int32_t i = first + 1; i < n; ++i) {
    if (x[i] > largest) {
      largest = x[i];
      *max_index = i;
    } else if (x[i] < smallest) {
      smallest = x[i];
      *min_index = i;
    }
  }
  *max = largest;
  *min = smallest;
  return kOk;
}

ErrorCode ReverseArray(double* x, int32_t n, double* out) {
  if (n < 1) return kErrEmptyInput;
  if (!out || out == x) {
    std::reverse(x, x + n);
  } else {
    std::reverse_copy(x, x + n, out);
  }
  return kOk;
}

int32_t UniformSign(const double* x, int32_t n) {
  if (x[0] > 0 && std::none_of(x, x + n, [](double v) { return v <= 0; })) return 1;
  if (x[0] < 0 && std::none_of(x, x + n, [](double v) { return v >= 0; })) return -1;
  return 0;
}

int32_t MajoritySign(const double* x, int32_t n) {
  int32_t balance = 0;
  // Zeros and NaN add nothing, so -2, 0, 3 balances to 0 and gives 1.
  for (int32_t i = 0; i < n; ++i) balance += (x[i] > 0) - (x[i] < 0);
  return balance >= 0 ? 1 : -1;
}

ErrorCode SortArray(void* base, int32_t count, int32_t size, int (*comparator)(const void*, const void*)) {
  if (count > 1) std::qsort(base, count, size, comparator);
  return kOk;
}

}  // namespace quern
