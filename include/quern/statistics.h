// Descriptive statistics, histograms, probability distributions and the analysis of variance.

#ifndef QUERN_STATISTICS_H_
#define QUERN_STATISTICS_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Descriptive statistics
//
// Each reports kErrEmptyInput for an empty sample. Sums are pairwise: runs of up to 128 samples are each gathered in
// sixteen interleaved partial sums, and longer ranges are summed in halves. Their rounding error grows with log n
// rather than n, and the order is the same on every target. RMS_head and CxRMS_head form their sum again at another
// scale where the squares overflow or underflow, and are right wherever the result is in range. In MSE_head and
// Moment_head the squares of differences beyond 1e154 overflow and those below 1e-154 underflow, and higher powers
// sooner.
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
// values are equal, so are the centres, and the last bin counts all n samples. An infinite sample leaves no finite
// centre and no meaningful count, with status 0.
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

// ---------------------------------------------------------------------------------------------------------------------
// Distributions
//
// Each gives p = P(X <= x). After an error the result is NaN.
// Codes: kErrDegreesOfFreedom for degrees of freedom below 1.
// ---------------------------------------------------------------------------------------------------------------------

// The standard normal distribution, by a short approximation with an absolute error of up to 1.2e-5: at 0 it gives
// 0.50000016. For full precision use TS_ErfC. Always returns 0, and gives NaN for NaN.
QUERN_API ErrorCode NormDist_head(const double* x, double* p);

// Student's t distribution.
// Codes: kErrNaN.
QUERN_API HostStatus TDist_head(const double* t, const int32_t* df, double* p, ErrorCode* errorOut);

// The chi-square distribution. df may be 0, for which p is 1 at every x > 0. NaN gives NaN with status 0.
QUERN_API HostStatus ChiSquare_head(const double* x, const int32_t* df, double* p, ErrorCode* errorOut);

// The F distribution with d1 degrees of freedom in the numerator and d2 in the denominator.
// Codes: kErrNaN.
QUERN_API HostStatus FDist_head(const double* x, const int32_t* d1, const int32_t* d2, double* p, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Quantiles
//
// Each gives the x with P(X <= x) = p, and the ends of its range for p = 0 and p = 1. After an error x is NaN.
// Codes: kErrProbability for p outside [0, 1]; kErrDegreesOfFreedom for degrees of freedom below 1.
// ---------------------------------------------------------------------------------------------------------------------

// Of the standard normal distribution, with an absolute error of up to 4.5e-4. NaN gives NaN with status 0.
QUERN_API HostStatus InvNdist_head(const double* p, double* x, ErrorCode* errorOut);

// Of the t, chi-square and F distributions, by bisection. The result is the lower end of a bracket 1e-4 wide, so small
// quantiles have no correct digit: that of chi-square(1) at 0.005 is 0, and no F quantile of a p > 0 is below 1e-6.
// Codes: kErrProbability for NaN too.
QUERN_API HostStatus InvTdist_head(const double* p, const int32_t* df, double* t, ErrorCode* errorOut);
QUERN_API HostStatus InvChiSquare_head(const double* p, const int32_t* df, double* x, ErrorCode* errorOut);
QUERN_API HostStatus InvFDist_head(const double* p, const int32_t* d1, const int32_t* d2, double* x,
                                   ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Analysis of variance
//
// A factor is an array with a label, any number, for each observation in x. A p-value is 1 less the distribution
// function, so below 1e-16 it is 0. Constant data gives NaN for F and p, with status 0. Each returns 0.
// Codes: kErrLengthMismatch; kErrTooFewLevels for fewer than 2 levels; kErrLevelIndex for more labels than levels.
// ---------------------------------------------------------------------------------------------------------------------

// One factor with k levels, which may differ in size. Gives the sum of squares and the mean square between the levels
// (ssA, msA) and within them (ssE, msE), the total sum of squares, F = msA / msE and its p-value.
// Codes: kErrEmptyInput; kErrTooFewLevels also for k >= n; kErrTooFewObservations for fewer labels than levels.
QUERN_API HostStatus Anova1Way_head(RealVector x, IntVector levels, const int32_t* k, double* ssA, double* msA,
                                    double* f, double* p, double* ssE, double* msE, double* ssT, ErrorCode* errorOut);

// The columns of a table of results. Its last row is that of the error, whose F is 0.
enum { kAnovaSumOfSquares = 0, kAnovaDegreesOfFreedom = 1, kAnovaMeanSquare = 2, kAnovaF = 3, kAnovaColumns = 4 };

// Two factors with |a| and |b| levels and r observations in every cell. A negative number of levels makes its factor
// random; mixed models are of the restricted kind. The rows of `table` are A, B, AB and the error. For r = 1 the
// interaction serves as the error, and its own row and pAB are 0.
// Codes: kErrLevelArrayLength unless there are |a|·|b|·r observations; kErrTooFewObservations for r < 1;
// kErrRandomEffect for a random factor with r = 1; kErrUnbalancedCells.
QUERN_API HostStatus Anova2Way_head(RealVector x, IntVector levelsA, IntVector levelsB, const int32_t* r,
                                    const int32_t* a, const int32_t* b, RealMatrix table, double* pA, double* pB,
                                    double* pAB, ErrorCode* errorOut);

// The same for three factors and r >= 2. The rows are A, B, C, AB, AC, BC, ABC and the error. A factor has no exact
// test if both the others are random; its F and p are then -1.
QUERN_API HostStatus ANOVA3Way_head(RealVector x, IntVector levelsA, IntVector levelsB, IntVector levelsC,
                                    const int32_t* r, const int32_t* a, const int32_t* b, const int32_t* c,
                                    RealMatrix table, double* pA, double* pB, double* pC, double* pAB, double* pAC,
                                    double* pBC, double* pABC, ErrorCode* errorOut);

// Pearson's chi-square test that the rows and columns of a table of counts are independent. There is no correction for
// continuity, not for 2 × 2 tables either.
// Codes: kErrNegativeCount; kErrDegenerateLayout for fewer than 2 rows or columns, or for one that is all zeros.
QUERN_API HostStatus Contingency_head(IntMatrix counts, double* chiSquare, double* p, ErrorCode* errorOut);

#endif  // QUERN_STATISTICS_H_
