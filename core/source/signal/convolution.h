// Correlation, two-dimensional convolution and deconvolution, as quern/signal.h describes them. T is double or Complex.
// An output must not overlap an input. ConvolveReal and ConvolveCx come with this header.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/signal.h"
#include "transform/convolve.h"

namespace quern {

// ConvolveReal and ConvolveCx, with each input of the transforms first brought into range by a power of two, which the
// result undoes: the spectrum of an input near either end of the range would overflow or lose its digits, while the
// convolution itself need not.
template <class T>
ErrorCode ConvolveInRange(const T* x, int32_t n, const T* h, int32_t m, int32_t algorithm, T* y);

// An unknown normalisation is reported after the raw correlation has been stored.
template <class T>
ErrorCode Correlate(const T* x, int32_t n, const T* y, int32_t m, int32_t algorithm, T* out, int32_t normalisation);
inline constexpr auto CorrelateReal = Correlate<double>;

inline ErrorCode CorrelateCx(const Complex* x, int32_t n, const Complex* y, int32_t m, Complex* out, int32_t algorithm,
                             int32_t normalisation) {
  return Correlate(x, n, y, m, algorithm, out, normalisation);
}

// The part of a full convolution that a mode delivers, along one dimension of n values with a kernel of m.
struct ConvolutionSpan {
  int32_t first;
  int64_t count;
};

constexpr ConvolutionSpan SpanOfMode(uint32_t mode, int32_t n, int32_t m) {
  if (mode == kConvolutionSame) return {m / 2, n};
  if (mode == kConvolutionValid) return {m - 1, n - m + 1};
  return {0, int64_t{n} + m - 1};
}

// kErrEmptyInput, kErrInvalidSelector for the mode, or kErrInconsistentSizes.
ErrorCode CheckConvolution2D(int32_t x_rows, int32_t x_cols, int32_t h_rows, int32_t h_cols, uint32_t mode);

template <class T>
ErrorCode Convolve2D(const T* x, int32_t x_rows, int32_t x_cols, const T* h, int32_t h_rows, int32_t h_cols, T* y,
                     uint32_t mode, int32_t algorithm);
inline constexpr auto Convolve2DReal = Convolve2D<double>;
inline constexpr auto Convolve2DCx = Convolve2D<Complex>;

template <class T>
ErrorCode Correlate2D(const T* x, int32_t x_rows, int32_t x_cols, const T* h, int32_t h_rows, int32_t h_cols, T* y,
                      int32_t algorithm);
inline constexpr auto Correlate2DReal = Correlate2D<double>;
inline constexpr auto Correlate2DCx = Correlate2D<Complex>;

// The n - m + 1 values of the quotient, which may replace x.
ErrorCode DeconvolveReal(const double* x, int32_t n, const double* h, int32_t m, double* quotient);

}  // namespace quern
