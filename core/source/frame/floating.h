// Constants of the arithmetic, classification, and the scalar kernels under the special functions.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/fp_type.h"
#include "quern/types.h"

namespace quern {

inline constexpr double iDNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double iDInf = std::numeric_limits<double>::infinity();
inline constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
inline constexpr double kMaxDouble = std::numeric_limits<double>::max();
inline constexpr double kMinNormal = std::numeric_limits<double>::min();
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegreesPerTurn = 360;

constexpr double ToRadians(double degrees) { return degrees * kPi / 180; }
constexpr double ToDegrees(double radians) { return radians * 180 / kPi; }

// +1 for +∞, -1 for -∞, else 0.
inline int32_t qkIsInf(double x) {
  if (fpTypeGet(x) != FpClassInfinite) return 0;
  return x > 0 ? 1 : -1;
}

inline int32_t qkIsNaN(double x) { return fpTypeGet(x) == FpClassNaN; }

inline bool HasNaN(const double* x, int32_t n) { return std::any_of(x, x + n, qkIsNaN); }

template <class... Values>
bool AreFinite(Values... values) {
  return (std::isfinite(values) && ...);
}

// True if a value is NaN, infinite, the largest finite double or one of the 80 most negative ones.
bool HasNonFiniteReal(const double* x, int32_t n);
bool HasNonFiniteCx(const Complex* z, int32_t n);

// The same scans under one name, for code that serves both element types.
inline bool HasNonFinite(const double* x, int32_t n) { return HasNonFiniteReal(x, n); }
inline bool HasNonFinite(const Complex* z, int32_t n) { return HasNonFiniteCx(z, n); }

enum MathErrorKind : int32_t { DomainError, Singularity, Overflow, Underflow, PrecisionLoss };

// Called by a special function that is about to return NaN, an infinity, zero or a partial result. It has no effect,
// but is a good place for a breakpoint.
void qkMathError(int32_t one, MathErrorKind kind);

// c[0]·xⁿ + c[1]·xⁿ⁻¹ + … + c[n] by Horner's rule; NaN for n < 0.
inline double qkPolEval(const double* c, int32_t n, double x) {
  if (n < 0) return iDNaN;
  double sum = c[0];
  for (int32_t k = 1; k <= n; ++k) sum = std::fma(sum, x, c[k]);
  return sum;
}

// The same for a monic polynomial. Its table stores the leading 1, which is not read for n > 0.
inline double qkPolEval1(const double* c, int32_t n, double x) {
  if (n < 1) return qkPolEval(c, n, x);
  double sum = c[1] + x;
  for (int32_t k = 2; k <= n; ++k) sum = std::fma(sum, x, c[k]);
  return sum;
}

// c[0] + c[1]·x + … + c[n]·xⁿ by Horner's rule; NaN for n < 0.
inline double qkPolEvalRev(const double* c, int32_t n, double x) {
  if (n < 0) return iDNaN;
  double sum = c[n];
  for (int32_t k = n - 1; k >= 0; --k) sum = std::fma(sum, x, c[k]);
  return sum;
}

// The real cube root, within 2 ulp.
double qkCbrt(double x);

}  // namespace quern
