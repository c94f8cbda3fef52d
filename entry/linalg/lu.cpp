/*
 * Factors matrices as LU and uses the factors to solve systems, invert and take determinants, for
 * real and complex elements alike. The exported functions are thin: the handle types select a
 * template instance, which checks shapes, sizes any separate array output and passes raw pointers
 * to the quern core. The resulting status and the outputs then go to Report or EmptyOnError.
 * SolveFromFactors and InvertFromFactors work on the matrix and pivots that Factor leaves behind,
 * so LU_head or CxLU_head has to run before their entry points, while the remaining templates
 * start from the plain matrix.
 */
#include "linalg/lu.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

// The core gets no separate output matrix, so the factors replace the contents of a. Only
// emptiness is refused here, not a rectangular shape, and pivots gets one entry per row: a 3 × 2
// matrix gives 3.
template <class T>
ErrorCode Factor(ArrayHandle<T, 2> a, IntVector pivots, int32_t* parity) {
  if (IsEmpty(a)) return kErrEmptyInput;
  QUERN_TRY(Resize(pivots, Rows(a)));
  return quern::LUDecomposition(Data(a), Rows(a), Cols(a), Data(pivots), parity);
}

// Lengths are compared before the shape, so a 2 × 3 lu with 3 values in b gives
// kErrLengthMismatch, not kErrNotSquare.
template <class T>
ErrorCode SolveFromFactors(ArrayHandle<T, 2> lu, IntVector pivots, ArrayHandle<T, 1> b) {
  if (Length(b) != Rows(lu) || Length(pivots) != Rows(lu)) return kErrLengthMismatch;
  QUERN_TRY(CheckSquareThenNonEmpty(lu));
  // b is both right-hand side and result, so the solution replaces it. lu and pivots can serve
  // again for another b.
  return quern::LULinEqs(Data(lu), Data(pivots), Data(b), Rows(lu), Data(b));
}

template <class T>
ErrorCode InvertFromFactors(ArrayHandle<T, 2> lu, IntVector pivots) {
  if (Length(pivots) != Rows(lu)) return kErrLengthMismatch;
  QUERN_TRY(CheckSquareThenNonEmpty(lu));
  // Input and output are the same buffer: the inverse replaces the factors, which have to be
  // computed anew before any further solve.
  return quern::LUInvMatrix(Data(lu), Data(pivots), Rows(lu), Data(lu));
}

template <class T>
ErrorCode Solve(ArrayHandle<T, 2> a, ArrayHandle<T, 1> b, ArrayHandle<T, 1> x) {
  if (Length(b) != Rows(a)) return kErrLengthMismatch;
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // x is resized only after the checks, so a refused system leaves its former contents alone up to
  // this point.
  QUERN_TRY(ResizeLike(x, b));
  return quern::EqsByLUDri(Data(a), Rows(a), Data(b), Data(x));
}

template <class T>
ErrorCode Invert(ArrayHandle<T, 2> a) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return quern::InvMatrixLUDri(Data(a), Rows(a), Data(a));
}

template <class T>
ErrorCode SolveSet(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> x) {
  // PrepareSolutions gives x the shape of b, one column per right-hand side. It looks at the
  // columns of b first, so a b without columns gives kErrEmptyInput even when a is not square.
  QUERN_TRY(PrepareSolutions(a, b, x));
  return quern::EqsSetByLUDri(Data(a), Rows(a), Data(b), Cols(b), Data(x));
}

template <class T>
ErrorCode DeterminantOf(ArrayHandle<T, 2> a, int32_t type, T* determinant) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // type is not checked here but reaches the core as it came.
  return quern::Determinant(Data(a), Rows(a), type, determinant);
}

}  // namespace

HostStatus LU_head(RealMatrix a, IntVector pivots, int32_t* parity, ErrorCode* errorOut) {
  return Report(Factor(a, pivots, parity), errorOut, a, pivots);
}

HostStatus CxLU_head(ComplexMatrix a, IntVector pivots, int32_t* parity, ErrorCode* errorOut) {
  return Report(Factor(a, pivots, parity), errorOut, a, pivots);
}

HostStatus LULinEqs_head(RealMatrix lu, IntVector pivots, RealVector b, ErrorCode* errorOut) {
  return Report(SolveFromFactors(lu, pivots, b), errorOut, b);
}

HostStatus CxLULinEqs_head(ComplexMatrix lu, IntVector pivots, ComplexVector b, ErrorCode* errorOut) {
  return Report(SolveFromFactors(lu, pivots, b), errorOut, b);
}

HostStatus LUInvMatrix_head(RealMatrix lu, IntVector pivots, ErrorCode* errorOut) {
  return Report(InvertFromFactors(lu, pivots), errorOut, lu);
}

HostStatus CxLUInvMatrix_head(ComplexMatrix lu, IntVector pivots, ErrorCode* errorOut) {
  return Report(InvertFromFactors(lu, pivots), errorOut, lu);
}

HostStatus EqsByLUDri_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut) {
  return Report(Solve(a, b, x), errorOut, x);
}

HostStatus CxEqsByLUDri_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut) {
  return Report(Solve(a, b, x), errorOut, x);
}

HostStatus InvMatrixLUDri_head(RealMatrix a, ErrorCode* errorOut) { return Report(Invert(a), errorOut, a); }

HostStatus CxInvMatrixLUDri_head(ComplexMatrix a, ErrorCode* errorOut) { return Report(Invert(a), errorOut, a); }

ErrorCode EqsSetByLUDri_head(RealMatrix a, RealMatrix b, RealMatrix x) { return EmptyOnError(SolveSet(a, b, x), x); }

ErrorCode CxEqsSetByLUDri_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x) {
  return EmptyOnError(SolveSet(a, b, x), x);
}

// type is dereferenced before any check runs, so it must point to a readable value.
HostStatus Determinant_head(RealMatrix a, const int32_t* type, double* determinant, ErrorCode* errorOut) {
  return Report(DeterminantOf(a, *type, determinant), errorOut, determinant);
}

HostStatus CxDeterminant_head(ComplexMatrix a, const int32_t* type, Complex* determinant, ErrorCode* errorOut) {
  return Report(DeterminantOf(a, *type, determinant), errorOut, determinant);
}
