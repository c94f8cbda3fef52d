/*
 * Multiplies dense row-major matrices, real or complex, through the BLAS. MatrixMulAligned settles
 * negative and empty sizes first, then works on the caller's arrays directly or by way of scratch
 * copies. Both routes end in Multiply, which hands the rows of the left factor to Gemm in one or
 * more calls.
 */
#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/lapack_support.h"
#include "linalg/products.h"

namespace quern {
namespace {

// A large real product goes to the BLAS in blocks of rows, which bounds what it packs at a time.
template <class T>
int32_t RowsPerCall(int32_t m, int32_t k, int32_t n) {
  return !kIsComplex<T> && k > 256 && n > 2 ? 1530 : m;
}

template <class T>
void Multiply(const T* a, const T* b, int32_t m, int32_t k, int32_t n, T* c) {
  for (int32_t row = 0; row < m;) {
    // For real elements with m = 4000, k = 300 and n = 3, the calls take 1530, 1530 and 940 rows;
    // a complex product takes all 4000 at once.
    const int32_t rows = std::min(m - row, RowsPerCall<T>(m, k, n));
    Gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, rows, n, k, 1.0, a + row * k, k, b, n, 0.0, c + row * n, n);
    row += rows;
  }
}

template <class T>
ErrorCode MultiplyCopies(const T* a, const T* b, int32_t m, int32_t k, int32_t n, T* c) {
  const AlignedScratch<T> left(m, k), right(k, n), product(m, n);
  if (!left || !right || !product) return kErrOutOfMemory;
  std::copy_n(a, m * k, left.data());
  std::copy_n(b, k * n, right.data());
  Multiply<T>(left, right, m, k, n, product);
  // The result is written only once the product is complete, so c may overlap a or b, and a failed
  // allocation leaves it as it was.
  std::copy_n(product.data(), m * n, c);
  return kOk;
}

}  // namespace

// The rows of c lie n apart, since it has no stride of its own.
void RowMajorDgemm(int32_t op_a, int32_t op_b, int32_t m, int32_t n, int32_t k, double alpha, const double* a,
                   int32_t lda, const double* b, int32_t ldb, double beta, double* c) {
  Gemm(CblasRowMajor, static_cast<CBLAS_TRANSPOSE>(op_a), static_cast<CBLAS_TRANSPOSE>(op_b), m, n, k, alpha, a, lda, b,
       ldb, beta, c, n);
}

void RowMajorZgemm(int32_t op_a, int32_t op_b, int32_t m, int32_t n, int32_t k, const Complex* alpha, const Complex* a,
                   int32_t lda, const Complex* b, int32_t ldb, const Complex* beta, Complex* c) {
  Gemm(CblasRowMajor, static_cast<CBLAS_TRANSPOSE>(op_a), static_cast<CBLAS_TRANSPOSE>(op_b), m, n, k, *alpha, a, lda,
       b, ldb, *beta, c, n);
}

template <class T>
ErrorCode MatrixMulAligned(const T* a, const T* b, int32_t m, int32_t k, int32_t n, T* c, int32_t aligned) {
  if (m < 0 || k < 0 || n < 0) return kErrNegativeSize;
  if (m == 0 || n == 0) return kOk;
  if (k == 0) {
    // A sum over no terms is given as NaN, not zero; Parts covers the imaginary parts too.
    std::fill(Parts(c), Parts(c + m * n), iDNaN);
    return kOk;
  }
  if (aligned) return MultiplyCopies(a, b, m, k, n, c);
  Multiply(a, b, m, k, n, c);
  return kOk;
}

template ErrorCode MatrixMulAligned(const double*, const double*, int32_t, int32_t, int32_t, double*, int32_t);
template ErrorCode MatrixMulAligned(const Complex*, const Complex*, int32_t, int32_t, int32_t, Complex*, int32_t);

}  // namespace quern
