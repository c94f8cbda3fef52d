// U(a, b, x) from two series of M below x = 6 and by its asymptotic series above, and by quadrature wherever the first
// cancels or the second diverges too early; for a whole a <= 0 as the polynomial it is. DLMF 13.2.7, 13.2.42, 13.3.7,
// 13.4.4 and 13.7.3.

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>

#include "special/gamma.h"
#include "special/hypergeometric.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// mantissa·e^exponent.
struct Scaled {
  double mantissa, exponent;
};

// The trapezoid rule in s = ln t, outwards from the peak of the integrand. For a >= 1.
Scaled Quadrature(double a, double b, double x) {
  const double half_slope = 0.5 * (b - 1 - x), radius = std::hypot(half_slope, std::sqrt(a) * std::sqrt(x));
  const double peak = half_slope > 0 ? (half_slope + radius) / x : a / (radius - half_slope);
  const double step = 0.25 / std::sqrt(std::max({a, b, 1.0}));
  double sum = 1;
  int32_t steps = 0;
  for (const double direction : {step, -step}) {
    for (double k = 1, term = 1; !(term < 1e-17 * sum); ++k) {
      if (++steps > kMaxSteps || !std::isfinite(sum)) return {NotConverged(), 0};
      const double s = k * direction, advance = peak * std::expm1(s);
      term = std::exp(a * s - x * advance + (b - a - 1) * (std::log1p(peak * std::exp(s)) - std::log1p(peak)));
      sum += term;
    }
  }
  return {sum * step, a * std::log(peak) - x * peak + (b - a - 1) * std::log1p(peak) - qkLnGamma(a)};
}

// NaN if it cancels too much.
double FromKummerSeries(double a, double b, double x) {
  double first_error, second_error;
  const double first = qkHyp1F1Series(&first_error, a, b, x) / (qkGamma(a + 1 - b) * qkGamma(b));
  const double second =
      std::pow(x, 1 - b) * qkHyp1F1Series(&second_error, a + 1 - b, 2 - b, x) / (qkGamma(a) * qkGamma(2 - b));
  const double difference = first - second, error = std::max(first_error, second_error);
  if (!std::isnormal(first) || !std::isnormal(second)) return iDNaN;
  if (std::abs(difference) < std::max(1e-8, 1e6 * error) * std::abs(first)) return iDNaN;
  return kPi / SinPi(b) * difference;
}

// NaN unless the terms fall all the way to rounding level.
double Asymptotically(double a, double b, double x) {
  double term = 1, sum = 1;
  for (int32_t k = 0; k < kMaxSteps; ++k) {
    const double ratio = (k + a + 1 - b) / ((k + 1) * x);
    if (std::abs(ratio) * std::max(std::abs(k + a), 1.0) >= 1) break;
    term *= -(k + a) * ratio;
    sum += term;
    if (std::abs(term) <= kEpsilon * std::abs(sum)) return sum * std::pow(x, -a);
  }
  return iDNaN;
}

// U(−m, b, x) for a whole m >= 0, a polynomial of degree m (DLMF 13.2.7), summed from its top term or by the recurrence
// in m, whichever estimates the smaller error: the sum cancels where the polynomial oscillates, and the recurrence
// loses the polynomial to the other solution for some negative b.
ScaledEstimate TricomiPolynomial(double m, double b, double x) {
  // Kummer's transformation to a degree below m, where a factor of the recurrence would vanish on the way
  // (DLMF 13.2.40).
  if (IsWhole(b) && b <= 0 && b >= 2 - m) {
    ScaledEstimate transformed = TricomiPolynomial(m - 1 + b, 2 - b, x);
    transformed.exponent += (1 - b) * std::log(x);
    return transformed;
  }
  const auto n = static_cast<int64_t>(m);
  double term = 1, sum = 1, size = 1, exponent = m * std::log(x);
  for (int64_t s = n - 1; s >= 0; --s) {
    term *= (s + 1.0) / (n - s) * (-b - s) / x;
    sum += term;
    size += std::abs(term);
    if (std::abs(term) > 0x1p500) {
      term *= 0x1p-500, sum *= 0x1p-500, size *= 0x1p-500;
      exponent += 500 * std::numbers::ln2;
    }
  }
  const ScaledEstimate series = {sum, exponent, (m + 2) * kEpsilon * size / std::abs(sum)};
  if (series.error < 1e-14) return series;
  const ScaledEstimate recurrence = ForwardRecurrence(1, x - b, n, [b, x](int64_t k) {
    return std::pair{x - b - 2.0 * k, k * (1 - b - k)};
  });
  return recurrence.error < series.error ? recurrence : series;
}

// Through the polynomial, e^ln_factor·U(a, b, x) for a whole a <= 0 and x > 0.
double FromPolynomial(double a, double b, double x, double ln_factor) {
  if (-a > kMaxSteps) return NotConverged();
  const auto [mantissa, exponent, error] = TricomiPolynomial(-a, b, x);
  const double value = TimesExp(mantissa, exponent + ln_factor);
  if (error < kGoodEnough) return value;
  return error < kBarelyUsable ? Flagged(PrecisionLoss, value) : NotConverged();
}

double OrByIntegral(double value, double a, double b, double x) {
  if (std::isfinite(value)) return value;
  // The recurrence from 1 + a would round a tiny a away. U is 1 at a = 0, and as good as linear up to here.
  constexpr double kLinearUpTo = 0x1p-30;
  if (a != 0 && std::abs(a) < kLinearUpTo) return 1 + a / kLinearUpTo * (TricomiByIntegral(kLinearUpTo, b, x, 0) - 1);
  return TricomiByIntegral(a, b, x, 0);
}

}  // namespace

// The integral needs a > 0, so lower values are reached by the recurrence in a.
double special::TricomiByIntegral(double a, double b, double x, double ln_factor) {
  if (IsPoleOfGamma(a)) return FromPolynomial(a, b, x, ln_factor);
  const double steps = std::max(std::ceil(1 - a), 0.0);
  if (steps > kMaxSteps) return NotConverged();
  auto [at, exponent] = Quadrature(a + steps, b, x);
  double above = 0;
  if (steps > 0) {
    const Scaled next = Quadrature(a + steps + 1, b, x);
    above = TimesExp(next.mantissa, next.exponent - exponent);
  }
  for (auto k = static_cast<int32_t>(steps); k > 0; --k) {
    const double c = a + k;
    above = std::exchange(at, (2 * c - b + x) * at - c * (c - b + 1) * above);
    if (const double size = std::abs(at); size > 1e100) at /= size, above /= size, exponent += std::log(size);
  }
  return TimesExp(at, exponent + ln_factor);
}

double qkTricomiSmallX(double a, double b, double x) {
  if (!AreFinite(a, b, x)) return iDNaN;
  if (x < 0) return OutOfDomain();
  if (x < kEpsilon) return Flagged(x == 0 ? Singularity : Overflow, iDInf);
  if (IsPoleOfGamma(a)) return FromPolynomial(a, b, x, 0);
  if (std::abs(b - std::rint(b)) >= 1e-4) return OrByIntegral(FromKummerSeries(a, b, x), a, b, x);
  // At a whole b the formula is 0/0.
  constexpr double kAside = 0.0005;
  return OrByIntegral(0.5 * (FromKummerSeries(a, b - kAside, x) + FromKummerSeries(a, b + kAside, x)), a, b, x);
}

double qkTricomi(double a, double b, double x) {
  if (!AreFinite(a, b, x)) return iDNaN;
  if (x < 6) return qkTricomiSmallX(a, b, x);
  return IsPoleOfGamma(a) ? FromPolynomial(a, b, x, 0) : OrByIntegral(Asymptotically(a, b, x), a, b, x);
}

}  // namespace quern
