// Functions of a square matrix, row-major and n × n. Each reports kErrEmptyInput for n < 1.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/integers.h"
#include "frame/status.h"

namespace quern {

// Element-wise kernels; the output may be an input.

// out = A + s·B.
template <class T>
void MatrixAddScaled(const T* a, const T* b, int32_t n, T* out, double s) {
  for (int32_t i = 0; i < n * n; ++i) out[i] = MulAdd(b[i], s, a[i]);
}
inline constexpr auto& CxMatrixAddScaled = MatrixAddScaled<Complex>;

// out = A·(1/s).
template <class T>
void MatrixDivScalar(const T* a, int32_t n, T* out, double s) {
  const double reciprocal = 1 / s;
  for (int32_t i = 0; i < n * n; ++i) out[i] = a[i] * reciprocal;
}
inline constexpr auto& CxMatrixDivScalar = MatrixDivScalar<Complex>;

// A += s·I.
template <class T>
void ShiftDiagonal(T* a, int32_t n, double s) {
  for (int32_t i = 0; i < n; ++i) a[i * n + i] += s;
}

// *flag = 0 if a part of an element off the diagonal exceeds max(tolerance, 0) in magnitude, which NaN does not.
template <class T>
ErrorCode IsDiagonal(const T* a, int32_t n, int32_t* flag, double tolerance) {
  *flag = 1;
  if (n < 1) return kErrEmptyInput;
  if (tolerance < 0) tolerance = 0;
  for (int32_t i = 0; i < n * n && *flag; ++i) {
    if (i % (n + 1) != 0 && (Abs(Re(a[i])) > tolerance || Abs(Im(a[i])) > tolerance)) *flag = 0;
  }
  return kOk;
}
inline constexpr auto& CxIsDiagonal = IsDiagonal<Complex>;

// The exponential and integer powers.

// A = exp A.
// Codes: kErrNonFinite, also for a row whose moduli sum to 2^1023 or more, or a column of a lower quasi-triangular A,
// unless A is diagonal.
template <class T>
ErrorCode MatrixExp(T* a, int32_t n);
inline constexpr auto& CxMatrixExp = MatrixExp<Complex>;

// The least degree of a diagonal Padé approximant that gives the exponential of a matrix of this norm to `tolerance`.
int32_t ExpPadeOrder(double tolerance, double norm);

// out = A^p, where out may be A. A negative power is one of the pseudo-inverse, and has its codes.
template <class T>
ErrorCode MatrixPower(const T* a, int32_t n, int32_t p, T* out);
inline constexpr auto& CxMatrixPower = MatrixPower<Complex>;

inline constexpr auto& IntFloorLog2 = FloorLog2;

// The principal square root.

// Codes: those of Schur; kWarnInaccurate if two eigenvalues are below 1e-12, or if the result fails IsRootOf.
ErrorCode CxMatrixSqrt(Complex* a, int32_t n);
ErrorCode MatrixSqrt(const double* a, int32_t n, Complex* out);

// True if X² comes back to A. It may not where rounding has split a defective eigenvalue that is zero or negative: the
// roots of the two halves then nearly cancel, and the recurrence divides by their sum. `work` has room for a matrix.
bool IsRootOf(const Complex* x, const Complex* a, int32_t n, Complex* work);

// The root R of an upper triangular T.
void CxTriMatrixSqrt(const Complex* t, int32_t n, Complex* r);

// The principal logarithm.

// Codes: kErrNonFinite; kErrComplexDomain for a singular A; those of the eigenvalues and of the exponential;
// kWarnSingular if an eigenvalue came out as 0 and there is a result all the same; kWarnInaccurate if the exponential
// of the result does not come back to A.
ErrorCode CxMatrixLn(Complex* a, int32_t n);
ErrorCode MatrixLn(const double* a, int32_t n, Complex* out);

// out = V·diag(ln λ)·V⁻¹.
// Codes: kErrEigenvaluesTooClose or kErrSingular for a V that cannot be inverted; kErrComplexDomain for λ = 0.
ErrorCode CxMatrixLnEigen(const Complex* a, int32_t n, Complex* out);

// Takes square roots until A is within `tolerance` of I, and then `terms` terms of the logarithm's series.
// Codes: kErrNoConvergence if that needs 100 roots; kWarnInaccurate if one of them fails IsRootOf.
ErrorCode CxMatrixLnInvScaling(const Complex* a, int32_t n, Complex* out, int32_t terms, double tolerance);

// max|A − B| / (max|A| + max|B|).
// Codes: kErrNonFinite.
ErrorCode CxMatrixRelDiff(const Complex* a, const Complex* b, int32_t n, double* difference);

inline double CxAbs(const Complex* z) { return Abs(*z); }

}  // namespace quern
