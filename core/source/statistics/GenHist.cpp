/*
 * Counts each sample in every interval that holds it, so overlapping intervals may share one. A
 * sample beneath the first interval is set aside before the scan, even if a later interval would
 * hold it. The summary tallies the samples that were not counted.
 */
#include <algorithm>

#include "statistics/histogram.h"

namespace quern {
namespace {

bool IsBelow(double x, const HistInterval& interval) {
  const bool closed = interval.kind == kIntervalLowerClosed || interval.kind == kIntervalClosed;
  return closed ? x < interval.lower : x <= interval.lower;
}

bool IsInside(double x, const HistInterval& interval) {
  const auto [lower, upper, kind] = interval;
  switch (kind) {
    case kIntervalLowerClosed: return x >= lower && x < upper;
    case kIntervalUpperClosed: return x > lower && x <= upper;
    case kIntervalClosed: return x >= lower && x <= upper;
    case kIntervalOpen: return x > lower && x < upper;
    default: return true;
  }
}

void CountSample(double x, const HistInterval* intervals, int32_t m, int32_t* counts, HistSummary* summary) {
  // The default kind holds everything, so being inside has to overrule a value under lower.
  if (!IsInside(x, intervals[0]) && IsBelow(x, intervals[0])) {
    ++summary->outside;
    ++summary->belowFirst;
    return;
  }
  bool counted = false;
  for (int32_t j = 0; j < m; ++j) {
    const bool inside = IsInside(x, intervals[j]);
    counts[j] += inside;
    counted |= inside;
  }
  if (counted) return;
  ++summary->outside;
  // With [0, 1) and [2, 3), 1.5 raises only outside, while 3 raises aboveLast too.
  if (!IsBelow(x, intervals[m - 1])) ++summary->aboveLast;
}

}  // namespace

ErrorCode GenHist(const double* x, int32_t n, const HistInterval* intervals, int32_t m, int32_t* counts,
                  HistSummary* summary) {
  *summary = {};
  if (n < 1) return kErrEmptyInput;
  if (m < 1) return kOk;
  std::fill_n(counts, m, 0);
  for (int32_t i = 0; i < n; ++i) CountSample(x[i], intervals, m, counts, summary);
  return kOk;
}

}  // namespace quern
