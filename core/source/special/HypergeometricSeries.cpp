// The series of pFq, DLMF 16.2.1, with estimates of what cancellation and truncation cost.

#include <algorithm>

#include "special/hypergeometric.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// The limits of the two series under Struve's function.
constexpr int32_t kMostTerms = 200;
constexpr double kLargestTerm = 1e35;
constexpr double kSmallestTerm = 1.8046660579423136e-14;

// Σ (a)_k…·x^k/((c)_k·k!). A small term does not end the sum while c + k has yet to pass zero, or if it is small only
// because an upper parameter has just done so.
template <class... Upper>
Estimate ConvergentSeries(double x, double c, Upper... a) {
  double term = 1, sum = 1, largest = 1;
  for (int32_t k = 0; k < kMaxSteps; ++k) {
    const double denominator = (c + k) * (k + 1);
    const bool falls = (std::abs(x) * ... * std::max(std::abs(a + k), 1.0)) < denominator;
    if (((a + k == 0) || ...) || term == 0 || (falls && std::abs(term) <= kEpsilon * std::abs(sum))) {
      return {sum, kEpsilon * largest + kEpsilon * (k + 1) * std::abs(sum)};
    }
    term *= (x * ... * (a + k)) / denominator;
    sum += term;
    if (!std::isfinite(sum)) return {sum, iDInf};
    largest = std::max(largest, std::abs(term));
  }
  return {NotConverged(), iDInf};
}

}  // namespace

Estimate special::GaussSeries(double a, double b, double c, double x) { return ConvergentSeries(x, c, a, b); }

double qkHyp1F1Series(double* err, double a, double b, double x) {
  const auto [sum, error] = std::isfinite(x) ? ConvergentSeries(x, b, a) : Estimate{iDNaN, iDInf};
  *err = std::isfinite(sum) ? error / (std::abs(sum) + 1) : 1;
  return sum;
}

double qkHyp2F1Series(double a, double b, double c, double x) {
  if (!AreFinite(a, b, c, x)) return iDNaN;
  if (std::abs(x) > 1 || (x == 1 && a + b >= c)) return OutOfDomain();
  const auto [sum, error] = GaussSeries(a, b, c, x);
  // An overflow ends the sum with an infinite error, which the test below must not let through.
  return std::isfinite(sum) && error <= kBarelyUsable * (std::abs(sum) + 1) ? sum : NotConverged();
}

double qkHyp2F0(int32_t type, double* err, double a, double b, double x) {
  // The sum stays one term behind, for the converging factor to act on that term.
  double sum = 0, pending = 1, term = 1, last_size = 1e9, largest = 0;
  int32_t k = 0;
  for (;; ++k) {
    if (a + k == 0 || b + k == 0 || last_size <= kEpsilon) {
      *err = (k + 1 + largest) * kEpsilon;
      return sum + pending;
    }
    const double ratio = (b + k) * x / (k + 1) * (a + k);
    if (std::abs(ratio) > 1 && kMaxDouble / std::abs(ratio) < largest) {
      *err = kMaxDouble;
      return Flagged(Overflow, iDInf);
    }
    term *= ratio;
    if (std::abs(term) > last_size) break;
    sum += pending;
    pending = term;
    if (k >= kMostTerms) break;
    last_size = std::abs(term);
    largest = std::max(largest, last_size);
  }
  const double y = 1 / x;
  pending *= type == kAlgebraicFactor ? 0.5 + (0.125 + 0.25 * b - 0.5 * a + 0.25 * y - 0.25 * k) / y
                                      : 2.0 / 3 - b + 2 * a + y - k;
  *err = (k + largest) * kEpsilon + std::abs(term);
  return sum + pending;
}

double qkHyp1F2(double* err, double a, double b, double c, double x) {
  double term = 1, sum = 1, largest = 0;
  *err = kNoEstimate;
  for (int32_t k = 0; a + k != 0; ++k) {
    if (b + k == 0 || c + k == 0 || k >= kMostTerms || term > kLargestTerm) return sum;
    term *= (a + k) * x / ((b + k) * (c + k) * (k + 1));
    sum += term;
    largest = std::max(largest, std::abs(term));
    // Before a negative lower parameter has passed zero, the terms can still grow back.
    const bool may_return = std::min(b, c) + k < 0 && term != 0;
    if (!may_return && std::abs(term) <= kSmallestTerm * std::abs(sum)) break;
  }
  *err = std::abs(largest * kEpsilon / sum);
  return sum;
}

double qkHyp3F0(double* err, double a, double b, double c, double x) {
  double term = 1, sum = 1, largest = 0, last = kNoEstimate, before_last = kNoEstimate;
  *err = kNoEstimate;
  for (int32_t k = 0; last > kSmallestTerm * std::abs(sum); ++k) {
    if (k >= kMostTerms || term > kLargestTerm) return sum;
    term *= (a + k) * (b + k) * (c + k) * x / (k + 1);
    const double size = std::abs(term);
    largest = std::max(largest, size);
    if (size > last && size > before_last && size < largest) break;
    sum += term;
    before_last = last, last = size;
  }
  *err = std::max(largest * kEpsilon, last) / std::abs(sum);
  return sum;
}

}  // namespace quern
