// Descriptive statistics. Each reports kErrEmptyInput for a count below 1. Sums run in index order.

#pragma once

#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"

namespace quern {

ErrorCode Mean(const double* x, int32_t n, double* mean);

// The deviation is that of a population, with divisor n. It is exactly 0 for constant data.
ErrorCode MeanStdDev(const double* x, int32_t n, double* mean, double* sdev);

// The central moment of an order from 1 up, else kErrOrderTooLow.
ErrorCode Moment(const double* x, int32_t n, int32_t order, double* moment);

ErrorCode RMS(const double* x, int32_t n, double* rms);
ErrorCode CxRMS(const Complex* x, int32_t n, double* rms);

// The mean of (a - b)² over the shorter length, with kWarnLengthMismatch if the lengths differ.
ErrorCode MSE(const double* a, int32_t n, const double* b, int32_t m, double* mse);

// The median, found in a copy; NaN and kErrNaN if a sample is NaN.
ErrorCode Median(const double* x, int32_t n, double* median);

// The median of n >= 1 values without NaN, which it reorders. It allocates nothing.
double MedianInPlace(double* x, int32_t n);

// The most frequent values (bins < 1) or the centres of the fullest bins, ascending. There are none, and the list is
// left null, if nothing occurs twice.
ErrorCode Mode(const double* x, int32_t n, int32_t bins, Scratch<double>* modes, int32_t* count);

// Sorts x into out, or in place if out is null. NaN comes first in both directions.
ErrorCode SortWithNaN(double* x, int32_t n, int32_t descending, double* out);

}  // namespace quern
