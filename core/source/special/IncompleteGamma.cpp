// P(a, x) by its power series below x = max(a, 1), and Q(a, x) by Legendre's continued fraction above; each is the
// other's complement. DLMF 8.7.1 and 8.9.2.

#include "special/gamma.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// The series needs about 8·√a terms next to x = a.
constexpr int32_t kMaxPasses = 10'000'000;

// e to any lower power is 0.
constexpr double kLnOfNothing = -746;

double LowerBySeries(double a, double x) {
  const double ln_weight = LnGammaWeight(a, x);
  if (ln_weight < kLnOfNothing) return 0;
  double term = 1, sum = 1;
  for (int32_t k = 1; k <= kMaxPasses; ++k) {
    term *= x / (a + k);
    sum += term;
    if (term <= kEpsilon * sum) return std::fmin(sum * (std::exp(ln_weight) / a), 1);
  }
  return NotConverged();
}

double UpperByFraction(double a, double x) {
  const double ln_weight = LnGammaWeight(a, x);
  if (ln_weight < kLnOfNothing) return 0;
  const double first = x - a + 2;
  ContinuedFraction fraction(1, x, x + 1, first * x);
  for (int32_t k = 1; k <= kMaxPasses; ++k) {
    fraction.Append((a - 1 - k) * k, first + 2 * k);
    if (fraction.Settle()) return fraction.value() * std::exp(ln_weight);
  }
  return NotConverged();
}

double GammaTail(bool upper, double a, double x) {
  if (x == iDInf) return upper ? 0 : 1;
  if (!(x > -iDInf && a > -iDInf)) return iDNaN;
  if (x < 0 || a <= 0) return OutOfDomain();
  if (x == 0 || a == iDInf) return upper ? 1 : 0;
  if (upper) return x < 1 || x < a ? 1 - LowerBySeries(a, x) : UpperByFraction(a, x);
  return x > 1 && x > a ? 1 - UpperByFraction(a, x) : LowerBySeries(a, x);
}

}  // namespace

double qkIncompleteGammaP(double a, double x) { return GammaTail(false, a, x); }
double qkIncompleteGammaQ(double a, double x) { return GammaTail(true, a, x); }

}  // namespace quern
