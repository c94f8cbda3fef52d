// Linear convolution, which is also the product of polynomials. It lies here because the chirp-Z transform needs it.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/transform.h"

namespace quern {

// y[k] = Σ x[j]·h[k - j] for k < n + m - 1, by kConvolutionDirect or kConvolutionFft. y must not overlap an input.
// The direct sums run over ascending j and allocate nothing.
// Codes: kErrEmptyInput, kErrInvalidSelector.
ErrorCode ConvolveReal(const double* x, int32_t n, const double* h, int32_t m, int32_t algorithm, double* y);
ErrorCode ConvolveCx(const Complex* x, int32_t n, const Complex* h, int32_t m, Complex* y, int32_t algorithm);

// The same under one name, for code that serves both element types.
inline ErrorCode Convolve(const double* x, int32_t n, const double* h, int32_t m, int32_t algorithm, double* y) {
  return ConvolveReal(x, n, h, m, algorithm, y);
}
inline ErrorCode Convolve(const Complex* x, int32_t n, const Complex* h, int32_t m, int32_t algorithm, Complex* y) {
  return ConvolveCx(x, n, h, m, y, algorithm);
}

}  // namespace quern
