#include "statistics/distributions.h"

#include <cmath>

#include "frame/floating.h"
#include "special/gamma.h"

namespace quern {
namespace {

// I_x(a, b) at x = u/(u + v). One of u and v may be 0 or infinite.
double BetaOfOdds(double a, double b, double u, double v) {
  return special::IncompleteBetaOfShares(a, b, 1 / (1 + v / u), 1 / (1 + u / v));
}

// P(|T| > |t|).
double TwoSidedTail(int32_t df, double t) {
  // Only Cauchy's distribution has any tail left where t² overflows.
  if (df == 1 && std::abs(t) > 1e150) return 2 / kPi / std::abs(t);
  return BetaOfOdds(0.5 * df, 0.5, df, t * t);
}

}  // namespace

// Abramowitz and Stegun 26.2.16.
ErrorCode NormDist(double* p, double x) {
  constexpr double kTail[] = {0.937298, -0.1201676, 0.4361836};
  const double t = 1 / std::fma(std::abs(x), 0.33267, 1);
  const double tail = std::exp(-x * x * 0.5) * 0.3989422 * t * qkPolEval(kTail, 2, t);
  *p = x < 0 ? tail : 1 - tail;
  return kOk;
}

ErrorCode TDist(int32_t df, double* p, double t) {
  if (df < 1) return kErrDegreesOfFreedom;
  const double tail = 0.5 * TwoSidedTail(df, t);
  *p = t < 0 ? tail : 1 - tail;
  return std::isnan(t) ? kErrNaN : kOk;
}

ErrorCode ChiSquare(int32_t df, double* p, double x) {
  if (df < 0) return kErrDegreesOfFreedom;
  if (x <= 0) {
    *p = 0;
  } else {
    *p = df == 0 && x > 0 ? 1 : qkIncompleteGammaP(0.5 * df, 0.5 * x);
  }
  return kOk;
}

ErrorCode FDist(int32_t d1, int32_t d2, double* p, double x) {
  if (d1 < 1 || d2 < 1) return kErrDegreesOfFreedom;
  *p = x <= 0 ? 0 : BetaOfOdds(0.5 * d1, 0.5 * d2, d1 * x, d2);
  return std::isnan(x) ? kErrNaN : kOk;
}

}  // namespace quern
