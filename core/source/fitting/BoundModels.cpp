/*
 * Adapts the curves to the callbacks of the bounded nonlinear fit: for each model one function
 * gives the value at a point and another accumulates the sums of the normal equations.
 * Exponential, power and Gaussian can carry a constant offset as their last coefficient, while the
 * logarithm has none and is set up from data. No state is kept between calls.
 */
#include "fitting/bounded.h"

namespace quern {
namespace {

// For a curve of two coefficients, m = 2 leaves the offset out, m = 3 adds coef[2], and m = 4
// gives NaN.
double ValueWithOffset(const Curve& curve, double x, const double* coef, int32_t m) {
  if (m == curve.size) return curve(x, coef);
  return m == curve.size + 1 ? curve(x, coef) + coef[curve.size] : iDNaN;
}

void SumsWithOffset(const Curve& curve, const FitPoints& points, const double* coef, const NormalSums& sums) {
  CurveCoefficients derivatives{};
  // The derivative with respect to the offset is 1 at every x. The curve fills only the entries
  // before it, so setting it once serves all points.
  derivatives[curve.size] = 1;
  AccumulateNormalSums(points, curve.size + 1, derivatives.data(), sums,
                       [&](double x, double* row) { return curve(x, coef, row) + coef[curve.size]; });
}

// The caller must keep a LogModelData alive behind data for the whole fit, as it is read anew at
// each call.
Curve LogarithmOf(void* data) { return LogarithmCurve(*static_cast<const LogModelData*>(data)); }

}  // namespace

double ExpModelFun(double x, const double* coef, int32_t /*m*/, void* /*data*/) {
  // The fixed 3 means that coef must hold an offset, whatever m says.
  return ValueWithOffset(ExponentialCurve(), x, coef, 3);
}

double PowerModelFun(double x, const double* coef, int32_t m, void* /*data*/) {
  return ValueWithOffset(PowerCurve(), x, coef, m);
}

double GaussianModelFun(double x, const double* coef, int32_t m, void* /*data*/) {
  return ValueWithOffset(GaussianCurve(), x, coef, m);
}

double LogModelFun(double x, const double* coef, int32_t /*m*/, void* data) { return LogarithmOf(data)(x, coef); }

void ExpGradHessFun(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t /*m*/,
                    double* mse, double* jtj, double* jac, double* grad, void* /*data*/) {
  SumsWithOffset(ExponentialCurve(), {x, y, w, n}, coef, {jtj, jac, grad, mse});
}

void PowerGradHessFun(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t /*m*/,
                      double* mse, double* jtj, double* jac, double* grad, void* /*data*/) {
  SumsWithOffset(PowerCurve(), {x, y, w, n}, coef, {jtj, jac, grad, mse});
}

void GaussianGradHessFun(const double* x, const double* y, const double* w, int32_t n, const double* coef,
                         int32_t /*m*/, double* mse, double* jtj, double* jac, double* grad, void* /*data*/) {
  SumsWithOffset(GaussianCurve(), {x, y, w, n}, coef, {jtj, jac, grad, mse});
}

void LogGradHessFun(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t /*m*/,
                    double* mse, double* jtj, double* jac, double* grad, void* data) {
  const Curve curve = LogarithmOf(data);
  CurveCoefficients derivatives{};
  AccumulateNormalSums({x, y, w, n}, curve.size, derivatives.data(), {jtj, jac, grad, mse},
                       [&](double at, double* row) { return curve(at, coef, row); });
}

}  // namespace quern
