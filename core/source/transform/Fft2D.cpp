// The two-dimensional FFT: the rows first, and then the columns. For real data, half of the second pass follows from
// X[-r][-c] = conj(X[r][c]).
//
// The sums of a transform of R × C values can grow R·C times, and overflow for values near the top of the range whose
// results need not. Overflow leaves a result that is not finite, which the column pass sees as it writes each column,
// and then both passes run again on a copy lowered by a power of two.

#include <algorithm>

#include "frame/memory.h"
#include "transform/columns.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Transforms the first `count` columns in place. The rows from `used` on count as zeros, and are not read. `finite`
// becomes false if a result is not.
ErrorCode CxFFTColumns(const qxfft_table* table_rows, Complex* matrix, int32_t used, int32_t cols, int32_t count,
                       int32_t shift, bool* finite) {
  const int32_t rows = table_rows->n;
  return TransformColumns(matrix, used, matrix, rows, cols, count,
                          [=](const Complex* column, Complex* result) -> ErrorCode {
                            QUERN_TRY(FullSpectrumOnce(table_rows, column, used, shift, result));
                            *finite = *finite && AllFinite(Parts(result), 2 * int64_t{rows});
                            return kOk;
                          });
}

// Fills the columns after cols / 2 from those before.
void CompleteBySymmetry(Complex* spectrum, int32_t rows, int32_t cols, int32_t shift) {
  // The indices of two opposite frequencies add up to these, modulo the size.
  const int32_t row_sum = shift ? rows / 2 * 2 : rows, col_sum = shift ? cols / 2 * 2 : cols;
  for (int32_t r = 0; r < rows; ++r) {
    const Complex* opposite = spectrum + (row_sum - r) % rows * cols;
    for (int32_t c = cols / 2 + 1; c < cols; ++c) spectrum[r * cols + c] = Conj(opposite[col_sum - c]);
  }
}

ErrorCode InvCxFFTRows(const qxfft_table* table_cols, const Complex* spectrum, int32_t rows, int32_t shift,
                       Complex* out) {
  const int32_t cols = table_cols->n;
  for (int32_t r = 0; r < rows; ++r) {
    QUERN_TRY(InvertFullSpectrumOnce(table_cols, spectrum + r * cols, shift, out + r * cols));
  }
  return kOk;
}

// The inverse column pass, which also sees whether its results are finite.
template <class In, class Out>
ErrorCode InverseColumns(const qxfft_table* table_rows, const In* in, int32_t used, Out* out, int32_t cols,
                         int32_t shift, bool* finite) {
  const int32_t rows = table_rows->n;
  return TransformColumns(in, used, out, rows, cols, cols, [=](const Complex* column, Out* result) -> ErrorCode {
    QUERN_TRY(InvertFullSpectrumOnce(table_rows, column, shift, result));
    *finite = *finite && AllFinite(Parts(result), int64_t{kParts<Out>} * rows);
    return kOk;
  });
}

// Runs transform(values, stride, finite) on the `rows` × `cols` values at a row stride of `stride`, and, where a
// result is not finite, again on a copy lowered by a power of two where Headroom asks for that for `size` values,
// after which raise(exponent) raises the results.
template <class T, class Transform, class Raise>
ErrorCode WithinRange2D(const T* values, int32_t rows, int32_t cols, int64_t stride, int32_t size, Transform transform,
                        Raise raise) {
  bool finite = true;
  QUERN_TRY(transform(values, stride, &finite));
  if (finite) return kOk;

  Scratch<T> lowered(rows, cols);
  if (!lowered) return kErrOutOfMemory;
  for (int32_t r = 0; r < rows; ++r) std::copy_n(values + r * stride, cols, lowered + int64_t{r} * cols);
  const int32_t count = rows * cols, exponent = Headroom(LargestPart(lowered.data(), count), size);
  if (exponent == 0) return kOk;
  ScaleByPowerOfTwo(lowered.data(), count, -exponent);
  QUERN_TRY(transform(lowered.data(), int64_t{cols}, &finite));
  raise(exponent);
  return kOk;
}

}  // namespace

template <class T>
ErrorCode Fft2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const T* x, int32_t rows, int32_t cols,
                int32_t start_row, int32_t start_col, int32_t shift, Complex* out) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  if (start_row < 0 || start_row >= rows || start_col < 0 || start_col >= cols) return kErrIndexOutOfRange;
  const int32_t out_rows = table_rows->n, out_cols = table_cols->n;
  const int32_t used = std::min(rows - start_row, out_rows), width = std::min(cols - start_col, out_cols);
  const auto transform = [=](const T* block, int64_t stride, bool* finite) -> ErrorCode {
    for (int32_t r = 0; r < used; ++r) {
      QUERN_TRY(FullSpectrumOnce(table_cols, block + r * stride, width, shift, out + r * out_cols));
    }
    const int32_t count = kIsComplex<T> ? out_cols : out_cols / 2 + 1;
    QUERN_TRY(CxFFTColumns(table_rows, out, used, out_cols, count, shift, finite));
    if (!kIsComplex<T>) CompleteBySymmetry(out, out_rows, out_cols, shift);
    return kOk;
  };
  const int32_t size = out_rows * out_cols;
  return WithinRange2D(x + int64_t{start_row} * cols + start_col, used, width, cols, size, transform,
                       [=](int32_t exponent) { ScaleByPowerOfTwo(out, size, exponent); });
}

template decltype(Fft2D<double>) Fft2D;
template decltype(Fft2D<Complex>) Fft2D;

ErrorCode InvCxFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, Complex* out) {
  const int32_t rows = table_rows->n, cols = table_cols->n;
  const auto transform = [=](const Complex* values, int64_t /*stride*/, bool* finite) -> ErrorCode {
    QUERN_TRY(InvCxFFTRows(table_cols, values, rows, shift, out));
    return InverseColumns(table_rows, out, rows, out, cols, shift, finite);
  };
  const int32_t size = rows * cols;
  return WithinRange2D(spectrum, rows, cols, cols, size, transform,
                       [=](int32_t exponent) { ScaleByPowerOfTwo(out, size, exponent); });
}

ErrorCode InvReFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, double* out) {
  const int32_t rows = table_rows->n, cols = table_cols->n, needed = rows / 2 + 1;
  Scratch<Complex> lower(needed, cols);
  if (!lower) return kErrOutOfMemory;

  // In a centred spectrum they start in the middle, and the frequency rows / 2 has gone round to the top.
  const int32_t first = shift ? rows / 2 : 0, in_order = std::min(needed, rows - first);
  Complex* rows_done = lower;
  const auto transform = [=](const Complex* values, int64_t /*stride*/, bool* finite) -> ErrorCode {
    QUERN_TRY(InvCxFFTRows(table_cols, values + first * cols, in_order, shift, rows_done));
    QUERN_TRY(InvCxFFTRows(table_cols, values, needed - in_order, shift, rows_done + in_order * cols));
    return InverseColumns(table_rows, rows_done, needed, out, cols, 0, finite);
  };
  const int32_t size = rows * cols;
  return WithinRange2D(spectrum, rows, cols, cols, size, transform,
                       [=](int32_t exponent) { ScaleByPowerOfTwo(out, size, exponent); });
}

}  // namespace quern
