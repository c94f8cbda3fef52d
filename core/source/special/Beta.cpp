// The beta function, and the incomplete one by a continued fraction on the side of the mean where x lies.
// Abramowitz and Stegun 26.5.9.

#include <algorithm>

#include "special/gamma.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr int32_t kMaxPasses = 100'000;

double LnBeta(double a, double b) {
  const double sum = a + b;
  if (sum < kStirlingFrom) return qkLnGamma(a) + qkLnGamma(b) - qkLnGamma(sum);
  const double small = std::min(a, b), large = std::max(a, b);
  return LnGammaWeight(sum, sum) - LnGammaWeight(a, a) - LnGammaWeight(b, b) - large * std::log1p(small / large) +
         small * (std::log(small) - std::log(sum));
}

// ln(x^a·y^b / B(a, b)) for y = 1 − x.
double LnBetaWeight(double a, double b, double x, double y) {
  const double sum = a + b;
  if (sum < kStirlingFrom) return std::fma(a, std::log(x), b * std::log(y)) - LnBeta(a, b);
  return LnGammaWeight(a, sum * x) + LnGammaWeight(b, sum * y) - LnGammaWeight(sum, sum);
}

// Gauss's fraction for 2F1(1, b; a + 1; z).
double GaussFraction(double a, double b, double z) {
  ContinuedFraction fraction(0, 1, 1, 1);
  for (int32_t k = 0; k < kMaxPasses; ++k) {
    const double c = a + 2 * k;
    fraction.Append(-(z * (a + k) * (b + k)) / (c * (c + 1)), 1);
    fraction.Append(z * (k + 1) * (b - a - (k + 1)) / ((c + 1) * (c + 2)), 1);
    if (fraction.Settle()) return fraction.value();
  }
  return NotConverged();
}

// I_x(a, b) for x up to the mean a/(a + b), and y = 1 − x. The fraction in −x/y converges as fast as the better known
// one in x, whose every other level cancels by the factor y when a is large.
double LowerTail(double a, double b, double x, double y) {
  const double fraction = GaussFraction(a, 1 - b, -x / y) / y;
  const double ln_tail = LnBetaWeight(a, b, x, y) + std::log(fraction / a);
  return std::isfinite(ln_tail) ? std::exp(std::min(ln_tail, 0.0)) : iDNaN;
}

}  // namespace

double qkBeta(double a, double b) {
  if (!AreFinite(a, b)) return iDNaN;
  const double small = std::min(a, b), sum = a + b;
  if (small > 0) return std::exp(LnBeta(a, b));
  // The exponential is Γ(sum − small)/Γ(sum).
  if (sum > 0) return std::exp(qkLnGamma(-small) - LnBeta(sum, -small)) * qkGamma(small);
  return qkGamma(a) * qkGamma(b) / qkGamma(sum);
}

double qkIncompleteBeta(double a, double b, double x) {
  if (!AreFinite(a, b, x)) return iDNaN;
  if (a < 0 || b < 0 || x < 0 || x > 1) return OutOfDomain();
  return IncompleteBetaOfShares(a, b, x, 1 - x);
}

double special::IncompleteBetaOfShares(double a, double b, double x, double y) {
  if (x == 0 || y == 0) return x;
  if (a == 1) return b == 1 ? x : -std::expm1(b * (x < y ? std::log1p(-x) : std::log(y)));
  return x * b <= y * a ? LowerTail(a, b, x, y) : 1 - LowerTail(b, a, y, x);
}

}  // namespace quern
