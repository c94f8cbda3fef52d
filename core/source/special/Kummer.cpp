// M(a, b, x) by its power series or its expansion for large |x|, whichever estimates the smaller error. For negative x
// Kummer's transformation first takes away the alternation. DLMF 13.2.2, 13.2.39 and 13.7.2.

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

double Untransformed(double a, double b, double x) {
  Candidate series;
  series.value = qkHyp1F1Series(&series.error, a, b, x);
  if (series.error < kGoodEnough) return series.value;
  // That estimate is absolute for a small sum, which will do only at the zeros of a polynomial.
  if (!IsPoleOfGamma(a)) series.error *= 1 + 1 / std::abs(series.value);
  const Candidate asymptotic = Asymptotically(a, b, x), best = series.error <= asymptotic.error ? series : asymptotic;
  if (best.error < kGoodEnough) return best.value;
  return best.error < kBarelyUsable ? Flagged(PrecisionLoss, best.value) : OutOfDomain();
}

}  // namespace

double qkKummer(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return iDNaN;
  if (!AreFinite(a, b, x)) return AtInfinity(a, b, x);
  if (x >= 0 || x < -700 || IsPoleOfGamma(a)) return Untransformed(a, b, x);
  const double transformed = Untransformed(b - a, b, -x);
  if (std::isfinite(transformed)) return std::exp(x) * transformed;
  // The transformed function can overflow where this one does not.
  const Candidate asymptotic = Asymptotically(a, b, x);
  return asymptotic.error < kGoodEnough ? asymptotic.value : iDNaN;
}

}  // namespace quern
