/*
 * Has the FFT method convolve inputs scaled by powers of two, and scales the result back.
 */
#include "frame/range_scaling.h"
#include "signal/convolution.h"

namespace quern {

template <class T>
ErrorCode ConvolveInRange(const T* x, int32_t n, const T* h, int32_t m, int32_t algorithm, T* y) {
  // Empty inputs also go straight to Convolve, whose status is returned.
  if (algorithm != kConvolutionFft || n < 1 || m < 1) return Convolve(x, n, h, m, algorithm, y);
  const InputInRange<T> scaled_x(x, n), scaled_h(h, m);
  if (!scaled_x.values || !scaled_h.values) return kErrOutOfMemory;
  QUERN_TRY(Convolve(scaled_x.values, n, scaled_h.values, m, algorithm, y));
  // The result is linear in x and in h, so their exponents add.
  ScaleByPowerOfTwo(y, n + (m - 1), scaled_x.exponent + scaled_h.exponent);
  return kOk;
}

template decltype(ConvolveInRange<double>) ConvolveInRange;
template decltype(ConvolveInRange<Complex>) ConvolveInRange;

}  // namespace quern
