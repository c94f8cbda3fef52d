#include <algorithm>
#include <cmath>

#include "fitting/splines.h"
#include "frame/floating.h"
#include "frame/memory.h"

namespace quern {
namespace {

bool IsNaturalEnd(double slope) { return slope > 9.9e29; }

// One condition on the second derivatives M: below·M[i − 1] + 2·M[i] + above·M[i + 1] = right.
struct Condition {
  double below, above, right;
};

}  // namespace

// The slope is continuous at each inner point, which makes a tridiagonal system. For sorted x its diagonal dominates,
// so it needs no pivoting. Stoer and Bulirsch, Introduction to Numerical Analysis, 3rd ed., section 2.4.2.
ErrorCode Spline(const double* x, const double* y, int32_t n, double* y2, double first_slope, double last_slope) {
  if (n < 1) return kErrEmptyInput;
  if (n < 2) return kErrNeedTwoValues;
  if (x[0] == x[1]) return kErrEqualAbscissas;
  const Scratch<double> coupling(n);
  if (!coupling) return kErrOutOfMemory;

  // Reduces condition i to M[i] + coupling[i]·M[i + 1] = y2[i]. For unsorted x a pivot can vanish, when no spline
  // exists or when this order of elimination cannot reach it. Each coupling carries a few roundings more than the
  // last, so a pivot within 4nε of its terms has no digit left.
  double last_coupling = 0, last_right = 0;
  bool broken = false;
  const double noise = 4 * n * kEpsilon;
  const auto eliminate = [&](int32_t i, Condition condition) {
    const double lost = condition.below * last_coupling, pivot = 2 - lost;
    broken |= !(std::abs(pivot) > noise * (2 + std::abs(lost)));
    coupling[i] = last_coupling = condition.above / pivot;
    y2[i] = last_right = (condition.right - condition.below * last_right) / pivot;
  };

  double width = x[1] - x[0], secant = (y[1] - y[0]) / width;
  eliminate(0, IsNaturalEnd(first_slope) ? Condition{} : Condition{0, 1, 6 * (secant - first_slope) / width});
  for (int32_t i = 1; i < n - 1; ++i) {
    if (x[i + 1] == x[i] || x[i + 1] == x[i - 1]) return kErrEqualAbscissas;
    const double next_width = x[i + 1] - x[i], next_secant = (y[i + 1] - y[i]) / next_width;
    const double span = x[i + 1] - x[i - 1], share = width / span;
    eliminate(i, {share, 1 - share, 6 * (next_secant - secant) / span});
    width = next_width;
    secant = next_secant;
  }
  eliminate(n - 1, IsNaturalEnd(last_slope) ? Condition{} : Condition{1, 0, 6 * (last_slope - secant) / width});

  if (broken) {
    std::fill_n(y2, n, iDNaN);
    return kOk;
  }
  for (int32_t i = n - 2; i >= 0; --i) y2[i] = std::fma(-coupling[i], y2[i + 1], y2[i]);
  return kOk;
}

ErrorCode SpInterp(const double* x, const double* y, const double* y2, int32_t n, double* y0, double x0) {
  if (n < 1) return kErrEmptyInput;

  // Not std::upper_bound, since x need not be sorted.
  const bool ascending = x[n - 1] > x[0];
  int32_t left = 0, right = n - 1;
  while (right - left > 1) {
    const int32_t middle = left + (right - left) / 2;
    const bool beyond = ascending ? x[middle] > x0 : x[middle] < x0;
    (beyond ? right : left) = middle;
  }
  const double width = x[right] - x[left];
  if (width == 0) return kErrEqualAbscissas;

  const double to_right = x[right] - x0, from_left = x0 - x[left];
  const double a = to_right / width, b = from_left / width;
  const double bend = ((1 + a) * y2[left] + (1 + b) * y2[right]) / 6;
  *y0 = (a * y[left] + b * y[right]) - bend * to_right * from_left;
  return kOk;
}

}  // namespace quern
