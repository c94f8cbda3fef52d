// The bisquare and least-absolute-residual fits of the named curves.

#include "fitting/robust.h"

#include "entry/fitting/fit_entry.h"

ErrorCode BiLinearFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                           double* mse, int32_t* iterations, int32_t coefficientsOnly, double tolerance) {
  // `out` groups y, the measure and the coefficients-only flag, and it takes the place of y and
  // mse in the EmptyOnError list below.
  const FitInPlace out{y, mse, coefficientsOnly};
  // The lambda captures by reference, parameters and `out` included, so it must not be kept beyond
  // this call. The other fits below follow the same pattern.
  const auto core = [&](const FitArrays& p) {
    return quern::BiLinearFit(p.x, p.y, p.w, p.n, nullptr, slope, intercept, out.Measure(), iterations, tolerance);
  };
  // As with the plain line fit, the core is passed to RunFit directly, with no guess and no
  // scaling step.
  return EmptyOnError(RunFit(y, x, weights, {}, core), out, slope, intercept);
}

ErrorCode BiExpFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method, double* a,
                        double* b, double* mse, int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                        double minMse) {
  const FitInPlace out{y, mse, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::BiExpFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), method, p.guess, iterations, tolerance,
                           minMse);
  };
  // The same out.Measure() goes to the core and to the scaling braces, so the value the core
  // writes is the one that gets rescaled. The final 2 fits a mean of squares: y ten times larger
  // makes it a hundred times larger.
  return EmptyOnError(RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, out.Measure(), 2}, core)), out, a, b);
}

ErrorCode BiPowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a, double* b,
                          double* mse, int32_t* iterations, int32_t coefficientsOnly, double tolerance, double minMse) {
  const FitInPlace out{y, mse, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::BiPowerFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), p.guess, iterations, tolerance, minMse);
  };
  // The first 2 matches the number of coefficients, and the 2 inside the braces is the power for
  // the measure. They are equal here by coincidence, as the Gaussian fit with its 3 and 2 shows.
  return EmptyOnError(RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, out.Measure(), 2}, core)), out, a, b);
}

ErrorCode BiGaussFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude,
                          double* centre, double* width, double* mse, int32_t* iterations, int32_t coefficientsOnly,
                          double tolerance, double minMse) {
  const FitInPlace out{y, mse, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::BiGaussFit(p.x, p.y, p.w, p.n, nullptr, amplitude, centre, width, out.Measure(), p.guess, iterations,
                             tolerance, minMse);
  };
  // The guess needs three values, but only the amplitude is rescaled. Centre and width lie along x
  // and do not change when y is multiplied by a constant.
  return EmptyOnError(RunFit(y, x, weights, {guess, 3}, AtAnyScale(3, {amplitude, out.Measure(), 2}, core)), out,
                      amplitude, centre, width);
}

ErrorCode BiLogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* mse,
                        int32_t* iterations, int32_t coefficientsOnly, double base, double tolerance) {
  const FitInPlace out{y, mse, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    // base comes before tolerance here, whereas the plain LogFit takes base last. Both are
    // doubles, so the compiler would not notice a swap.
    return quern::BiLogFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), iterations, base, tolerance);
  };
  return EmptyOnError(RunFit(y, x, weights, {}, AtAnyScale(2, {a, out.Measure(), 2}, core)), out, a, b);
}

ErrorCode LARLinearFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                            double* residual, int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                            double minResidual) {
  // The least-absolute fits report a residual in the slot where the bisquare fits report mse, and
  // `out` treats the two alike.
  const FitInPlace out{y, residual, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::LARLinearFit(p.x, p.y, p.w, p.n, nullptr, slope, intercept, out.Measure(), iterations, tolerance,
                               minResidual);
  };
  return EmptyOnError(RunFit(y, x, weights, {}, core), out, slope, intercept);
}

ErrorCode LARExpFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method, double* a,
                         double* b, double* residual, int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                         double minResidual) {
  const FitInPlace out{y, residual, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::LARExpFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), method, p.guess, iterations, tolerance,
                            minResidual);
  };
  // The power is 1 because absolute residuals grow in step with y: y ten times larger makes the
  // residual ten times larger. A 2 here, as in the bisquare fits, would put the reported residual
  // wrong by another factor of the scale.
  return EmptyOnError(RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, out.Measure(), 1}, core)), out, a, b);
}

ErrorCode LARPowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a, double* b,
                           double* residual, int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                           double minResidual) {
  const FitInPlace out{y, residual, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::LARPowerFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), p.guess, iterations, tolerance,
                              minResidual);
  };
  // Same as LARExpFit_head without a method. Multiplying y by a constant changes a and the
  // residual in proportion and leaves the exponent b alone.
  return EmptyOnError(RunFit(y, x, weights, {guess, 2}, AtAnyScale(2, {a, out.Measure(), 1}, core)), out, a, b);
}

ErrorCode LARGaussFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude,
                           double* centre, double* width, double* residual, int32_t* iterations,
                           int32_t coefficientsOnly, double tolerance, double minResidual) {
  const FitInPlace out{y, residual, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    return quern::LARGaussFit(p.x, p.y, p.w, p.n, nullptr, amplitude, centre, width, out.Measure(), p.guess, iterations,
                              tolerance, minResidual);
  };
  // Three coefficients, with the residual again following the first power of the scale of y.
  return EmptyOnError(RunFit(y, x, weights, {guess, 3}, AtAnyScale(3, {amplitude, out.Measure(), 1}, core)), out,
                      amplitude, centre, width);
}

ErrorCode LARLogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* residual,
                         int32_t* iterations, int32_t coefficientsOnly, double base, double tolerance,
                         double minResidual) {
  const FitInPlace out{y, residual, coefficientsOnly};
  const auto core = [&](const FitArrays& p) {
    // Three doubles in a row end this call: base, tolerance, minResidual. Their order has to match
    // the core, since a mix-up would compile.
    return quern::LARLogFit(p.x, p.y, p.w, p.n, nullptr, a, b, out.Measure(), iterations, base, tolerance, minResidual);
  };
  // No guess is taken, so the guess braces are empty, yet a and the residual are still rescaled.
  return EmptyOnError(RunFit(y, x, weights, {}, AtAnyScale(2, {a, out.Measure(), 1}, core)), out, a, b);
}
