// U(a, b, x) from two series of M below x = 6 and by its asymptotic series above, and by quadrature wherever the first
// cancels or the second diverges too early; for a whole a <= 0 as the polynomial it is. DLMF 13.2.7, 13.2.42, 13.3.7,
// 13.4.4 and 13.7.3.

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>

#include "special/gamma.h"
#include "special/hypergeometric.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// A value and its relative error.
struct Candidate {
  double value, error;
};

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

// estimate·x^p, exactly where that stays in range.
ScaledEstimate TimesPower(ScaledEstimate estimate, double x, double p) {
  const double power = std::pow(x, p), product = estimate.mantissa * power;
  if (std::isnormal(power) && std::isnormal(product)) {
    estimate.mantissa = product;
  } else {
    estimate.exponent += p * std::log(x);
  }
  return estimate;
}

}  // namespace

// U(−m, b, x) for a whole m >= 0, a polynomial of degree m (DLMF 13.2.7). Its terms are summed from the top one down in
// double-double, which outlasts most cancellation; where the polynomial oscillates and they cancel further, the
// recurrence in m serves, which is stable there but not for every negative b.
ScaledEstimate special::TricomiPolynomial(double m, double b, double x) {
  // Kummer's transformation to a degree below m, where a factor of the recurrence would vanish on the way
  // (DLMF 13.2.40).
  if (IsWhole(b) && b <= 0 && b >= 2 - m) return TimesPower(TricomiPolynomial(m - 1 + b, 2 - b, x), x, 1 - b);
  // U(a, a + 1, x) = x^−a, where every term but the top one is 0.
  if (b == 1 - m) return TimesPower({1, 0, kEpsilon}, x, m);
  const auto n = static_cast<int64_t>(m);
  if (x < kEpsilon) {
    // The terms fall fast from the lowest one, (−1)^m·(b)_m = Γ(1 − b)/Γ(1 − b − m), where from the top they would
    // overflow. None of the divisors is 0, as the whole b that would make one so have gone above.
    // That lowest term can itself be out of range, and is kept as term·2^scale.
    double term = 1, sum = 0, size = 0;
    int scale = 0;
    for (int64_t k = 0; k < n; ++k) {
      int more;
      term = std::frexp(term * (-b - static_cast<double>(k)), &more);
      scale += more;
    }
    for (int64_t s = 0; s <= n && term != 0; ++s) {
      sum += term;
      size += std::abs(term);
      term *= (n - s) / (s + 1.0) * x / (-b - s);
    }
    return {sum, scale * std::numbers::ln2, (m + 2) * kEpsilon * size / std::abs(sum)};
  }
  Twofold term = {1, 0}, sum = {1, 0};
  double size = 1, exponent = 0;
  for (int64_t s = n - 1; s >= 0; --s) {
    term = term * Twofold{s + 1.0, 0} / static_cast<double>(n - s) * Exactly(-b, -static_cast<double>(s)) / x;
    sum = sum + term;
    size += std::abs(term.value);
    if (std::abs(term.value) > 0x1p500) {
      constexpr Twofold kDown = {0x1p-500, 0};
      term = term * kDown, sum = sum * kDown, size *= 0x1p-500;
      exponent += 500 * std::numbers::ln2;
    }
  }
  // Each term carries a few roundings of a double-double for each of its factors, and the sum one of a double.
  const double error = 16 * (m + 2) * kEpsilon * kEpsilon * size / std::abs(sum.value) + kEpsilon;
  const ScaledEstimate series = TimesPower({sum.value, exponent, error}, x, m);
  if (series.error < 1e-14) return series;
  const ScaledEstimate recurrence = ForwardRecurrence(1, x - b, n, [b, x](int64_t k) {
    return std::pair{x - b - 2.0 * k, k * (1 - b - k)};
  });
  return recurrence.error < series.error ? recurrence : series;
}

namespace {

// Through the polynomial, e^ln_factor·U(a, b, x) for a whole a <= 0 and x >= 0.
double FromPolynomial(double a, double b, double x, double ln_factor) {
  if (-a > kMaxSteps) return NotConverged();
  const auto [mantissa, exponent, error] = TricomiPolynomial(-a, b, x);
  const double value = TimesExp(mantissa, exponent + ln_factor);
  if (error < kGoodEnough) return std::isinf(value) ? Flagged(Overflow, value) : value;
  return error < kBarelyUsable ? Flagged(PrecisionLoss, value) : NotConverged();
}

// Within this of a whole −n <= 0, a is taken for that polynomial and the rest.
constexpr double kNextToWhole = 1e-6;

bool IsNextToPole(double a) { return a < 0.5 && std::abs(a - std::rint(a)) <= kNextToWhole && !IsWhole(a); }

// ln|v| and the sign of v, for a product that can leave the range of a double.
struct Logarithmic {
  double ln, sign;
};

Logarithmic Log(double v) { return {std::log(std::abs(v)), v < 0 ? -1.0 : 1.0}; }

Logarithmic operator*(Logarithmic p, Logarithmic q) { return {p.ln + q.ln, p.sign * q.sign}; }

// v·e^−exponent.
double Below(Logarithmic v, double exponent) { return v.sign * std::exp(v.ln - exponent); }

// M(a, b, x) and its relative error by the series in double-double, for parameters that are known better than a
// double holds them.
Candidate KummerSeriesTwofold(Twofold a, Twofold b, double x) {
  Twofold term = {1, 0}, sum = {1, 0};
  double size = 1;
  for (int32_t k = 0; k < kMaxSteps; ++k) {
    const auto m = static_cast<double>(k);
    const Twofold ratio = (a + Twofold{m, 0}) * Twofold{x, 0} / ((b + Twofold{m, 0}) * Twofold{m + 1, 0});
    term = term * ratio;
    sum = sum + term;
    size += std::abs(term.value);
    if (!std::isfinite(sum.value)) break;
    if (term.value == 0 || (std::abs(ratio.value) < 1 && std::abs(term.value) <= kEpsilon * std::abs(sum.value))) {
      return {sum.value, 16 * (m + 2) * kEpsilon * kEpsilon * size / std::abs(sum.value) + kEpsilon};
    }
  }
  return {iDNaN, iDInf};
}

// U(a, b, x) − U(−n, b, x) for an a = −n + δ next to a whole −n, a b that is not whole and x > 0, in units of
// e^exponent, with its absolute error in the same units. In U = Γ(1 − b)/Γ(a − b + 1)·M(a, b, x) +
// Γ(b − 1)/Γ(a)·x^(1 − b)·M(a − b + 1, 2 − b, x) (DLMF 13.2.42) the first term is (−1)^n·(b)_n·M(−n, b, x) = U(−n, b,
// x) but for a factor next to 1 and what δ adds to M, and the second comes in with 1/Γ(a), which is δ·(−1)^n·n! at
// first order. The polynomial itself cancels far more than either.
Estimate ChangeNextToPolynomial(double a, double b, double x, ScaledEstimate polynomial) {
  const double whole = std::rint(a), delta = a - whole;
  const auto n = static_cast<int64_t>(-whole);
  // Γ(z)/Γ(z + δ) for z = 1 − b − n, and that less 1.
  const double rise = GammaRatioLessOne(Exactly(1 - static_cast<double>(n), -b), delta);
  const double near_one_less_one = -rise / (1 + rise), near_one = 1 + near_one_less_one;
  Logarithmic rising = {0, MinusOneToThe(static_cast<double>(n))};
  for (int64_t k = 0; k < n; ++k) rising = rising * Log(b + static_cast<double>(k));
  const Estimate added = PastTheEnd(n, delta, [=](int64_t k) {
    const auto m = static_cast<double>(k);
    return Twofold{x, 0} / (Exactly(b, m) * Twofold{m + 1, 0});
  });
  const auto [second, second_error] = KummerSeriesTwofold(Exactly(a, -b) + Twofold{1, 0}, Exactly(2, -b), x);
  const Logarithmic second_factor = {
      LnAbsGamma(b - 1) + std::log(std::abs(SinPi(a))) + LnAbsGamma(1 - a) - std::log(kPi) + (1 - b) * std::log(x),
      SignOfGamma(b - 1) * (SinPi(a) < 0 ? -1 : 1)};
  const double whole_part = near_one_less_one * polynomial.mantissa;
  const double first_part = near_one * Below(rising * Log(added.value), polynomial.exponent);
  const double second_part = Below(second_factor * Log(second), polynomial.exponent);
  const double error = std::abs(first_part) * added.error / std::abs(added.value) +
                       std::abs(second_part) * second_error +
                       4 * kEpsilon * (std::abs(whole_part) + std::abs(first_part) + std::abs(second_part));
  const double change = whole_part + first_part + second_part;
  return std::isfinite(change) && !std::isnan(error) ? Estimate{change, error} : Estimate{iDNaN, iDInf};
}

// The same from the asymptotic series, U(a, b, x) ~ x^−a·2F0(a, a − b + 1; ; −1/x) (DLMF 13.7.3). For large x the two
// terms above grow exponentially and cancel, where this does not.
Estimate ChangeNextToPolynomialAsymptotically(double a, double b, double x, ScaledEstimate polynomial) {
  const double whole = std::rint(a), delta = a - whole;
  const auto n = static_cast<int64_t>(-whole);
  const Estimate added = AsymptoticPastTheEnd(n, delta, b, Twofold{-1, 0} / Twofold{x, 0});
  // U(a) = x^−δ·U(−n) + x^(n − δ)·added.
  const double shrink = std::expm1(-delta * std::log(x));
  const double whole_part = shrink * polynomial.mantissa;
  const double scale = (1 + shrink) * std::exp(static_cast<double>(n) * std::log(x) - polynomial.exponent);
  const double change_part = scale * added.value;
  const double error = std::abs(scale) * added.error + 4 * kEpsilon * std::abs(whole_part);
  return std::isfinite(change_part) && !std::isnan(error) ? Estimate{whole_part + change_part, error}
                                                          : Estimate{iDNaN, iDInf};
}

// The better of the two.
Estimate ChangeNextToWhole(double a, double b, double x, ScaledEstimate polynomial) {
  const Estimate by_series = ChangeNextToPolynomial(a, b, x, polynomial);
  const Estimate asymptotic = ChangeNextToPolynomialAsymptotically(a, b, x, polynomial);
  return asymptotic.error < by_series.error || std::isnan(by_series.error) ? asymptotic : by_series;
}

// e^ln_factor·U(a, b, x) for an a next to a whole −n and x > 0; NaN if it has too few digits. At a whole b the change
// is the mean of those beside it, as below.
double NextToPolynomial(double a, double b, double x, double ln_factor = 0) {
  // For a whole b <= 0 both terms of the change have poles there, and Kummer's transformation (DLMF 13.2.40) moves b
  // to 2 − b >= 2, where only the one of the singular part is left. a − b + 1 is then exact, and as
  // near a whole number as a is.
  if (IsPoleOfGamma(b) && IsNextToPole(a - b + 1)) return NextToPolynomial(a - b + 1, 2 - b, x, (1 - b) * std::log(x));
  const double whole = std::rint(a);
  if (-whole > kMaxSteps) return iDNaN;
  const ScaledEstimate polynomial = TricomiPolynomial(-whole, b, x);
  Estimate change;
  if (std::abs(b - std::rint(b)) >= 1e-4) {
    change = ChangeNextToWhole(a, b, x, polynomial);
  } else {
    // Close enough for the mean to be good to about its square, far enough for the two terms not to cancel as far.
    constexpr double kAside = 1e-5;
    const auto beside = [&](double b_beside) {
      const ScaledEstimate polynomial_beside = TricomiPolynomial(-whole, b_beside, x);
      const Estimate aside = ChangeNextToWhole(a, b_beside, x, polynomial_beside);
      // In the units of the polynomial at b.
      const double rescale = std::exp(polynomial_beside.exponent - polynomial.exponent);
      return Estimate{aside.value * rescale, aside.error * rescale};
    };
    const Estimate below = beside(b - kAside), above = beside(b + kAside);
    change = {0.5 * (below.value + above.value), 0.5 * (below.error + above.error)};
  }
  const double sum = polynomial.mantissa + change.value;
  const double error = std::abs(polynomial.mantissa) * polynomial.error + change.error + kEpsilon * std::abs(sum);
  if (!(error < kBarelyUsable * std::abs(sum))) return iDNaN;
  const double value = TimesExp(sum, polynomial.exponent + ln_factor);
  if (std::isinf(value)) return Flagged(Overflow, value);
  return error < kGoodEnough * std::abs(sum) ? value : Flagged(PrecisionLoss, value);
}

// U(a, b, x) = x^(1 − b)·U(a − b + 1, 2 − b, x) (DLMF 13.2.40) for an a next to a whole number and a b < 1 next to one
// too, where a − b + 1 is a lower degree, whole or next to it. The change that the offset of a adds then has poles in
// b on both sides, which the sum above does not survive, and only the offset of a − b + 1 counts. That offset is
// formed exactly; where the nearest double does not hold it, U is interpolated linearly between the two doubles on
// either side of it, which is exact to far below their own errors. NaN if that has too few digits, and nullopt if
// the transformation does not apply.
std::optional<double> ThroughKummerTransformation(double a, double b, double x) {
  if (!(b < 1)) return std::nullopt;
  const Twofold lowered = Exactly(a, -b) + Twofold{1, 0};
  const double whole = std::rint(lowered.value);
  if (whole > 0 || !(std::abs((lowered.value - whole) + lowered.tail) <= kNextToWhole)) return std::nullopt;
  const double raised = 2 - b, ln_factor = (1 - b) * std::log(x);
  const auto at = [&](double lower) {
    return IsPoleOfGamma(lower) ? FromPolynomial(lower, raised, x, ln_factor)
                                : NextToPolynomial(lower, raised, x, ln_factor);
  };
  const double nearest = at(lowered.value);
  if (lowered.tail == 0 || std::isnan(nearest)) return nearest;
  const double beside = std::nextafter(lowered.value, lowered.tail > 0 ? iDInf : -iDInf);
  return nearest + lowered.tail / (beside - lowered.value) * (at(beside) - nearest);
}

// e^ln_factor·U(a, b, x) for a whole a <= 0. Where b < 1 is next to a whole number and the polynomial has too few
// digits, as it can for b < 0 and a high degree, the lower degree a − b + 1 with 2 − b > 1 can keep them.
double OfWholeA(double a, double b, double x) {
  if (x > 0 && !IsWhole(b) && std::abs(b - std::rint(b)) <= kNextToWhole && -a <= kMaxSteps &&
      !(TricomiPolynomial(-a, b, x).error < kGoodEnough)) {
    if (const auto transformed = ThroughKummerTransformation(a, b, x); transformed && !std::isnan(*transformed)) {
      return *transformed;
    }
  }
  return FromPolynomial(a, b, x, 0);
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
  // A polynomial is finite at 0 too.
  if (IsPoleOfGamma(a)) return OfWholeA(a, b, x);
  if (x < kEpsilon) return Flagged(x == 0 ? Singularity : Overflow, iDInf);
  if (IsNextToPole(a)) {
    if (const auto transformed = ThroughKummerTransformation(a, b, x)) {
      if (!std::isnan(*transformed)) return *transformed;
    } else if (const double value = NextToPolynomial(a, b, x); !std::isnan(value)) {
      return value;
    }
  }
  if (std::abs(b - std::rint(b)) >= 1e-4) return OrByIntegral(FromKummerSeries(a, b, x), a, b, x);
  // At a whole b the formula is 0/0.
  constexpr double kAside = 0.0005;
  return OrByIntegral(0.5 * (FromKummerSeries(a, b - kAside, x) + FromKummerSeries(a, b + kAside, x)), a, b, x);
}

double qkTricomi(double a, double b, double x) {
  if (!AreFinite(a, b, x)) return iDNaN;
  if (x < 6) return qkTricomiSmallX(a, b, x);
  if (IsNextToPole(a)) {
    if (const auto transformed = ThroughKummerTransformation(a, b, x)) {
      if (!std::isnan(*transformed)) return *transformed;
    } else if (const double value = NextToPolynomial(a, b, x); !std::isnan(value)) {
      return value;
    }
  }
  return IsPoleOfGamma(a) ? OfWholeA(a, b, x) : OrByIntegral(Asymptotically(a, b, x), a, b, x);
}

}  // namespace quern
