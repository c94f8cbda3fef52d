/*
 * Reports the start of each run of at least `width` samples that are not below the threshold.
 */
#include "peak/detect.h"

namespace quern {

ErrorCode CheckPeakRunWidth(int32_t n, int32_t width) {
  if (n < 1) return kErrEmptyInput;
  return width < 1 || width >= n ? kErrPeakWidth : kOk;
}

ErrorCode PeakDetectorCore(const double* x, int32_t n, int32_t width, int32_t* indices, int32_t* count,
                           double threshold) {
  QUERN_TRY(CheckPeakRunWidth(n, width));
  int32_t found = 0, run = 0;
  for (int32_t i = 0; i < n; ++i) {
    run = x[i] < threshold ? 0 : run + 1;
    // Equality reports a long run just once: with width 3, samples 4 to 9 give index 4, at i = 6.
    if (run == width) indices[found++] = i + 1 - width;
  }
  *count = found;
  return kOk;
}

}  // namespace quern
