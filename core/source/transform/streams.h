// Moving sums and frequency shifts on the blocks of a stream, as quern/transform.h describes them. T is double or
// Complex. They always return 0, and do nothing with arguments that make no sense.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// `history` has a row of `window` values for each stage.
template <class T>
ErrorCode CascadedMovingAverage(T* x, int32_t n, int32_t stages, int32_t window, T* sums, T* history,
                                int32_t* position);
inline constexpr auto ReCascadedMovingAverage = CascadedMovingAverage<double>;
inline constexpr auto CxCascadedMovingAverage = CascadedMovingAverage<Complex>;

template <class T>
ErrorCode DecimatedMovingAverage(T* x, int32_t n, int32_t factor, T* accumulator, uint32_t* count, int32_t reset,
                                 int32_t* out_count);
inline constexpr auto ReDecimatedMovingAverage = DecimatedMovingAverage<double>;
inline constexpr auto CxDecimatedMovingAverage = DecimatedMovingAverage<Complex>;

ErrorCode ReComplexModulator(const double* x, int32_t n, double* phase, Complex* out, double f, double fs);
ErrorCode CxComplexModulator(Complex* x, int32_t n, double* phase, double f, double fs);

}  // namespace quern
