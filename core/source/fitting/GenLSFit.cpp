/*
 * Solves the linear least-squares problem h·coef ≈ y, with h stored by rows, through either the
 * normal equations or the solver's factorisation. The method selects the route to the
 * coefficients, while a covariance comes from the inverted solver on every route. Fitted values
 * and their mean square residual follow from the coefficients.
 */
#include <algorithm>

#include "fitting/linear.h"
#include "linalg/cholesky.h"
#include "linalg/lu.h"
#include "linalg/products.h"

namespace quern {
namespace {

// Squares the condition number of h, the price of a small m by m system.
ErrorCode SolveNormalEquations(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                               int32_t method) {
  // One block holds the matrix and then the right side: for m = 3, 12 values with rhs at index 9.
  Scratch<double> normal(int64_t{m} + 1, m);
  if (!normal) return kErrOutOfMemory;
  double* const rhs = normal + m * m;
  std::fill_n(normal.data(), m * m + m, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    const double* const row = h + k * m;
    const double weight = WeightAt(w, k);
    for (int32_t i = 0; i < m; ++i) {
      // A row {2, 1} of weight 3 adds 12, 6, 6, 3 here, and with y = 5 adds 30, 15 to rhs.
      for (int32_t j = 0; j < m; ++j) normal[i * m + j] = std::fma(row[i] * row[j], weight, normal[i * m + j]);
      rhs[i] = std::fma(row[i] * y[k], weight, rhs[i]);
    }
  }
  return method == kLeastSquaresLu ? EqsByLUDri(normal.data(), m, rhs, coef)
                                   : EqsByCholeskyDri(normal.data(), m, 0, rhs, coef);
}

// If `invert` is set, the solver ends up inverted whatever the method.
ErrorCode SolveBy(int32_t method, ScaledLeastSquares& solver, const double* h, int32_t n, int32_t m, const double* y,
                  const double* w, double* coef, bool invert) {
  using Scaling = ScaledLeastSquares::Scaling;
  const bool normal_equations = method == kLeastSquaresLu || method == kLeastSquaresCholesky;
  // The normal equations bypass the solver, so it is factored for them only when its inverse is
  // wanted.
  if (invert || !normal_equations) QUERN_TRY(solver.Factor(h, n, m, y, w));
  if (method == kLeastSquaresSvd || method == kLeastSquaresUnscaledSvd) {
    QUERN_TRY(solver.Invert(method == kLeastSquaresSvd ? Scaling::kUnitColumns : Scaling::kNone));
    solver.Solve(coef);
    // The solver is inverted by now, which meets the promise of `invert` as well.
    return kOk;
  }
  QUERN_TRY(normal_equations ? SolveNormalEquations(h, n, m, y, w, coef, method) : solver.Substitute(coef));
  return invert ? solver.Invert() : kOk;
}

}  // namespace

ErrorCode GenLSFit(ScaledLeastSquares& solver, const double* h, int32_t n, int32_t m, const double* y, const double* w,
                   double* coef, double* fitted, double* mse, double* covariance, int32_t method) {
  if (m < 1) return kErrOrderTooLow;
  if (n < m) return kErrTooFewPoints;
  // Relies on these two selectors being the lowest and the highest.
  if (method < kLeastSquaresSvd || method > kLeastSquaresUnscaledSvd) return kErrInvalidSelector;
  QUERN_TRY(SolveBy(method, solver, h, n, m, y, w, coef, covariance != nullptr));
  if (covariance) solver.Covariance(covariance);
  // Fitted values are written only if the mse is wanted too.
  if (!fitted || !mse) return kOk;
  QUERN_TRY(AxVect(h, n, m, coef, fitted));
  return MeanSqResidual(y, fitted, w, n, mse);
}

// For callers that have no use for the solver afterwards; the other overload leaves it with them.
ErrorCode GenLSFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                   double* fitted, double* mse, double* covariance, int32_t method) {
  ScaledLeastSquares solver;
  return GenLSFit(solver, h, n, m, y, w, coef, fitted, mse, covariance, method);
}

}  // namespace quern
