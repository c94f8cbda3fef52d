// Confidence and prediction bounds of a fitted curve, from its linearisation at the given coefficients.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// `upper` and `lower` take n values, `upper_coef` and `lower_coef` one for each coefficient. `w` may be null.

ErrorCode ConfBndExp(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double* upper_coef, double* lower_coef, double* half_a, double* half_b, double a, double b,
                     double level);
// Three coefficients, so `upper_coef` and `lower_coef` need room for three values here. In
// GaussianCurve the width is the standard deviation: with width 2, a point 2 away from the centre
// lies at exp(−1/2) ≈ 0.61 of the amplitude.
ErrorCode ConfBndGauss(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double* upper_coef, double* lower_coef, double* half_amplitude, double* half_centre,
                       double* half_width, double amplitude, double centre, double width, double level);
// A line is linear in its coefficients, so its linearisation is exact. Slope comes before
// intercept, the reverse of the rising powers in PolynomialCurve.
ErrorCode ConfBndLinear(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                        double* upper_coef, double* lower_coef, double* half_slope, double* half_intercept,
                        double slope, double intercept, double level);
// The base is given and not fitted, so the coefficient arrays hold two values, for a and b.
ErrorCode ConfBndLog(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double* upper_coef, double* lower_coef, double* half_a, double* half_b, double base, double a,
                     double b, double level);
// The derivative of a·x^b by b is a·x^b·ln x, so the linearisation brings in a logarithm that the
// curve itself lacks.
ErrorCode ConfBndPower(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double* upper_coef, double* lower_coef, double* half_a, double* half_b, double a, double b,
                       double level);
// `m` counts the coefficients and is not the order: a parabola has m = 3.
ErrorCode ConfBndPoly(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t m,
                      double* upper, double* lower, double* upper_coef, double* lower_coef, double* half_widths,
                      double level);

// Prediction bounds concern a new observation, whose own scatter adds to the uncertainty of the
// curve, so they lie outside the confidence bounds at the same level. They belong to points and
// not to coefficients, hence no coefficient outputs.
ErrorCode PredBndExp(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double a, double b, double level);
ErrorCode PredBndGauss(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double amplitude, double centre, double width, double level);
ErrorCode PredBndLinear(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                        double slope, double intercept, double level);
ErrorCode PredBndLog(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                     double base, double a, double b, double level);
ErrorCode PredBndPower(const double* x, const double* y, const double* w, int32_t n, double* upper, double* lower,
                       double a, double b, double level);
ErrorCode PredBndPoly(const double* x, const double* y, const double* w, int32_t n, const double* coef, int32_t m,
                      double* upper, double* lower, double level);

// A named curve of two or three coefficients needs one point more than that.
inline ErrorCode CheckBandCount(int32_t n, int32_t m) {
  // With n = m the curve can pass through all points, which leaves n − m = 0 degrees of freedom to
  // estimate the scatter from. So n = 3 passes for m = 2, but gives kErrNeedFourValues for m = 3.
  if (n > m) return kOk;
  return m == 3 ? kErrNeedFourValues : kErrTooFewValues;
}

}  // namespace quern
