/*
 * Transposes a row-major matrix into another buffer, or in place if `out` is null. The entry
 * points share TransposeElements, which picks its route by shape and by whether the output is the
 * input; CxTranspose then conjugates the result where it landed.
 */
#include <algorithm>

#include "linalg/lapack_support.h"
#include "linalg/products.h"

namespace quern {
namespace {

// A strip of rows is taken at a time, so that whole cache lines of the columns are used.
template <class T>
void TransposeSquare(T* a, int32_t n) {
  constexpr int32_t kStrip = 8;
  for (int32_t top = 0; top < n; top += kStrip) {
    for (int32_t j = top + 1; j < n; ++j) {
      // The bound j keeps i above the diagonal, so a pair is swapped once: with n = 10 and top =
      // 8, just a[89] and a[98].
      for (int32_t i = top; i < std::min(top + kStrip, j); ++i) std::swap(a[i * n + j], a[j * n + i]);
    }
  }
}

template <class T>
ErrorCode TransposeElements(const T* a, int32_t m, int32_t n, T* out) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  out = Destination(a, out);
  if (m == 1 || n == 1) {
    CopyToDestination(a, m * n, out);
  } else if (out != a) {
    ToColumnMajor(a, m, n, out);
  } else if (m == n) {
    TransposeSquare(out, n);
  } else {
    // Writing straight into `a` would overwrite elements not yet moved, so the result is built
    // apart.
    const auto columns = ColumnMajorCopy(a, m, n);
    if (!columns) return kErrOutOfMemory;
    std::copy_n(columns.data(), m * n, out);
  }
  return kOk;
}

}  // namespace

ErrorCode Transpose(const double* a, int32_t m, int32_t n, double* out) { return TransposeElements(a, m, n, out); }

ErrorCode CxTransposeNoConj(const Complex* a, int32_t m, int32_t n, Complex* out) {
  return TransposeElements(a, m, n, out);
}

ErrorCode CxTranspose(const Complex* a, int32_t m, int32_t n, Complex* out) {
  QUERN_TRY(TransposeElements(a, m, n, out));
  return CxConjugateArray(Destination(a, out), m * n);
}

}  // namespace quern
