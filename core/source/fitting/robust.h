// Fits that outliers do not pull: by bisquare weights, and by the least absolute residual.
//
// The outputs of the named curves are as FitOutputs describes; those on a design matrix need `fitted` and their
// measure. `iterations` is read as the limit and, unless it is const, receives the passes made.

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "fitting/curves.h"
#include "fitting/nonlinear.h"
#include "fitting/reweighting.h"
#include "frame/floating.h"

namespace quern {

ErrorCode BiExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, int32_t method, const double* guess, int32_t* iterations, double tol, double tol2);
ErrorCode BiPowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                     double* mse, const double* guess, int32_t* iterations, double tol, double tol2);
ErrorCode BiGaussFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                     double* centre, double* width, double* mse, const double* guess, int32_t* iterations, double tol,
                     double tol2);
ErrorCode BiLinearFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* slope,
                      double* intercept, double* mse, int32_t* iterations, double tol);
ErrorCode BiLogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, int32_t* iterations, double base, double tol);

// If there was a refit, `final_weights` receives its weights. It may be null, or w.
ErrorCode GenBisquareFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                         double* fitted, double* mse, double* covariance, int32_t method, int32_t* iterations,
                         double* final_weights, double tol);

ErrorCode LARExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                    double* residual, int32_t method, const double* guess, int32_t* iterations, double tol,
                    double tol2);
ErrorCode LARPowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                      double* residual, const double* guess, int32_t* iterations, double tol, double tol2);
ErrorCode LARLogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                    double* residual, int32_t* iterations, double base, double tol, double tol2);
ErrorCode LARGaussFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                      double* centre, double* width, double* residual, const double* guess, int32_t* iterations,
                      double tol, double tol2);
ErrorCode LARLinearFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* slope,
                       double* intercept, double* residual, int32_t* iterations, double tol, double tol2);
ErrorCode GenLARFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                    double* fitted, double* residual, double* covariance, int32_t method, const int32_t* iterations,
                    double tol, double tol2);

// The loops beneath them, which the bounded lines share. Each starts from the least-squares coefficients in `coef`.

// Calls refit(points with new weights), which updates `coef`, until one coefficient has settled; at least once,
// unless the fit is exact or too few points keep a weight.
template <class Refit>
ErrorCode IterateBisquare(const Curve& curve, const FitPoints& points, const FitStopping& stopping,
                          const CurveCoefficients& coef, int32_t* passes, Refit refit) {
  ScaledLeastSquares solver;
  BisquareWeights bisquare(points.w, points.n, curve.size);
  if (!bisquare) return kErrOutOfMemory;
  const bool constant_jacobian = curve.Is(LineCurve());

  int32_t count = 0;
  for (bool settled = false; !settled && count < std::max(stopping.limit, 1); ++count) {
    if (count == 0 || !constant_jacobian) QUERN_TRY(bisquare.SetLeverages(solver, curve, points.x, coef.data()));
    BisquareWeights::Outcome outcome;
    QUERN_TRY(bisquare.Update([&](int32_t i) { return curve.Residual(points, coef.data(), i); }, &outcome));
    if (outcome != BisquareWeights::Outcome::kWeighted) break;

    const CurveCoefficients previous = coef;
    QUERN_TRY(refit(points.WithWeights(bisquare.weights())));
    for (int32_t k = 0; k < curve.size; ++k) {
      settled |= std::abs(previous[k] - coef[k]) <= stopping.tolerance * std::abs(previous[k]);
    }
  }
  *passes = count;
  return kOk;
}

// Calls pass(), which updates `coef`, while the mean absolute residual falls, and leaves the best coefficients.
template <class Pass>
ErrorCode DescendAbsoluteResidual(const Curve& curve, const FitPoints& points, const FitStopping& stopping,
                                  CurveCoefficients& coef, int32_t* passes, Pass pass) {
  double current = curve.Measure(Penalty::kAbsolute, points, coef.data()), previous = 2 * current;
  int32_t count = 0;
  for (; count < stopping.limit && !stopping.Converged(previous, current) && current < previous; ++count) {
    const CurveCoefficients start = coef;
    QUERN_TRY(pass());
    previous = std::exchange(current, curve.Measure(Penalty::kAbsolute, points, coef.data()));
    if (!(current < previous)) coef = start;
  }
  *passes = count;
  return kOk;
}

// A start that outliers do not pull: the line of the least absolute residual through log |y| against x, or log x, for
// the points on the side of zero where most are. Where least squares give a far point or two the curve to themselves,
// the robust fits of the exponential and the power law take this as a second start.
// Codes: kErrTooFewPoints for fewer than two such points; kErrNonFinite for an amplitude beyond the doubles; those of
// the line.
ErrorCode EstimateResistantStart(const FitPoints& points, bool in_log_x, CurveCoefficients& coef);
inline ErrorCode ResistantExponentialStart(const Curve& /*curve*/, const FitPoints& points, CurveCoefficients& coef) {
  return EstimateResistantStart(points, false, coef);
}
inline ErrorCode ResistantPowerStart(const Curve& /*curve*/, const FitPoints& points, CurveCoefficients& coef) {
  return EstimateResistantStart(points, true, coef);
}

// The same for the logarithm of `curve`: the line of the least absolute residual through y against log |x|.
// Codes: kErrNonFinite if its scale is beyond the doubles; those of the line.
ErrorCode ResistantLogarithmStart(const Curve& curve, const FitPoints& points, CurveCoefficients& coef);

// The same for a peak or a dip over 0: the moments of what lies beyond 0 on the side that holds more, after each value
// is replaced by the median of it and of its neighbours in x, two on each side.
// Codes: kErrMissingInput if nothing remains on either side.
ErrorCode ResistantGaussianStart(const Curve& curve, const FitPoints& points, CurveCoefficients& coef);

// A second start for a robust fit, or null for none.
using ResistantStart = ErrorCode (*)(const Curve& curve, const FitPoints& points, CurveCoefficients& coef);
enum class RobustMeasure { kAbsoluteResidual, kBisquareLoss };

// Runs fit(coef, passes), which reweights from `coef` and updates it, from the start that `resistant` gives, and keeps
// the result if it is better by the measure of the fit: the mean absolute residual, or the bisquare loss. A start that
// cannot be had, or a fit from it that fails, leaves `coef` and `passes` as they are, unless memory ran out.
template <class Fit>
ErrorCode TryResistantStart(const Curve& curve, const FitPoints& points, ResistantStart resistant,
                            RobustMeasure measure, Fit fit, CurveCoefficients& coef, int32_t* passes) {
  if (!resistant) return kOk;
  CurveCoefficients other{};
  int32_t other_passes = 0;
  ErrorCode status = resistant(curve, points, other);
  if (!Failed(status)) status = fit(other, &other_passes);
  if (status == kErrOutOfMemory) return status;
  if (Failed(status)) return kOk;
  bool better;
  if (measure == RobustMeasure::kAbsoluteResidual) {
    const double current = curve.Measure(Penalty::kAbsolute, points, coef.data());
    better = curve.Measure(Penalty::kAbsolute, points, other.data()) < current || std::isnan(current);
  } else {
    Scratch<double> residuals(3, points.n);
    if (!residuals) return kErrOutOfMemory;
    double deviations[2];
    double* const r = residuals;
    for (int32_t i = 0; i < points.n; ++i) {
      r[i] = curve.Residual(points, coef.data(), i);
      r[points.n + i] = curve.Residual(points, other.data(), i);
    }
    better = HasNaN(r, points.n) ||
             (!HasNaN(r + points.n, points.n) &&
              LeastBisquareLoss(r, points.w, points.n, 2, r + 2 * points.n, deviations, LossScale::kLargest) == 1);
  }
  if (better) {
    coef = other;
    *passes = other_passes;
  }
  return kOk;
}

// Runs fit(coef, passes) from the least-squares start in `coef`, whose fit gave `start`, and then from the start that
// `resistant` gives, as TryResistantStart does.
template <class Fit>
ErrorCode FitFromBothStarts(const Curve& curve, const FitPoints& points, ErrorCode start, ResistantStart resistant,
                            RobustMeasure measure, Fit fit, CurveCoefficients& coef, int32_t* passes) {
  const ErrorCode status = Failed(start) ? start : fit(coef, passes);
  // Where the far points leave least squares no usable curve, as a logarithm so flat that its scale is beyond the
  // doubles, the resistant start may still give one. Weights that are not finite are no such case.
  const bool finite_weights =
      !points.w || std::all_of(points.w, points.w + points.n, [](double w) { return std::isfinite(w); });
  if (status == kErrNonFinite && resistant && finite_weights) {
    const ErrorCode found = resistant(curve, points, coef);
    if (found == kErrOutOfMemory) return found;
    return Failed(found) ? status : fit(coef, passes);
  }
  QUERN_TRY(status);
  return TryResistantStart(curve, points, resistant, measure, fit, coef, passes);
}

// Every robust line through two points, whatever their weights. It takes no pass.
ErrorCode LineThroughTwoPoints(const FitPoints& points, const FitOutputs& outputs, int32_t* passes);

// Moves slope and intercept, each within its bounds, to the line of the least absolute residual.
// Codes: kErrDegenerateLayout for more than one x = 0.
ErrorCode DescendToMedianLine(const FitPoints& points, const double* upper, const double* lower,
                              const FitStopping& stopping, CurveCoefficients& coef, int32_t* passes);

}  // namespace quern
