// The gamma function and its relatives. Edge cases show in the value, as quern/special.h describes.

#pragma once

#include <cstdint>

namespace quern {

double qkGamma(double x);
double qkFact(int32_t n);

// ln Γ(x) for x >= 0, and ln n!.
double qkLnGamma(double x);
double qkLnFact(int32_t n);

// Γ(x) by Stirling's formula, which is accurate from x = 33 on.
double qkStirling(double x);

// The digamma function.
double qkPsi(double x);

// The regularised incomplete gamma functions, lower and upper.
double qkIncompleteGammaP(double a, double x);
double qkIncompleteGammaQ(double a, double x);

// B(a, b), and the regularised incomplete beta function I_x(a, b).
double qkBeta(double a, double b);
double qkIncompleteBeta(double a, double b, double x);

namespace special {

// Where Stirling's series takes over from the rational approximations.
inline constexpr double kStirlingFrom = 33;

// The sign of Γ(x) and ln|Γ(x)|, for any x that is not a pole.
double SignOfGamma(double x);
double LnAbsGamma(double x);

// ln(x^a·e^-x / Γ(a)) for a, x > 0, without the cancellation of those three terms for large a.
double LnGammaWeight(double a, double x);

// I_x(a, b), unchecked, for a caller that knows y = 1 − x better than x can tell it.
double IncompleteBetaOfShares(double a, double b, double x, double y);

}  // namespace special
}  // namespace quern
