// The exponential, and the power law, which is an exponential in log x.

#include <algorithm>

#include "fitting/linear.h"
#include "fitting/nonlinear.h"
#include "frame/arrays.h"
#include "frame/floating.h"

namespace quern {
namespace {

// A line through log |y| against abscissa(x), for the points on the side of zero where most are. The weights y² undo
// to first order what the logarithm does to the errors.
template <class Abscissa>
ErrorCode SolveLinearised(const FitPoints& points, Abscissa abscissa, CurveFit& fit) {
  double* const t = fit.Transformed(3, points.n);
  if (!t) return kErrOutOfMemory;
  double *const log_y = t + points.n, *const weights = log_y + points.n;

  const int32_t sign = MajoritySign(points.y, points.n);
  double largest = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    if (points.Weight(i) != 0) largest = std::max(largest, sign * points.y[i]);
  }
  int32_t count = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double size = sign * points.y[i];
    if (!(size > 0) || points.Weight(i) == 0) continue;
    t[count] = abscissa(points.x[i]);
    log_y[count] = std::log(size);
    weights[count++] = points.Weight(i) * (size / largest) * (size / largest);
  }
  if (count < 2) return kErrTooFewPoints;

  const LineMoments line = MomentsOfLine({t, log_y, weights, count});
  fit.coef = {sign * std::exp(line.InterceptFor(line.slope)), line.slope};
  return std::isfinite(fit.coef[0]) && fit.coef[0] != 0 ? kOk : kErrNonFinite;
}

// Noise about 0 or an outlier can so mislead the linearised fit that it explains next to nothing, and steps from there
// end in the wrong valley. Such a start must compete with curves that rise or fall by e, e², e⁴, … over the data.
template <class Abscissa>
ErrorCode EstimateStart(const Curve& curve, const FitPoints& points, Abscissa abscissa, CurveFit& fit) {
  constexpr double kPoorShare = 0.5;
  constexpr int32_t kSteepest = 32;
  QUERN_TRY(SolveLinearised(points, abscissa, fit));
  double least = curve.Measure(Penalty::kSquare, points, fit.coef.data());
  const double total = MeanPenalty(Penalty::kSquare, points.w, points.n, [&](int32_t i) { return points.y[i]; });
  if (!(least > kPoorShare * total)) return kOk;

  const auto [first, last] = std::minmax_element(points.x, points.x + points.n);
  const double range = abscissa(*last) - abscissa(*first);
  for (int32_t growth = 1; growth <= kSteepest; growth *= 2) {
    for (const double rate : {-growth / range, growth / range}) {
      CurveCoefficients trial{iDNaN, rate};
      ProjectAmplitude(curve, points, trial);
      if (const double mse = curve.Measure(Penalty::kSquare, points, trial.data()); mse < least) {
        least = mse;
        fit.coef = trial;
      }
    }
  }
  return kOk;
}

double Identity(double x) { return x; }
double Logarithm(double x) { return std::log(x); }

}  // namespace

ErrorCode SolveExponential(const FitPoints& points, int32_t method, const double* guess, const FitStopping& stopping,
                           CurveFit& fit) {
  if (points.n < 2) return kErrNeedTwoValues;
  if (method != kExpFitLinearised && method != kExpFitIterated) return kErrInvalidSelector;
  QUERN_TRY(CheckFitWeights(points, 2));
  if (method == kExpFitLinearised) return SolveLinearised(points, Identity, fit);
  if (!fit.StartFrom(guess, 2)) QUERN_TRY(EstimateStart(ExponentialCurve(), points, Identity, fit));
  return RefineByWholeSteps(ExponentialCurve(), points, stopping, fit);
}

ErrorCode SolvePower(const FitPoints& points, const double* guess, const FitStopping& stopping, CurveFit& fit) {
  QUERN_TRY(CheckFitPoints(points, 2));
  QUERN_TRY(CheckPositiveAbscissas(points));
  if (!fit.StartFrom(guess, 2)) QUERN_TRY(EstimateStart(PowerCurve(), points, Logarithm, fit));
  return RefineByWholeSteps(PowerCurve(), points, stopping, fit);
}

ErrorCode ExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                 double* mse, int32_t method, const double* guess, int32_t* max_iterations, double tolerance,
                 double min_mse) {
  const FitPoints points = PointsToFit(x, y, w, n);
  const FitStopping stopping(method == kExpFitIterated ? *max_iterations : 0, tolerance, min_mse);
  CurveFit fit;
  QUERN_TRY(SolveExponential(points, method, guess, stopping, fit));
  if (fit.iterated) *max_iterations = fit.steps;
  FitOutputs{{a, b}, y, fitted, mse}.Store(ExponentialCurve(), points, fit.coef);
  return kOk;
}

ErrorCode PowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, const double* guess, int32_t* max_iterations, double tolerance, double min_mse) {
  const FitPoints points = PointsToFit(x, y, w, n);
  CurveFit fit;
  QUERN_TRY(SolvePower(points, guess, FitStopping(*max_iterations, tolerance, min_mse), fit));
  *max_iterations = fit.steps;
  FitOutputs{{a, b}, y, fitted, mse}.Store(PowerCurve(), points, fit.coef);
  return kOk;
}

}  // namespace quern
