/*
 * Builds matrices from a compact description: a type number with a size or defining vectors, or a
 * list of eigenvalues. The work here is to derive the shape of the result, since the core writes
 * into a matrix that must already have it.
 */
#include "linalg/special_matrices.h"

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode Build(int32_t type, int32_t size, ArrayHandle<T, 1> x, ArrayHandle<T, 1> y, ArrayHandle<T, 2> matrix) {
  if (type == kMatrixCompanion && Length(x) < 2) return kErrNeedTwoValues;
  // The range test relies on the types defined by x having consecutive numbers, so a new type
  // placed between these two constants would take its size from x as well.
  const bool sized_by_x = type >= kMatrixDiagonal && type <= kMatrixCompanion;
  // The comparison counts as 1 for a companion matrix, so 4 coefficients give order 3. The earlier
  // length test keeps that order at 1 or more.
  const int32_t rows = sized_by_x ? Length(x) - (type == kMatrixCompanion) : size;
  // Only the Toeplitz type can be rectangular, with one column per element of y.
  const int32_t cols = type == kMatrixToeplitz ? Length(y) : rows;
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  QUERN_TRY(Resize(matrix, rows, cols));
  return quern::SpecialMatrix(type, rows, Data(x), Length(x), Data(y), Length(y), Data(matrix));
}

// The matrix is square, with one row and column per eigenvalue, so 3 values give 3 × 3.
ErrorCode FromEigenvalues(ComplexVector eigenvalues, RealMatrix matrix) {
  if (IsEmpty(eigenvalues)) return kErrEmptyInput;
  QUERN_TRY(Resize(matrix, Length(eigenvalues), Length(eigenvalues)));
  return quern::CreateMatrixFromEVs(Data(eigenvalues), Length(eigenvalues), Data(matrix));
}

}  // namespace

HostStatus SpecialMatrix_head(const int32_t* type, const int32_t* size, RealVector x, RealVector y, RealMatrix matrix,
                              ErrorCode* errorOut) {
  return Report(Build(*type, *size, x, y, matrix), errorOut, matrix);
}

HostStatus CxSpecialMatrix_head(const int32_t* type, const int32_t* size, ComplexVector x, ComplexVector y,
                                ComplexMatrix matrix, ErrorCode* errorOut) {
  return Report(Build(*type, *size, x, y, matrix), errorOut, matrix);
}

HostStatus CreateMatrixFromEVs_head(ComplexVector eigenvalues, RealMatrix matrix, ErrorCode* errorOut) {
  return Report(FromEigenvalues(eigenvalues, matrix), errorOut, matrix);
}
