#include <cmath>

#include "frame/floating.h"
#include "statistics/distributions.h"

namespace quern {
namespace {

constexpr double kBracketTolerance = 1e-4;
constexpr double kFirstBracket = 10000;

bool IsProbability(double p) { return p >= 0 && p <= 1; }

// The test "the quantile of p lies above x", from a distribution function and its degrees of freedom.
template <class Distribution, class... Degrees>
auto QuantileIsAbove(double p, Distribution distribution, Degrees... degrees) {
  return [=](double x) {
    double reached = iDNaN;
    distribution(degrees..., &reached, x);
    return reached < p;
  };
}

// The lower end of a bracket around the quantile, once it is narrow enough or cannot be halved. An end that does not
// enclose the quantile is first doubled; a lower end that is not negative is within the tolerance of all below it.
template <class Test>
double Bisect(double low, double high, Test is_above) {
  while (low < 0 && !is_above(low)) {
    if (std::isinf(low *= 2)) return low;
  }
  while (is_above(high)) {
    if (std::isinf(high *= 2)) return high;
  }
  while (high - low > kBracketTolerance) {
    const double middle = 0.5 * low + 0.5 * high;
    if (middle == low || middle == high) break;
    (is_above(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

// Abramowitz and Stegun 26.2.23.
ErrorCode InvNdist(double* x, double p) {
  constexpr double kNumerator[] = {0.010328, 0.802853, 2.515517};
  constexpr double kDenominator[] = {0.001308, 0.189269, 1.432788, 1};
  if (p < 0 || p > 1) return kErrProbability;
  const double s = std::sqrt(-2 * std::log(p < 0.5 ? p : 1 - p));
  const double distance = std::isinf(s) ? s : s - qkPolEval(kNumerator, 2, s) / qkPolEval(kDenominator, 3, s);
  *x = p < 0.5 ? -distance : distance;
  return kOk;
}

ErrorCode InvTdist(int32_t df, double* t, double p) {
  if (df < 1) return kErrDegreesOfFreedom;
  if (!IsProbability(p)) return kErrProbability;
  *t = p == 0 ? -iDInf : p == 1 ? iDInf : Bisect(-kFirstBracket, kFirstBracket, QuantileIsAbove(p, TDist, df));
  return kOk;
}

ErrorCode InvChiSquare(int32_t df, double* x, double p) {
  constexpr double kStride = 5000;
  if (!IsProbability(p)) return kErrProbability;
  if (df < 1) return kErrDegreesOfFreedom;
  const auto is_above = QuantileIsAbove(p, ChiSquare, df);
  double high = kStride;
  while (p < 1 && is_above(high)) high += kStride;
  *x = p == 0 ? 0 : p == 1 ? iDInf : Bisect(0, high, is_above);
  return kOk;
}

ErrorCode InvFDist(int32_t d1, int32_t d2, double* x, double p) {
  if (d1 < 1 || d2 < 1) return kErrDegreesOfFreedom;
  if (!IsProbability(p)) return kErrProbability;
  *x = p == 0 ? 0 : p == 1 ? iDInf : Bisect(1e-6, kFirstBracket, QuantileIsAbove(p, FDist, d1, d2));
  return kOk;
}

}  // namespace quern
