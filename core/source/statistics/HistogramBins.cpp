#include <algorithm>
#include <cmath>

#include "frame/arrays.h"
#include "statistics/histogram.h"

namespace quern {
namespace {

// A power of two that brings both the width of the range and the bins to a unit within the doubles. It is 1 except at
// their very ends.
double RangeScale(int32_t bins, double min, double max) {
  if (std::isinf(max - min)) return 0.5;
  return std::isinf(bins / (max - min)) ? 0x1p200 : 1;
}

}  // namespace

ErrorCode HistogramBins(const double* x, int32_t n, int32_t* counts, double* centres, int32_t bins, double min,
                        double max) {
  if (min > max) return kErrHistogramRange;
  if (n < 1 || bins < 1) return kErrEmptyInput;
  std::fill_n(counts, bins, 0);
  if (min == max) {
    std::fill_n(centres, bins, min);
    counts[bins - 1] = n;
    return kOk;
  }

  const double scale = RangeScale(bins, min, max);
  const double origin = min * scale;
  const double span = max * scale - origin;
  const double width = span / bins;
  for (int32_t bin = 0; bin < bins; ++bin) centres[bin] = std::fma(width, bin + 0.5, origin) / scale;

  // The position of a sample just below max can round up to `bins`, and over an infinite range it can be NaN.
  const double bins_per_unit = bins / span;
  for (int32_t i = 0; i < n; ++i) {
    if (!(x[i] >= min && x[i] <= max)) continue;
    const double position = (x[i] * scale - origin) * bins_per_unit;
    ++counts[position < bins ? static_cast<int32_t>(position) : bins - 1];
  }
  return kOk;
}

ErrorCode HistogramAutoRange(const double* x, int32_t n, double* centres, int32_t* counts, int32_t bins) {
  double max, min;
  int32_t max_index, min_index;
  QUERN_TRY(ArrayMaxMinSkipNaN(x, n, &max, &max_index, &min, &min_index));
  return HistogramBins(x, n, counts, centres, bins, min, max);
}

}  // namespace quern
