/*
 * Finds the most frequent values, as the longest runs in a sorted copy or, given bins, as the
 * centres of the fullest histogram bins. Both searches offer their candidates to Leaders, whose
 * one buffer holds candidates and winners alike. Success with a count of 0 means a single sample,
 * or no frequency of 2 or more.
 */
#include <algorithm>
#include <cmath>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "statistics/descriptive.h"
#include "statistics/histogram.h"

namespace quern {
namespace {

// Equal infinities pass by the first test. Without isfinite an infinite a would match any finite
// b, since inf <= inf. NaN matches nothing, so each one forms a run of 1.
bool SameValue(double a, double b) { return a == b || (std::isfinite(a) && std::abs(a - b) <= std::abs(a) * kEpsilon); }

// The values that were offered with the highest frequency, if that is 2 or more.
struct Leaders {
  void Offer(double value, int32_t frequency) {
    if (frequency < highest) return;
    // A tie is appended and a higher frequency starts over: 2, 3, 1, 3 leave two values.
    if (frequency > highest) count = 0;
    highest = frequency;
    values[count++] = value;
  }

  Scratch<double> values;
  int32_t count = 0;
  int32_t highest = 2;
};

// Both searches write the leaders over the candidates that they have already passed.

ErrorCode FindLongestRuns(const double* x, int32_t n, Leaders* leaders) {
  Scratch<double>& sorted = leaders->values;
  QUERN_TRY(sorted.Resize(n));
  std::copy_n(x, n, sorted.data());
  QUERN_TRY(SortWithNaN(sorted, n, 0, nullptr));
  for (int32_t start = 0, end = 0; start < n; start = end) {
    end = start + 1;
    while (end < n && SameValue(sorted[start], sorted[end])) ++end;
    leaders->Offer(sorted[start], end - start);
  }
  return kOk;
}

ErrorCode FindFullestBins(const double* x, int32_t n, int32_t bins, Leaders* leaders) {
  double max, min;
  int32_t max_index, min_index;
  QUERN_TRY(ArrayMaxMinSkipNaN(x, n, &max, &max_index, &min, &min_index));
  // Comes before the test for infinities, so that data of one repeated infinity still have a mode.
  if (SameValue(max, min)) {
    QUERN_TRY(leaders->values.Resize(1));
    leaders->Offer(max, n);
    return kOk;
  }
  if (std::isinf(max) || std::isinf(min)) return kErrNonFinite;

  Scratch<double>& centres = leaders->values;
  QUERN_TRY(centres.Resize(bins));
  Scratch<int32_t> counts(bins);
  if (!counts) return kErrOutOfMemory;
  QUERN_TRY(HistogramBins(x, n, counts, centres, bins, min, max));
  for (int32_t bin = 0; bin < bins; ++bin) leaders->Offer(centres[bin], counts[bin]);
  return kOk;
}

}  // namespace

ErrorCode Mode(const double* x, int32_t n, int32_t bins, Scratch<double>* modes, int32_t* count) {
  *count = 0;
  if (n < 1) return kErrEmptyInput;
  if (n == 1) return kOk;

  Leaders leaders;
  QUERN_TRY(bins < 1 ? FindLongestRuns(x, n, &leaders) : FindFullestBins(x, n, bins, &leaders));
  if (leaders.count == 0) return kOk;
  QUERN_TRY(leaders.values.Resize(leaders.count));
  *modes = std::move(leaders.values);
  *count = leaders.count;
  return kOk;
}

}  // namespace quern
