/*
 * Fits a nonlinear model by damped least squares, with the reciprocal squares of the deviations as
 * weights. Minimise tries a step from the normal sums at the current coefficients, accepts it
 * unless chi-square rises, and adjusts the damping either way. NonLinearFitWithMaxIters prepares
 * the evaluator, and afterwards derives the error, covariance and fitted values from the final
 * coefficients.
 */
#include <algorithm>

#include "fitting/marquardt.h"

namespace quern {
namespace {

constexpr double kFirstDamping = 1e-3, kDampingFactor = 10;
constexpr double kSmallGain = 1e-3, kSmallRelativeGain = 1e-5, kSettledChange = 1e-6;

// The caller's model has no data of its own, and so travels as the data.
double NonLinearFitWithMaxItersCallback(double x, const double* coef, int32_t m, void* data) {
  // The data is the address of the caller's function pointer, which must outlive the evaluator.
  return (*static_cast<ModelFunction*>(data))(x, coef, m, data);
}

// Ends at the second small gain since the last loss.
ErrorCode Minimise(ModelEvaluator& evaluator, int32_t n, double* coef, int32_t m, int32_t limit, int32_t* count) {
  Scratch<double> alpha(m, m), beta(m), trial(m);
  if (!alpha || !beta || !trial) return kErrOutOfMemory;
  const auto chi_square = [&](const double* at) { return n * evaluator.Measure(Penalty::kSquare, at); };
  QUERN_TRY(evaluator.Evaluate(coef, {alpha, nullptr, beta, nullptr}));

  double current = chi_square(coef), lambda = kFirstDamping;
  bool settled = false;
  for (int32_t small_gains = 0; small_gains < 2; ++*count) {
    // Rejected steps count towards the limit too. Reaching it is a success only if the last step
    // hardly changed chi-square.
    if (*count >= limit) return settled ? kOk : kErrNoConvergence;
    std::copy_n(coef, m, trial.data());
    const ErrorCode status = GetNewCoef(alpha, beta, m, trial, lambda);
    // No finite step can be had, so the coefficients last accepted stand as the result.
    if (status == kErrNonFinite) break;
    QUERN_TRY(status);

    const double next = chi_square(trial), gain = current - next;
    settled = gain == 0 || std::abs(gain) < kSettledChange * current;
    if (gain >= 0) {
      // At a chi-square of 2000, a gain of 0.01 is small, being below 1e-5 · 2000 = 0.02.
      small_gains += gain < kSmallGain || gain < kSmallRelativeGain * current;
      lambda /= kDampingFactor;
      current = next;
      std::copy_n(trial.data(), m, coef);
      QUERN_TRY(evaluator.Evaluate(coef, {alpha, nullptr, beta, nullptr}));
    } else {
      // A NaN chi-square also lands here, since no comparison with it holds. The sums at coef
      // remain valid, so only the damping changes.
      small_gains = 0;
      lambda *= kDampingFactor;
    }
  }
  return kOk;
}

}  // namespace

ErrorCode NonLinearFitWithMaxIters(const double* x, const double* y, const double* deviations, int32_t n,
                                   ModelFunction model, ModelDerivativeFunction derivative, double* coef, int32_t m,
                                   int32_t max_iterations, int32_t* iterations, double* fitted, double* mse,
                                   double* covariance) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (n < m) return kErrTooFewPoints;
  Scratch<double> weights(n);
  if (!weights) return kErrOutOfMemory;
  if (deviations) WeightsFromDeviations(deviations, n, weights);
  const FitPoints points{x, y, deviations ? weights.data() : nullptr, n};

  ModelEvaluator evaluator(points, m, NonLinearFitWithMaxItersCallback, derivative, nullptr, &model);
  QUERN_TRY(evaluator.Prepare(kFitLeastSquares));
  int32_t count = 0;
  const ErrorCode status = Minimise(evaluator, n, coef, m, StepsAllowed(max_iterations), &count);
  // Running out of steps still fills the outputs; the status is returned at the end.
  if (Failed(status) && status != kErrNoConvergence) return status;

  if (iterations) *iterations = count;
  // This mean is unweighted, even where deviations weighted the fit.
  if (mse) *mse = MeanPenalty(Penalty::kSquare, nullptr, n, [&](int32_t i) { return evaluator.Residual(i, coef); });
  if (covariance) {
    ScaledLeastSquares solver;
    QUERN_TRY(solver.Factor(n, m, points.w, [&](int32_t i, double* row) {
      ModelDerivative(NonLinearFitWithMaxItersCallback, derivative, coef, row, m, &model, x[i]);
      return 0.0;
    }));
    QUERN_TRY(solver.Invert());
    solver.Covariance(covariance);
  }
  for (int32_t i = 0; fitted && i < n; ++i) fitted[i] = evaluator.Value(i, coef);
  return status;
}

}  // namespace quern
