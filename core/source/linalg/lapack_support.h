// What the cores that call LAPACK and BLAS share: the workspace query, the change of storage order, and the routines
// under one name for real and complex elements.

#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "frame/complex.h"
#include "frame/memory.h"
#include "platform/lapack.h"
#include "platform/lapack_lock.h"

namespace quern {

// The real or the complex twin of a routine, where the two take the same arguments: LapackTwin<T>(dgelqf_,
// zgelqf_)(...).
template <class T, class RealRoutine, class ComplexRoutine>
constexpr auto LapackTwin(RealRoutine real, ComplexRoutine complex) {
  return Guarded(Twin<T>(real, complex));
}

// The workspace for a routine that takes `least` elements or more: the size it asks for, but never below that least,
// since LAPACK's versions differ in the sizes that their queries give, and some then refuse their own answer.
// Negative if it does not fit 32 bits.
template <class T>
int32_t SufficientWorkspace(T best_size, int64_t least) {
  const int64_t size = std::max<int64_t>({SaturateToInt32(Re(best_size)), least, 1});
  return size <= kMaxInt32 ? static_cast<int32_t>(size) : -1;
}

// Calls routine(T* work, const int32_t* lwork, int32_t* info) twice: to ask for the best size of the workspace, and
// with a workspace of that size, or of `least` elements, the least that the routine's documentation allows, if that is
// more. Gives `failure` if the routine then reports a positive info.
template <class T, class Routine>
ErrorCode WithWorkspace(Routine routine, int64_t least, ErrorCode failure = kOk) {
  T best_size = 0;
  int32_t size = -1;
  int32_t info = 0;
  routine(&best_size, &size, &info);
  assert(info == 0);

  size = SufficientWorkspace(best_size, least);
  AlignedScratch<T> work(size);
  if (!work) return kErrOutOfMemory;
  routine(work.data(), &size, &info);
  assert(info >= 0);
  return info == 0 ? kOk : failure;
}

// Copies a row-major rows × cols matrix into column-major storage, which must lie elsewhere. `stride` is the distance
// between the columns there. The tiles keep both sides in the cache.
template <class T>
void ToColumnMajor(const T* matrix, int32_t rows, int32_t cols, T* columns, int32_t stride) {
  constexpr int32_t kTile = 16;
  for (int64_t top = 0; top < rows; top += kTile) {
    const int64_t bottom = std::min<int64_t>(top + kTile, rows);
    for (int64_t j = 0; j < cols; ++j) {
      for (int64_t i = top; i < bottom; ++i) columns[j * stride + i] = matrix[i * cols + j];
    }
  }
}

template <class T>
void ToColumnMajor(const T* matrix, int32_t rows, int32_t cols, T* columns) {
  ToColumnMajor(matrix, rows, cols, columns, rows);
}

// The way back, for columns without gaps.
template <class T>
void ToRowMajor(const T* columns, int32_t rows, int32_t cols, T* matrix) {
  ToColumnMajor(columns, cols, rows, matrix);
}

// Room for a column-major matrix that goes to LAPACK, or null if there was no memory. It has a spare column, because
// the complex dot and matrix-vector products of OpenBLAS 0.3.21 on x86-64 load one element beyond a strided vector, and
// LAPACK hands them rows.
template <class T>
AlignedScratch<T> LapackMatrix(int64_t rows, int64_t cols) {
  return AlignedScratch<T>(rows, cols + 1);
}

// A column-major copy in such a block.
template <class T>
AlignedScratch<T> ColumnMajorCopy(const T* matrix, int32_t rows, int32_t cols) {
  auto columns = LapackMatrix<T>(rows, cols);
  if (columns) ToColumnMajor(matrix, rows, cols, columns.data());
  return columns;
}

// Room for an n × n factor that LAPACK forms on request only. It is null if the factor is not wanted.
template <class T>
class OptionalSquare {
 public:
  OptionalSquare(bool wanted, int32_t n)
      : wanted_(wanted), block_(wanted ? LapackMatrix<T>(n, n) : AlignedScratch<T>()) {}

  T* data() const { return block_.data(); }

  // True if it was wanted and there was no memory.
  bool missing() const { return wanted_ && !block_; }

 private:
  bool wanted_;
  AlignedScratch<T> block_;
};

// C = alpha·op(A)·op(B) + beta·C, where C is m × n and k is the inner dimension. For real elements CblasConjTrans is
// the plain transpose.
inline void Gemm(CBLAS_ORDER order, CBLAS_TRANSPOSE op_a, CBLAS_TRANSPOSE op_b, int32_t m, int32_t n, int32_t k,
                 double alpha, const double* a, int32_t lda, const double* b, int32_t ldb, double beta, double* c,
                 int32_t ldc) {
  Guarded(cblas_dgemm)(order, op_a, op_b, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

inline void Gemm(CBLAS_ORDER order, CBLAS_TRANSPOSE op_a, CBLAS_TRANSPOSE op_b, int32_t m, int32_t n, int32_t k,
                 Complex alpha, const Complex* a, int32_t lda, const Complex* b, int32_t ldb, Complex beta, Complex* c,
                 int32_t ldc) {
  Guarded(cblas_zgemm)(order, op_a, op_b, m, n, k, &alpha, a, lda, b, ldb, &beta, c, ldc);
}

}  // namespace quern
