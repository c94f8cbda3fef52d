// The correlation matrix of a stream, as AutoCorrMtrxH describes.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// The two halves of the checks of AutoCorrMtrx, for a caller that must make them before it sizes the outputs.
ErrorCode CheckAutoCorrLag(int32_t n, int32_t lag, int32_t method);
ErrorCode CheckAutoCorrStream(int32_t n, int32_t method, int32_t count);

// The rows of the data matrix of n samples.
int64_t AutoCorrRows(int32_t n, int32_t lag, int32_t method);

// Folds x into the correlation matrix, the history and the count, none of which changes on failure.
template <class T>
ErrorCode AutoCorrMtrx(const T* x, int32_t n, T* history, int32_t lag, int32_t method, T* correlation, T* data,
                       int32_t* count);
inline constexpr auto& CxAutoCorrMtrx = AutoCorrMtrx<Complex>;

}  // namespace quern
