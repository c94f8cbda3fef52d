// Between polar and rectangular form. The array forms may work in place, and report kErrEmptyInput for n < 1.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode PolarToRect(double* x, double* y, double radius, double angle);
ErrorCode RectToPolar(double* radius, double* angle, double x, double y);

ErrorCode PolarToRect1D(const double* radius, const double* angle, int32_t n, double* x, double* y);
ErrorCode RectToPolar1D(const double* x, const double* y, int32_t n, double* radius, double* angle);

}  // namespace quern
