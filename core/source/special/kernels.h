// What the special functions share: constants, the evaluators of their tables, and continued fractions.

#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "frame/floating.h"

namespace quern::special {

inline constexpr double kEulerGamma = std::numbers::egamma;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kSqrtPi = 1.772453850905516;
inline constexpr double kLnSqrtTwoPi = 0.9189385332046728;
inline constexpr double kLnMaxDouble = 709.782712893384;

// An exceptional result, announced to the math-error hook.
inline double Flagged(MathErrorKind kind, double result) {
  qkMathError(1, kind);
  return result;
}

inline double OutOfDomain() { return Flagged(DomainError, iDNaN); }

// What a series or an iteration returns at its bound.
inline double NotConverged() { return Flagged(PrecisionLoss, iDNaN); }

// True for the infinities too.
inline bool IsWhole(double x) { return x == std::floor(x); }

inline bool IsPoleOfGamma(double x) { return x <= 0 && IsWhole(x); }

// (-1)^n for a whole n of any size.
inline double MinusOneToThe(double n) { return IsWhole(0.5 * n) ? 1 : -1; }

// sin πx and cos πx, exact at the multiples of ½.
inline double SinPi(double x) {
  const double nearest = std::rint(x);
  return MinusOneToThe(nearest) * std::sin(kPi * (x - nearest));
}

inline double CosPi(double x) {
  const double nearest = std::rint(x);
  return MinusOneToThe(nearest) * std::sin(kPi * (0.5 - std::abs(x - nearest)));
}

// value·e^x, also where e^x alone is out of range.
inline double TimesExp(double value, double x) {
  if (std::abs(x) < 700) return value * std::exp(x);
  const double half = std::exp(0.5 * x);
  return value == 0 ? value : value * half * half;
}

// A table with the highest power first, and the quotient of two.
template <size_t N>
double Polynomial(const double (&c)[N], double x) {
  return qkPolEval(c, N - 1, x);
}

template <size_t N, size_t M>
double Rational(const double (&numerator)[N], const double (&denominator)[M], double x) {
  return Polynomial(numerator, x) / Polynomial(denominator, x);
}

// The same where the denominator is monic.
template <size_t N, size_t M>
double RationalMonic(const double (&numerator)[N], const double (&denominator)[M], double x) {
  return Polynomial(numerator, x) / qkPolEval1(denominator, M - 1, x);
}

// The same for tables with the lowest power first.
template <size_t N, size_t M>
double RationalAscending(const double (&numerator)[N], const double (&denominator)[M], double x) {
  return qkPolEvalRev(numerator, N - 1, x) / qkPolEvalRev(denominator, M - 1, x);
}

// c[0]/2 + Σ c[k]·T_k(t/2) for |t| <= 2, by Clenshaw's recurrence.
template <size_t N>
double ChebyshevSum(const double (&c)[N], double t) {
  double b0 = 0, b1 = 0, b2 = 0;
  for (size_t k = N; k-- > 0;) {
    b2 = b1;
    b1 = b0;
    b0 = std::fma(t, b1, c[k] - b2);
  }
  return 0.5 * (b0 - b2);
}

// The convergents p/q of a continued fraction by the forward recurrence, kept in range by exact rescaling.
class ContinuedFraction {
 public:
  // Starts from two successive convergents.
  ContinuedFraction(double p_before, double q_before, double p, double q)
      : p_before_(p_before), q_before_(q_before), p_(p), q_(q), value_(p / q) {}

  // Goes one level deeper, by a partial numerator and denominator.
  void Append(double numerator, double denominator) {
    const double p = std::fma(p_, denominator, p_before_ * numerator);
    const double q = std::fma(q_, denominator, q_before_ * numerator);
    p_before_ = p_, q_before_ = q_;
    p_ = p, q_ = q;
    if (const double size = std::abs(p) + std::abs(q); size > 0x1p256 || size < 0x1p-256) {
      const double scale = size > 1 ? 0x1p-256 : 0x1p256;
      p_before_ *= scale, q_before_ *= scale, p_ *= scale, q_ *= scale;
    }
  }

  // Takes the latest convergent as the value. True if that changed it by rounding only, or if it is NaN.
  bool Settle() {
    if (q_ == 0) return p_ == 0;
    const double before = value_;
    value_ = p_ / q_;
    return !(std::abs(value_ - before) > kEpsilon * std::abs(value_));
  }

  double value() const { return value_; }

 private:
  double p_before_, q_before_, p_, q_, value_;
};

}  // namespace quern::special
