// Struve's H by its power series, or as Y plus an asymptotic series, whichever estimates the smaller error.
// DLMF 11.2.1, 11.4.4 and 11.6.1.

#include "special/bessel.h"
#include "special/gamma.h"
#include "special/hypergeometric.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr Estimate kNothing = {iDNaN, iDInf};

// sum·(x/2)^power/(√π·Γ(z)), from the relative error of the sum.
Estimate Weighted(double sum, double error, double x, double power, double z) {
  const double numerator = std::pow(0.5 * x, power), gamma = qkGamma(z), value = sum * (numerator / gamma / kSqrtPi);
  return error < kNoEstimate && AreFinite(gamma, value) ? Estimate{value, error * std::abs(value)} : kNothing;
}

Estimate Ascending(double v, double x) {
  double error;
  const double sum = qkHyp1F2(&error, 1, 1.5, v + 1.5, -0.25 * x * x);
  return Weighted(2 * sum, error, x, v + 1, v + 1.5);
}

// Below x = v the terms that balance Y come only after the series has seemed to converge, so all of Y is in doubt.
Estimate Asymptotic(double v, double x) {
  double error;
  const double sum = qkHyp3F0(&error, 1, 0.5, 0.5 - v, -4 / (x * x)), y = qkBesselYv(v, x);
  const Estimate excess = Weighted(sum, error, x, v - 1, v + 0.5);
  return {excess.value + y, excess.error + (x < v ? std::abs(y) : 0)};
}

}  // namespace

double qkStruve(double v, double x) {
  if (!AreFinite(v, x)) return iDNaN;
  if (x == 0) return v < 0 ? OutOfDomain() : 0;
  if (x < 0) return IsWhole(v) ? -MinusOneToThe(v) * qkStruve(v, -x) : OutOfDomain();
  if (v < 0 && v - std::floor(v) == 0.5) return MinusOneToThe(v + 0.5) * qkBesselJv(-v, x);

  const Estimate ascending = x <= 30 || x <= 1.5 * std::abs(v) ? Ascending(v, x) : kNothing;
  const Estimate asymptotic = x >= 18 ? Asymptotic(v, x) : kNothing;
  const Estimate best = asymptotic.error < ascending.error ? asymptotic : ascending;
  // Above v = ½, H has no zeros that could excuse a large relative error.
  return v > 0.5 && best.error > kBarelyUsable * std::abs(best.value) + kMinNormal ? NotConverged() : best.value;
}

}  // namespace quern
