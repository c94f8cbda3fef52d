/*
 * Fits polynomials by least squares, bisquare or least absolute residuals through one shared path.
 * Each entry point packs its arguments into a Problem and a Criterion and calls FitPolynomial,
 * which runs SizeAndFit and empties the results on an error. SizeAndFit checks lengths and order
 * before it sizes the outputs and calls the core. Unlike y in an in-place fit, y here is only read
 * from, and the fitted values go to an array of their own.
 */
#include "entry/fitting/fit_entry.h"
#include "fitting/linear.h"

namespace {

// Null arrays are those that an entry point does not have.
struct Problem {
  // The entry points fill these by position, and x comes before y. Swapping two handles of the
  // same type would still compile.
  RealVector x, y, weights;
  int32_t order, method;
  IntVector fixed_powers = nullptr;
  RealVector fixed_values = nullptr;
};

// The defaults describe a plain least-squares fit, so such callers pass empty braces.
struct Criterion {
  int32_t kind = kFitLeastSquares;
  int32_t* iterations = nullptr;
  double tolerance = 0, min_residual = 0;
};

ErrorCode SizeAndFit(const Problem& p, const Criterion& criterion, RealVector fitted, RealVector coef,
                     double* measure) {
  const int32_t n = Length(p.y), num_fixed = p.fixed_powers ? Length(p.fixed_powers) : 0;
  // A null handle skips its check, while a handle the entry point does have must pass it. Fixed
  // powers and values are paired, so two powers need two values.
  if (Length(p.x) != n || (p.weights && !WeightsSuit(p.weights, n))) return kErrLengthMismatch;
  if (p.fixed_values && Length(p.fixed_values) != num_fixed) return kErrLengthMismatch;
  QUERN_TRY(quern::CheckPolynomialOrder(n, p.order, num_fixed));
  // The order has been checked by now, so it can size coef: order 3 gives 4 coefficients. The sum
  // is done in 64 bits so that adding 1 cannot overflow.
  if (Resize(fitted, n) != kOk || Resize(coef, int64_t{p.order} + 1) != kOk) return kErrOutOfMemory;
  return quern::PolyFit(Data(p.x), Data(p.y), DataOrNull(p.weights), n, p.order, p.method, DataOrNull(p.fixed_powers),
                        DataOrNull(p.fixed_values), num_fixed, Data(fitted), Data(coef), measure, criterion.kind,
                        criterion.iterations, criterion.tolerance, criterion.min_residual);
}

ErrorCode FitPolynomial(const Problem& problem, const Criterion& criterion, RealVector fitted, RealVector coef,
                        double* measure, int32_t coefficients_only = 0) {
  double unreported;
  // The core still gets a place to write its measure when only coefficients are wanted, and on
  // success the caller's measure is then left as it was. On failure it is in the list to be
  // emptied either way.
  const ErrorCode status = SizeAndFit(problem, criterion, fitted, coef, coefficients_only ? &unreported : measure);
  return EmptyOnError(status, fitted, coef, measure);
}

}  // namespace

ErrorCode PolyFit_head(RealVector x, RealVector y, int32_t order, int32_t method, RealVector fitted, RealVector coef,
                       double* mse) {
  return FitPolynomial({x, y, nullptr, order, method}, {}, fitted, coef, mse);
}

ErrorCode PolyFit80_head(RealVector x, RealVector y, int32_t order, int32_t method, IntVector fixedPowers,
                         RealVector fixedValues, RealVector fitted, RealVector coef, double* mse) {
  return FitPolynomial({x, y, nullptr, order, method, fixedPowers, fixedValues}, {}, fitted, coef, mse);
}

ErrorCode PolyFit81_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                         IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef,
                         double* mse) {
  return FitPolynomial({x, y, weights, order, method, fixedPowers, fixedValues}, {}, fitted, coef, mse);
}

ErrorCode BiPolyFit_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                         IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef, double* mse,
                         int32_t* iterations, int32_t coefficientsOnly, double tolerance) {
  return FitPolynomial({x, y, weights, order, method, fixedPowers, fixedValues}, {kFitBisquare, iterations, tolerance},
                       fitted, coef, mse, coefficientsOnly);
}

ErrorCode LARPolyFit_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                          IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef,
                          double* residual, const int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                          double minResidual) {
  // The caller's count is const, but Criterion holds a plain pointer. The local copy lets the core
  // write to it, and the caller does not see the number of iterations used.
  int32_t limit = *iterations;
  return FitPolynomial({x, y, weights, order, method, fixedPowers, fixedValues},
                       {kFitLeastAbsolute, &limit, tolerance, minResidual}, fitted, coef, residual, coefficientsOnly);
}
