// M(a, b, x) by its power series or its expansion for large |x|, whichever estimates the smaller error. For negative x
// Kummer's transformation first takes away the alternation. DLMF 13.2.2, 13.2.39 and 13.7.2.

#include <cstdint>
#include <numbers>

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

double AtInfinity(double a, double b, double x) {
  if (qkIsInf(a) * qkIsInf(b) == 1) return std::exp(x);
  if (AreFinite(a, x)) return 1;
  return a == iDInf && AreFinite(b, x) && x != 0 ? iDInf : iDNaN;
}

// The sign of x decides which of the two series dominates; the other only adds to the error.
Candidate Asymptotically(double a, double b, double x) {
  if (x == 0) return {1, 0};
  const double ln_x = std::log(std::abs(x)), ln_gamma_b = b > 0 ? qkLnGamma(b) : 0;
  const double ln_exponential = std::fma(a - b, ln_x, x) + ln_gamma_b;
  const double of_algebraic = std::exp(ln_gamma_b - a * ln_x) / qkGamma(b - a);
  const double of_exponential = a < 0 ? std::exp(ln_exponential) / qkGamma(a) : std::exp(ln_exponential - qkLnGamma(a));

  double algebraic_error, exponential_error;
  const double algebraic = of_algebraic * qkHyp2F0(kAlgebraicFactor, &algebraic_error, a, a - b + 1, -1 / x);
  const double exponential = of_exponential * qkHyp2F0(kExponentialFactor, &exponential_error, b - a, 1 - a, 1 / x);
  const double dominant = x < 0 ? algebraic : exponential, neglected = x < 0 ? exponential : algebraic;
  const double truncation = std::abs(of_algebraic * algebraic_error) + std::abs(of_exponential * exponential_error);
  const Candidate estimate = {dominant * (b > 0 ? 1 : qkGamma(b)),
                              (30 * truncation + std::abs(neglected)) / std::abs(dominant)};
  return AreFinite(estimate.value, estimate.error) ? estimate : Candidate{iDNaN, 1};
}

// M(−m, b, x) for x > 0 through U(−m, b, x) = (−1)^m·(b)_m·M(−m, b, x) (DLMF 13.2.7), whose evaluation keeps its digits
// where the series cancels. NaN where (b)_m is 0.
Candidate AsPolynomial(double a, double b, double x) {
  const double m = -a;
  if (m > kMaxSteps) return {iDNaN, 1};
  // (−1)^m·(b)_m as product·2^scale.
  double product = MinusOneToThe(m);
  int scale = 0;
  for (int64_t k = 0; k < static_cast<int64_t>(m); ++k) {
    int more;
    product = std::frexp(product * (b + k), &more);
    scale += more;
  }
  const ScaledEstimate polynomial = TricomiPolynomial(m, b, x);
  const double quotient = polynomial.mantissa / product;
  double value = std::ldexp(TimesExp(quotient, polynomial.exponent), -scale);
  // Both can be out of range where their quotient is not.
  if (!std::isnormal(value)) value = TimesExp(quotient, polynomial.exponent - scale * std::numbers::ln2);
  const double error = polynomial.error + m * kEpsilon;
  return std::isfinite(value) && product != 0 && error < 1 ? Candidate{value, error} : Candidate{iDNaN, 1};
}

// The best value by the series, the polynomial or the expansion for large |x|, and its relative error.
Candidate Untransformed(double a, double b, double x) {
  Candidate series;
  series.value = qkHyp1F1Series(&series.error, a, b, x);
  // A polynomial's series has an error against 1, which will not do where it is small through cancellation.
  if (IsPoleOfGamma(a)) {
    const Candidate relative = {series.value, series.error * (1 + 1 / std::abs(series.value))};
    if (x < 0 || relative.error < kGoodEnough) return relative;
    const Candidate polynomial = AsPolynomial(a, b, x);
    if (polynomial.error < kGoodEnough) return polynomial;
    if (polynomial.error < kBarelyUsable && polynomial.error < relative.error) return polynomial;
  }
  if (series.error < kGoodEnough) return series;
  // That estimate is absolute for a small sum, which will do only at the zeros of a polynomial.
  if (!IsPoleOfGamma(a)) series.error *= 1 + 1 / std::abs(series.value);
  const Candidate asymptotic = Asymptotically(a, b, x);
  return series.error <= asymptotic.error ? series : asymptotic;
}

double Decided(Candidate candidate) {
  if (candidate.error < kGoodEnough) return candidate.value;
  return candidate.error < kBarelyUsable ? Flagged(PrecisionLoss, candidate.value) : OutOfDomain();
}

// Within this of a whole −n <= 0, a is taken for that polynomial and the rest.
constexpr double kNextToWhole = 1e-6;

bool IsNextToWhole(double v) { return std::abs(v - std::rint(v)) <= kNextToWhole; }

// Where b is next to a whole number <= 0 and b − a next to a whole number above it, both series end before b + k
// reaches 0 but for terms that the offset of b − a brings back divided by that of b.
bool EndsBeforeThePole(double a, double b) {
  const double upper = b - a;
  return b < 0.5 && IsNextToWhole(b) && upper < 0.5 && IsNextToWhole(upper) && std::rint(upper) > std::rint(b);
}

// M(b − a, b, −x), for Kummer's transformation e^x·M(b − a, b, −x). That fails where b is a whole number and b − a a
// whole number above it, which leaves out those terms, and is NaN there. Next to such numbers the offset of b − a
// counts, which is formed exactly; where the nearest double does not hold it, M is interpolated linearly between the
// doubles on either side of it.
Candidate Transformed(double a, double b, double x) {
  if (!EndsBeforeThePole(a, b)) return Untransformed(b - a, b, -x);
  const Twofold upper = Exactly(b, -a);
  if (IsWhole(b) && IsWhole(upper.value) && upper.tail == 0) return {iDNaN, 1};
  const Candidate nearest = Untransformed(upper.value, b, -x);
  if (upper.tail == 0) return nearest;
  const double beside = std::nextafter(upper.value, upper.tail > 0 ? iDInf : -iDInf);
  const Candidate other = Untransformed(beside, b, -x);
  const double share = upper.tail / (beside - upper.value);
  const double value = nearest.value + share * (other.value - nearest.value);
  const double error =
      (1 - share) * std::abs(nearest.value) * nearest.error + share * std::abs(other.value) * other.error;
  return std::isfinite(value) && value != 0 ? Candidate{value, error / std::abs(value)} : Candidate{iDNaN, 1};
}

// For x < 0 the terms of a polynomial alternate where b < 0, and can cancel past every digit; those of
// e^x·M(b − a, b, −x) then often do not.
Candidate PolynomialForNegativeX(double a, double b, double x) {
  const Candidate polynomial = Untransformed(a, b, x);
  if (x < -700) return polynomial;
  const Candidate transformed = Transformed(a, b, x);
  const double value = std::exp(x) * transformed.value;
  return std::isfinite(value) && transformed.error < polynomial.error ? Candidate{value, transformed.error}
                                                                      : polynomial;
}

bool IsNextToPole(double a) { return a < 0.5 && std::abs(a - std::rint(a)) <= kNextToWhole && !IsWhole(a); }

// M(a, b, x) for x < 0 and an a = −n + δ next to a whole −n, from the algebraic part of its expansion for large |x|
// (DLMF 13.7.2), Γ(b)/Γ(b − a)·(−x)^−a·2F0(a, a − b + 1; ; −1/x), whose first n + 1 terms at δ = 0 are the polynomial.
// The exponential part comes in with 1/Γ(a), which is of the order of δ·n!, and e^x, and only adds to the error.
Candidate NextToPolynomial(double a, double b, double x) {
  const double whole = std::rint(a), delta = a - whole, y = -x, upper = b - a;
  if (-whole > kMaxSteps || IsPoleOfGamma(b) || IsPoleOfGamma(upper) || IsWhole(a - b)) return {iDNaN, 1};
  const auto n = static_cast<int64_t>(-whole);
  const Candidate polynomial = PolynomialForNegativeX(whole, b, x);
  const Estimate added = AsymptoticPastTheEnd(n, delta, b, Twofold{1, 0} / Twofold{y, 0});
  // M(a) = Γ(b + n)/Γ(b + n − δ)·y^−δ·M(−n) + Γ(b)/Γ(b + n − δ)·y^(n − δ)·added.
  const double fall = GammaRatioLessOne(Exactly(b, -whole), -delta);
  const double whole_part = std::exp(-delta * std::log(y)) / (1 + fall) * polynomial.value;
  const double ln_scale = LnAbsGamma(b) - LnAbsGamma(upper) + (static_cast<double>(n) - delta) * std::log(y);
  const double sign = SignOfGamma(b) * SignOfGamma(upper) * (added.value < 0 ? -1 : 1);
  const double change_part = sign * std::exp(ln_scale + std::log(std::abs(added.value)));
  const double exponential = std::exp(LnAbsGamma(b) + std::log(std::abs(SinPi(a))) + LnAbsGamma(1 - a) - std::log(kPi) +
                                      x + (a - b) * std::log(y));
  const double value = whole_part + change_part;
  const double error = std::abs(whole_part) * polynomial.error + std::exp(ln_scale + std::log(added.error)) +
                       2 * exponential + 4 * kEpsilon * (std::abs(whole_part) + std::abs(change_part));
  return std::isfinite(value) && value != 0 && !std::isnan(error) ? Candidate{value, error / std::abs(value)}
                                                                  : Candidate{iDNaN, 1};
}

}  // namespace

double qkKummer(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return iDNaN;
  if (!AreFinite(a, b, x)) return AtInfinity(a, b, x);
  if (x >= 0) return Decided(Untransformed(a, b, x));
  if (IsPoleOfGamma(a)) return Decided(PolynomialForNegativeX(a, b, x));
  // Far out, an a next to a whole number leaves the series and the transformation too few digits.
  const auto or_next_to_polynomial = [=](Candidate candidate) {
    if (candidate.error < kGoodEnough || !IsNextToPole(a)) return candidate;
    const Candidate next = NextToPolynomial(a, b, x);
    return next.error < candidate.error ? next : candidate;
  };
  if (x < -700) return Decided(or_next_to_polynomial(Untransformed(a, b, x)));
  const Candidate transformed = Transformed(a, b, x);
  if (std::isfinite(transformed.value) && transformed.error < kGoodEnough) return std::exp(x) * transformed.value;
  // The transformed function can overflow where this one does not.
  const Candidate asymptotic = Asymptotically(a, b, x);
  if (asymptotic.error < kGoodEnough) return asymptotic.value;
  const Candidate next = or_next_to_polynomial({iDNaN, 1});
  if (next.error < kGoodEnough) return next.value;
  if (std::isfinite(transformed.value) && transformed.error < kBarelyUsable) return std::exp(x) * Decided(transformed);
  return next.error < kBarelyUsable ? Flagged(PrecisionLoss, next.value) : iDNaN;
}

}  // namespace quern
