// The least-squares fits of the named curves, the goodness of a fit and the Levenberg-Marquardt step.

#include "entry/fitting/fit_entry.h"
#include "fitting/linear.h"
#include "fitting/marquardt.h"
#include "fitting/nonlinear.h"

namespace {

// In these a null `mse` asks for the coefficients alone.

ErrorCode Line(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept, double* mse) {
  // A line needs no starting guess, hence the empty braces. It is the one curve here that reaches
  // its core without AtAnyScale.
  return RunFit(y, x, weights, {},
                [&](const FitArrays& p) { return quern::LinFit(p.x, p.y, p.n, p.w, nullptr, slope, intercept, mse); });
}

ErrorCode Exponential(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method, double* a,
                      double* b, double* mse, int32_t* iterations, double tolerance, double min_mse) {
  // The guess holds two values, one for a and one for b. In {a, mse, 2} the 2 is the power of the
  // y scale that mse follows, while a follows the scale itself. If y grows tenfold, a grows
  // tenfold and mse a hundredfold, and b, a rate along x, stays put.
  return RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, mse, 2}, [&](const FitArrays& p) {
                  return quern::ExpFit(p.x, p.y, p.w, p.n, nullptr, a, b, mse, method, p.guess, iterations, tolerance,
                                       min_mse);
                }));
}

ErrorCode LinearisedExponential(RealVector y, RealVector x, RealVector deviations, double* a, double* b, double* mse) {
  // The deviations arrive in the weights slot, so p.w holds deviations here and not weights. The
  // return type is spelled out so that the early return in QUERN_TRY and the final return agree.
  return RunFit(y, x, deviations, {}, [&](const FitArrays& p) -> ErrorCode {
    quern::Scratch<double> weights;
    if (p.w) {
      QUERN_TRY(weights.Resize(p.n));
      quern::WeightsFromDeviations(p.w, p.n, weights);
    }
    // Only x, y and n come from q. The weights are those made above, from the deviations as they
    // were before any scaling, and `weights` stays unsized when there are none. The linearised
    // method gets no guess and no iteration count.
    return FitAtAnyScale(p, 2, {a, mse, 2}, [&](const FitArrays& q) {
      return quern::ExpFit(q.x, q.y, weights, q.n, nullptr, a, b, mse, kExpFitLinearised, nullptr, nullptr, 0, 0);
    });
  });
}

ErrorCode Power(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a, double* b, double* mse,
                int32_t* iterations, double tolerance, double min_mse) {
  // Only a carries the units of y in a power law, so b is left out of the braces. Doubling y
  // doubles a and quadruples mse.
  return RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, mse, 2}, [&](const FitArrays& p) {
                  return quern::PowerFit(p.x, p.y, p.w, p.n, nullptr, a, b, mse, p.guess, iterations, tolerance,
                                         min_mse);
                }));
}

ErrorCode Gaussian(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude, double* centre,
                   double* width, double* mse, int32_t* iterations, double tolerance, double min_mse) {
  // Three starting values are expected, for amplitude, centre and width. Centre and width are
  // measured along x, so only amplitude is tied to the scale of y.
  return RunFit(y, x, weights, {guess, 3}, AtAnyScale(3, {amplitude, mse, 2}, [&](const FitArrays& p) {
                  return quern::GaussianPeakFit(p.x, p.y, p.w, p.n, nullptr, amplitude, centre, width, mse, p.guess,
                                                iterations, tolerance, min_mse);
                }));
}

ErrorCode Logarithm(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* mse, double base) {
  return RunFit(y, x, weights, {}, AtAnyScale(2, {a, mse, 2}, [&](const FitArrays& p) {
                  return quern::LogFit(p.x, p.y, p.w, p.n, nullptr, a, b, mse, base);
                }));
}

ErrorCode Goodness(RealVector y, RealVector fitted, RealVector weights, int32_t dof, double* sse, double* r_square,
                   double* rmse) {
  // Emptiness is judged before lengths, so an empty y gives kErrEmptyInput whatever the other
  // arrays hold.
  if (IsEmpty(y)) return kErrEmptyInput;
  if (Length(fitted) != Length(y) || !WeightsSuit(weights, Length(y))) return kErrLengthMismatch;
  return quern::GoodnessOfFit(Data(y), Length(y), Data(fitted), DataOrNull(weights), dof, sse, r_square, rmse);
}

// The core works on the caller's coef in place. The length m of coef sets the other shapes: three
// coefficients need a 3 by 3 alpha and a beta of 3. A wrong shape gives the same code as an empty
// coef.
ErrorCode Step(RealVector coef, RealMatrix alpha, RealVector beta, double lambda) {
  const int32_t m = Length(coef);
  if (m < 1 || !HasShape(alpha, m, m) || Length(beta) != m) return kErrEmptyInput;
  QUERN_TRY(quern::GetNewCoef(Data(alpha), Data(beta), m, Data(coef), lambda));
  // The core can return without an error and still leave NaN in coef. Turning that into
  // kErrSingular keeps such values from passing as a valid step.
  return quern::HasNaN(Data(coef), m) ? kErrSingular : kOk;
}

}  // namespace

ErrorCode LinFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept, double* mse) {
  // y is listed among the results, so a failed fit empties the caller's y along with the
  // coefficients and mse.
  return EmptyOnError(Line(y, x, weights, slope, intercept, mse), y, slope, intercept, mse);
}

HostStatus LinFitCoef_head(RealVector y, RealVector x, double* slope, double* intercept, ErrorCode* errorOut) {
  return LinFitCoef80_head(y, x, nullptr, slope, intercept, errorOut);
}

HostStatus LinFitCoef80_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                             ErrorCode* errorOut) {
  // y is not in this list, so a failure does not empty it. The code goes to errorOut, and the
  // return value is a host status.
  return Report(Line(y, x, weights, slope, intercept, nullptr), errorOut, slope, intercept);
}

ErrorCode ExpFit80_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method, double* a,
                        double* b, double* mse, int32_t* iterations, double tolerance, double minMse) {
  return EmptyOnError(Exponential(y, x, weights, guess, method, a, b, mse, iterations, tolerance, minMse), y, a, b,
                      mse);
}

// Here method comes before guess, the reverse of ExpFit80_head. Both entry points hand them to
// Exponential in the same order.
ErrorCode ExpFitCoef80_head(RealVector y, RealVector x, RealVector weights, int32_t method, RealVector guess, double* a,
                            double* b, int32_t* iterations, double tolerance, double minMse) {
  return EmptyOnError(Exponential(y, x, weights, guess, method, a, b, nullptr, iterations, tolerance, minMse), a, b);
}

ErrorCode ExpFit_head(RealVector y, RealVector x, RealVector deviations, double* a, double* b, double* mse) {
  return EmptyOnError(LinearisedExponential(y, x, deviations, a, b, mse), y, a, b, mse);
}

ErrorCode ExpFitCoef_head(RealVector y, RealVector x, double* a, double* b) {
  return EmptyOnError(LinearisedExponential(y, x, nullptr, a, b, nullptr), a, b);
}

ErrorCode PowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a, double* b,
                        double* mse, int32_t* iterations, double tolerance, double minMse) {
  return EmptyOnError(Power(y, x, weights, guess, a, b, mse, iterations, tolerance, minMse), y, a, b, mse);
}

ErrorCode PowerFitCoef_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a, double* b,
                            int32_t* iterations, double tolerance, double minMse) {
  return EmptyOnError(Power(y, x, weights, guess, a, b, nullptr, iterations, tolerance, minMse), a, b);
}

ErrorCode GaussianPeakFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude,
                               double* centre, double* width, double* mse, int32_t* iterations, double tolerance,
                               double minMse) {
  const ErrorCode status = Gaussian(y, x, weights, guess, amplitude, centre, width, mse, iterations, tolerance, minMse);
  return EmptyOnError(status, y, amplitude, centre, width, mse);
}

ErrorCode GaussianPeakFitCoef_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude,
                                   double* centre, double* width, int32_t* iterations, double tolerance,
                                   double minMse) {
  const ErrorCode status =
      Gaussian(y, x, weights, guess, amplitude, centre, width, nullptr, iterations, tolerance, minMse);
  return EmptyOnError(status, amplitude, centre, width);
}

ErrorCode LogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* mse, double base) {
  return EmptyOnError(Logarithm(y, x, weights, a, b, mse, base), y, a, b, mse);
}

ErrorCode LogFitCoef_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double base) {
  // The base is judged before the data, so a bad base gives kErrNotPositive even when y is empty.
  // LogFit_head passes its base on to the core unchecked.
  return EmptyOnError(quern::IsLogBase(base) ? Logarithm(y, x, weights, a, b, nullptr, base) : kErrNotPositive, a, b);
}

ErrorCode GoodnessOfFit_head(RealVector y, RealVector fitted, RealVector weights, int32_t dof, double* sse,
                             double* rSquare, double* rmse) {
  return EmptyOnError(Goodness(y, fitted, weights, dof, sse, rSquare, rmse), sse, rSquare, rmse);
}

HostStatus GetNewCoef_head(RealVector coef, RealMatrix alpha, RealVector beta, const double* lambda,
                           ErrorCode* errorOut) {
  // lambda is read unconditionally and must not be null. A failed step empties coef, so a caller
  // who wants to retry with another lambda has to keep its own copy.
  return Report(Step(coef, alpha, beta, *lambda), errorOut, coef);
}
