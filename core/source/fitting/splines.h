// Splines, and the interpolation of a set of points at one place. The public header has the meanings and the codes.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// The second derivatives of the cubic spline through the points, and its value at x0 from them.
ErrorCode Spline(const double* x, const double* y, int32_t n, double* y2, double first_slope, double last_slope);
ErrorCode SpInterp(const double* x, const double* y, const double* y2, int32_t n, double* y0, double x0);

// The value at x0 of the polynomial or the rational function through the points, and the last correction made to it.
ErrorCode PolyInterp(const double* x, const double* y, int32_t n, double* y0, double* dy, double x0);
ErrorCode RatInterp(const double* x, const double* y, int32_t n, double* y0, double* dy, double x0);

// Replaces y by the values of the smoothing spline. The n weights w and the n − 1 of `stiffness` may be null.
ErrorCode CubicSplineFit(double* y, int32_t n, const double* x, const double* w, const double* stiffness,
                         double* criterion, double balance);

// Replaces the n × d points by those of the fitted curve, whose control points 0 … last_control go to `control`.
// The parameters and the weights may be null.
ErrorCode BSplineFit(const double* parameters, double* points, const double* w, int32_t n, int32_t d, int32_t degree,
                     int32_t last_control, int32_t method, double* control, double* mse);

// Codes: kErrOrderTooLow, kErrTooFewPoints.
ErrorCode CheckBSplineShape(int32_t degree, int64_t num_control);

}  // namespace quern
