// Finite differences and sliding Newton–Cotes means (Abramowitz and Stegun, sections 25.3 and 25.4).

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frame/range_scaling.h"
#include "quern/signal.h"
#include "signal/calculus.h"

namespace quern {
namespace {

// By method.
constexpr BoundaryCounts kDerivativeBoundaries[] = {{1, 1}, {2, 2}, {0, 1}, {1, 0}};
constexpr BoundaryCounts kIntegralBoundaries[] = {{1, 0}, {1, 1}, {2, 1}, {2, 2}};

template <size_t kMethods>
BoundaryCounts LookUp(const BoundaryCounts (&table)[kMethods], int32_t method) {
  return method >= 0 && method < std::ssize(table) ? table[method] : BoundaryCounts{};
}

// y[i] = stencil(w), where w[k] is sample i + k of x between its boundary values, for the k in -2 … 2 that the counts
// allow. The window holds the samples that y, which may be x, has replaced.
template <class Stencil>
ErrorCode Slide(const double* x, int32_t n, const double* initial, const double* final, BoundaryCounts counts,
                double* y, Stencil stencil) {
  const auto sample = [=](int64_t i) {
    if (i < 0) return i >= -counts.initial ? initial[i + counts.initial] : 0;
    if (i < n) return x[i];
    return i - n < counts.final ? final[i - n] : 0;
  };
  double window[] = {0, sample(-2), sample(-1), sample(0), sample(1)};
  for (int64_t i = 0; i < n; ++i) {
    for (int k = 0; k < 4; ++k) window[k] = window[k + 1];
    window[4] = sample(i + 2);
    y[i] = stencil(window + 2);
  }
  return kOk;
}

// Samples above this in magnitude may make a weighted sum or a difference overflow, where the result need not: they
// are taken over 2^8, which the result undoes exactly. Below it, nothing changes.
constexpr double kLargeSample = 0x1p1016, kLowering = 0x1p-8;

bool HasLargeSample(const double* x, int32_t n, const double* initial, const double* final, BoundaryCounts counts) {
  return std::max({LargestMagnitude(x, n), LargestMagnitude(initial, counts.initial),
                   LargestMagnitude(final, counts.final)}) > kLargeSample;
}

template <class Stencil>
auto Lowered(Stencil stencil) {
  return [=](const double* w) {
    const double lowered[] = {w[-2] * kLowering, w[-1] * kLowering, w[0] * kLowering, w[1] * kLowering,
                              w[2] * kLowering};
    return stencil(lowered + 2);
  };
}

}  // namespace

BoundaryCounts DerivativeBoundary(int32_t method) { return LookUp(kDerivativeBoundaries, method); }
BoundaryCounts IntegralBoundary(int32_t method) { return LookUp(kIntegralBoundaries, method); }

ErrorCode DerivativeCore(double* x, int32_t n, const double* initial, const double* final, int32_t method, double* y,
                         double dt) {
  if (n < 1) return kErrEmptyInput;
  if (!(dt > 0)) return kErrSampleInterval;
  const BoundaryCounts counts = DerivativeBoundary(method);
  const bool large = HasLargeSample(x, n, initial, final, counts);
  const auto differentiate = [=](double scale, auto difference) {
    return Slide(x, n, initial, final, counts, y ? y : x, [=, lowered = Lowered(difference)](const double* w) {
      return large ? lowered(w) * scale / kLowering : difference(w) * scale;
    });
  };
  switch (method) {
    case kDerivativeCentral2: return differentiate(0.5 / dt, [](auto w) { return w[1] - w[-1]; });
    case kDerivativeCentral4:
      return differentiate(1 / (12 * dt), [](auto w) { return std::fma(w[1], 8, -w[2]) - 8 * w[-1] + w[-2]; });
    case kDerivativeForward: return differentiate(1 / dt, [](auto w) { return w[1] - w[0]; });
    case kDerivativeBackward: return differentiate(1 / dt, [](auto w) { return w[0] - w[-1]; });
    default: return kErrInvalidSelector;
  }
}

ErrorCode IntegralCore(double* x, int32_t n, const double* initial, const double* final, double* y, int32_t method,
                       double dt) {
  if (n < 1) return kErrEmptyInput;
  if (!(dt > 0)) return kErrSampleInterval;
  const BoundaryCounts counts = IntegralBoundary(method);
  const bool large = HasLargeSample(x, n, initial, final, counts);
  const auto integrate = [=](double scale, auto weighted_sum) {
    // With large samples the running total is kept over 2^8 too.
    return Slide(x, n, initial, final, counts, y ? y : x,
                 [=, lowered = Lowered(weighted_sum), total = 0.0](const double* w) mutable {
                   if (!large) return total = std::fma(weighted_sum(w), scale, total);
                   total = std::fma(lowered(w), scale, total);
                   return total / kLowering;
                 });
  };
  switch (method) {
    case kRunningIntegralTrapezoid: return integrate(dt / 2, [](auto w) { return w[-1] + w[0]; });
    case kRunningIntegralSimpson: return integrate(dt / 6, [](auto w) { return std::fma(w[0], 4, w[-1]) + w[1]; });
    case kRunningIntegralThreeEighths:
      return integrate(dt / 8, [](auto w) { return w[-2] + 3 * (w[-1] + w[0]) + w[1]; });
    case kRunningIntegralBoole:
      return integrate(dt / 90, [](auto w) { return 12 * w[0] + 7 * (w[-2] + w[2]) + 32 * (w[-1] + w[1]); });
    default: return kErrInvalidSelector;
  }
}

}  // namespace quern
