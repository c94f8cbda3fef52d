/*
 * Fits a logarithm curve by way of a straight line: SolveLogarithm takes logarithms of |x|, has
 * SolveLine fit them, and turns slope and intercept back into a and b. LogFit adds the storing of
 * the outputs.
 */
#include "fitting/linear.h"
#include "fitting/nonlinear.h"
#include "frame/arrays.h"

namespace quern {

// a·log(b·x) is a line in log |x| with the intercept a·log |b|.
ErrorCode SolveLogarithm(const FitPoints& points, double base, CurveFit& fit) {
  if (!IsLogBase(base)) return kErrNotPositive;
  QUERN_TRY(CheckFitPoints(points, 2));
  // The product b·x must be positive at every point, so x may not change sign or be zero; b takes
  // the common sign.
  const int32_t sign = UniformSign(points.x, points.n);
  if (sign == 0) return kErrLogarithmDomain;
  double* const t = fit.Transformed(1, points.n);
  if (!t) return kErrOutOfMemory;

  const double ln_base = LogarithmCurve(base).logarithm.ln_base;
  for (int32_t i = 0; i < points.n; ++i) t[i] = LogBase(sign * points.x[i], base, ln_base);
  double line[2];
  QUERN_TRY(SolveLine({t, points.y, points.w, points.n}, line));
  // In base 10, slope 2 and intercept 4 give 10^(4/2) = 100. With slope 0 the curve is zero
  // whatever b is, so 1 serves.
  const double scale = line[0] == 0 ? 1 : PowBase(base, line[1] / line[0]);
  if (scale == 0 || std::isinf(scale)) return kErrNonFinite;
  fit.coef = {line[0], sign * scale};
  return kOk;
}

ErrorCode LogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                 double* mse, double base) {
  const FitPoints points = PointsToFit(x, y, w, n);
  CurveFit fit;
  QUERN_TRY(SolveLogarithm(points, base, fit));
  FitOutputs{{a, b}, y, fitted, mse}.Store(LogarithmCurve(base), points, fit.coef);
  return kOk;
}

}  // namespace quern
