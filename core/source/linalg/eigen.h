// Eigenvalues of an n × n matrix and, for the option kEigenVectors, its eigenvectors: column j belongs to value j and
// has unit length. For kEigenValuesOnly the vectors are not touched.
// Codes: kErrEmptyInput, kErrInvalidSelector, kErrNonFinite, kErrNoConvergence.

#pragma once

#include <cstdint>

#include "frame/in_place.h"
#include "frame/status.h"
#include "quern/linalg.h"

namespace quern {

// Any real matrix. The values are not sorted; a conjugate pair is adjacent, with the positive imaginary part first.
// Codes: kErrMissingInput if vectors are wanted and null.
ErrorCode EigenValueVector(const double* a, int32_t n, int32_t option, Complex* values, Complex* vectors);

// Any complex matrix. The values are not sorted.
ErrorCode CxGeneralEigen(const Complex* a, int32_t n, int32_t option, Complex* values, OutOrInPlace<Complex> vectors);

// A symmetric or Hermitian matrix, given by its lower triangle and the real part of its diagonal. The values ascend.
ErrorCode SymEvectorEvalue(const double* a, int32_t n, int32_t option, double* values, OutOrInPlace<double> vectors);
ErrorCode CxHermitianEigen(const Complex* a, int32_t n, int32_t option, double* values, OutOrInPlace<Complex> vectors);

// One of the two complex solvers, for the type kEigenGeneral or kEigenHermitian.
ErrorCode CxEigenValueVector(const Complex* a, int32_t n, int32_t type, int32_t option, Complex* values,
                             OutOrInPlace<Complex> vectors);

// The n + 1 coefficients of det(x·I − A), the lowest power first.
ErrorCode MatrixCharacteristicPoly(const double* a, int32_t n, double* coefficients);
ErrorCode CxMatrixCharacteristicPoly(const Complex* a, int32_t n, Complex* coefficients);

// 1 if A is exactly Hermitian and its eigenvalues exceed ε times the largest, else 0.
template <class T>
ErrorCode CheckPosdef(const T* a, int32_t n, int32_t* result);
inline constexpr auto& CxCheckPosdef = CheckPosdef<Complex>;

constexpr bool IsEigenOption(int32_t option) { return option == kEigenValuesOnly || option == kEigenVectors; }

}  // namespace quern
