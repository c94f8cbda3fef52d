// The running median, and smoothing by local polynomial fits.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// y[i] is the median of x[i - left … i + right], with zeros outside x. A negative `right` stands for `left`.
// y may be x.
ErrorCode MedianFilterCore(const double* x, int32_t n, int32_t left, int32_t right, double* y);

// The checks of an order and a frame that come before any other.
constexpr ErrorCode CheckSavitzkyGolay(int32_t order, int32_t frame) {
  if (order < 1) return kErrInvalidPolynomial;
  return frame <= order ? kErrTooFewPoints : kOk;
}

// The frame × frame matrix that takes a frame's samples to their fitted values, and the (order + 1) × frame one that
// takes them to the coefficients of the fit. `weights` and `coefficients` may be null.
ErrorCode SavitzkyGolayCoefCore(int32_t order, int32_t frame, const double* weights, double* smoothing,
                                double* coefficients);

// y must lie apart from x.
ErrorCode SavitzkyGolayFiltCore(const double* x, int32_t n, int32_t order, int32_t frame, const double* weights,
                                double* y);

}  // namespace quern
