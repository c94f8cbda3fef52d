// Gaussian elimination with partial pivoting, P·A = L·U, and what follows from it. An order below 1 gives
// kErrEmptyInput.
//
// The factors share one matrix: U, and below it L without its unit diagonal. Step j exchanged rows j and pivots[j].
// Only an exactly zero pivot counts as singular. Where both dimensions exceed 128, the products of the BLAS round the
// updates, and a row that repeats another need not cancel exactly.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/status.h"

namespace quern {

// Factors A (m × n) in place. There are m pivots; the parity is the number of exchanges modulo 2.
// Codes: kErrNonFinite, for complex elements only; kWarnSingular for a column without a pivot.
template <class T>
ErrorCode LUDecomposition(T* a, int32_t m, int32_t n, int32_t* pivots, int32_t* parity);
inline constexpr auto& CxLU = LUDecomposition<Complex>;

template <class T>
ErrorCode LUDecompSquare(T* a, int32_t n, int32_t* pivots, int32_t* parity) {
  return LUDecomposition(a, n, n, pivots, parity);
}
inline constexpr auto& CxLUDecompSquare = LUDecompSquare<Complex>;

// y = L⁻¹·P·b.
// Codes: kErrIndexOutOfRange for a pivot.
template <class T>
ErrorCode LUForwardSubst(const T* lu, const T* b, int32_t n, OutOrInPlace<T> y, const int32_t* pivots);

// x = U⁻¹·b, for the upper triangle of a full n × n matrix.
// Codes: kErrSingular.
template <class T>
ErrorCode BackSubstitution(const T* u, const T* b, int32_t n, OutOrInPlace<T> x);

// x = A⁻¹·b and A⁻¹ from the factors.
// Codes: kErrIndexOutOfRange for a pivot; kErrSingular.
template <class T>
ErrorCode LULinEqs(const T* lu, const int32_t* pivots, const T* b, int32_t n, OutOrInPlace<T> x);
inline constexpr auto& CxLULinEqs = LULinEqs<Complex>;

template <class T>
ErrorCode LUInvMatrix(const T* lu, const int32_t* pivots, int32_t n, OutOrInPlace<T> inverse);
inline constexpr auto& CxLUInvMatrix = LUInvMatrix<Complex>;

// The same from A itself.
// Codes: kErrNonFinite, for complex elements only; kErrSingular.
template <class T>
ErrorCode EqsByLUDri(const T* a, int32_t n, const T* b, OutOrInPlace<T> x);
inline constexpr auto& CxEqsByLUDri = EqsByLUDri<Complex>;

template <class T>
ErrorCode InvMatrixLUDri(const T* a, int32_t n, OutOrInPlace<T> inverse);
inline constexpr auto& CxInvMatrixLUDri = InvMatrixLUDri<Complex>;

// There is no solver for several right-hand sides.
template <class T>
ErrorCode EqsSetByLUDri(const T* /*a*/, int32_t /*n*/, const T* /*b*/, int32_t /*nrhs*/, T* /*x*/) {
  return kErrNotAvailable;
}
inline constexpr auto& CxEqsSetByLUDri = EqsSetByLUDri<Complex>;

// As Determinant_head describes. NaN after an error.
template <class T>
ErrorCode Determinant(const T* a, int32_t n, int32_t type, T* determinant);
inline constexpr auto& CxDeterminant = Determinant<Complex>;

}  // namespace quern
