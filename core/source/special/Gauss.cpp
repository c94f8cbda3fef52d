// 2F1(a, b; c; x): closed forms and polynomials first, then Pfaff's transformation below x = 0.2, the power series up
// to 0.9, and the expansions about x = 1 beyond. DLMF 15.4 and 15.8.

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

// True for 0, −1, −2, … and for what lies a rounding error below them.
bool IsNearPole(double a) { return a <= 0 && std::trunc(a) - a < kGoodEnough; }

// Γ(a)·Γ(b)/(Γ(c)·Γ(d)), also where its factors are out of range. A partial quotient that is subnormal has lost
// digits, which the product would not show.
double GammaQuotient(double a, double b, double c, double d) {
  if (IsPoleOfGamma(c) || IsPoleOfGamma(d)) return 0;
  const double first = qkGamma(a) / qkGamma(c), second = qkGamma(b) / qkGamma(d), direct = first * second;
  if (std::isnormal(first) && std::isnormal(second) && std::isnormal(direct)) return direct;
  return SignOfGamma(a) * SignOfGamma(b) * SignOfGamma(c) * SignOfGamma(d) *
         std::exp(LnAbsGamma(a) + LnAbsGamma(b) - LnAbsGamma(c) - LnAbsGamma(d));
}

Estimate Times(double factor, Estimate estimate) {
  const double value = factor * estimate.value;
  return {value, std::isfinite(value) ? std::abs(factor) * estimate.error : iDInf};
}

// In s = 1 − x, for a d = c − a − b that is not whole.
Estimate AboutOneGeneric(double a, double b, double c, double d, double s) {
  const Estimate regular = Times(GammaQuotient(c, d, c - a, c - b), GaussSeries(a, b, 1 - d, s));
  const Estimate singular = Times(GammaQuotient(c, -d, a, b) * std::pow(s, d), GaussSeries(c - a, c - b, 1 + d, s));
  return {regular.value + singular.value, regular.error + singular.error};
}

// The same for a whole d = m, where a logarithm appears. Euler's transformation makes m positive.
Estimate AboutOneLogarithmic(double a, double b, double c, double m, double s) {
  if (m < 0) return Times(std::pow(s, m), AboutOneLogarithmic(a + m, b + m, c, -m, s));
  if (m > kMaxSteps) return {NotConverged(), iDInf};
  Estimate sum = {0, 0};
  const auto add = [&](double term) { sum = {sum.value + term, sum.error + kEpsilon * std::abs(term)}; };

  double term = m > 0 ? GammaQuotient(c, m, a + m, b + m) : 0;
  for (int32_t k = 0; k < m; ++k) {
    add(term);
    term *= s * (a + k) * (b + k) / ((k + 1 - m) * (k + 1));
  }
  term = std::pow(-s, m) * GammaQuotient(c, 1, a, b) / qkGamma(m + 1);
  for (int32_t k = 0; k < kMaxSteps && std::isfinite(sum.value); ++k) {
    const double weight = qkPsi(k + 1) + qkPsi(k + m + 1) - qkPsi(a + m + k) - qkPsi(b + m + k) - std::log(s);
    const double ratio = s * (a + m + k) * (b + m + k) / ((k + 1) * (k + m + 1));
    add(term * weight);
    if (std::abs(ratio) < 1 && std::abs(term) * (std::abs(weight) + 1) <= sum.error / 4) return sum;
    term *= ratio;
  }
  return {NotConverged(), iDInf};
}

// A way to the value for −1 <= x < 1, as GaussSeries is one.
using Method = Estimate (*)(double a, double b, double c, double x);

Estimate ByEuler(double a, double b, double c, double x) {
  return Times(std::pow(1 - x, c - a - b), GaussSeries(c - a, c - b, c, x));
}

Estimate ByPfaffInB(double a, double b, double c, double x) {
  return Times(std::pow(1 - x, -a), GaussSeries(a, c - b, c, x / (x - 1)));
}

Estimate ByPfaffInA(double a, double b, double c, double x) { return ByPfaffInB(b, a, c, x); }

Estimate AboutOne(double a, double b, double c, double x) {
  const double d = c - a - b, whole = std::rint(d), offset = std::abs(d - whole);
  if (offset > 0x1p-28) return AboutOneGeneric(a, b, c, d, 1 - x);
  const Estimate estimate = AboutOneLogarithmic(a, b, c, whole, 1 - x);
  return {estimate.value, estimate.error * (1 + offset / kEpsilon)};
}

bool IsWithin(Estimate estimate, double tolerance) { return estimate.error < tolerance * std::abs(estimate.value); }

// With large parameters the usual method can cancel. The others that converge at x are then tried, slow as they may be.
Estimate BestOf(Method usual, double a, double b, double c, double x) {
  Estimate best = usual(a, b, c, x);
  for (const Method other : {GaussSeries, ByEuler, ByPfaffInA, ByPfaffInB, AboutOne}) {
    const bool converges = other == AboutOne ? x > 0.1 : other == GaussSeries || other == ByEuler ? x > -0.9 : x < 0.45;
    if (other == usual || !converges || IsWithin(best, 1e-12)) continue;
    if (const Estimate estimate = other(a, b, c, x); estimate.error < best.error) best = estimate;
  }
  return best;
}

// The best value, or NaN if it has too few digits.
double ValueBy(Method usual, double a, double b, double c, double x) {
  const Estimate best = BestOf(usual, a, b, c, x);
  // An infinite sum is a true overflow only if no terms can cancel.
  const bool overflows = best.value == iDInf && std::min({a, b, c, x}) > 0;
  if (IsWithin(best, kBarelyUsable) || overflows) return best.value;
  // At a zero of the function, digits are counted against its size a little way off.
  const Estimate nearby = BestOf(usual, a, b, c, x - x * (1 - x) / 64);
  return best.error < kBarelyUsable * (std::abs(nearby.value) - nearby.error) ? best.value : NotConverged();
}

// e^ln_factor·2F1(−n, b; c; x) by the recurrence in n at a fixed a + b = λ, which is that of the Jacobi polynomials
// P_n^(c − 1, λ − c)(1 − 2x) (DLMF 18.9.2 with 15.9.1); it is stable on their interval and beyond. NaN where a factor
// of the recurrence vanishes on the way, for a whole λ <= −1.
Estimate InTheDegree(double n, double b, double c, double x, double ln_factor) {
  const double lambda = b - n;
  if (IsWhole(lambda) && lambda <= -1 && lambda >= 3 - 2 * n) return {iDNaN, iDInf};
  const double t = 1 - 2 * x, mixed = (2 * c - 1 - lambda) * (lambda - 1);
  const auto [mantissa, exponent, error] =
      ForwardRecurrence(1, 1 - (1 + lambda) * x / c, static_cast<int64_t>(n), [=](int64_t k) {
        const double m = k + 1.0, sum = 2 * m + lambda;
        const double denominator = 2 * (m + lambda - 1) * (sum - 3) * (m + c - 1);
        return std::pair{(sum - 2) * ((sum - 1) * (sum - 3) * t + mixed) / denominator,
                         -2 * (m - 1) * (m + lambda - c - 1) * (sum - 1) / denominator};
      });
  const double value = TimesExp(mantissa, exponent + ln_factor);
  return {value, std::isfinite(value) && value != 0 ? error * std::abs(value) : iDInf};
}

// The same after Pfaff's transformation, which keeps the degree (DLMF 15.8.1): (1 − x)^n·2F1(−n, c − b; c; x/(x − 1))
// for x < 1, with the terms of its sum and their factor kept apart, as either can be out of range where their product
// is not. For x > 0 the terms do not alternate, and for b < c they do not change sign at all.
Estimate ByPfaffInTheDegree(double n, double b, double c, double x) {
  const double z = x / (x - 1), upper = c - b;
  double term = 1, sum = 1, size = 1, exponent = 0;
  for (int64_t k = 0; k < static_cast<int64_t>(n) && term != 0; ++k) {
    term *= (k - n) * (upper + k) / ((c + k) * (k + 1.0)) * z;
    sum += term;
    size += std::abs(term);
    if (std::abs(term) > 0x1p500) {
      term *= 0x1p-500, sum *= 0x1p-500, size *= 0x1p-500;
      exponent += 500 * std::numbers::ln2;
    }
  }
  // From x = 0.5 on, 1 − x is exact, and so is its power to rounding where it is in range.
  const double power = x >= 0.5 && exponent == 0 ? std::pow(1 - x, n) : 0;
  const double value =
      std::isnormal(power) && std::isnormal(sum * power) ? sum * power : TimesExp(sum, exponent + n * std::log1p(-x));
  const double error = (n + 2) * kEpsilon * size * std::abs(value / sum);
  return {value, std::isfinite(value) && value != 0 ? error : iDInf};
}

// 2F1(a, b; c; x) where the series ends. Where it cancels, Pfaff's transformation, which may not, and the recurrence in
// the degree, which does not on the interval of the polynomial, also serve for a whole a <= 0.
Estimate TerminatingEstimate(double a, double b, double c, double x) {
  const Estimate series = GaussSeries(a, b, c, x);
  Estimate best = series;
  const auto consider = [&best](Estimate estimate) {
    if (estimate.error < best.error) best = estimate;
  };
  if (IsPoleOfGamma(a) && -a <= kMaxSteps && !IsWithin(series, 1e-14)) {
    consider(InTheDegree(-a, b, c, x, 0));
    if (x < 1) consider(ByPfaffInTheDegree(-a, b, c, x));
    if (x < 1) consider(InTheDegree(-a, c - b, c, x / (x - 1), -a * std::log1p(-x)));
  }
  return best;
}

// The parameter that ends the series first goes into a.
void EndingFirstInA(double& a, double& b) {
  if (!IsNearPole(a) || (IsNearPole(b) && b > a)) std::swap(a, b);
}

// Failing the methods above, the series is still taken if its error is small against 1, the polynomial's value at
// x = 0.
double Terminating(double a, double b, double c, double x) {
  EndingFirstInA(a, b);
  const Estimate best = TerminatingEstimate(a, b, c, x), series = GaussSeries(a, b, c, x);
  if (IsWithin(best, kBarelyUsable)) return best.value;
  return std::isfinite(series.value) && series.error <= kBarelyUsable * (std::abs(series.value) + 1) ? series.value
                                                                                                     : NotConverged();
}

// The usual method for |x| < 1 and parameters that do not end the series.
Method UsualMethod(double a, double b, double c, double x) {
  if (IsNearPole(c - a) || IsNearPole(c - b)) return ByEuler;
  if (x < 0.2) return b > 0 ? ByPfaffInB : ByPfaffInA;
  return x <= 0.9 || c - a - b >= 10 ? GaussSeries : AboutOne;
}

double Generic(double a, double b, double c, double x) { return ValueBy(UsualMethod(a, b, c, x), a, b, c, x); }

Estimate GenericEstimate(double a, double b, double c, double x) { return BestOf(UsualMethod(a, b, c, x), a, b, c, x); }

// For an a next to a whole −n, the polynomial of degree n, and what a's offset from −n adds to it.
Estimate NextToPolynomial(double a, double b, double c, double x) {
  const double whole = std::rint(a), delta = a - whole;
  if (-whole > kMaxSteps) return {iDNaN, iDInf};
  const Estimate polynomial = TerminatingEstimate(whole, b, c, x);
  const Estimate change = PastTheEnd(static_cast<int64_t>(-whole), delta, [=](int64_t k) {
    const auto m = static_cast<double>(k);
    return Exactly(b, m) * Twofold{x, 0} / (Exactly(c, m) * Twofold{m + 1, 0});
  });
  Estimate best = {polynomial.value + change.value, polynomial.error + change.error};
  if (IsWithin(best, 1e-14)) return best;
  // The change can cancel as the polynomial does. It is then the offset times the slope in a, which a central
  // difference over a step gives well enough from the values at −n ± h, where no series ends.
  // The bend bounds what the step costs.
  constexpr double kStep = 0x1p-6;
  const Estimate above = GenericEstimate(whole + kStep, b, c, x), below = GenericEstimate(whole - kStep, b, c, x);
  const double slope = (above.value - below.value) / (2 * kStep);
  const double bend = std::abs(above.value + below.value - 2 * polynomial.value) / kStep;
  const Estimate differenced = {
      polynomial.value + delta * slope,
      polynomial.error + std::abs(delta) * ((above.error + below.error) / (2 * kStep) + bend)};
  if (std::isfinite(differenced.value) && differenced.error < best.error) best = differenced;
  return best;
}

// 2F1(−n, b; c; 1) = (c − b)_n/(c)_n (Chu and Vandermonde, DLMF 15.4.24), with c − b + k formed exactly enough that a
// factor next to 0 keeps its digits.
double ChuVandermonde(double n, double b, double c) {
  const Twofold difference = Exactly(c, -b);
  double product = 1;
  int scale = 0;
  for (int64_t k = 0; k < static_cast<int64_t>(n) && product != 0; ++k) {
    int more;
    const auto m = static_cast<double>(k);
    product = std::frexp(product * (((difference.value + m) + difference.tail) / (c + m)), &more);
    scale += more;
  }
  return std::ldexp(product, scale);
}

// Within this of a whole −n <= 0, a parameter is taken for that polynomial and the rest.
constexpr double kNextToWhole = 1e-6;

bool IsNextToPole(double a, double within = kNextToWhole) { return a < 0.5 && std::abs(a - std::rint(a)) <= within; }

// A little further out the usual method can still cancel far, and the two are weighed by their estimates.
constexpr double kWeighedWithin = 1e-2;

}  // namespace

double qkGauss2011(double a, double b, double c, double x) {
  if (!AreFinite(a, b, c, x)) return iDNaN;
  // A polynomial has a value at x = 1 whatever c is.
  const bool polynomial = IsPoleOfGamma(a) || IsPoleOfGamma(b);
  if (std::abs(x) > 1 || (x == 1 && a + b >= c && !polynomial)) return OutOfDomain();
  const double s = 1 - x, d = c - a - b;
  if (std::abs(x) < 1 && std::abs(b - c) < kGoodEnough) return std::pow(s, -a);
  if (std::abs(x) < 1 && std::abs(a - c) < kGoodEnough) return std::pow(s, -b);

  const auto ends_first = [c](double upper) { return IsNearPole(upper) && std::trunc(upper) > std::trunc(c); };
  if (IsNearPole(c) && !ends_first(a) && !ends_first(b)) return Flagged(Overflow, iDInf);
  if (x == 1 && polynomial) {
    EndingFirstInA(a, b);
    if (-a <= kMaxSteps) return ChuVandermonde(-a, b, c);
    return c > a + b ? GammaQuotient(c, c - a - b, c - a, c - b) : OutOfDomain();
  }
  if (polynomial) return Terminating(a, b, c, x);
  if (x == 1 && !IsNearPole(c)) return GammaQuotient(c, d, c - a, c - b);
  if (!IsNearPole(c) && (IsNextToPole(a) || IsNextToPole(b))) {
    if (!IsNextToPole(a) || (IsNextToPole(b) && std::abs(b - std::rint(b)) < std::abs(a - std::rint(a)))) {
      std::swap(a, b);
    }
    // On the far side of −n the series of a itself ends late and cancels, and this is the way to the value.
    const Estimate next = NextToPolynomial(a, b, c, x);
    if (IsWithin(next, kGoodEnough)) return next.value;
    if (!IsNearPole(a) && !(next.error < GenericEstimate(a, b, c, x).error)) return Generic(a, b, c, x);
    return IsWithin(next, kBarelyUsable) ? Flagged(PrecisionLoss, next.value) : NotConverged();
  }
  if (!IsNearPole(c) && x < 1 && (IsNextToPole(a, kWeighedWithin) || IsNextToPole(b, kWeighedWithin))) {
    if (!IsNextToPole(a, kWeighedWithin) ||
        (IsNextToPole(b, kWeighedWithin) && std::abs(b - std::rint(b)) < std::abs(a - std::rint(a)))) {
      std::swap(a, b);
    }
    const Estimate next = NextToPolynomial(a, b, c, x);
    if (!(next.error < GenericEstimate(a, b, c, x).error)) return Generic(a, b, c, x);
    if (IsWithin(next, kGoodEnough)) return next.value;
    return IsWithin(next, kBarelyUsable) ? Flagged(PrecisionLoss, next.value) : NotConverged();
  }
  if (IsNearPole(a) || IsNearPole(b)) return Terminating(a, b, c, x);
  if (x == 1) return GammaQuotient(c, d, c - a, c - b);
  return Generic(a, b, c, x);
}

}  // namespace quern
