// The least absolute residual by iteratively reweighted least squares (Schlossmacher, J. Amer. Statist. Assoc. 68,
// 1973), which comes near the optimum without reaching it.

#include "fitting/linear.h"
#include "fitting/robust.h"
#include "frame/floating.h"
#include "linalg/products.h"

namespace quern {
namespace {

// The steps allowed to the Gaussian fits within, for each pass allowed.
constexpr int64_t kGaussianStartSteps = 10, kGaussianRefitSteps = 5;

// solve(points, is_start, fit) is the curve's least-squares fit.
template <class Solve>
ErrorCode LeastAbsoluteFit(const Curve& curve, const FitPoints& points, const FitOutputs& outputs,
                           const FitStopping& stopping, int32_t* passes, Solve solve,
                           ResistantStart resistant = nullptr) {
  // The curve is fitted once under the caller's weights, then refitted under weights made from its
  // own residuals. One CurveFit serves all these solves, so each refit can start from the
  // coefficients in it.
  CurveFit fit;
  const ErrorCode start = solve(points, true, fit);
  // A start that is merely non-finite is not final: its status goes on to FitFromBothStarts
  // together with the resistant start. Other failures end the fit here.
  if (Failed(start) && start != kErrNonFinite) return start;
  Scratch<double> weights(points.n), work(points.n);
  if (!weights || !work) return kErrOutOfMemory;
  // A descent may begin from coefficients other than those last solved for, so they are put into
  // fit.coef first, where both the residuals and the refits look for them.
  const auto descend = [&](CurveCoefficients& coef, int32_t* count) {
    fit.coef = coef;
    const ErrorCode status = DescendAbsoluteResidual(curve, points, stopping, fit.coef, count, [&] {
      // The array holds the residuals first and is then turned into weights in place, with `work`
      // as scratch. The caller's weights enter anew in each pass and so do not compound.
      for (int32_t i = 0; i < points.n; ++i) weights[i] = curve.Residual(points, fit.coef.data(), i);
      ToLeastAbsoluteWeights(weights, points.w, points.n, work);
      return solve(points.WithWeights(weights), false, fit);
    });
    coef = fit.coef;
    return status;
  };
  CurveCoefficients coef = fit.coef;
  int32_t count = 0;
  QUERN_TRY(
      FitFromBothStarts(curve, points, start, resistant, RobustMeasure::kAbsoluteResidual, descend, coef, &count));
  *passes = count;
  outputs.Store(curve, points, coef, Penalty::kAbsolute);
  return kOk;
}

}  // namespace

ErrorCode LARExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                    double* residual, int32_t method, const double* guess, int32_t* iterations, double tol,
                    double tol2) {
  // *iterations is read as the limit here, before LeastAbsoluteFit stores the number of passes in
  // the same place.
  const FitStopping stopping(*iterations, tol, tol2);
  // The guess serves the first solve alone; a refit continues from the coefficients of the pass
  // before.
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    return SolveExponential(points, method, is_start ? guess : fit.coef.data(), stopping, fit);
  };
  const FitOutputs outputs{{a, b}, y, fitted, residual};
  return LeastAbsoluteFit(ExponentialCurve(), PointsToFit(x, y, w, n), outputs, stopping, iterations, solve,
                          ResistantExponentialStart);
}

ErrorCode LARPowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                      double* residual, const double* guess, int32_t* iterations, double tol, double tol2) {
  const FitStopping stopping(*iterations, tol, tol2);
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    return SolvePower(points, is_start ? guess : fit.coef.data(), stopping, fit);
  };
  const FitOutputs outputs{{a, b}, y, fitted, residual};
  return LeastAbsoluteFit(PowerCurve(), PointsToFit(x, y, w, n), outputs, stopping, iterations, solve,
                          ResistantPowerStart);
}

ErrorCode LARLogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                    double* residual, int32_t* iterations, double base, double tol, double tol2) {
  const FitStopping stopping(*iterations, tol, tol2);
  // The logarithm is solved directly as a line, so there is neither a guess nor a difference
  // between start and refit.
  const auto solve = [base](const FitPoints& points, bool /*is_start*/, CurveFit& fit) {
    return SolveLogarithm(points, base, fit);
  };
  const FitOutputs outputs{{a, b}, y, fitted, residual};
  return LeastAbsoluteFit(LogarithmCurve(base), PointsToFit(x, y, w, n), outputs, stopping, iterations, solve,
                          ResistantLogarithmStart);
}

ErrorCode LARGaussFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                      double* centre, double* width, double* residual, const double* guess, int32_t* iterations,
                      double tol, double tol2) {
  const FitStopping stopping(*iterations, tol, tol2);
  const auto solve = [&](const FitPoints& points, bool is_start, CurveFit& fit) {
    // With a limit of 100, the start may take 1000 steps and each refit 500. The factors are
    // int64_t, so the product is formed in 64 bits.
    const FitStopping inner((is_start ? kGaussianStartSteps : kGaussianRefitSteps) * stopping.limit, tol, tol2);
    return SolveGaussian(points, is_start ? guess : fit.coef.data(), inner, fit);
  };
  const FitOutputs outputs{{amplitude, centre, width}, y, fitted, residual};
  // A caller's guess rules out the resistant start; without one, both starts are available.
  return LeastAbsoluteFit(GaussianCurve(), PointsToFit(x, y, w, n), outputs, stopping, iterations, solve,
                          guess ? nullptr : ResistantGaussianStart);
}

// The model is linear in the coefficients, with the n by m matrix h, so the passes are run here
// without LeastAbsoluteFit. The limit is const, and the number of passes is not reported.
ErrorCode GenLARFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                    double* fitted, double* residual, double* covariance, int32_t method, const int32_t* iterations,
                    double tol, double tol2) {
  if (n < m) return kErrTooFewPoints;
  ScaledLeastSquares solver;
  // Each fit overwrites coef, fitted and *residual. The residual is measured under the caller's w
  // and not under the weights of the pass, which makes the passes comparable.
  const auto fit = [&](const double* weights, double* fit_covariance) -> ErrorCode {
    QUERN_TRY(GenLSFit(solver, h, n, m, y, weights, coef, nullptr, nullptr, fit_covariance, method));
    QUERN_TRY(AxVect(h, n, m, coef, fitted));
    return MeanAbsResidual(y, fitted, w, n, residual);
  };
  QUERN_TRY(fit(w, nullptr));
  Scratch<double> weights(n), best_weights(n), work(n);
  if (!weights || !best_weights || !work) return kErrOutOfMemory;

  const FitStopping stopping(*iterations, tol);
  double best = *residual;
  // The plain fit is the first candidate, so its weights, the caller's, stand until a pass
  // improves on it.
  for (int32_t i = 0; i < n; ++i) best_weights[i] = WeightAt(w, i);
  for (int32_t pass = 0; pass < std::max(stopping.limit, 1); ++pass) {
    const double previous = *residual;
    for (int32_t i = 0; i < n; ++i) weights[i] = y[i] - fitted[i];
    ToLeastAbsoluteWeights(weights, w, n, work);
    QUERN_TRY(fit(weights, nullptr));
    // Reweighting may raise the residual again. The strict comparison keeps the earlier of two
    // equal passes and never accepts a NaN.
    if (*residual < best) {
      best = *residual;
      // The swap saves a copy; what `weights` receives is overwritten by residuals at the next
      // pass.
      std::swap(weights, best_weights);
    }
    if (stopping.Settled(previous, *residual) || std::min(previous, *residual) <= tol2) break;
  }
  // The outputs hold the last pass, not necessarily the best: after residuals of 5, 3 and 4 the
  // weights that gave 3 are fitted again. This is also the one fit that fills the covariance.
  return fit(best_weights, covariance);
}

}  // namespace quern
