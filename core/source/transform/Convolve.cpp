#include "transform/convolve.h"

#include <algorithm>

#include "frame/integers.h"
#include "transform/fir.h"

namespace quern {
namespace {

template <class T>
ErrorCode ConvolveSequences(const T* x, int32_t n, const T* h, int32_t m, int32_t algorithm, T* y) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  const int32_t length = ElementCount(int64_t{n} + m - 1);
  if (length < 0) return kErrOutOfMemory;
  if (algorithm == kConvolutionFft) return kErrNotAvailable;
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
