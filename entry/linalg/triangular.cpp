/*
 * Solves triangular linear systems and inverts triangular matrices, in packed or full storage, for
 * real and complex elements. Packed solves and both kinds of inversion write over their input,
 * while a full solve puts its answer in a separate x. The templates validate before they call a
 * core, and the exported wrappers hand the resulting status and the output array to Report or
 * EmptyOnError.
 */
#include "linalg/triangular.h"

#include "entry/linalg/shapes.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode SolvePacked(ArrayHandle<T, 1> packed, int32_t triangle, ArrayHandle<T, 1> b) {
  // The order follows from the packed length: 6 elements hold a triangle of order 3, so b must
  // have 3. A mismatch is reported ahead of anything CheckPacked finds.
  if (Length(b) != quern::PackedOrder(Length(packed))) return kErrLengthMismatch;
  QUERN_TRY(CheckPacked(packed));
  return quern::TriLinEqs(Data(packed), Data(b), Length(b), triangle, Data(b));
}

template <class T>
ErrorCode SolveFull(ArrayHandle<T, 2> a, int32_t triangle, ArrayHandle<T, 2> b, ArrayHandle<T, 2> x) {
  QUERN_TRY(PrepareSolutions(a, b, x, triangle));
  // The solver below takes packed elements, so the chosen triangle is first copied to a temporary
  // buffer, 6 elements for a 3 by 3 matrix.
  const quern::Scratch<T> packed(quern::PackedLength(Rows(a)));
  if (!packed) return kErrOutOfMemory;
  QUERN_TRY(quern::MatrixToCompact(Data(a), Rows(a), triangle, packed.data()));
  // The columns of b are separate right-hand sides that share the one packed triangle.
  return quern::TriEqsSetDri(packed.data(), Rows(a), Data(b), Cols(b), triangle, Data(x));
}

template <class T>
ErrorCode InvertPacked(ArrayHandle<T, 1> packed, int32_t triangle) {
  QUERN_TRY(CheckPacked(packed));
  return quern::TriInvMatrix(Data(packed), quern::PackedOrder(Length(packed)), triangle, Data(packed));
}

template <class T>
ErrorCode InvertFull(ArrayHandle<T, 2> a, int32_t triangle) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // Source and destination are the same array, so a may be partly overwritten when the core fails.
  return quern::InvMatrixTriDri(Data(a), Rows(a), triangle, Data(a));
}

}  // namespace

HostStatus TriLinEqs_head(const PackedTriangleCluster* t, RealVector b, ErrorCode* errorOut) {
  return Report(SolvePacked(t->elements, t->triangle, b), errorOut, b);
}

HostStatus CxTriLinEqs_head(const CxPackedTriangleCluster* t, ComplexVector b, ErrorCode* errorOut) {
  return Report(SolvePacked(t->elements, t->triangle, b), errorOut, b);
}

ErrorCode TriEqsSetDri_head(RealMatrix a, int32_t triangle, RealMatrix b, RealMatrix x) {
  return EmptyOnError(SolveFull(a, triangle, b, x), x);
}

ErrorCode CxTriEqsSetDri_head(ComplexMatrix a, int32_t triangle, ComplexMatrix b, ComplexMatrix x) {
  return EmptyOnError(SolveFull(a, triangle, b, x), x);
}

HostStatus Tri_InvMatrix_head(PackedTriangleCluster* t, ErrorCode* errorOut) {
  return Report(InvertPacked(t->elements, t->triangle), errorOut, t->elements);
}

HostStatus CxTri_InvMatrix_head(CxPackedTriangleCluster* t, ErrorCode* errorOut) {
  return Report(InvertPacked(t->elements, t->triangle), errorOut, t->elements);
}

HostStatus InvMatrixTriDri_head(RealMatrix a, const int32_t* triangle, ErrorCode* errorOut) {
  return Report(InvertFull(a, *triangle), errorOut, a);
}

HostStatus CxInvMatrixTriDri_head(ComplexMatrix a, const int32_t* triangle, ErrorCode* errorOut) {
  return Report(InvertFull(a, *triangle), errorOut, a);
}
