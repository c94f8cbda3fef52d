// Products, transposes and vector kernels. Matrices are contiguous and row-major, and an output lies apart from the
// inputs unless it says otherwise. A count below 1 gives kErrEmptyInput where no other code is named.
//
// The name of a real core serves complex elements too. Sums outside the BLAS run in index order.

#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/status.h"

namespace quern {

// Strided kernels. Strides count elements, and a count below 1 does nothing.

template <class T>
void StridedCopy(int32_t n, const T* x, int64_t x_stride, T* y, int64_t y_stride) {
  for (int32_t k = 0; k < n; ++k) y[k * y_stride] = x[k * x_stride];
}
inline constexpr auto& CxStridedCopy = StridedCopy<Complex>;

template <class T>
void StridedConjCopy(int32_t n, const T* x, int64_t x_stride, T* y, int64_t y_stride) {
  for (int32_t k = 0; k < n; ++k) y[k * y_stride] = Conj(x[k * x_stride]);
}
inline constexpr auto& CxStridedConjCopy = StridedConjCopy<Complex>;

// y += a·x, for a real or complex a.
template <class T, class Factor>
void StridedAxpy(int32_t n, const T* x, int64_t x_stride, T* y, int64_t y_stride, Factor a) {
  for (int32_t k = 0; k < n; ++k) y[k * y_stride] = MulAdd(x[k * x_stride], a, y[k * y_stride]);
}
inline void CxStridedAxpy(int32_t n, const Complex* a, const Complex* x, int64_t x_stride, Complex* y,
                          int64_t y_stride) {
  StridedAxpy(n, x, x_stride, y, y_stride, *a);
}

// Σ conj(x)·y.
template <class T>
T DotConj(int32_t n, const T* x, int64_t x_stride, const T* y, int64_t y_stride) {
  T sum = 0.0;
  for (int32_t k = 0; k < n; ++k) sum = MulAdd(Conj(x[k * x_stride]), y[k * y_stride], sum);
  return sum;
}
inline void CxDotConj(int32_t n, const Complex* x, int64_t x_stride, const Complex* y, int64_t y_stride, Complex* out) {
  *out = DotConj(n, x, x_stride, y, y_stride);
}

// Matrix products.

// C (m × n) = alpha·op(A)·op(B) + beta·C by the BLAS, with its codes for the two operations.
void RowMajorDgemm(int32_t op_a, int32_t op_b, int32_t m, int32_t n, int32_t k, double alpha, const double* a,
                   int32_t lda, const double* b, int32_t ldb, double beta, double* c);
void RowMajorZgemm(int32_t op_a, int32_t op_b, int32_t m, int32_t n, int32_t k, const Complex* alpha, const Complex* a,
                   int32_t lda, const Complex* b, int32_t ldb, const Complex* beta, Complex* c);

// C = A·B for A of m × k and B of k × n; all NaN for k = 0. If `aligned`, the BLAS sees private copies only.
// Codes: kErrNegativeSize; an empty C is no error.
template <class T>
ErrorCode MatrixMulAligned(const T* a, const T* b, int32_t m, int32_t k, int32_t n, T* c, int32_t aligned);
inline constexpr auto& AxBCx = MatrixMulAligned<Complex>;

inline ErrorCode MatrixMul(const double* a, const double* b, int32_t m, int32_t k, int32_t n, double* c) {
  return MatrixMulAligned(a, b, m, k, n, c, false);
}
inline ErrorCode MatrixMul(const Complex* a, const Complex* b, int32_t m, int32_t k, int32_t n, Complex* c) {
  return MatrixMulAligned(a, b, m, k, n, c, false);
}
inline ErrorCode AxBCxNoCopy(const Complex* a, const Complex* b, int32_t m, int32_t k, int32_t n, Complex* c) {
  return MatrixMul(a, b, m, k, n, c);
}

// y = A·x for A of m × n. Alignment makes no difference here.
// Codes: kErrNegativeSize; an empty A is no error, and leaves y alone.
template <class T>
ErrorCode AxVect(const T* a, int32_t m, int32_t n, const T* x, T* y);
inline constexpr auto& AxVectorCxCore = AxVect<Complex>;

template <class T>
ErrorCode AxVectAligned(const T* a, int32_t m, int32_t n, const T* x, T* y, int32_t /*aligned*/) {
  return AxVect(a, m, n, x, y);
}
inline constexpr auto& AxVectorCxAlignedCore = AxVectAligned<Complex>;

// Σ x·y, without conjugation.
template <class T>
ErrorCode DotProduct(const T* x, const T* y, int32_t n, T* out) {
  if (n < 1) return kErrEmptyInput;
  T sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum = MulAdd(x[i], y[i], sum);
  *out = sum;
  return kOk;
}
inline constexpr auto& DotprodCxCore = DotProduct<Complex>;

// C (m·p × n·q) = A (m × n) ⊗ B (p × q).
template <class T>
ErrorCode KroneckerProd(const T* a, int32_t m, int32_t n, const T* b, int32_t p, int32_t q, T* c);
inline constexpr auto& CxKroneckerProd = KroneckerProd<Complex>;

// out (m × n) = x·yᵀ, without conjugation.
template <class T>
ErrorCode OuterProd(const T* x, int32_t m, const T* y, int32_t n, T* out) {
  return KroneckerProd(x, m, 1, y, 1, n, out);
}
inline constexpr auto& OuterProdCx = OuterProd<Complex>;

// The sum of the min(m, n) diagonal elements.
template <class T>
ErrorCode Trace(const T* a, int32_t m, int32_t n, T* out) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  T sum = 0.0;
  for (int32_t i = 0; i < std::min(m, n); ++i) sum += a[i * n + i];
  *out = sum;
  return kOk;
}
inline constexpr auto& CxTrace = Trace<Complex>;

// Transposes: out (n × m) from A (m × n). Only an oblong matrix in place needs scratch memory.

ErrorCode Transpose(const double* a, int32_t m, int32_t n, OutOrInPlace<double> out);
ErrorCode CxTransposeNoConj(const Complex* a, int32_t m, int32_t n, OutOrInPlace<Complex> out);
inline ErrorCode Transpose(const Complex* a, int32_t m, int32_t n, OutOrInPlace<Complex> out) {
  return CxTransposeNoConj(a, m, n, out);
}

// The conjugate transpose.
ErrorCode CxTranspose(const Complex* a, int32_t m, int32_t n, OutOrInPlace<Complex> out);
inline ErrorCode ConjTranspose(const Complex* a, int32_t m, int32_t n, OutOrInPlace<Complex> out) {
  return CxTranspose(a, m, n, out);
}
inline ErrorCode ConjTranspose(const double* a, int32_t m, int32_t n, OutOrInPlace<double> out) {
  return Transpose(a, m, n, out);
}

// Column j of A (m × n).
// Codes: kErrIndexOutOfRange.
inline ErrorCode GetMatrixColumn(const double* a, int32_t m, int32_t n, int32_t j, double* out) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (j < 0 || j >= n) return kErrIndexOutOfRange;
  StridedCopy(m, a + j, n, out, 1);
  return kOk;
}

// Norms, which overflow or underflow only if their value does.

// (Σ|x|^p)^(1/p), or for p = ±∞ the largest or the smallest modulus. If `normalise`, x is divided by a nonzero norm.
// Codes: kErrNonFinite for a p that is NaN; kErrZeroValue for p = 0.
template <class T>
ErrorCode VectorNorm(T* x, int32_t n, double* norm, int32_t normalise, double p);
inline constexpr auto& CxVectorNorm = VectorNorm<Complex>;

// The Euclidean norm.
template <class T>
ErrorCode VectorNorm2(const T* x, int32_t n, double* norm);
inline constexpr auto& CxVectorNorm2 = VectorNorm2<Complex>;

}  // namespace quern
