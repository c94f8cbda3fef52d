// The two-dimensional FFT: the rows first, and then the columns. For real data, half of the second pass follows from
// X[-r][-c] = conj(X[r][c]).

#include <algorithm>

#include "frame/memory.h"
#include "transform/columns.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Transforms the first `count` columns in place. The rows from `used` on count as zeros, and are not read.
ErrorCode CxFFTColumns(const qxfft_table* table_rows, Complex* matrix, int32_t used, int32_t cols, int32_t count,
                       int32_t shift) {
  return TransformColumns(
      matrix, used, matrix, table_rows->n, cols, count,
      [=](const Complex* column, Complex* result) { return FullSpectrum(table_rows, column, used, shift, result); });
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
    QUERN_TRY(InvertFullSpectrum(table_cols, spectrum + r * cols, shift, out + r * cols));
  }
  return kOk;
}

}  // namespace

template <class T>
ErrorCode Fft2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const T* x, int32_t rows, int32_t cols,
                int32_t start_row, int32_t start_col, int32_t shift, Complex* out) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  if (start_row < 0 || start_row >= rows || start_col < 0 || start_col >= cols) return kErrIndexOutOfRange;
  const int32_t out_rows = table_rows->n, out_cols = table_cols->n, used = std::min(rows - start_row, out_rows);
  for (int32_t r = 0; r < used; ++r) {
    const T* row = x + (start_row + r) * cols + start_col;
    QUERN_TRY(FullSpectrum(table_cols, row, cols - start_col, shift, out + r * out_cols));
  }
  QUERN_TRY(CxFFTColumns(table_rows, out, used, out_cols, kIsComplex<T> ? out_cols : out_cols / 2 + 1, shift));
  if (!kIsComplex<T>) CompleteBySymmetry(out, out_rows, out_cols, shift);
  return kOk;
}

template decltype(Fft2D<double>) Fft2D;
template decltype(Fft2D<Complex>) Fft2D;

ErrorCode InvCxFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, Complex* out) {
  const int32_t rows = table_rows->n, cols = table_cols->n;
  QUERN_TRY(InvCxFFTRows(table_cols, spectrum, rows, shift, out));
  return TransformColumns(out, rows, out, rows, cols, cols, [=](const Complex* column, Complex* result) {
    return InvertFullSpectrum(table_rows, column, shift, result);
  });
}

ErrorCode InvReFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, double* out) {
  const int32_t rows = table_rows->n, cols = table_cols->n, needed = rows / 2 + 1;
  Scratch<Complex> lower(needed, cols);
  if (!lower) return kErrOutOfMemory;

  // In a centred spectrum they start in the middle, and the frequency rows / 2 has gone round to the top.
  const int32_t first = shift ? rows / 2 : 0, in_order = std::min(needed, rows - first);
  QUERN_TRY(InvCxFFTRows(table_cols, spectrum + first * cols, in_order, shift, lower));
  QUERN_TRY(InvCxFFTRows(table_cols, spectrum, needed - in_order, shift, lower + in_order * cols));
  return TransformColumns(lower.data(), needed, out, rows, cols, cols, [=](const Complex* column, double* result) {
    return InvertFullSpectrum(table_rows, column, 0, result);
  });
}

}  // namespace quern
