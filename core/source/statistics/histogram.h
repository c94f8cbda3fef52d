#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/statistics.h"

namespace quern {

// Counts the samples that lie in [min, max] in equal bins; max joins the last. For min = max that bin counts all n.
// Codes: kErrHistogramRange for min > max, then kErrEmptyInput.
ErrorCode HistogramBins(const double* x, int32_t n, int32_t* counts, double* centres, int32_t bins, double min,
                        double max);

// The same over the range of the samples. Its two outputs come in the other order.
ErrorCode HistogramAutoRange(const double* x, int32_t n, double* centres, int32_t* counts, int32_t bins);

// Counts the samples in each of m intervals, as GenHistH describes.
ErrorCode GenHist(const double* x, int32_t n, const HistInterval* intervals, int32_t m, int32_t* counts,
                  HistSummary* summary);

}  // namespace quern
