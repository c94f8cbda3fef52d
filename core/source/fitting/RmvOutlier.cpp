/*
 * Marks outliers in a byte mask, by index or by range, and extracts data through it. Either
 * marking function clears the mask first; CopyUnmasked then writes num_kept values and ListMasked
 * the indices of the other n - num_kept points.
 */
#include <algorithm>

#include "fitting/outliers.h"
#include "frame/floating.h"
#include "quern/fitting.h"

namespace quern {
namespace {

int32_t CountUnmasked(const uint8_t* mask, int32_t n) { return static_cast<int32_t>(std::count(mask, mask + n, 0)); }

void MaskOutside(const double* values, int32_t n, const double* limits, uint8_t* mask) {
  // The limits may come in either order and are themselves outside: 5 and 1 keep 3 but mask 1 and
  // 5. A NaN value fails both comparisons and adds no mark.
  const double low = std::min(limits[0], limits[1]), high = std::max(limits[0], limits[1]);
  for (int32_t i = 0; i < n; ++i) mask[i] |= (values[i] <= low) | (values[i] >= high);
}

}  // namespace

ErrorCode RmvOutlierIndx(int32_t n, const int32_t* indices, int32_t num_indices, uint8_t* mask, int32_t* num_kept) {
  std::fill_n(mask, n, 0);
  for (int32_t k = 0; k < num_indices; ++k) {
    // On this return the mask is partly set and *num_kept untouched. Repeated indices count once,
    // as the count is taken from the mask.
    if (indices[k] < 0 || indices[k] >= n) return kErrIndexOutOfRange;
    mask[indices[k]] = 1;
  }
  *num_kept = CountUnmasked(mask, n);
  return kOk;
}

ErrorCode RmvOutlierRng(const double* x, const double* y, int32_t n, const double* limits, int32_t num_limits,
                        int32_t mode, uint8_t* mask, int32_t* num_kept) {
  if (mode < kOutliersInY || mode > kOutliersInXOrY) return kErrInvalidSelector;
  const bool both = mode == kOutliersInXOrY;
  const int32_t needed = both ? 4 : 2;
  if (num_limits < needed) return both ? kErrNeedFourValues : kErrNeedTwoValues;
  if (HasNaN(limits, needed)) return kErrNonFinite;

  std::fill_n(mask, n, 0);
  MaskOutside(mode == kOutliersInY ? y : x, n, limits, mask);
  // The second pair of limits is for y; marks accumulate, so one coordinate outside suffices.
  if (both) MaskOutside(y, n, limits + 2, mask);
  *num_kept = CountUnmasked(mask, n);
  return kOk;
}

void CopyUnmasked(const double* values, const uint8_t* mask, int32_t n, double* kept) {
  for (int32_t i = 0; i < n; ++i) {
    if (!mask[i]) *kept++ = values[i];
  }
}

void ListMasked(const uint8_t* mask, int32_t n, int32_t* indices) {
  for (int32_t i = 0; i < n; ++i) {
    if (mask[i]) *indices++ = i;
  }
}

}  // namespace quern
