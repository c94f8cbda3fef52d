// Kernels on runs of doubles. Those that report a status give kErrEmptyInput for a count below 1 and touch nothing.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode ZeroFill(double* x, int32_t n);
ErrorCode CopyDoubles(const double* source, int32_t n, double* destination);

// y = a·x + b, in place if y is null.
ErrorCode Line1Core(double* x, int32_t n, double* y, double a, double b);
ErrorCode LinEvCore(double* x, int32_t rows, int32_t cols, double* y, double a, double b);

// The extremes of the values that are not NaN, and where they first occur; NaN and -1 if there are none.
ErrorCode ArrayMaxMinSkipNaN(const double* x, int32_t n, double* max, int32_t* max_index, double* min,
                             int32_t* min_index);

// Reverses x into out, or in place if out is null or x.
ErrorCode ReverseArray(double* x, int32_t n, double* out);

// 1 if all values are positive, -1 if all are negative, else 0. A NaN after the first value is passed over. n >= 1.
int32_t UniformSign(const double* x, int32_t n);

// -1 if there are more negative values than positive ones, else 1.
int32_t MajoritySign(const double* x, int32_t n);

// Sorts `count` records of `size` bytes by a comparator in the manner of qsort.
ErrorCode SortArray(void* base, int32_t count, int32_t size, int (*comparator)(const void*, const void*));

}  // namespace quern
