// E_n(x) by its series up to x = 1, by its continued fraction beyond, and by its expansion in n for n > 5000.
// DLMF 8.19.8, 8.19.17 and 8.20.4.

#include "special/gamma.h"
#include "special/integrals.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// The fraction takes about 200 at x = 1.
constexpr int32_t kMaxTerms = 2000;

double ForLargeOrder(double n, double x) {
  const double terms[] = {n * (n * n + 6 * x * x - 8 * n * x), n * (n - 2 * x), n, 1};
  return Polynomial(terms, 1 / ((x + n) * (x + n))) * std::exp(-x) / (x + n);
}

// Σ (−x)^k/(k!·(n − 1 − k)), in which ψ(n) − ln x takes the place of the one division by zero.
double BySeries(int32_t n, double x) {
  double power = 1, sum = 0;
  for (int32_t k = 0; k < kMaxTerms && std::abs(power) > kEpsilon / 4 * std::abs(sum); power *= -x / ++k) {
    sum += k == n - 1 ? power * (qkPsi(n) - std::log(x)) : power / (n - 1 - k);
  }
  return sum;
}

double ByFraction(int32_t n, double x) {
  ContinuedFraction fraction(1, x, 1, x + n);
  for (int32_t k = 1; k < kMaxTerms; ++k) {
    fraction.Append(k, x);
    fraction.Append(n + k, 1);
    if (fraction.Settle()) return fraction.value() * std::exp(-x);
  }
  return NotConverged();
}

}  // namespace

double qkExpI(int32_t n, double x) {
  if (!std::isfinite(x)) return iDNaN;
  if (n < 0 || x < 0) return OutOfDomain();
  if (x > kLnMaxDouble) return 0;
  if (x == 0) return n < 2 ? Flagged(Singularity, iDInf) : 1.0 / (n - 1);
  if (n == 0) return std::exp(-x) / x;
  if (n > 5000) return ForLargeOrder(n, x);
  return x <= 1 ? BySeries(n, x) : ByFraction(n, x);
}

}  // namespace quern
