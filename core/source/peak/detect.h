// The two peak detectors, as quern/peak.h describes them.

#pragma once

#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"
#include "quern/peak.h"

namespace quern {

// One block of a stream, and the extrema found in it.
struct PeakDetectParams {
  bool is_first() const { return flags & kPeakFirstBlock; }
  bool is_last() const { return flags & kPeakLastBlock; }

  const double* data;
  int32_t n;
  double threshold;
  int32_t width;
  int32_t polarity;
  uint32_t flags;

  Scratch<double> locations = {};
  Scratch<double> amplitudes = {};
  Scratch<double> second_derivatives = {};
  int64_t capacity = 0;
  int32_t count = 0;
};

inline constexpr int32_t kParabolaTerms = 3;

// The fit matrix, one window, the history and one parabola.
constexpr int64_t PeakBufferLength(int32_t width) { return (kParabolaTerms + 2) * int64_t{width} + kParabolaTerms; }

// Whether a block may start or continue the stream. `has_buffer` says that there is a state buffer, which for any block
// but the first must have PeakBufferLength elements. The first block fills a window; the history completes the
// windows of a later one, which needs only a sample.
inline ErrorCode CheckPeakBlock(const PeakDetectParams& block, const PeakDetectState& state, bool has_buffer) {
  if (block.width < kPeakMinWidth || block.width > kPeakMaxWidth) return kErrInvalidSelector;
  if (!block.is_first()) {
    if (block.width != state.historyWidth || !has_buffer) return kErrStateSize;
    if (state.windowCount < 0) return kErrNegativeIndex;
  }
  if (block.n < (block.is_first() ? block.width : 1)) return kErrPeakWidth;
  return has_buffer ? kOk : kErrMissingInput;
}

// Searches one block. `buffer` has PeakBufferLength elements.
ErrorCode PeakDetectCore(PeakDetectParams* block, PeakDetectState* state, double* buffer, bool remove_mean);

inline ErrorCode PeakDetectCoreLegacy(PeakDetectParams* block, PeakDetectState* state, double* buffer) {
  return PeakDetectCore(block, state, buffer, false);
}

// The terms × width matrix that takes `width` samples to the coefficients of their least-squares polynomial, in
// ascending powers of the distance from their centre.
ErrorCode PeakFitMatrix(double* a, int32_t width, int32_t terms = kParabolaTerms);

// Fits every window that the block completes, and collects the extrema. The windows of a flat block are taken about
// `mean` and normalised.
ErrorCode PeakQuadraticScan(PeakDetectParams* block, PeakDetectState* state, bool flat, double mean);

// kErrEmptyInput, or kErrPeakWidth.
ErrorCode CheckPeakRunWidth(int32_t n, int32_t width);

// `indices` has room for n / width values.
ErrorCode PeakDetectorCore(const double* x, int32_t n, int32_t width, int32_t* indices, int32_t* count,
                           double threshold);

}  // namespace quern
