// Resampling by up/down with a centred filter of odd length, as RationalResample_H describes. T is double or Complex.

#pragma once

#include <cstdint>

#include "frame/integers.h"
#include "frame/status.h"

namespace quern {

// True if a·b might not leave room for index arithmetic in 32 bits.
constexpr bool RationalFactorsTooLarge(int32_t a, int32_t b) { return CeilLog2(a) + CeilLog2(b) > 30; }

// kErrNegativeIndex for a negative counter, then kErrNotPositive for a factor.
ErrorCode CheckRationalResampling(int32_t up, int32_t down, int32_t phase, int32_t history_count);

// The number of outputs that `total` samples, the history's included, complete.
// Codes: kErrOverflow.
ErrorCode RationalResampleLength(int64_t total, int32_t up, int32_t down, const int32_t* phase, int32_t num_taps,
                                 int32_t* count);

// Writes that `count` of outputs for each channel and advances the state. The rows of x, of the history and of y have
// n, `capacity` and `count` values.
template <class T>
ErrorCode RationalResampleMultiCh(const T* x, int32_t n, int32_t channels, int32_t up, int32_t down, int32_t* phase,
                                  const double* h, int32_t num_taps, T* history, int32_t capacity,
                                  int32_t* history_count, T* y, int32_t count);
inline constexpr auto CxRationalResampleMCh = RationalResampleMultiCh<Complex>;

template <class T>
ErrorCode RationalResample(const T* x, int32_t n, int32_t up, int32_t down, int32_t* phase, const double* h,
                           int32_t num_taps, T* history, int32_t capacity, int32_t* history_count, T* y,
                           int32_t count) {
  return RationalResampleMultiCh(x, n, 1, up, down, phase, h, num_taps, history, capacity, history_count, y, count);
}
inline constexpr auto CxRationalResample = RationalResample<Complex>;

}  // namespace quern
