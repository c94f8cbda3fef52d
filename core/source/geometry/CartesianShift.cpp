/*
 * Translates points held as separate coordinate arrays by adding one constant to each array. The
 * 3D form shifts z itself and leaves x and y to the 2D form. A count below 1 writes nothing and
 * still returns kOk.
 */
#include "geometry/points.h"

namespace quern {
namespace {

void Shift(const double* x, int32_t n, double* out, double offset) {
  for (int32_t i = 0; i < n; ++i) out[i] = x[i] + offset;
}

}  // namespace

ErrorCode CartesianShift2D(const double* x, const double* y, int32_t n, double* x_out, double* y_out, double dx,
                           double dy) {
  Shift(x, n, x_out, dx);
  Shift(y, n, y_out, dy);
  return kOk;
}

ErrorCode CartesianShift3D(const double* x, const double* y, const double* z, int32_t n, double* x_out, double* y_out,
                           double* z_out, double dx, double dy, double dz) {
  Shift(z, n, z_out, dz);
  return CartesianShift2D(x, y, n, x_out, y_out, dx, dy);
}

}  // namespace quern
