/*
 * Fits a linear model robustly by reweighted least squares. A first fit with the caller's weights
 * gives residuals, from which bisquare weights are made for the next fit, until the coefficients
 * settle or the passes run out. Both fitted and mse must be given, since each pass reads them.
 */
#include <algorithm>

#include "fitting/linear.h"
#include "fitting/robust.h"
#include "frame/floating.h"

namespace quern {

ErrorCode GenBisquareFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                         double* fitted, double* mse, double* covariance, int32_t method, int32_t* iterations,
                         double* final_weights, double tol) {
  if (n < m) return kErrTooFewPoints;
  if (HasNonFiniteReal(y, n) || HasNonFiniteReal(h, n * m) || (w && HasNonFiniteReal(w, n))) return kErrNonFinite;
  ScaledLeastSquares solver;
  const auto fit = [&](const double* weights, double* fit_covariance) -> ErrorCode {
    QUERN_TRY(GenLSFit(solver, h, n, m, y, weights, coef, fitted, mse, fit_covariance, method));
    return HasNonFiniteReal(mse, 1) ? kErrNaNInIteration : kOk;
  };
  // Only this fit fills the covariance, so it belongs to the caller's weights and not to the
  // bisquare ones.
  QUERN_TRY(fit(w, covariance));

  // With only m points left any fit would be exact, and tell nothing.
  BisquareWeights bisquare(w, n, m + 1);
  Scratch<double> previous(m);
  if (!bisquare || !previous) return kErrOutOfMemory;
  QUERN_TRY(bisquare.SetLeverages(solver, h, m));

  const FitStopping stopping(*iterations, tol);
  // A tolerance of 1e-4 makes this 1e-8.
  const double small_mse = 1e-4 * stopping.tolerance;
  const auto close = [&](double now, double before) {
    return std::abs(now - before) <= stopping.tolerance * std::abs(now);
  };
  int32_t passes = 0;
  // A limit of 0 still allows one pass, unless the first fit is already this close.
  for (bool settled = false; !settled && passes < std::max(stopping.limit, 1) && *mse > small_mse; ++passes) {
    BisquareWeights::Outcome outcome;
    QUERN_TRY(bisquare.Update([&](int32_t i) { return y[i] - fitted[i]; }, &outcome));
    // Leaves before the count goes up, so passes equals the number of refits.
    if (outcome == BisquareWeights::Outcome::kExactFit) break;
    if (outcome == BisquareWeights::Outcome::kTooFewKept) return kErrNaNInIteration;
    std::copy_n(coef, m, previous.data());
    QUERN_TRY(fit(bisquare.weights(), nullptr));
    settled = std::equal(coef, coef + m, previous.data(), close);
  }
  // Without a refit the caller's array is left as it was.
  if (final_weights && passes > 0) std::copy_n(bisquare.weights(), n, final_weights);
  *iterations = passes;
  return kOk;
}

}  // namespace quern
