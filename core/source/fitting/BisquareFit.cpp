// The bisquare fits of the named curves.

#include "fitting/linear.h"
#include "fitting/robust.h"

namespace quern {
namespace {

// The steps allowed to the least-squares fits within.
constexpr int32_t kStartLimit = 100, kRefitLimit = 50;
// The Gaussian has its own limits, larger than those of the exponential and the power curve.
constexpr int32_t kGaussianStartLimit = 500, kGaussianRefitLimit = 300;
// Used for the refits only; the Gaussian's first fit stops at the default tolerance.
constexpr double kGaussianRefitTolerance = 1e-8;

// solve(points, is_start, fit) is the curve's least-squares fit.
template <class Solve>
ErrorCode BisquareFit(const Curve& curve, const FitPoints& points, const FitOutputs& outputs, int32_t* iterations,
                      double tolerance, Solve solve, ResistantStart resistant = nullptr) {
  // *iterations is the limit on entry and the number of passes on return, so it must be read here
  // before it is overwritten. A failure leaves it unchanged.
  const FitStopping stopping(*iterations, tolerance);
  CurveFit fit;
  const ErrorCode start = solve(points, true, fit);
  // A first fit that fails as not finite does not end the matter. Its status goes on to
  // FitFromBothStarts, together with the resistant start if the curve has one.
  if (Failed(start) && start != kErrNonFinite) return start;
  // Runs the reweighted fits from the coefficients it is given. They are first copied into `fit`,
  // because each refit writes its result there and the Gaussian's also starts from there. The
  // result is copied back even if the status is a failure.
  const auto reweight = [&](CurveCoefficients& coef, int32_t* passes) {
    fit.coef = coef;
    const ErrorCode status = IterateBisquare(curve, points, stopping, fit.coef, passes,
                                             [&](const FitPoints& weighted) { return solve(weighted, false, fit); });
    coef = fit.coef;
    return status;
  };
  CurveCoefficients coef = fit.coef;
  int32_t passes = 0;
  QUERN_TRY(FitFromBothStarts(curve, points, start, resistant, RobustMeasure::kBisquareLoss, reweight, coef, &passes));
  *iterations = passes;
  // Reached only on success, so no earlier failure stores anything in the outputs.
  outputs.Store(curve, points, coef);
  return kOk;
}

FitStopping GrowthStopping(bool is_start, double min_mse) {
  return FitStopping(is_start ? kStartLimit : kRefitLimit, kDefaultFitTolerance, min_mse);
}

}  // namespace

ErrorCode BiExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, int32_t method, const double* guess, int32_t* iterations, double tol, double tol2) {
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    // The caller's guess serves the first fit only. The refits to reweighted points pass null
    // instead, and have the smaller step limit from GrowthStopping.
    return SolveExponential(points, method, is_start ? guess : nullptr, GrowthStopping(is_start, tol2), fit);
  };
  return BisquareFit(ExponentialCurve(), PointsToFit(x, y, w, n), {{a, b}, y, fitted, mse}, iterations, tol, solve,
                     ResistantExponentialStart);
}

ErrorCode BiPowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                     double* mse, const double* guess, int32_t* iterations, double tol, double tol2) {
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    return SolvePower(points, is_start ? guess : nullptr, GrowthStopping(is_start, tol2), fit);
  };
  return BisquareFit(PowerCurve(), PointsToFit(x, y, w, n), {{a, b}, y, fitted, mse}, iterations, tol, solve,
                     ResistantPowerStart);
}

ErrorCode BiGaussFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                     double* centre, double* width, double* mse, const double* guess, int32_t* iterations, double tol,
                     double tol2) {
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    if (is_start)
      return SolveGaussian(points, guess, FitStopping(kGaussianStartLimit, kDefaultFitTolerance, tol2), fit);
    // Unlike the exponential and power fits, a refit here continues from the coefficients of the
    // pass before, which are still in `fit`.
    return SolveGaussian(points, fit.coef.data(), FitStopping(kGaussianRefitLimit, kGaussianRefitTolerance, tol2), fit);
  };
  const FitOutputs outputs{{amplitude, centre, width}, y, fitted, mse};
  // A guess from the caller rules out the resistant start, so the fit then begins from the guess
  // alone.
  return BisquareFit(GaussianCurve(), PointsToFit(x, y, w, n), outputs, iterations, tol, solve,
                     guess ? nullptr : ResistantGaussianStart);
}

ErrorCode BiLinearFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* slope,
                      double* intercept, double* mse, int32_t* iterations, double tol) {
  const FitOutputs outputs{{slope, intercept}, y, fitted, mse};
  // Two points determine the line, so there are no residuals to reweight.
  if (n == 2) return LineThroughTwoPoints(PointsToFit(x, y, w, n), outputs, iterations);
  // The line needs neither a guess nor a stopping rule, so first fits and refits are the same. No
  // resistant start is passed either.
  const auto solve = [](const FitPoints& points, bool /*is_start*/, CurveFit& fit) {
    return SolveLine(points, fit.coef.data());
  };
  return BisquareFit(LineCurve(), PointsToFit(x, y, w, n), outputs, iterations, tol, solve);
}

ErrorCode BiLogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, int32_t* iterations, double base, double tol) {
  // The base is captured because the solver must use the same one as the curve passed to
  // BisquareFit; otherwise the residuals would belong to another curve.
  const auto solve = [base](const FitPoints& points, bool /*is_start*/, CurveFit& fit) {
    return SolveLogarithm(points, base, fit);
  };
  return BisquareFit(LogarithmCurve(base), PointsToFit(x, y, w, n), {{a, b}, y, fitted, mse}, iterations, tol, solve,
                     ResistantLogarithmStart);
}

}  // namespace quern
