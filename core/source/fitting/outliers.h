// Removing points from a data set. One pass marks and counts, so that the outputs can be sized, and another copies.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// Each sets the n bytes of `mask` to 1 for a point that goes and 0 for one that stays, and counts those that stay.

// Codes: kErrIndexOutOfRange.
ErrorCode RmvOutlierIndx(int32_t n, const int32_t* indices, int32_t num_indices, uint8_t* mask, int32_t* num_kept);

// For one of the kOutliersIn… modes.
// Codes: kErrInvalidSelector, kErrNeedTwoValues, kErrNeedFourValues, kErrNonFinite.
ErrorCode RmvOutlierRng(const double* x, const double* y, int32_t n, const double* limits, int32_t num_limits,
                        int32_t mode, uint8_t* mask, int32_t* num_kept);

void CopyUnmasked(const double* values, const uint8_t* mask, int32_t n, double* kept);
void ListMasked(const uint8_t* mask, int32_t n, int32_t* indices);

}  // namespace quern
