/*
 * Moves a triangle of a row-major square matrix into packed columns and back. Both directions
 * index the same column pointers by row number, so one finds what the other stored.
 */
#include "linalg/packed.h"
#include "linalg/products.h"

namespace quern {

template <class T>
ErrorCode MatrixToCompact(const T* a, int32_t n, int32_t mode, T* packed) {
  if (n < 1) return kErrEmptyInput;
  if (!IsPackingMode(mode)) return kErrInvalidSelector;
  for (int32_t j = 0; j < n; ++j) {
    if (mode == kTriangleUpper) {
      StridedCopy(j + 1, a + j, n, UpperColumn(packed, j), 1);
    } else {
      // Column j starts at its diagonal: n = 3 and j = 1 take a[4] and a[7]. The symmetric mode
      // comes here too, so elements above the diagonal are not read.
      StridedCopy(n - j, a + j * n + j, n, LowerColumn(packed, n, j) + j, 1);
    }
  }
  return kOk;
}

template <class T>
ErrorCode Compact_to_Matrix(const T* packed, int32_t n, int32_t mode, T* a) {
  if (n < 1) return kErrEmptyInput;
  if (!IsPackingMode(mode)) return kErrInvalidSelector;
  for (int32_t i = 0; i < n; ++i) {
    T* const row = a + i * n;
    if (mode == kTriangleUpper) {
      for (int32_t j = 0; j < n; ++j) row[j] = j < i ? T{} : UpperColumn(packed, j)[i];
    } else {
      const T* const mirror = LowerColumn(packed, n, i);
      for (int32_t j = 0; j <= i; ++j) row[j] = LowerColumn(packed, n, j)[i];
      // In the symmetric mode, a(i, j) is the conjugate of the stored a(j, i), so a complex matrix
      // comes back Hermitian off its diagonal, which is copied as stored.
      for (int32_t j = i + 1; j < n; ++j) row[j] = mode == kTriangleSymmetric ? Conj(mirror[j]) : T{};
    }
  }
  return kOk;
}

template ErrorCode MatrixToCompact(const double*, int32_t, int32_t, double*);
template ErrorCode MatrixToCompact(const Complex*, int32_t, int32_t, Complex*);
template ErrorCode Compact_to_Matrix(const double*, int32_t, int32_t, double*);
template ErrorCode Compact_to_Matrix(const Complex*, int32_t, int32_t, Complex*);

}  // namespace quern
