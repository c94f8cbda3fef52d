// Descriptive statistics, histograms, probability distributions and the analysis of variance.

#ifndef QUERN_STATISTICS_H_
#define QUERN_STATISTICS_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Descriptive statistics
//
// Each reports kErrEmptyInput for an empty sample. Sums are plain sums in index order, and can overflow.
// ---------------------------------------------------------------------------------------------------------------------

// The arithmetic mean of x.
QUERN_API HostStatus Mean_head(RealVector x, double* mean, ErrorCode* errorOut);

// The middle value of x, or the mean of the two middle ones. x is not reordered.
// Codes: kErrNaN for a NaN sample.
QUERN_API HostStatus Median_head(RealVector x, double* median, ErrorCode* errorOut);

// The central moment Σ(x − mean)^order / n. Order 2 is the population variance.
// Codes: kErrOrderTooLow for an order below 1.
QUERN_API HostStatus Moment_head(RealVector x, const int32_t* order, double* moment, ErrorCode* errorOut);

// The mean of (a − b)².
// Codes: kWarnLengthMismatch if the lengths differ; the mean is then over the shorter one.
QUERN_API HostStatus MSE_head(RealVector a, RealVector b, double* mse, ErrorCode* errorOut);

// The root of the mean of |x|².
QUERN_API HostStatus RMS_head(RealVector x, double* rms, ErrorCode* errorOut);
QUERN_API ErrorCode CxRMS_head(ComplexVector x, double* rms);

// The most frequent values of x, ascending. For bins < 1 values count as one if they differ by rounding only;
// otherwise the modes are the centres of the fullest of `bins` equal bins over the range of x. Nothing that occurs
// only once is a mode, so `modes` can be empty with status 0.
// Codes: kErrNonFinite for bins over an infinite range; the host's status, with `modes` as it was.
QUERN_API ErrorCode ModeH(RealVector x, int32_t bins, RealVector modes);

// ---------------------------------------------------------------------------------------------------------------------
// Histograms
// ---------------------------------------------------------------------------------------------------------------------

// Counts x in `bins` equal bins from its minimum to its maximum, which joins the last bin. NaN is not counted. If all
// values are equal, so are the centres, and the last bin counts all n samples.
// Codes: kErrEmptyInput for no samples or no bins.
QUERN_API HostStatus histgran_head(RealVector x, const int32_t* bins, IntVector counts, RealVector centres,
                                   ErrorCode* errorOut);

// Which ends of an interval belong to it. An interval of any other kind counts every sample.
enum { kIntervalLowerClosed = 0, kIntervalUpperClosed = 1, kIntervalClosed = 2, kIntervalOpen = 3 };

typedef struct HistInterval {
  double lower;
  double upper;
  int32_t kind;
} HistInterval;

#ifdef __cplusplus
template <>
inline constexpr unsigned kElementAlignment<HistInterval> = 8;
#endif
QUERN_ARRAY_TYPE(HistIntervalVector, HistInterval, 1, 8);

typedef struct HistSummary {
  int32_t outside;     // Samples that no interval counted.
  int32_t belowFirst;  // Those of them below the first interval.
  int32_t aboveLast;   // Those of them that are not below the last interval, NaN included.
} HistSummary;

// Counts x in each of the intervals, which may overlap or leave gaps. Give them in ascending order: a sample below the
// first is tested no further. Always returns 0. After an error the summary is zero.
// Codes: kErrEmptyInput for no samples; kErrInconsistentSizes for a negative number of intervals.
QUERN_API HostStatus GenHistH(RealVector x, HistIntervalVector intervals, IntVector counts, HistSummary* summary,
                              ErrorCode* errorOut);

#endif  // QUERN_STATISTICS_H_
