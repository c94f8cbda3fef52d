// The level-3 BLAS under the blocked factorisations, under one name for real and complex elements. Each call holds the
// lock of the BLAS while it runs. Sizes must be positive; the leading dimensions are those of the enclosing matrix.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "linalg/lapack_support.h"
#include "platform/lapack.h"
#include "platform/lapack_lock.h"

namespace quern {

// B = op(A)⁻¹·B (on the left) or B·op(A)⁻¹ (on the right), for a triangular A and an m × n B.
inline void Trsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE op, CBLAS_DIAG diag, int32_t m,
                 int32_t n, const double* a, int32_t lda, double* b, int32_t ldb) {
  Guarded(cblas_dtrsm)(order, side, uplo, op, diag, m, n, 1.0, a, lda, b, ldb);
}

inline void Trsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE op, CBLAS_DIAG diag, int32_t m,
                 int32_t n, const Complex* a, int32_t lda, Complex* b, int32_t ldb) {
  const Complex one = 1.0;
  Guarded(cblas_ztrsm)(order, side, uplo, op, diag, m, n, &one, a, lda, b, ldb);
}

// C = C − A·Aᴴ in one triangle of the n × n C, for an n × k A. The imaginary parts of C's diagonal become zero.
inline void SubtractGram(CBLAS_ORDER order, CBLAS_UPLO uplo, int32_t n, int32_t k, const double* a, int32_t lda,
                         double* c, int32_t ldc) {
  Guarded(cblas_dsyrk)(order, uplo, CblasNoTrans, n, k, -1.0, a, lda, 1.0, c, ldc);
}

inline void SubtractGram(CBLAS_ORDER order, CBLAS_UPLO uplo, int32_t n, int32_t k, const Complex* a, int32_t lda,
                         Complex* c, int32_t ldc) {
  Guarded(cblas_zherk)(order, uplo, CblasNoTrans, n, k, -1.0, a, lda, 1.0, c, ldc);
}

// C = C − A·B, for an m × k A and a k × n B, all row-major.
template <class T>
void SubtractProduct(int32_t m, int32_t n, int32_t k, const T* a, int32_t lda, const T* b, int32_t ldb, T* c,
                     int32_t ldc) {
  Gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, T(-1.0), a, lda, b, ldb, T(1.0), c, ldc);
}

}  // namespace quern
