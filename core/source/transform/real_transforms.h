// The transforms from reals to reals: cosine, sine, Hartley and Hilbert. quern/transform.h has their definitions.

#pragma once

#include <cmath>
#include <cstdint>

#include "frame/status.h"
#include "quern/fft.h"

namespace quern {

// The lengths of the plan tables that a transform of this length needs, forward or inverse.
constexpr int64_t DctTableLength(int32_t length) { return length % 2 != 0 ? 2 * int64_t{length} : length; }
constexpr int64_t DstTableLength(int32_t length) { return 2 * int64_t{length} + 2; }

// The n values of x are cut to `length` or padded with zeros. `work` has twice the table's length. out may be x.
// Codes: kErrEmptyInput; kErrTransformLength; kErrInternal for a table of the wrong length.
ErrorCode DCT1D(const qxfft_table* table, const double* x, int32_t n, double* out, int32_t in_stride,
                int32_t out_stride, int32_t length, double* work);
ErrorCode DST1D(const qxfft_table* table, const double* x, int32_t n, double* out, int32_t in_stride,
                int32_t out_stride, int32_t length, double* work);

// The inverses, which take the table last.
ErrorCode InvDCT1D(const double* x, double* out, int32_t in_stride, int32_t out_stride, int32_t length, double* work,
                   const qxfft_table* table);
ErrorCode InvDST1D(const double* x, double* out, int32_t in_stride, int32_t out_stride, int32_t length, double* work,
                   const qxfft_table* table);

// Of every row and column. `table_rows` is for the length `rows`. out may be x.
using RealTransform2D = ErrorCode(const double* x, double* out, int32_t rows, int32_t cols,
                                  const qxfft_table* table_rows, const qxfft_table* table_cols);
RealTransform2D DCT2D, InvDCT2D, DST2D, InvDST2D;

// √(2n)·e^(iπk/2n), or √n for k = 0.
// Codes: kErrInternal unless 0 <= k < n.
ErrorCode DctTwiddle(int32_t n, int32_t k, double* re, double* im);

// Copies the top left corner that two matrices have in common.
void CopySubMatrix(const double* source, int32_t source_rows, int32_t source_cols, double* destination,
                   int32_t destination_rows, int32_t destination_cols);

// NaN below 1.
inline double Acosh(double x) { return std::acosh(x); }

// In place. Each takes its own reference to the plan table.
// Codes: kErrEmptyInput.
ErrorCode FHT(double* x, int32_t n);
ErrorCode InvFHT(double* x, int32_t n);
ErrorCode FastHilbert(double* x, int32_t n);
ErrorCode InvFastHilbert(double* x, int32_t n);

}  // namespace quern
