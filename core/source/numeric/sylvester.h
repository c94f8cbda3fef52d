// Products of polynomials as matrices. A null vector of such a matrix reveals a common divisor.

#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/memory.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {

// Writes c down `count` columns of a matrix that is `width` wide. The first starts at `corner`, and each further one a
// row lower and `spacing` columns to the right.
template <class T>
void PlaceShiftedColumns(const T* c, int32_t n, int32_t count, T* corner, int32_t width, int32_t spacing = 1) {
  for (int32_t j = 0; j < count; ++j) StridedCopy(n, c, 1, corner + j * (width + spacing), width);
}

// The (n + k - 1) × k matrix that multiplies a polynomial by c.
template <class T>
ErrorCode PolyShiftMatrix(const T* c, int32_t n, T* matrix, int32_t k) {
  std::fill_n(matrix, (int64_t{n} + k - 1) * k, 0);
  PlaceShiftedColumns(c, n, k, matrix, k);
  return kOk;
}
inline constexpr auto& CxPolyShiftMatrix = PolyShiftMatrix<Complex>;

// A matrix of zeros to be filled with such columns. It has no fewer rows than columns. If there was no
// memory for it, `data` is null and the searches report that.
template <class T>
struct SylvesterMatrix {
  SylvesterMatrix(int64_t num_rows, int64_t num_cols)
      : rows(static_cast<int32_t>(num_rows)), cols(static_cast<int32_t>(num_cols)), data(num_rows, num_cols) {
    if (data) std::fill_n(data.data(), num_rows * num_cols, 0);
  }

  ErrorCode LeastSingularValue(double* least) const {
    Scratch<double> values(cols);
    if (!data || !values) return kErrOutOfMemory;
    QUERN_TRY(SVDS<T>(data, rows, cols, values));
    *least = values[cols - 1];
    return kOk;
  }

  // The right singular vector of that value. This destroys the matrix.
  ErrorCode NullVector(T* vector) {
    Scratch<double> values(cols);
    Scratch<T> v(cols, cols);
    if (!data || !values || !v) return kErrOutOfMemory;
    QUERN_TRY(SVDDri<T>(data, rows, cols, nullptr, values, v, false));
    StridedCopy<T>(cols, v + (cols - 1), cols, vector, 1);
    return kOk;
  }

  int32_t rows;
  int32_t cols;
  Scratch<T> data;
};

}  // namespace quern
