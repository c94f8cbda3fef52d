/*
 * Applies a narrow-band design to a signal and gives the full convolution, tails included. With a
 * factor other than 1, the input passes the interpolator taps, then the model taps spaced by that
 * factor. Complex input takes the same path, one part at a time.
 */
#include <algorithm>

#include "filter/narrow_fir.h"
#include "frame/memory.h"
#include "linalg/products.h"
#include "transform/convolve.h"

namespace quern {

ErrorCode StridedConvolve(const double* x, int32_t n, const double* h, int32_t m, int32_t spacing, double* y) {
  constexpr int64_t kTile = 1024;  // Outputs that stay in the first cache while every tap passes over them.
  const int64_t length = (m - int64_t{1}) * spacing + n;
  std::fill_n(y, length, 0);
  for (int64_t begin = 0; begin < length; begin += kTile) {
    const int64_t end = begin + kTile;
    // Starts at the first tap whose n outputs can reach this tile, perhaps one early: with begin
    // 2048, n 1500 and spacing 100, tap 5 ends at output 1999, and from < to skips it.
    for (int64_t j = std::max<int64_t>(0, begin - n) / spacing; j < m && j * spacing < end; ++j) {
      const int64_t delay = j * spacing, from = std::max(begin, delay), to = std::min(end, delay + n);
      if (from < to) StridedAxpy(static_cast<int32_t>(to - from), x + (from - delay), 1, y + from, 1, h[j]);
    }
  }
  return kOk;
}

ErrorCode FIRnarrowFilterCore(const double* x, int32_t n, const NarrowFIRDesign* design, double* y) {
  if (design->interpFactor == 1) {
    QUERN_TRY(ConvolveReal(x, n, design->modelCoefs, design->modelCount, kConvolutionDirect, y));
  } else {
    const int32_t length = n - 1 + design->interpCount;
    Scratch<double> smoothed(length);
    if (!smoothed) return kErrOutOfMemory;
    QUERN_TRY(ConvolveReal(x, n, design->interpCoefs, design->interpCount, kConvolutionDirect, smoothed));
    StridedConvolve(smoothed, length, design->modelCoefs, design->modelCount, design->interpFactor, y);
  }
  // Restore negated the taps of a complement, so adding x at the centre of the response leaves the
  // input less the band. x is read after y is written, so they must not overlap.
  if (IsComplement(design->kind)) StridedAxpy(n, x, 1, y + (NarrowFIRLength(*design) - 1) / 2, 1, 1.0);
  return kOk;
}

ErrorCode CxSigFIRnarrowFilterCore(const Complex* x, int32_t n, const NarrowFIRDesign* design, Complex* y) {
  const auto length = static_cast<int32_t>(n - 1 + NarrowFIRLength(*design));
  Scratch<double> input(n), output(length);
  if (!input || !output) return kErrOutOfMemory;
  for (const int32_t part : {0, 1}) {
    StridedCopy(n, Parts(x) + part, 2, input.data(), 1);
    QUERN_TRY(FIRnarrowFilterCore(input, n, design, output));
    StridedCopy(length, output.data(), 1, Parts(y) + part, 2);
  }
  return kOk;
}

}  // namespace quern
