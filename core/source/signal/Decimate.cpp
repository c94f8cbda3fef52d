/*
 * Reduces the sample rate by a whole factor, keeping one sample of each group or the group's mean.
 * Decimate handles a self-contained block, while DecimateContinuous carries `next_index`,
 * `pending` and `sum` from one block to the next. Its `count` must be what DecimatedLength gives
 * for the state before the call. The output may overwrite the input, since each value is written
 * only after the samples up to its own place are read.
 */
#include "signal/decimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "frame/complex.h"

namespace quern {
namespace {

template <class T>
void Pick(const T* x, int32_t first, int32_t factor, T* y, int32_t count) {
  for (int32_t k = 0; k < count; ++k) y[k] = x[first + k * factor];
}

bool IsFinite(double x) { return std::isfinite(x); }
bool IsFinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// The mean of `sum` and the samples from x to end, over `factor`. Where their total overflows and the mean need not, it
// is taken again of the samples over 2^32, which the mean undoes; elsewhere nothing changes.
template <class T>
T MeanOf(const T* x, const T* end, T sum, int32_t factor) {
  const T total = std::accumulate(x, end, sum);
  // A sum or sample that is itself infinite or NaN keeps its ordinary result.
  if (IsFinite(total) || !IsFinite(sum) || !std::all_of(x, end, [](T v) { return IsFinite(v); })) return total / factor;
  constexpr double kLowering = 0x1p-32;
  T lowered = sum * kLowering;
  for (; x != end; ++x) lowered += *x * kLowering;
  // Dividing by the factor first keeps the value in range; undoing the lowering first could
  // overflow again.
  return lowered / factor / kLowering;
}

// Completes `count` means, the first of which has `pending` samples in `sum` already. Returns the first sample left.
template <class T>
const T* Average(const T* x, int32_t factor, int32_t* pending, T* sum, T* y, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const T* end = x + (factor - *pending);
    y[k] = MeanOf(x, end, *sum, factor);
    x = end;
    *pending = 0;
    *sum = T{};
  }
  return x;
}

}  // namespace

// Only whole groups count: 10 samples by a factor of 4 give 2 values, even when picking, where
// sample 8 is passed over.
template <class T>
ErrorCode Decimate(const T* x, int32_t n, int32_t factor, int32_t average, T* y) {
  if (n < 1) return kErrEmptyInput;
  if (factor < 1 || factor > n) return kErrDecimationFactor;
  if (average) {
    int32_t pending = 0;
    T sum{};
    Average(x, factor, &pending, &sum, y, n / factor);
  } else {
    Pick(x, 0, factor, y, n / factor);
  }
  return kOk;
}

// A null y means in place, where capacity is not looked at. Bad sizes fall through to Decimate for
// their error code.
ErrorCode CxDecimate(Complex* x, int32_t n, int32_t factor, int32_t average, Complex* y, int32_t capacity) {
  if (y && factor >= 1 && factor <= n && n / factor > capacity) return kErrOverflow;
  return Decimate(x, n, factor, average, y ? y : x);
}

ErrorCode CheckDecimation(int32_t factor, int32_t average, int32_t next_index, int32_t pending) {
  if (factor < 1) return kErrNotPositive;
  if (next_index < 0 || (average && pending < 0)) return kErrNegativeIndex;
  return average && pending > 0 && (pending >= factor || next_index != factor - pending) ? kErrStateSize : kOk;
}

// With a mean begun, next_index is the number of samples it still lacks: for factor 4, pending 3,
// next_index 1 and n = 9, that is 1 + 8 / 4 = 3.
int32_t DecimatedLength(int32_t n, int32_t factor, int32_t average, int32_t next_index, int32_t pending) {
  if (next_index > n) return 0;
  if (average) return (pending > 0) + (n - next_index) / factor;
  return next_index < n ? (n - next_index - 1) / factor + 1 : 0;
}

template <class T>
ErrorCode DecimateContinuous(T* x, int32_t n, int32_t factor, int32_t average, int32_t* next_index, int32_t* pending,
                             T* sum, T* y, int32_t count) {
  QUERN_TRY(CheckDecimation(factor, average, *next_index, *pending));
  if (!y) y = x;
  if (!average) {
    Pick(x, *next_index, factor, y, count);
    *next_index = static_cast<int32_t>(*next_index + int64_t{count} * factor - n);
    return kOk;
  }

  // The whole block lies before the next group, so it only shortens the wait.
  if (*pending == 0 && *next_index >= n) {
    *next_index -= n;
    return kOk;
  }
  if (*pending == 0) *sum = T{};
  const T* end = x + n;
  const T* rest = Average(*pending == 0 ? x + *next_index : x, factor, pending, sum, y, count);
  *sum = std::accumulate(rest, end, *sum);
  *pending += static_cast<int32_t>(end - rest);
  *next_index = *pending > 0 ? factor - *pending : 0;
  return kOk;
}

template decltype(Decimate<double>) Decimate;
template decltype(Decimate<Complex>) Decimate;
template decltype(DecimateContinuous<double>) DecimateContinuous;
template decltype(DecimateContinuous<Complex>) DecimateContinuous;

}  // namespace quern
