// Decimation by picking or by averaging. T is double or Complex.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// Writes n / factor values to y, which may be x.
// Codes: kErrEmptyInput; kErrDecimationFactor.
template <class T>
ErrorCode Decimate(const T* x, int32_t n, int32_t factor, int32_t average, T* y);

// The same, in place if y is null. Any other y must have room for the result, else kErrOverflow.
ErrorCode CxDecimate(Complex* x, int32_t n, int32_t factor, int32_t average, Complex* y, int32_t capacity);

// Whether a stream can go on from this state.
ErrorCode CheckDecimation(int32_t factor, int32_t average, int32_t next_index, int32_t pending);

// The number of outputs that the next n samples complete, for a state that passes the check.
int32_t DecimatedLength(int32_t n, int32_t factor, int32_t average, int32_t next_index, int32_t pending);

// Writes that `count` of outputs to y, or over x if y is null, and advances the state.
template <class T>
ErrorCode DecimateContinuous(T* x, int32_t n, int32_t factor, int32_t average, int32_t* next_index, int32_t* pending,
                             T* sum, T* y, int32_t count);
inline constexpr auto CxDecimateContinuous = DecimateContinuous<Complex>;

}  // namespace quern
