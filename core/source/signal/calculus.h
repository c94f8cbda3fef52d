// Derivative, running integral and phase unwrapping.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// The result goes to y, or over x if y is null or x. The boundary values must be as many as the method needs.
// Codes: kErrEmptyInput; kErrSampleInterval; kErrInvalidSelector.
ErrorCode DerivativeCore(double* x, int32_t n, const double* initial, const double* final, int32_t method, double* y,
                         double dt);
ErrorCode IntegralCore(double* x, int32_t n, const double* initial, const double* final, double* y, int32_t method,
                       double dt);

// How many samples a method reads before and after the signal: none if it is unknown.
struct BoundaryCounts {
  int32_t initial;
  int32_t final;
};
BoundaryCounts DerivativeBoundary(int32_t method);
BoundaryCounts IntegralBoundary(int32_t method);

ErrorCode UnwrapPhase(double* x, int32_t mode, int32_t n);

}  // namespace quern
