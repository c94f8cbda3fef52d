#include <cmath>
#include <numbers>

#include "fft/roots.h"

namespace quern {
namespace {

// offset + e^(-ikθ) - 1 for k < count, by Singleton's recurrence (CACM 10, 1967). It is carried in long double, and on
// the difference from 1, so that the roots near 1 keep their relative accuracy.
void FillRoots(long double theta, double offset, int32_t count, Complex* out) {
  const long double half_sine = std::sin(theta / 2);
  const long double alpha = 2 * half_sine * half_sine, sine = -std::sin(theta);
  long double re = 0, im = 0;
  for (int32_t k = 0; k < count; ++k) {
    out[k] = {static_cast<double>(offset + re), static_cast<double>(im)};
    const long double cosine = 1 + re;
    re -= cosine * alpha + im * sine;
    im -= im * alpha - cosine * sine;
  }
}

}  // namespace

UnitRoots::UnitRoots(int32_t n) : shift_(CeilLog2(n) / 2), coarse_(((n - 1) >> shift_) + 1), fine_(1 << shift_) {
  if (!*this) return;
  const long double theta = 2 * std::numbers::pi_v<long double> / n;
  FillRoots(theta * (1 << shift_), 1, ((n - 1) >> shift_) + 1, coarse_);
  FillRoots(theta, 0, 1 << shift_, fine_);
}

}  // namespace quern
