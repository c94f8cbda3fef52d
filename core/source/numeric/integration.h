// Closed Newton-Cotes rules on evenly spaced samples. spacings[0] belongs to the last dimension, along which the
// samples are adjacent in memory. An error leaves the integral unwritten in one dimension, and NaN in two and three.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode NumerIntegration1D(const double* x, int32_t n, uint32_t method, double* integral, double dt);
ErrorCode NumerIntegration2D(const double* x, int32_t rows, int32_t cols, const double* spacings, int32_t num_spacings,
                             uint32_t method, double* integral);
ErrorCode NumerIntegration3D(const double* x, int32_t planes, int32_t rows, int32_t cols, const double* spacings,
                             int32_t num_spacings, uint32_t method, double* integral);

}  // namespace quern
