/*
 * Expresses points in rotated axes, given a plane angle, a 3×3 matrix or three Euler angles. The
 * Euler form builds its matrix once and hands it to CoordRotationDirect, which applies it to each
 * point. Angles are in radians where this code takes their sines and cosines.
 */
#include <cmath>

#include "geometry/euler.h"
#include "geometry/points.h"
#include "quern/geometry.h"

namespace quern {

ErrorCode CoordRotation2D(const double* x, const double* y, int32_t n, double* x_out, double* y_out, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int32_t i = 0; i < n; ++i) {
    const double u = x[i], v = y[i];
    // The axes turn, not the point: at a quarter turn (1, 0) becomes (0, −1). The copies u and v
    // let the outputs overwrite the inputs.
    x_out[i] = std::fma(c, u, s * v);
    y_out[i] = std::fma(-s, u, c * v);
  }
  return kOk;
}

ErrorCode CoordRotationDirect(const double* x, const double* y, const double* z, int32_t n, const double* matrix,
                              uint32_t form, double* x_out, double* y_out, double* z_out) {
  if (form > kDirectionCosines) return kErrInvalidSelector;
  double cosines[9];
  for (int k = 0; k < 9; ++k) cosines[k] = form == kDirectionAngles ? std::cos(matrix[k]) : matrix[k];

  for (int32_t i = 0; i < n; ++i) {
    // Captures the whole point by value, so storing x_out cannot disturb the later rows when the
    // arrays are shared.
    const auto along = [u = x[i], v = y[i], w = z[i]](const double* axis) {
      return std::fma(axis[2], w, std::fma(axis[0], u, axis[1] * v));
    };
    x_out[i] = along(cosines);
    y_out[i] = along(cosines + 3);
    z_out[i] = along(cosines + 6);
  }
  return kOk;
}

ErrorCode CoordRotationEuler(const double* x, const double* y, const double* z, int32_t n, uint32_t convention,
                             double* x_out, double* y_out, double* z_out, double a1, double a2, double a3) {
  double matrix[9];
  QUERN_TRY(Euler2Direction(convention, matrix, a1, a2, a3));
  return CoordRotationDirect(x, y, z, n, matrix, kDirectionCosines, x_out, y_out, z_out);
}

}  // namespace quern
