#include "transform/convolve.h"

#include <algorithm>

#include "frame/integers.h"
#include "frame/memory.h"
#include "transform/fir.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Circular convolution, with padding enough that nothing wraps round, to a length that is fast.
template <class T>
ErrorCode ConvolveByFft(const T* x, int32_t n, const T* h, int32_t m, T* y, int32_t length) {
  const int32_t size = next_smooth_length(length);
  Scratch<T> work(3, size);
  if (!work) return kErrOutOfMemory;
  const PlanReference plan(size);
  if (!plan) return kErrOutOfMemory;

  T* padded = work;
  T* x_spectrum = padded + size;
  T* h_spectrum = x_spectrum + size;
  PadWithZeros(x, n, padded, size);
  QUERN_TRY(Dft(plan, padded, x_spectrum));
  PadWithZeros(h, m, padded, size);
  QUERN_TRY(Dft(plan, padded, h_spectrum));
  const int32_t excess = LowerForProduct(x_spectrum, h_spectrum, size);
  if constexpr (kIsComplex<T>) {
    CxMultiplyArray(x_spectrum, h_spectrum, size, x_spectrum);
  } else {
    HalfComplexMultiply(x_spectrum, h_spectrum, x_spectrum, size);
  }
  QUERN_TRY(InverseDft(plan, x_spectrum, padded));
  ScaleByPowerOfTwo(padded, length, excess);
  std::copy_n(padded, length, y);
  return kOk;
}

template <class T>
ErrorCode ConvolveSequences(const T* x, int32_t n, const T* h, int32_t m, int32_t algorithm, T* y) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  const int32_t length = ElementCount(int64_t{n} + m - 1);
  if (length < 0) return kErrOutOfMemory;
  if (algorithm == kConvolutionFft) return ConvolveByFft(x, n, h, m, y, length);
  if (algorithm != kConvolutionDirect) return kErrInvalidSelector;
  std::fill_n(y, length, T{});
  AccumulateConvolution(x, n, h, m, 0, length, y);
  return kOk;
}

}  // namespace

ErrorCode ConvolveReal(const double* x, int32_t n, const double* h, int32_t m, int32_t algorithm, double* y) {
  return ConvolveSequences(x, n, h, m, algorithm, y);
}

ErrorCode ConvolveCx(const Complex* x, int32_t n, const Complex* h, int32_t m, Complex* y, int32_t algorithm) {
  return ConvolveSequences(x, n, h, m, algorithm, y);
}

}  // namespace quern
