/*
 * Shifts and scales arrays to mean 0 and standard deviation 1, by a norm, or to the range -1 to 1.
 * The scale, and the offset if there is one, are first computed from the data and reported to the
 * caller. One shared routine then writes y, or x itself if y is null.
 */
#include "numeric/scaling.h"

#include <algorithm>
#include <cmath>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "frame/integers.h"
#include "linalg/products.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

// Below 1, so that the core reports an empty array, also for a count beyond int32.
int32_t FlatCount(int32_t rows, int32_t cols) { return rows < 1 || cols < 1 ? 0 : ElementCount(rows, cols); }

// y = (x - offset) / scale, by multiplication unless the reciprocal is out of range.
void ShiftAndDivide(double* x, int32_t n, double* y, double offset, double scale) {
  if (!y) y = x;
  // The reciprocal of 0 or of a tiny subnormal is infinite, and that of a scale near the largest
  // double is subnormal and short of digits, so these take the division.
  if (const double factor = 1 / scale; std::isnormal(factor)) {
    std::transform(x, x + n, y, [=](double v) { return (v - offset) * factor; });
  } else {
    std::transform(x, x + n, y, [=](double v) { return (v - offset) / scale; });
  }
}

// What is subtracted from data that have no range to speak of.
enum class FlatOffset { kMaximum, kMidrange };

ErrorCode ScaleToUnitRange(double* x, int32_t n, double* y, FlatOffset flat_offset, double* offset, double* scale) {
  double max, min;
  int32_t max_index, min_index;
  // NaN elements do not affect the range but remain NaN in the result. For {2, 6, 10}, scale is 4
  // and offset 6, which gives -1, 0, 1.
  QUERN_TRY(ArrayMaxMinSkipNaN(x, n, &max, &max_index, &min, &min_index));
  *scale = std::isinf(max - min) ? max / 2 - min / 2 : (max - min) / 2;
  *offset = *scale + min;
  // Equal elements give scale 0, so 1 takes its place and {5, 5} becomes {0, 0}.
  if (!std::isfinite(1 / *scale) && !std::isnan(max)) {
    *scale = 1;
    if (flat_offset == FlatOffset::kMaximum) *offset = max;
  }
  ShiftAndDivide(x, n, y, *offset, *scale);
  return kOk;
}

}  // namespace

ErrorCode Normalize1D(double* x, int32_t n, double* y, double* mean, double* sdev) {
  QUERN_TRY(MeanStdDev(x, n, mean, sdev));
  ShiftAndDivide(x, n, y, *mean, *sdev);
  return kOk;
}

ErrorCode Normalize2D(double* x, int32_t rows, int32_t cols, double* y, double* mean, double* sdev) {
  return Normalize1D(x, FlatCount(rows, cols), y, mean, sdev);
}

ErrorCode QuickScale1D(double* x, int32_t n, double* y, double* scale) {
  QUERN_TRY(VectorNorm(x, n, scale, 0, iDInf));
  // An array of zeros is divided by 1 and stays zero, while *scale still reports 0.
  ShiftAndDivide(x, n, y, 0, *scale == 0 ? 1 : *scale);
  return kOk;
}

ErrorCode QuickScale2D(double* x, int32_t rows, int32_t cols, double* y, double* scale) {
  return QuickScale1D(x, FlatCount(rows, cols), y, scale);
}

ErrorCode Scale1D(double* x, int32_t n, double* y, double* offset, double* scale) {
  return ScaleToUnitRange(x, n, y, FlatOffset::kMaximum, offset, scale);
}

ErrorCode Scale2D(double* x, int32_t rows, int32_t cols, double* y, double* offset, double* scale) {
  return ScaleToUnitRange(x, FlatCount(rows, cols), y, FlatOffset::kMidrange, offset, scale);
}

}  // namespace quern
