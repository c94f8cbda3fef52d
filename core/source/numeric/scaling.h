// Scaling of arrays. Each writes to y, or in place if y is null, and reports kErrEmptyInput for an extent below 1.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// To mean 0 and deviation 1.
ErrorCode Normalize1D(double* x, int32_t n, double* y, double* mean, double* sdev);
ErrorCode Normalize2D(double* x, int32_t rows, int32_t cols, double* y, double* mean, double* sdev);

// To a largest magnitude of 1.
ErrorCode QuickScale1D(double* x, int32_t n, double* y, double* scale);
ErrorCode QuickScale2D(double* x, int32_t rows, int32_t cols, double* y, double* scale);

// To the range [-1, 1].
ErrorCode Scale1D(double* x, int32_t n, double* y, double* offset, double* scale);
ErrorCode Scale2D(double* x, int32_t rows, int32_t cols, double* y, double* offset, double* scale);

}  // namespace quern
