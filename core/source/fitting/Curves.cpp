/*
 * Evaluates the curves that the fits share and, if a row is passed, the partial derivatives by
 * coefficient that a linearised step needs. A factory pairs an evaluator with its number of
 * coefficients, so solvers can work through a Curve without knowing its formula. Once the
 * coefficients are found, FitOutputs hands them out together with the fitted values and the mean
 * penalty.
 */
#include "fitting/curves.h"

#include <cmath>

#include "frame/arrays.h"
#include "frame/floating.h"

namespace quern {
namespace {

double Line(const Curve& /*curve*/, double x, const double* c, double* row) {
  if (row) {
    row[0] = x;
    row[1] = 1;
  }
  return std::fma(c[0], x, c[1]);
}

double Exponential(const Curve& /*curve*/, double x, const double* c, double* row) {
  const double shape = std::exp(c[1] * x), value = c[0] * shape;
  if (row) {
    row[0] = shape;
    row[1] = x * value;
  }
  return value;
}

double Power(const Curve& /*curve*/, double x, const double* c, double* row) {
  const double shape = std::pow(x, c[1]), value = c[0] * shape;
  if (row) {
    row[0] = shape;
    // The derivative by the exponent takes log x, so the abscissas must be positive.
    row[1] = std::log(x) * value;
  }
  return value;
}

double Gaussian(const Curve& /*curve*/, double x, const double* c, double* row) {
  const double z = (x - c[1]) / c[2];
  const double shape = std::exp(-0.5 * z * z), value = c[0] * shape;
  if (row) {
    row[0] = shape;
    row[1] = value * z / c[2];
    // The derivative by the width is value·z²/c₂, which is the derivative by the centre times z.
    row[2] = row[1] * z;
  }
  return value;
}

double Logarithm(const Curve& curve, double x, const double* c, double* row) {
  const double shape = LogBase(c[1] * x, curve.logarithm.base, curve.logarithm.ln_base);
  if (row) {
    row[0] = shape;
    // The derivative by c₁ does not depend on x, which cancels in the chain rule.
    row[1] = c[0] / c[1] / curve.logarithm.ln_base;
  }
  return c[0] * shape;
}

double Polynomial(const Curve& curve, double x, const double* c, double* row) {
  if (row) FillPowers(x, curve.size, row);
  return qkPolEvalRev(c, curve.size - 1, x);
}

}  // namespace

double LogBase(double x, double base, double ln_base) {
  if (base == QUERN_NATURAL_BASE) return std::log(x);
  // Base 10 has its own function because the quotient rounds: log 1000 / log 10 gives
  // 2.9999999999999996, not 3.
  return base == 10 ? std::log10(x) : std::log(x) / ln_base;
}

double PowBase(double base, double x) { return base == QUERN_NATURAL_BASE ? std::exp(x) : std::pow(base, x); }

Curve LineCurve() { return {Line, 2}; }
Curve ExponentialCurve() { return {Exponential, 2}; }
Curve PowerCurve() { return {Power, 2}; }
Curve GaussianCurve() { return {Gaussian, 3}; }
Curve LogarithmCurve(double base) { return LogarithmCurve({base, base == QUERN_NATURAL_BASE ? 1 : std::log(base)}); }
Curve LogarithmCurve(LogModelData record) { return {Logarithm, 2, record}; }
Curve PolynomialCurve(int32_t size) { return {Polynomial, size}; }

double Curve::Measure(Penalty penalty, const FitPoints& points, const double* coef) const {
  return MeanPenalty(penalty, points.w, points.n, [&](int32_t i) { return Residual(points, coef, i); });
}

void FitOutputs::Store(const Curve& curve, const FitPoints& points, const CurveCoefficients& values,
                       Penalty penalty) const {
  StoreCoefficients(values);
  double* const destination = Destination();
  // Without a destination the measure stays unwritten too.
  if (!destination) return;
  const double mean = MeanPenalty(penalty, points.w, points.n, [&](int32_t i) {
    // Read y before the write below, or the residual would become 0 wherever the destination is y
    // itself.
    const double observed = points.y[i];
    destination[i] = curve(points.x[i], values.data());
    return observed - destination[i];
  });
  if (measure) *measure = mean;
}

}  // namespace quern
