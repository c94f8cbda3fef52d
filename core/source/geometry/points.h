// Operations on n points that come as one array a coordinate. An output may be the input of the same coordinate.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode CartesianShift2D(const double* x, const double* y, int32_t n, double* x_out, double* y_out, double dx,
                           double dy);
ErrorCode CartesianShift3D(const double* x, const double* y, const double* z, int32_t n, double* x_out, double* y_out,
                           double* z_out, double dx, double dy, double dz);

ErrorCode CoordConversion(const double* in0, const double* in1, const double* in2, int32_t n, uint32_t conversion,
                          uint32_t degrees, double* out0, double* out1, double* out2);

ErrorCode CoordRotation2D(const double* x, const double* y, int32_t n, double* x_out, double* y_out, double angle);
ErrorCode CoordRotationDirect(const double* x, const double* y, const double* z, int32_t n, const double* matrix,
                              uint32_t form, double* x_out, double* y_out, double* z_out);
ErrorCode CoordRotationEuler(const double* x, const double* y, const double* z, int32_t n, uint32_t convention,
                             double* x_out, double* y_out, double* z_out, double a1, double a2, double a3);

}  // namespace quern
