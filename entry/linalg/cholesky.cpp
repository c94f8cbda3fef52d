/*
 * Factors, solves and inverts by the Cholesky method for real and complex matrices, in packed and
 * full storage. Each public entry calls a template shared by both element types and then passes
 * the status and the arrays it writes to Report or EmptyOnError. The packed routines are used in
 * sequence: factor first, then solve or invert from that factor. The preallocated variant at the
 * end works in buffers owned by the caller.
 */
#include "linalg/cholesky.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode FactorPacked(ArrayHandle<T, 1> packed) {
  QUERN_TRY(CheckPacked(packed));
  // The factor replaces the packed input. The order is derived from the length: a packed triangle
  // of 6 elements belongs to a 3 by 3 matrix.
  return quern::Cholesky(Data(packed), quern::PackedOrder(Length(packed)));
}

template <class T>
ErrorCode SolveFromFactor(ArrayHandle<T, 1> factor, ArrayHandle<T, 1> b) {
  // The length of b is compared before the factor is checked, so a wrong b is reported first when
  // both are unfit.
  if (Length(b) != quern::PackedOrder(Length(factor))) return kErrLengthMismatch;
  QUERN_TRY(CheckPacked(factor));
  // b is passed as both right-hand side and solution, so the caller's vector is overwritten.
  return quern::CholeskyLinEqs(Data(factor), Data(b), Length(b), Data(b));
}

template <class T>
ErrorCode InvertFromFactor(ArrayHandle<T, 1> factor) {
  QUERN_TRY(CheckPacked(factor));
  // The inverse takes the place of the factor in the same array, so the factor cannot be used for
  // a solve afterwards.
  return quern::Cholesky_InvMatrix(Data(factor), quern::PackedOrder(Length(factor)), Data(factor));
}

template <class T>
ErrorCode Solve(ArrayHandle<T, 2> a, ArrayHandle<T, 1> b, ArrayHandle<T, 1> x) {
  // For an oblong A and a b of the wrong length, the complex form reports the length and the real form the shape.
  if (quern::kIsComplex<T> && !IsEmpty(a) && Length(b) != Rows(a)) return kErrLengthMismatch;
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  // For real matrices this is the first length test, made once the shape is known to be good.
  if (Length(b) != Rows(a)) return kErrLengthMismatch;
  // x takes its size from b, which has just been shown to match the order of the matrix.
  QUERN_TRY(ResizeLike(x, b));
  return quern::EqsByCholeskyDri(Data(a), Rows(a), kTriangleUpper, Data(b), Data(x));
}

template <class T>
ErrorCode SolveSet(ArrayHandle<T, 2> a, int32_t triangle, ArrayHandle<T, 2> b, ArrayHandle<T, 2> x) {
  // The sizes of a and b, the triangle and the sizing of x are handled together before the core
  // reads any data.
  QUERN_TRY(PrepareSolutions(a, b, x, triangle));
  return quern::EqsSetByCholeskyDri(Data(a), Rows(a), triangle, Data(b), Cols(b), Data(x));
}

template <class T>
ErrorCode FactorFull(ArrayHandle<T, 2> a) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return quern::FullCholesky(Data(a), Rows(a), true);
}

template <class T>
ErrorCode InvertFull(ArrayHandle<T, 2> a) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // Input and output are the same buffer, so the matrix is replaced by its inverse.
  return quern::InvMatrixChoDri(Data(a), Rows(a), Data(a));
}

}  // namespace

HostStatus Cholesky_head(RealVector packed, ErrorCode* errorOut) {
  return Report(FactorPacked(packed), errorOut, packed);
}

HostStatus CxCholesky_head(ComplexVector packed, ErrorCode* errorOut) {
  return Report(FactorPacked(packed), errorOut, packed);
}

HostStatus CholeskyLinEqs_head(RealVector factor, RealVector b, ErrorCode* errorOut) {
  // Just b is passed for cleanup, since the factor is an input that the caller may use again.
  return Report(SolveFromFactor(factor, b), errorOut, b);
}

HostStatus CxCholeskyLinEqs_head(ComplexVector factor, ComplexVector b, ErrorCode* errorOut) {
  return Report(SolveFromFactor(factor, b), errorOut, b);
}

HostStatus Cholesky_InvMatrix_head(RealVector factor, ErrorCode* errorOut) {
  return Report(InvertFromFactor(factor), errorOut, factor);
}

HostStatus CxCholesky_InvMatrix_head(ComplexVector factor, ErrorCode* errorOut) {
  return Report(InvertFromFactor(factor), errorOut, factor);
}

HostStatus EqsByCholeskyDri_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut) {
  return Report(Solve(a, b, x), errorOut, x);
}

HostStatus CxEqsByCholeskyDri_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut) {
  return Report(Solve(a, b, x), errorOut, x);
}

ErrorCode EqsSetByCholeskyDri_head(RealMatrix a, int32_t triangle, RealMatrix b, RealMatrix x) {
  return EmptyOnError(SolveSet(a, triangle, b, x), x);
}

ErrorCode CxEqsSetByCholeskyDri_head(ComplexMatrix a, int32_t triangle, ComplexMatrix b, ComplexMatrix x) {
  return EmptyOnError(SolveSet(a, triangle, b, x), x);
}

// The same code goes to errorOut and to the return value, unlike the neighbours that return a
// HostStatus.
ErrorCode FullCholesky_head(RealMatrix a, ErrorCode* errorOut) { return *errorOut = EmptyOnError(FactorFull(a), a); }

ErrorCode CxFullCholesky_head(ComplexMatrix a, ErrorCode* errorOut) {
  return *errorOut = EmptyOnError(FactorFull(a), a);
}

HostStatus InvMatrixChoDri_head(RealMatrix a, ErrorCode* errorOut) { return Report(InvertFull(a), errorOut, a); }

HostStatus CxInvMatrixChoDri_head(ComplexMatrix a, ErrorCode* errorOut) { return Report(InvertFull(a), errorOut, a); }

ErrorCode PreallocInvMatrixChoDri_H(RealMatrix a, RealVector packed, RealVector work) {
  // An empty matrix counts as success here, and packed and work are not looked at in that case.
  // The other inversions refuse it.
  if (Rows(a) < 1) return kOk;
  QUERN_TRY(CheckRoomToPack(a, packed));
  // work may be longer than needed but not shorter: a 4 by 4 matrix needs at least 4 elements.
  // Buffers are never resized here, and on an error nothing is emptied.
  if (Length(work) < Rows(a)) return kErrInconsistentSizes;
  return quern::PreallocInvMatrixChoDri(Data(a), Rows(a), Data(packed), Data(work));
}
