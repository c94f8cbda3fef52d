// Abramowitz and Stegun, Handbook of Mathematical Functions, 25.4.1 to 25.4.14.

#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "numeric/integration.h"
#include "quern/numeric.h"

namespace quern {
namespace {

constexpr int32_t kFewestGridSamples = 3;

// The integral, for unit spacing, over as many panels as fit the intervals.
template <int kPoints>
double SumPanels(const double* x, int32_t intervals, const double (&weights)[kPoints], double divisor) {
  constexpr int kWidth = kPoints - 1;
  double sum = 0;
  // Stops at the last whole panel: 7 intervals of width 3 give starts 0 and 3, and the seventh
  // interval is left to the caller. With fewer intervals than one panel the sum is 0.
  for (int32_t start = 0; start <= intervals - kWidth; start += kWidth) {
    double panel = 0;
    for (int k = 0; k < kPoints; ++k) panel = std::fma(weights[k], x[start + k], panel);
    sum += panel;
  }
  return sum / divisor;
}

double ApplyRule(int32_t width, const double* x, int32_t intervals) {
  switch (width) {
    case 1: return SumPanels(x, intervals, {0.5, 0.5}, 1);
    case 2: return SumPanels(x, intervals, {1, 4, 1}, 3);
    case 3: return SumPanels(x, intervals, {3, 9, 9, 3}, 8);
    case 4: return SumPanels(x, intervals, {14, 64, 24, 64, 14}, 45);
    // Width 0 comes here when no intervals are left over, and adds nothing.
    default: return 0;
  }
}

// Integrates each of `count` slices, and then along the axis that runs through them.
template <class IntegrateSlice>
ErrorCode IntegrateSlices(int32_t count, double spacing, uint32_t method, double* integral, IntegrateSlice slice) {
  if (method > kQuadratureBoole) return kErrInvalidSelector;
  Scratch<double> slices(count);
  if (!slices) return kErrOutOfMemory;
  for (int32_t i = 0; i < count; ++i) QUERN_TRY(slice(i, slices + i));
  // The slice results are the samples of the outer axis, so count must also exceed the panel
  // width, or this call fails after the slices have been integrated.
  return NumerIntegration1D(slices, count, method, integral, spacing);
}

}  // namespace

// The chosen rule covers as many whole panels as fit, and the rule whose single panel is exactly
// the leftover covers the rest. With 8 samples and width 4, samples 0 to 4 go to the first and
// samples 4 to 7 to the 3/8 rule. The sign of dt is dropped, and *integral is not written on an
// error.
ErrorCode NumerIntegration1D(const double* x, int32_t n, uint32_t method, double* integral, double dt) {
  if (method > kQuadratureBoole) return kErrInvalidSelector;
  const auto width = static_cast<int32_t>(method) + 1;
  if (n <= width) return kErrInconsistentSizes;
  const int32_t intervals = n - 1, leftover = intervals % width;
  *integral = std::abs(dt) * (ApplyRule(width, x, intervals) + ApplyRule(leftover, x + intervals - leftover, leftover));
  return kOk;
}

// spacings[0] lies between columns and spacings[1] between rows. The NaN stored first stays in
// *integral if a later step fails.
ErrorCode NumerIntegration2D(const double* x, int32_t rows, int32_t cols, const double* spacings, int32_t num_spacings,
                             uint32_t method, double* integral) {
  *integral = iDNaN;
  if (rows < kFewestGridSamples || cols < kFewestGridSamples) return kErrInconsistentSizes;
  if (num_spacings < 2) return kErrNeedTwoValues;
  return IntegrateSlices(rows, spacings[1], method, integral, [=](int32_t row, double* result) {
    return NumerIntegration1D(x + int64_t{row} * cols, cols, method, result, spacings[0]);
  });
}

ErrorCode NumerIntegration3D(const double* x, int32_t planes, int32_t rows, int32_t cols, const double* spacings,
                             int32_t num_spacings, uint32_t method, double* integral) {
  *integral = iDNaN;
  if (planes < kFewestGridSamples || rows < kFewestGridSamples || cols < kFewestGridSamples)
    return kErrInconsistentSizes;
  if (num_spacings < 3) return kErrTooFewValues;
  return IntegrateSlices(planes, spacings[2], method, integral, [=](int32_t plane, double* result) {
    // Widening comes before the products, which may exceed int32_t in a large volume.
    return NumerIntegration2D(x + int64_t{plane} * rows * cols, rows, cols, spacings, 2, method, result);
  });
}

}  // namespace quern
