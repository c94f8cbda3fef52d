// Hypergeometric functions. Edge cases show in the value, as quern/special.h describes.

#pragma once

#include <cstdint>

namespace quern {

// The confluent functions M(a, b, x) and U(a, b, x), and the latter from two series of the former.
double qkKummer(double a, double b, double x);
double qkTricomi(double a, double b, double x);
double qkTricomiSmallX(double a, double b, double x);

// 2F1(a, b; c; x) for |x| <= 1.
double qkGauss2011(double a, double b, double c, double x);
inline double qkGauss(double a, double b, double c, double x) { return qkGauss2011(a, b, c, x); }

// D_v(x).
double qkParabolicCylinder(double v, double x);

// The bare series. `err` estimates the error: relative to |sum| + 1 for 1F1, absolute for 2F0, and relative for 1F2 and
// 3F0. The divergent 2F0 ends with one of two converging factors, those of the two series in the expansion of M.
enum ConvergingFactor : int32_t { kAlgebraicFactor = 1, kExponentialFactor = 2 };
double qkHyp1F1Series(double* err, double a, double b, double x);
double qkHyp2F1Series(double a, double b, double c, double x);
double qkHyp2F0(int32_t type, double* err, double a, double b, double x);
double qkHyp1F2(double* err, double a, double b, double c, double x);
double qkHyp3F0(double* err, double a, double b, double c, double x);

namespace special {

// The error of a 1F2 or 3F0 series that gave no result.
inline constexpr double kNoEstimate = 1e38;

// A result whose estimated error is below the first is taken at once, and one above the second is refused.
inline constexpr double kGoodEnough = 1.8334264312505186e-11;
inline constexpr double kBarelyUsable = 0x1p-13;

// The bound on every series, quadrature and recurrence of this family.
inline constexpr int32_t kMaxSteps = 1'000'000;

// A value and its absolute error, which is infinite if there is no value.
struct Estimate {
  double value, error;
};

// The power series of 2F1, unchecked.
Estimate GaussSeries(double a, double b, double c, double x);

// e^ln_factor·U(a, b, x) for x > 0 by quadrature, which is slow but does not cancel.
double TricomiByIntegral(double a, double b, double x, double ln_factor);

}  // namespace special
}  // namespace quern
