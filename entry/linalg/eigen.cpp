/*
 * Computes eigenvalues, eigenvectors, characteristic polynomials and definiteness for square
 * matrices. The helpers validate the matrix, size the outputs and call the core, and the public
 * entries pass the status on with the arrays to clean up. The general real solver returns vectors
 * in a separate complex matrix, while the symmetric and complex solvers leave them in the input
 * matrix.
 */
#include "linalg/eigen.h"

#include "entry/entry.h"
#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

ErrorCode SolveGeneral(RealMatrix a, int32_t option, ComplexVector values, ComplexMatrix vectors) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  if (Resize(values, Rows(a)) != kOk) return kErrOutOfMemory;
  // When no vectors are requested the output is emptied, so results from an earlier call do not
  // linger beside the new eigenvalues.
  if (option != kEigenVectors) {
    Empty(vectors);
  } else if (ResizeLike(vectors, a) != kOk) {
    return kErrOutOfMemory;
  }
  return quern::EigenValueVector(Data(a), Rows(a), option, Data(values), Data(vectors));
}

ErrorCode SolveSymmetric(RealMatrix a, int32_t option, RealVector values) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  QUERN_TRY(Resize(values, Rows(a)));
  // The null argument means that there is no separate array for vectors; the core works in the
  // storage of a.
  QUERN_TRY(quern::SymEvectorEvalue(Data(a), Rows(a), option, Data(values), nullptr));
  // After a values-only run a holds no result for the caller, so it is emptied. This happens after
  // success, since QUERN_TRY has already returned on an error.
  if (option == kEigenValuesOnly) Empty(a);
  return kOk;
}

ErrorCode SolveComplex(ComplexMatrix a, int32_t type, int32_t option, ComplexVector values) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  if (Resize(values, Rows(a)) != kOk) return kErrOutOfMemory;
  QUERN_TRY(quern::CxEigenValueVector(Data(a), Rows(a), type, option, Data(values), nullptr));
  // As in the symmetric case, a survives only when it carries eigenvectors.
  if (option == kEigenValuesOnly) Empty(a);
  return kOk;
}

ErrorCode CharacteristicPolynomial(RealMatrix a, RealVector coefficients) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // A polynomial of degree n has n + 1 coefficients, so a 3 by 3 matrix gives 4.
  QUERN_TRY(Resize(coefficients, Rows(a) + 1));
  return quern::MatrixCharacteristicPoly(Data(a), Rows(a), Data(coefficients));
}

ErrorCode CharacteristicPolynomial(ComplexMatrix a, ComplexVector coefficients) {
  // The complex overload tests emptiness before shape, unlike the real one, so keep the two checks
  // distinct if the overloads are merged.
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  if (Resize(coefficients, Rows(a) + 1) != kOk) return kErrOutOfMemory;
  return quern::CxMatrixCharacteristicPoly(Data(a), Rows(a), Data(coefficients));
}

template <class T>
ErrorCode TestDefiniteness(ArrayHandle<T, 2> a, int32_t* result) {
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  return quern::CheckPosdef(Data(a), Rows(a), result);
}

}  // namespace

HostStatus EigenValueVector_head(RealMatrix a, const int32_t* option, ComplexVector values, ComplexMatrix vectors,
                                 ErrorCode* errorOut) {
  // The values and vectors are given up on failure. The matrix a is left out because it is not an
  // output here.
  return Report(SolveGeneral(a, *option, values, vectors), errorOut, values, vectors);
}

HostStatus SymEvectorEvalue_head(RealMatrix a, const int32_t* option, RealVector values, ErrorCode* errorOut) {
  // a is listed with the values because it doubles as the output for eigenvectors.
  return Report(SolveSymmetric(a, *option, values), errorOut, a, values);
}

HostStatus CxEigenValueVector_head(ComplexMatrix a, const int32_t* type, const int32_t* option, ComplexVector values,
                                   ErrorCode* errorOut) {
  return Report(SolveComplex(a, *type, *option, values), errorOut, values, a);
}

HostStatus MatrixCharacteristicPoly_head(RealMatrix a, RealVector coefficients, ErrorCode* errorOut) {
  return Report(CharacteristicPolynomial(a, coefficients), errorOut, coefficients);
}

ErrorCode CxMatrixCharacteristicPoly_head(ComplexMatrix a, ComplexVector coefficients) {
  return EmptyOnError(CharacteristicPolynomial(a, coefficients), coefficients);
}

HostStatus CheckPosdef_head(RealMatrix a, int32_t* result, ErrorCode* errorOut) {
  // The result is a plain integer that cannot be emptied, so a fallback of 0 is supplied for
  // failures.
  return Report(TestDefiniteness(a, result), errorOut, Fallback(result, 0));
}

HostStatus CxCheckPosdef_head(ComplexMatrix a, int32_t* result, ErrorCode* errorOut) {
  return Report(TestDefiniteness(a, result), errorOut, Fallback(result, 0));
}
