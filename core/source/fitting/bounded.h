// Fits whose coefficients stay between bounds. A coefficient with equal bounds is fixed; no bound may be NaN.
// The outputs are as FitOutputs describes. `iterations` brings the limit, and is written only where nothing is
// iterated.

#pragma once

#include <cstdint>
#include <type_traits>

#include "fitting/curves.h"
#include "fitting/marquardt.h"
#include "frame/floating.h"

namespace quern {

// Lines. The bounds are those of slope and intercept.

// The least-squares line beneath the three fits, with all their checks.
ErrorCode SolveBoundedLine(const FitPoints& points, const double* upper, const double* lower, CurveCoefficients& coef);

ErrorCode BoundLinearFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                         const double* lower, double* fitted, double* slope, double* intercept, double* mse);
ErrorCode BoundLinearFitBi(const double* x, double* y, const double* w, int32_t n, const double* upper,
                           const double* lower, double* fitted, double* slope, double* intercept, double* mse,
                           int32_t* iterations, double tol);
ErrorCode BoundLinearFitLAR(const double* x, double* y, const double* w, int32_t n, const double* upper,
                            const double* lower, double* fitted, double* slope, double* intercept, double* residual,
                            int32_t* iterations, double tol, double tol2);

// Curves, by the criterion `method`. All but the logarithm have an offset as their last coefficient.

ErrorCode BoundExpFit(const double* x, double* y, const double* w, int32_t n, const double* upper, const double* lower,
                      int32_t method, const double* guess, int32_t* iterations, double* fitted, double* a, double* b,
                      double* c, double* residual, double tolerance);
ErrorCode BoundPowerFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                        const double* lower, int32_t method, const double* guess, int32_t* iterations, double* fitted,
                        double* a, double* b, double* c, double* residual, double tolerance);
ErrorCode BoundGaussianFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                           const double* lower, int32_t method, const double* guess, int32_t* iterations,
                           double* fitted, double* amplitude, double* centre, double* width, double* offset,
                           double* residual, double tolerance);
ErrorCode BoundLogFit(const double* x, double* y, const double* w, int32_t n, const double* upper, const double* lower,
                      int32_t method, const double* guess, int32_t* iterations, double* fitted, double* a, double* b,
                      double* residual, double base, double tolerance);

// Their models. The data of the logarithm are a LogModelData. The values of the power and the Gaussian leave the offset
// out if m is one short, and are NaN for any other m.

double ExpModelFun(double x, const double* coef, int32_t m, void* data);
double PowerModelFun(double x, const double* coef, int32_t m, void* data);
double GaussianModelFun(double x, const double* coef, int32_t m, void* data);
double LogModelFun(double x, const double* coef, int32_t m, void* data);
std::remove_pointer_t<GradHessFunction> ExpGradHessFun, PowerGradHessFun, GaussianGradHessFun, LogGradHessFun;

// Their start values.

// Amplitude, rate and offset. The offset is the vertex of a parabola through the data.
ErrorCode ExpFitStartGuess(const double* x, const double* y, const double* w, int32_t n, double* coef);

// The same from the bisquare parabola and the line of the least absolute residual through the logarithms, for the
// robust fits, which the far points that pull least squares must not mislead.
ErrorCode ExpFitResistantStart(const double* x, const double* y, const double* w, int32_t n, double* coef);

// Amplitude, centre, width and offset, of a peak or of a dip.
// Codes: kErrMissingInput if one cannot be judged.
ErrorCode GaussianFitStartGuess(const double* x, const double* y, const double* w, int32_t n, double* coef);

// Better values for a robust fit, which spikes must not mislead, for a peak and for a dip: the bisquare fit without an
// offset, of up to `limit` passes, of the data less the level of the baseline, from the moments of what lies beyond
// it; and the bisquare fit with the offset, of up to `limit` steps, from those moments after a running median. Of
// these and the values in `coef`, those of the least bisquare loss end in `coef`, unless they reach far beyond the
// data.
ErrorCode GaussianFitRobustStart(const double* x, const double* y, const double* w, int32_t n, int32_t limit,
                                 double tolerance, double* coef);

// Writes one point m times, or two or three points twice, and updates `count`. Any other count is left alone.
void ReplicateFitData(const double* x, const double* y, const double* w, int32_t* count, double* x_out, double* y_out,
                      double* w_out, int32_t m);

// The checks that they share.

// Codes: kErrUnderdetermined for fewer points than free coefficients.
inline ErrorCode CheckFreeCount(int32_t n, const double* upper, const double* lower, int32_t m) {
  int32_t num_free = 0;
  for (int32_t k = 0; k < m; ++k) num_free += upper[k] != lower[k];
  return n < num_free ? kErrUnderdetermined : kOk;
}

// Unlike the other fits, these refuse infinite weights.
inline ErrorCode CheckBoundedFitWeights(const FitPoints& points, int32_t needed) {
  if (points.w && HasNonFiniteReal(points.w, points.n)) return kErrNonFinite;
  return CheckFitWeights(points, needed);
}

}  // namespace quern
