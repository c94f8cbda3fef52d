/*
 * Counts the samples of a vector in a number of equal bins or in intervals that the caller
 * describes, sizing the outputs before the core fills them.
 */
#include "statistics/histogram.h"

#include "entry/entry.h"
#include "quern/statistics.h"

// The interval records are read in place from the caller's array, so their size and the offset of
// the first one must not change.
static_assert(quern::kDataOffset<HistIntervalVector> == 8 && sizeof(HistInterval) == 24);

namespace {

ErrorCode CountInBins(RealVector x, int32_t bins, IntVector counts, RealVector centres) {
  // Tested before the resizes, so that neither output is sized from a bin count below 1.
  if (bins < 1 || IsEmpty(x)) return kErrEmptyInput;
  QUERN_TRY(Resize(centres, bins));
  QUERN_TRY(Resize(counts, bins));
  return quern::HistogramAutoRange(Data(x), Length(x), Data(centres), Data(counts), bins);
}

ErrorCode CountInIntervals(RealVector x, HistIntervalVector intervals, IntVector counts, HistSummary* summary) {
  if (Length(intervals) < 0) return kErrInconsistentSizes;
  // Gives one count for each interval, in the same order.
  if (ResizeLike(counts, intervals) != kOk) return kErrOutOfMemory;
  return quern::GenHist(Data(x), Length(x), Data(intervals), Length(intervals), Data(counts), summary);
}

}  // namespace

HostStatus histgran_head(RealVector x, const int32_t* bins, IntVector counts, RealVector centres, ErrorCode* errorOut) {
  return Report(CountInBins(x, *bins, counts, centres), errorOut, counts, centres);
}

HostStatus GenHistH(RealVector x, HistIntervalVector intervals, IntVector counts, HistSummary* summary,
                    ErrorCode* errorOut) {
  return Report(CountInIntervals(x, intervals, counts, summary), errorOut, counts, Fallback(summary, {}));
}
