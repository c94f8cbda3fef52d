// Triangular systems and inverses. An order below 1 gives kErrEmptyInput, a `triangle` that is neither kTriangleLower
// nor kTriangleUpper kErrInvalidSelector, and a diagonal element of at most ε times the largest element kErrSingular.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/status.h"

namespace quern {

// X = T⁻¹·B (n × nrhs) for a packed T. A complex one is singular from √ε down.
// Codes: kErrNonFinite.
template <class T>
ErrorCode TriEqsSetDri(const T* packed, int32_t n, const T* b, int32_t nrhs, int32_t triangle, OutOrInPlace<T> x);
inline constexpr auto& CxTriEqsSetDri = TriEqsSetDri<Complex>;

template <class T>
ErrorCode TriLinEqs(const T* packed, const T* b, int32_t n, int32_t triangle, OutOrInPlace<T> x) {
  return TriEqsSetDri(packed, n, b, 1, triangle, x);
}
inline constexpr auto& CxTriLinEqs = TriLinEqs<Complex>;

// The inverse of a packed triangle, in the same layout.
template <class T>
ErrorCode TriInvMatrix(const T* packed, int32_t n, int32_t triangle, OutOrInPlace<T> inverse);
inline constexpr auto& CxTri_InvMatrix = TriInvMatrix<Complex>;

// The inverse of one triangle of a full matrix, with zeros in the other.
template <class T>
ErrorCode InvMatrixTriDri(const T* a, int32_t n, int32_t triangle, OutOrInPlace<T> inverse);
inline constexpr auto& CxInvMatrixTriDri = InvMatrixTriDri<Complex>;

inline void CxQuotient(Complex* result, const Complex* numerator, const Complex* denominator) {
  z_div(result, numerator, denominator);
}

}  // namespace quern
