// With C = (JᵀWJ)⁻¹ and s² the weighted squared residual per degree of freedom, the curve at point i has the variance
// s²·Jᵢ·C·Jᵢᵀ, and a new observation there s²/|wᵢ| more. Seber and Wild, Nonlinear Regression, 1989, section 5.1.

#include "fitting/bands.h"

#include "fitting/curves.h"
#include "fitting/least_squares.h"
#include "frame/floating.h"
#include "statistics/distributions.h"

namespace quern {
namespace {

// Without the three arrays for the coefficients, the band is that of a prediction.
struct BandOutputs {
  double* upper;
  double* lower;
  double* upper_coef = nullptr;
  double* lower_coef = nullptr;
  double* half_widths = nullptr;

  bool prediction() const { return upper_coef == nullptr; }
};

ErrorCode CheckLevel(double level) { return level <= 0 || level >= 1 ? kErrProbability : kOk; }

// Takes the coefficients as already fitted and only measures their uncertainty. Factor and Invert
// must both succeed before Variance and CoefficientDeviation are used. The callers check the
// number of points first, since dof is a divisor below.
ErrorCode Band(const Curve& curve, const FitPoints& points, const double* coef, double level, const BandOutputs& out) {
  ScaledLeastSquares solver;
  QUERN_TRY(solver.Factor(curve, points, coef));
  QUERN_TRY(solver.Invert());
  Scratch<double> row(curve.size);
  if (!row) return kErrOutOfMemory;

  // With 10 points and 2 coefficients dof is 8. A mean square of 0.4 times 10 is the sum of
  // squares, and divided by 8 it gives s² = 0.5.
  const int32_t dof = points.n - curve.size;
  double t;
  // The band is two-sided, so half of what the level leaves out goes to each tail: a level of 0.95
  // asks for the 0.975 quantile.
  QUERN_TRY(InvTdist(dof, &t, 1 - (1 - level) / 2));
  // The quantile is not exact, and near a level of 0 may fall just below 0.
  const double scale = std::max(t, 0.0) * std::sqrt(curve.Measure(Penalty::kSquare, points, coef) * points.n / dof);

  for (int32_t i = 0; i < points.n; ++i) {
    // The call also fills row with the derivatives at this point, so it must come before Variance
    // reads them.
    const double value = curve(points.x[i], coef, row);
    // The quantile and s are already in scale, so the root has only Jᵢ·C·Jᵢᵀ and, for a
    // prediction, the scatter of the new observation. A weight of 4 adds 0.25 there.
    const double half_width = scale * std::sqrt(solver.Variance(row) + (out.prediction() ? 1 / points.Weight(i) : 0));
    out.upper[i] = value + half_width;
    out.lower[i] = value - half_width;
  }
  // The test of prediction() stands in the loop condition, so a prediction never touches the
  // coefficient arrays, which are null.
  for (int32_t k = 0; k < curve.size && !out.prediction(); ++k) {
    out.half_widths[k] = scale * solver.CoefficientDeviation(k);
    out.upper_coef[k] = coef[k] + out.half_widths[k];
    out.lower_coef[k] = coef[k] - out.half_widths[k];
  }
  return kOk;
}

// The half-widths of a named curve go to scalars.
ErrorCode NamedBand(const Curve& curve, const FitPoints& points, const CurveCoefficients& coef, double level,
                    BandOutputs out, const std::array<double*, 3>& half_widths = {}) {
  // When several checks would fail, their order decides which error the caller sees.
  QUERN_TRY(CheckBandCount(points.n, curve.size));
  if (HasNonFiniteReal(coef.data(), curve.size)) return kErrNonFinite;
  // coef[2] is the width of the Gaussian. This check applies to confidence bands only.
  if (curve.Is(GaussianCurve()) && !out.prediction() && coef[2] == 0) return kErrGaussianCoefficients;
  QUERN_TRY(CheckLevel(level));
  if (curve.Is(PowerCurve())) QUERN_TRY(CheckPositiveAbscissas(points));

  CurveCoefficients halves{};
  // Band writes its half-widths to an array, whereas the callers have separate scalars. `out` was
  // passed by value, so redirecting its pointer stays local to this call.
  out.half_widths = halves.data();
  QUERN_TRY(Band(curve, points, coef.data(), level, out));
  // Reached only if Band succeeds, so a failure leaves the scalars as they were. For a prediction
  // the pointers are the null defaults, and the condition keeps them from being followed.
  for (int32_t k = 0; k < curve.size && !out.prediction(); ++k) *half_widths[k] = halves[k];
  return kOk;
}

ErrorCode PolynomialBand(const FitPoints& points, const double* coef, int32_t m, double level, const BandOutputs& out) {
  // Leaves Band at least one degree of freedom. As this comes before the test of m, n = 0 with m =
  // 0 gives kErrTooFewPoints, not kErrEmptyInput.
  if (points.n <= m) return kErrTooFewPoints;
  QUERN_TRY(CheckLevel(level));
  if (m < 1) return kErrEmptyInput;
  if ((points.w && HasNonFiniteReal(points.w, points.n)) || HasNonFiniteReal(coef, m)) return kErrNonFinite;
  return Band(PolynomialCurve(m), points, coef, level, out);
}

}  // namespace

ErrorCode ConfBndExp(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double* upper_coef, double* lower_coef, double* half_a, double* half_b, double a, double b,
                     double level) {
  // The fifth member of the outputs is left null here, because NamedBand points it at its own
  // array and copies the results to half_a and half_b.
  return NamedBand(ExponentialCurve(), {x, y, w, n}, {a, b}, level, {upper, lower, upper_coef, lower_coef},
                   {half_a, half_b});
}

ErrorCode ConfBndGauss(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double* upper_coef, double* lower_coef, double* half_amplitude, double* half_centre,
                       double* half_width, double amplitude, double centre, double width, double level) {
  // The values, the half-width pointers and the elements of the coefficient arrays share one
  // order: amplitude, centre, width. Changing one list alone would pair results with the wrong
  // coefficient.
  return NamedBand(GaussianCurve(), {x, y, w, n}, {amplitude, centre, width}, level,
                   {upper, lower, upper_coef, lower_coef}, {half_amplitude, half_centre, half_width});
}

ErrorCode ConfBndLinear(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                        double* upper_coef, double* lower_coef, double* half_slope, double* half_intercept,
                        double slope, double intercept, double level) {
  return NamedBand(LineCurve(), {x, y, w, n}, {slope, intercept}, level, {upper, lower, upper_coef, lower_coef},
                   {half_slope, half_intercept});
}

ErrorCode ConfBndLog(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double* upper_coef, double* lower_coef, double* half_a, double* half_b, double base, double a,
                     double b, double level) {
  // Tested before the curve is built from the base, so this error comes ahead of those from
  // NamedBand.
  if (base <= 0) return kErrNotPositive;
  return NamedBand(LogarithmCurve(base), {x, y, w, n}, {a, b}, level, {upper, lower, upper_coef, lower_coef},
                   {half_a, half_b});
}

ErrorCode ConfBndPower(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double* upper_coef, double* lower_coef, double* half_a, double* half_b, double a, double b,
                       double level) {
  return NamedBand(PowerCurve(), {x, y, w, n}, {a, b}, level, {upper, lower, upper_coef, lower_coef}, {half_a, half_b});
}

ErrorCode ConfBndPoly(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t m,
                      double* upper, double* lower, double* upper_coef, double* lower_coef, double* half_widths,
                      double level) {
  // Here the half-widths go straight to the caller's array of m values, with no copy in between.
  return PolynomialBand({x, y, w, n}, coef, m, level, {upper, lower, upper_coef, lower_coef, half_widths});
}

ErrorCode PredBndExp(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double a, double b, double level) {
  // With only two pointers given, upper_coef stays null. That alone makes this a prediction band,
  // with the new observation's scatter included and no bounds for the coefficients.
  return NamedBand(ExponentialCurve(), {x, y, w, n}, {a, b}, level, {upper, lower});
}

ErrorCode PredBndGauss(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double amplitude, double centre, double width, double level) {
  return NamedBand(GaussianCurve(), {x, y, w, n}, {amplitude, centre, width}, level, {upper, lower});
}

ErrorCode PredBndLinear(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                        double slope, double intercept, double level) {
  return NamedBand(LineCurve(), {x, y, w, n}, {slope, intercept}, level, {upper, lower});
}

ErrorCode PredBndLog(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double base, double a, double b, double level) {
  if (base <= 0) return kErrNotPositive;
  return NamedBand(LogarithmCurve(base), {x, y, w, n}, {a, b}, level, {upper, lower});
}

ErrorCode PredBndPower(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double a, double b, double level) {
  return NamedBand(PowerCurve(), {x, y, w, n}, {a, b}, level, {upper, lower});
}

ErrorCode PredBndPoly(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t m,
                      double* upper, double* lower, double level) {
  // Shares all checks with the confidence band; only the missing coefficient arrays tell the two
  // apart.
  return PolynomialBand({x, y, w, n}, coef, m, level, {upper, lower});
}

}  // namespace quern
