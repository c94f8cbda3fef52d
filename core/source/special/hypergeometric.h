// Hypergeometric functions. Edge cases show in the value, as quern/special.h describes.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/floating.h"
#include "special/gamma.h"
#include "special/kernels.h"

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

// mantissa·e^exponent, with a relative error.
struct ScaledEstimate {
  double mantissa, exponent, error;
};

// y_n of y_{k+1} = A_k·y_k + B_k·y_{k−1}, k = 1 … n − 1, from y_0 and y_1, where `coefficients(k)` gives {A_k, B_k}.
// Rounding errors grow as the other solutions of the recurrence do. Two first-order error sequences therefore run
// beside it, each fed the rounding bound of every step with signs of its own, and the larger of the two is the
// estimate.
template <class Coefficients>
ScaledEstimate ForwardRecurrence(double y0, double y1, int64_t n, Coefficients coefficients) {
  if (n == 0) return {y0, 0, 0};
  // The value and the two error sequences, at k − 1 and at k.
  constexpr int kSequences = 3;
  double before[kSequences] = {y0, 0, 0}, at[kSequences] = {y1, kEpsilon * y1, -kEpsilon * y1}, exponent = 0;
  uint32_t signs = 0x9E3779B9u;
  for (int64_t k = 1; k < n; ++k) {
    const auto [a, b] = coefficients(k);
    const double bound = kEpsilon * (std::abs(a * at[0]) + std::abs(b * before[0]));
    signs = signs * 1664525u + 1013904223u;
    const double fed[kSequences] = {0, signs & 0x10000u ? bound : -bound, signs & 0x20000u ? bound : -bound};
    double size = 0;
    for (int i = 0; i < kSequences; ++i) {
      const double next = a * at[i] + b * before[i] + fed[i];
      before[i] = at[i];
      at[i] = next;
      size = std::max({size, std::abs(before[i]), std::abs(next)});
    }
    if (size > 0x1p500 || (size > 0 && size < 0x1p-500)) {
      for (int i = 0; i < kSequences; ++i) before[i] /= size, at[i] /= size;
      exponent += std::log(size);
    }
  }
  const double error = 2 * std::max(std::abs(at[1]), std::abs(at[2])) / std::abs(at[0]) + kEpsilon;
  return {at[0], exponent, std::isnan(error) ? iDInf : error};
}

// A double-double, value + tail with |tail| <= ulp(value)/2, and what a sum that cancels needs of its arithmetic.
struct Twofold {
  double value, tail;
};

// For |tail| <= |value|.
inline Twofold Normalised(double value, double tail) {
  const double sum = value + tail;
  return {sum, tail - (sum - value)};
}

inline Twofold Exactly(double p, double q) {
  const double sum = p + q, back = sum - p;
  return {sum, (p - (sum - back)) + (q - back)};
}

inline Twofold operator+(Twofold p, Twofold q) {
  const Twofold sum = Exactly(p.value, q.value);
  return Normalised(sum.value, sum.tail + p.tail + q.tail);
}

inline Twofold operator*(Twofold p, Twofold q) {
  const double product = p.value * q.value;
  return Normalised(product, std::fma(p.value, q.value, -product) + (p.value * q.tail + p.tail * q.value));
}

inline Twofold operator/(Twofold p, double d) {
  const double quotient = p.value / d;
  return Normalised(quotient, (std::fma(-quotient, d, p.value) + p.tail) / d);
}

inline Twofold operator-(Twofold p) { return {-p.value, -p.tail}; }

inline Twofold operator/(Twofold p, Twofold d) {
  const double quotient = p.value / d.value;
  const Twofold rest = p + -(d * Twofold{quotient, 0});
  return Normalised(quotient, rest.value / d.value);
}

// Γ(z + δ)/Γ(z) − 1 for a small δ and z = z.value + z.tail, where neither z nor z + δ is a pole of Γ: by the midpoint
// rule on ψ, and below 1/2 through the reflection formula, whose sines hold what is left when z is next to a pole.
inline double GammaRatioLessOne(Twofold z, double delta) {
  if (z.value >= 0.5) return std::expm1(delta * qkPsi(z.value + z.tail + delta / 2));
  // Γ(1 − z)/Γ(1 − z − δ), and sin πz/sin π(z + δ), with z and z + δ taken from the whole number next to them.
  const double reflected = std::expm1(delta * qkPsi((1 - z.value) - z.tail - delta / 2));
  const double whole = std::rint(z.value), from_whole = (z.value - whole) + z.tail;
  const Twofold moved = Twofold{z.value - whole, 0} + Twofold{z.tail, 0} + Twofold{delta, 0};
  const double sines = -2 * std::cos(kPi * (from_whole + delta / 2)) * SinPi(delta / 2) / SinPi(moved.value);
  return sines + reflected + sines * reflected;
}

// Σ t_k(a) − Σ t_k(−n) for an a = −n + δ next to a whole −n, where t_0 = 1 and t_{k+1} = t_k·(a + k)·ratio(k), and
// ratio(k) is formed to a double-double's rounding. The polynomial's terms change by the factors ∏ (1 + δ/(j − n)),
// and those beyond it come in with δ; both are summed apart from the polynomial, and in double-double, as their sum
// cancels as far as the polynomial's does.
template <class Ratio>
Estimate PastTheEnd(int64_t n, double delta, Ratio ratio) {
  Twofold term = {1, 0}, change = {0, 0}, sum = {0, 0};
  double size = 0;
  for (int64_t k = 0; k < n; ++k) {
    const auto below = static_cast<double>(k - n);
    term = term * Twofold{below, 0} * ratio(k);
    change = change + (Twofold{1, 0} + change) * (Twofold{delta, 0} / below);
    const Twofold added = term * change;
    sum = sum + added;
    size += std::abs(added.value);
  }
  // The tail, from t_{n+1}(a) on.
  term = term * (Twofold{1, 0} + change) * Twofold{delta, 0} * ratio(n);
  for (int64_t k = n + 1; k < n + kMaxSteps; ++k) {
    if (!std::isfinite(sum.value + term.value)) return {iDNaN, iDInf};
    sum = sum + term;
    size += std::abs(term.value);
    const Twofold next = Exactly(static_cast<double>(k - n), delta) * ratio(k);
    if (term.value == 0 || (std::abs(next.value) < 1 && std::abs(term.value) <= kEpsilon * std::abs(sum.value))) {
      const double rounding = 16 * static_cast<double>(k + 2) * kEpsilon * kEpsilon * size;
      return {sum.value, rounding + kEpsilon * std::abs(sum.value)};
    }
    term = term * next;
  }
  return {iDNaN, iDInf};
}

// The same for the asymptotic series 2F0(a, a − b + 1; ; z) with z = step and a = −n + δ, where both Pochhammer
// symbols change with δ and the terms past the polynomial's fall until k is about 1/|z|. The error includes what the
// series leaves out, which is known only where its terms fall to rounding level before they grow; otherwise it is
// infinite. b must not make a − b + 1 whole.
inline Estimate AsymptoticPastTheEnd(int64_t n, double delta, double b, Twofold step) {
  // a − b + 1 + k at a = −n, for j = k − n.
  const auto lower = [b](int64_t j) { return Exactly(static_cast<double>(j) + 1, -b); };
  Twofold term = {1, 0}, change = {0, 0}, sum = {0, 0};
  double size = 0;
  for (int64_t k = 0; k < n; ++k) {
    const Twofold first = {static_cast<double>(k - n), 0}, second = lower(k - n);
    term = term * first * second * step / Twofold{static_cast<double>(k + 1), 0};
    // (1 + δ/first)·(1 + δ/second) − 1, formed without the 1.
    const Twofold by_first = Twofold{delta, 0} / first, by_second = Twofold{delta, 0} / second;
    change = change + (Twofold{1, 0} + change) * (by_first + by_second + by_first * by_second);
    const Twofold added = term * change;
    sum = sum + added;
    size += std::abs(added.value);
  }
  // The tail, from t_{n+1}(a) on.
  term = term * (Twofold{1, 0} + change) * Twofold{delta, 0} * (lower(0) + Twofold{delta, 0}) * step /
         Twofold{static_cast<double>(n + 1), 0};
  for (int64_t k = n + 1; k < n + kMaxSteps; ++k) {
    if (!std::isfinite(sum.value + term.value)) return {iDNaN, iDInf};
    const auto offset = static_cast<double>(k - n);
    const Twofold next =
        Exactly(offset, delta) * (lower(k - n) + Twofold{delta, 0}) * step / Twofold{static_cast<double>(k + 1), 0};
    if (std::abs(next.value) >= 1) return {iDNaN, iDInf};
    if (term.value == 0 || std::abs(term.value) <= kEpsilon * std::abs(sum.value)) {
      const double rounding = 16 * static_cast<double>(k + 2) * kEpsilon * kEpsilon * size;
      return {sum.value, rounding + kEpsilon * std::abs(sum.value) + std::abs(term.value)};
    }
    sum = sum + term;
    size += std::abs(term.value);
    term = term * next;
  }
  return {iDNaN, iDInf};
}

// U(−m, b, x) for a whole m >= 0 and x >= 0, the polynomial that it is there.
ScaledEstimate TricomiPolynomial(double m, double b, double x);

// The power series of 2F1, unchecked.
Estimate GaussSeries(double a, double b, double c, double x);

// e^ln_factor·U(a, b, x) for x > 0 by quadrature, which is slow but does not cancel.
double TricomiByIntegral(double a, double b, double x, double ln_factor);

}  // namespace special
}  // namespace quern
