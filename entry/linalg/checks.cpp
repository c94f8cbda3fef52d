/*
 * Tests real and complex matrices for symmetry and positive semidefiniteness, storing a negative
 * answer before any validation so that an early return still leaves the results defined.
 */
#include "linalg/checks.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode Semidefinite(ArrayHandle<T, 2> a, int32_t* semidefinite, int32_t* rank, double tolerance) {
  *semidefinite = false;
  *rank = -1;
  // By now the answer is already false and the rank is -1, a value no real rank can have, which
  // tells a refused matrix from one of rank 0.
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return quern::CheckPosSemiDef(Data(a), Rows(a), semidefinite, rank, tolerance);
}

}  // namespace

ErrorCode CheckSym_head(RealMatrix a, int32_t relative, int32_t* symmetric, double tolerance) {
  *symmetric = false;
  // This check puts emptiness ahead of shape, the reverse of the semidefinite test, so the two can
  // report different errors for the same matrix.
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  return quern::CheckSym(Data(a), Rows(a), relative, symmetric, tolerance);
}

ErrorCode CxCheckSym_head(ComplexMatrix a, int32_t relative, int32_t hermitian, int32_t* symmetric, double tolerance) {
  *symmetric = false;
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  // The hermitian flag exists only in the complex form and is passed on to the core.
  return quern::CxCheckSym(Data(a), Rows(a), relative, hermitian, symmetric, tolerance);
}

ErrorCode CheckPosSemiDef_head(RealMatrix a, int32_t* semidefinite, int32_t* rank, double tolerance) {
  return Semidefinite(a, semidefinite, rank, tolerance);
}

ErrorCode CxCheckPosSemiDef_head(ComplexMatrix a, int32_t* semidefinite, int32_t* rank, double tolerance) {
  return Semidefinite(a, semidefinite, rank, tolerance);
}
