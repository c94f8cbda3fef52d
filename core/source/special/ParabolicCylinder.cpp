// D_v(x) as the sum of its even and odd series, and through U for positive x, where the two cancel.
// DLMF 12.4, 12.7.12 to 12.7.14.

#include <algorithm>

#include "special/hypergeometric.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr double kLargestOrder = 1e6;

// √π/Γ(z) as a sign and a logarithm, which is −∞ at a pole.
struct Coefficient {
  double sign, logarithm;
};

// Four terms of Stirling's series from z = 3 on, which are good to 4e-8.
Coefficient RootPiOverGamma(double z) {
  constexpr double kStirling[] = {-1.0 / 1680, 1.0 / 1260, -1.0 / 360, 1.0 / 12};
  Coefficient result = {1, 0};
  do {
    result = {z < 0 ? -result.sign : result.sign, result.logarithm + std::log(std::abs(z))};
  } while (++z <= 3);
  result.logarithm += 0.5 * std::log(0.5 * z) - Polynomial(kStirling, 1 / (z * z)) / z - (std::log(z) - 1) * z;
  return result;
}

// ln(2^(v/2)·e^(−x²/4)).
double LnEnvelope(double v, double x) { return 0.5 * v * std::numbers::ln2 - 0.25 * x * x; }

double ThroughTricomi(double v, double x) {
  return x > 1e6 ? 0 : TricomiByIntegral(-0.5 * v, 0.5, 0.5 * x * x, LnEnvelope(v, x));
}

double BySeries(double v, double x) {
  const Coefficient a = RootPiOverGamma(0.5 * (1 - v)), b = RootPiOverGamma(-0.5 * v);
  const double h = 0.5 * x * x, least_terms = h + 3 + 6 * std::abs(x) + std::abs(0.2 * (x + 2) * (2 - v));
  double scale = std::max(a.logarithm, b.logarithm);
  double even = a.sign * std::exp(a.logarithm - scale);
  double odd = -std::numbers::sqrt2 * x * b.sign * std::exp(b.logarithm - scale);
  double sum = even + odd, largest = 0;
  for (double k = 1; k <= least_terms || std::abs(even) + std::abs(odd) > kEpsilon * std::abs(sum); ++k) {
    if (k > kMaxSteps) return NotConverged();
    largest = std::max(largest, std::abs(even) + std::abs(odd));
    if (largest > 1e100) even /= largest, odd /= largest, sum /= largest, scale += std::log(largest), largest = 1;
    even *= (k - 1 - 0.5 * v) * h / (k * (k - 0.5));
    odd *= (k - 0.5 - 0.5 * v) * h / (k * (k + 0.5));
    sum += even + odd;
  }
  if (x > 0.1 && largest > 1e3 * std::abs(sum)) return ThroughTricomi(v, x);
  // A large order makes the terms alternate. Next to a zero of D they are of size 1 and may cancel.
  if (kEpsilon * largest > kBarelyUsable * (std::abs(sum) + 1)) return NotConverged();
  const double value = TimesExp(sum, scale + LnEnvelope(v, x));
  return std::isfinite(value) ? value : iDNaN;
}

double AtMinusInfinity(double v) {
  if (v == iDInf) return OutOfDomain();
  if (v >= 0 && IsWhole(v)) return Flagged(Underflow, 0);
  return Flagged(Overflow, v < 0 ? iDInf : -MinusOneToThe(std::floor(v)) * iDInf);
}

}  // namespace

double qkParabolicCylinder(double v, double x) {
  if (std::isnan(v) || std::isnan(x)) return iDNaN;
  if (std::isinf(x)) return x > 0 ? 0 : AtMinusInfinity(v);
  if (std::abs(v) > kLargestOrder) return iDNaN;
  if (x > 2) return ThroughTricomi(v, x);
  if (x < -2 && v >= 0 && IsWhole(v)) return MinusOneToThe(v) * ThroughTricomi(v, -x);
  return BySeries(v, x);
}

}  // namespace quern
