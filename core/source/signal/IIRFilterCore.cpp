// The numerator has no feedback, so it runs over a block of samples at a time in the vector kernel; only the
// denominator goes sample by sample. Each sum takes its oldest term first.

#include <algorithm>
#include <cmath>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "signal/iir.h"
#include "transform/fir.h"

namespace quern {
namespace {

constexpr int32_t kBlock = 512;

// Keeps a decaying response out of the subnormal numbers, which are slow.
double FlushTiny(double y) { return std::abs(y) <= kMinNormal ? 0 : y; }
Complex FlushTiny(Complex y) { return {FlushTiny(y.re), FlushTiny(y.im)}; }

// Turns the sums of the numerator into outputs, in place.
template <class Coefficient, class Output>
void ApplyDenominator(const Coefficient* a, int32_t order, Output* history, Output* y, int32_t count) {
  const Coefficient leading = a[0];
  const bool monic = leading == 1.0;
  Output previous = order > 0 ? history[order - 1] : Output{};  // Spares the feedback a trip through memory.
  for (int32_t i = 0; i < count; ++i) {
    Output sum = y[i];
    int32_t k = order;
    for (; k > std::max(i, 1); --k) sum -= a[k] * history[order - k + i];
    for (; k > 1; --k) sum -= a[k] * y[i - k];
    if (order > 0) sum -= a[1] * previous;
    y[i] = previous = FlushTiny(monic ? sum : sum / leading);
  }
  AppendToHistory(y, count, history, order);
}

}  // namespace

template <class Input, class Coefficient, class Output>
ErrorCode IIRFilterCore(const Input* x, int32_t n, const std::type_identity_t<Coefficient>* a,
                        std::type_identity_t<Output>* a_state, int32_t na, const Coefficient* b,
                        std::type_identity_t<Input>* b_state, int32_t nb, Output* y) {
  if (nb < 1 || n < 1) return kErrEmptyInput;
  const bool recursive = na > 0 && a && a_state;
  const int32_t delays = nb - 1;
  Output sums[kBlock];
  for (int32_t done = 0, count; done < n; done += count) {
    count = std::min(kBlock, n - done);
    std::fill_n(sums, count, Output{});
    AccumulateConvolution(b_state, delays, b, nb, delays, std::min(count, delays), sums);
    AccumulateConvolution(x + done, count, b, nb, 0, count, sums);
    AppendToHistory(x + done, count, b_state, delays);
    if (recursive) ApplyDenominator(a, na - 1, a_state, sums, count);
    std::copy_n(sums, count, y + done);
  }
  return kOk;
}

template ErrorCode IIRFilterCore(const double*, int32_t, const double*, double*, int32_t, const double*, double*,
                                 int32_t, double*);
template ErrorCode IIRFilterCore(const Complex*, int32_t, const double*, Complex*, int32_t, const double*, Complex*,
                                 int32_t, Complex*);
template ErrorCode IIRFilterCore(const double*, int32_t, const Complex*, Complex*, int32_t, const Complex*, double*,
                                 int32_t, Complex*);
template ErrorCode IIRFilterCore(const Complex*, int32_t, const Complex*, Complex*, int32_t, const Complex*, Complex*,
                                 int32_t, Complex*);

}  // namespace quern
