// A = L·Lᴴ for a symmetric or Hermitian positive definite A, and what follows from it. An order below 1 gives
// kErrEmptyInput, and whatever factors a matrix can give kErrNotPositiveDefinite.
//
// A packed matrix, factor or inverse is its lower triangle. The imaginary parts of a diagonal are never used.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/memory.h"
#include "frame/status.h"

namespace quern {

// Factors a packed matrix in place. A real one is also refused if a diagonal element of its factor lies below √ε times
// the largest element. NaN passes.
template <class T>
ErrorCode Cholesky(T* packed, int32_t n);
inline constexpr auto& CxCholesky = Cholesky<Complex>;

// x = A⁻¹·b and the packed A⁻¹ from the packed factor, whose diagonal is not tested.
template <class T>
ErrorCode CholeskyLinEqs(const T* factor, const T* b, int32_t n, OutOrInPlace<T> x);
inline constexpr auto& CxCholeskyLinEqs = CholeskyLinEqs<Complex>;

template <class T>
ErrorCode Cholesky_InvMatrix(const T* factor, int32_t n, OutOrInPlace<T> inverse);
inline constexpr auto& CxCholesky_InvMatrix = Cholesky_InvMatrix<Complex>;

// The packed factor, in a new block, from one triangle of a full matrix. Any nonzero `triangle` is the upper one.
template <class T>
ErrorCode CholeskyOfTriangle(const T* a, int32_t n, int32_t triangle, Scratch<T>* factor);

// X = A⁻¹·B (n × nrhs) from one triangle of a full matrix.
// Codes: kErrNonFinite, for all of A and B.
template <class T>
ErrorCode EqsSetByCholeskyDri(const T* a, int32_t n, int32_t triangle, const T* b, int32_t nrhs, OutOrInPlace<T> x);
inline constexpr auto& CxEqsSetByCholeskyDri = EqsSetByCholeskyDri<Complex>;

template <class T>
ErrorCode EqsByCholeskyDri(const T* a, int32_t n, int32_t triangle, const T* b, OutOrInPlace<T> x) {
  return EqsSetByCholeskyDri(a, n, triangle, b, 1, x);
}
inline constexpr auto& CxEqsByCholeskyDri = EqsByCholeskyDri<Complex>;

// Replaces a full matrix, whose upper triangle is read, by L, or if `transpose` by Lᴴ.
template <class T>
ErrorCode FullCholesky(T* a, int32_t n, int32_t transpose);
inline constexpr auto& CxFullCholesky = FullCholesky<Complex>;

// The full A⁻¹ from the lower triangle of a full matrix.
template <class T>
ErrorCode InvMatrixChoDri(const T* a, int32_t n, OutOrInPlace<T> inverse);
inline constexpr auto& CxInvMatrixChoDri = InvMatrixChoDri<Complex>;

// The same in place, in the caller's work arrays and without the test against √ε. A is overwritten in any case.
ErrorCode PreallocInvMatrixChoDri(double* a, int32_t n, double* packed, double* column);

}  // namespace quern
