/*
 * Writes the m·p × n·q product of two row-major matrices strictly from front to back, so c may not
 * share memory with a or b.
 */
#include "linalg/products.h"

namespace quern {

template <class T>
ErrorCode KroneckerProd(const T* a, int32_t m, int32_t n, const T* b, int32_t p, int32_t q, T* c) {
  if (m < 1 || n < 1 || p < 1 || q < 1) return kErrEmptyInput;
  for (const T* a_row = a; a_row < a + m * n; a_row += n) {
    for (const T* b_row = b; b_row < b + p * q; b_row += q) {
      for (int32_t j = 0; j < n; ++j) {
        // transform returns the end of what it wrote, where the next block's part of the same
        // output row begins.
        c = std::transform(b_row, b_row + q, c, [factor = a_row[j]](T element) { return factor * element; });
      }
    }
  }
  return kOk;
}

template ErrorCode KroneckerProd(const double*, int32_t, int32_t, const double*, int32_t, int32_t, double*);
template ErrorCode KroneckerProd(const Complex*, int32_t, int32_t, const Complex*, int32_t, int32_t, Complex*);

}  // namespace quern
