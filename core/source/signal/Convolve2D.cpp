/*
 * Convolves two matrices, either by summing convolutions of rows or by multiplying spectra. The
 * extents and the mode are checked first, so both ways can rely on extents of at least 1. The mode
 * then becomes a span of rows and one of columns within the full result, and both ways write just
 * those to y, row after row without gaps.
 */
#include <algorithm>

#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "signal/convolution.h"
#include "transform/fir.h"
#include "transform/fourier.h"

namespace quern {
namespace {

template <class T>
struct Operand {
  const T* Row(int64_t r) const { return values + r * cols; }

  const T* values;
  int32_t rows;
  int32_t cols;
};

// Each row of the result is a sum of convolutions of rows. Nothing outside the spans is computed.
template <class T>
void SumDirectly(Operand<T> x, Operand<T> h, ConvolutionSpan rows, ConvolutionSpan cols, T* y) {
  const auto width = static_cast<int32_t>(cols.count);
  for (int64_t r = rows.first; r < rows.first + rows.count; ++r, y += width) {
    std::fill_n(y, width, T{});
    // Row p of x meets row r - p of h, which has to exist: with 3 rows in h, r = 4 starts at p =
    // 2.
    for (int64_t p = std::max<int64_t>(0, r - h.rows + 1); p <= r && p < x.rows; ++p) {
      AccumulateConvolution(x.Row(p), x.cols, h.Row(r - p), h.cols, cols.first, width, y);
    }
  }
}

template <class T>
ErrorCode MultiplySpectra(Operand<T> x, Operand<T> h, ConvolutionSpan rows, ConvolutionSpan cols, T* y) {
  // A product of spectra is a circular convolution. At the full size nothing wraps round onto
  // other samples: 5 rows and 3 rows need 7.
  const int64_t full_rows = int64_t{x.rows} + h.rows - 1, full_cols = int64_t{x.cols} + h.cols - 1;
  Scratch<Complex> x_spectrum(full_rows, full_cols), h_spectrum(full_rows, full_cols);
  Scratch<T> full(full_rows, full_cols);
  if (!x_spectrum || !h_spectrum || !full) return kErrOutOfMemory;
  const PlanReference down(static_cast<int32_t>(full_rows)), across(static_cast<int32_t>(full_cols));
  if (!down || !across) return kErrOutOfMemory;

  const InputInRange<T> scaled_x(x.values, x.rows * x.cols), scaled_h(h.values, h.rows * h.cols);
  if (!scaled_x.values || !scaled_h.values) return kErrOutOfMemory;
  QUERN_TRY(Fft2D(across, down, scaled_x.values, x.rows, x.cols, 0, 0, 0, x_spectrum));
  QUERN_TRY(Fft2D(across, down, scaled_h.values, h.rows, h.cols, 0, 0, 0, h_spectrum));
  const int32_t count = down->n * across->n, excess = LowerForProduct(x_spectrum.data(), h_spectrum.data(), count);
  CxMultiplyArray(x_spectrum, h_spectrum, count, x_spectrum);
  QUERN_TRY(InverseFft2D(across, down, x_spectrum, 0, full.data()));
  // Convolution is linear in each operand, so the exponents of both inputs add up, together with
  // what was taken from the spectra before their product.
  ScaleByPowerOfTwo(full.data(), count, excess + scaled_x.exponent + scaled_h.exponent);
  for (int64_t r = rows.first; r < rows.first + rows.count; ++r) {
    y = std::copy_n(full + r * full_cols + cols.first, cols.count, y);
  }
  return kOk;
}

}  // namespace

ErrorCode CheckConvolution2D(int32_t x_rows, int32_t x_cols, int32_t h_rows, int32_t h_cols, uint32_t mode) {
  if (std::min({x_rows, x_cols, h_rows, h_cols}) < 1) return kErrEmptyInput;
  if (mode > kConvolutionValid) return kErrInvalidSelector;
  // The kernel must fit in both dimensions: a 5 × 5 image refuses a 3 × 6 kernel in this mode.
  return mode == kConvolutionValid && (x_rows < h_rows || x_cols < h_cols) ? kErrInconsistentSizes : kOk;
}

template <class T>
ErrorCode Convolve2D(const T* x, int32_t x_rows, int32_t x_cols, const T* h, int32_t h_rows, int32_t h_cols, T* y,
                     uint32_t mode, int32_t algorithm) {
  QUERN_TRY(CheckConvolution2D(x_rows, x_cols, h_rows, h_cols, mode));
  const Operand<T> image = {x, x_rows, x_cols}, kernel = {h, h_rows, h_cols};
  const ConvolutionSpan rows = SpanOfMode(mode, x_rows, h_rows), cols = SpanOfMode(mode, x_cols, h_cols);
  if (algorithm == kConvolutionFft) return MultiplySpectra(image, kernel, rows, cols, y);
  if (algorithm != kConvolutionDirect) return kErrInvalidSelector;
  SumDirectly(image, kernel, rows, cols, y);
  return kOk;
}

template decltype(Convolve2D<double>) Convolve2D;
template decltype(Convolve2D<Complex>) Convolve2D;

}  // namespace quern
