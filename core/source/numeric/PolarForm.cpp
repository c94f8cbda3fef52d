/*
 * Converts between polar and rectangular coordinates through Complex, for one point or for arrays,
 * element by element. The origin gets angle 0 without a call to Arg.
 */
#include "frame/complex.h"
#include "numeric/polar.h"

namespace quern {

ErrorCode PolarToRect(double* x, double* y, double radius, double angle) {
  const Complex z = Polar(radius, angle);
  *x = z.re;
  *y = z.im;
  return kOk;
}

ErrorCode RectToPolar(double* radius, double* angle, double x, double y) {
  const Complex z(x, y);
  *radius = Abs(z);
  *angle = z == 0.0 ? 0 : Arg(z);
  return kOk;
}

ErrorCode PolarToRect1D(const double* radius, const double* angle, int32_t n, double* x, double* y) {
  if (n < 1) return kErrEmptyInput;
  // Both inputs are passed by value before either output is written, so the outputs may be the
  // input arrays.
  for (int32_t i = 0; i < n; ++i) PolarToRect(&x[i], &y[i], radius[i], angle[i]);
  return kOk;
}

ErrorCode RectToPolar1D(const double* x, const double* y, int32_t n, double* radius, double* angle) {
  if (n < 1) return kErrEmptyInput;
  for (int32_t i = 0; i < n; ++i) RectToPolar(&radius[i], &angle[i], x[i], y[i]);
  return kOk;
}

}  // namespace quern
