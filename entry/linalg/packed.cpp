/*
 * Converts between a square matrix and a one-dimensional array that holds just one triangle of it.
 * The Report entry points size their output to fit, whereas the two functions ending in _H work in
 * arrays the caller has already sized and always use kTriangleSymmetric.
 */
#include "linalg/packed.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

// The selector is checked before the resize, so a bad one leaves packed as it was. A triangle of
// order 3 takes 3 + 2 + 1 = 6 elements.
template <class T>
ErrorCode Pack(ArrayHandle<T, 2> a, int32_t triangle, ArrayHandle<T, 1> packed) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  if (!quern::IsPackingMode(triangle)) return kErrInvalidSelector;
  QUERN_TRY(Resize(packed, quern::PackedLength(Rows(a))));
  return quern::MatrixToCompact(Data(a), Rows(a), triangle, Data(packed));
}

template <class T>
ErrorCode Unpack(ArrayHandle<T, 1> packed, int32_t triangle, ArrayHandle<T, 2> a) {
  // This has to come before the order is derived, since not every length is that of a triangle: 6
  // elements make order 3, but 5 fit no order and are refused.
  QUERN_TRY(CheckPacked(packed));
  if (!quern::IsPackingMode(triangle)) return kErrInvalidSelector;
  const int32_t n = quern::PackedOrder(Length(packed));
  QUERN_TRY(Resize(a, n, n));
  return quern::Compact_to_Matrix(Data(packed), n, triangle, Data(a));
}

}  // namespace

HostStatus Matrix_to_Compact_head(RealMatrix a, const int32_t* triangle, RealVector packed, ErrorCode* errorOut) {
  return Report(Pack(a, *triangle, packed), errorOut, packed);
}

HostStatus CxMatrix_to_Compact_head(ComplexMatrix a, const int32_t* triangle, ComplexVector packed,
                                    ErrorCode* errorOut) {
  return Report(Pack(a, *triangle, packed), errorOut, packed);
}

HostStatus Compact_to_Matrix_head(const PackedTriangleCluster* packed, RealMatrix a, ErrorCode* errorOut) {
  return Report(Unpack(packed->elements, packed->triangle, a), errorOut, a);
}

HostStatus CxCompact_to_Matrix_head(const CxPackedTriangleCluster* packed, ComplexMatrix a, ErrorCode* errorOut) {
  return Report(Unpack(packed->elements, packed->triangle, a), errorOut, a);
}

// An order below 1 counts as success with nothing done, where Pack would return an error. packed
// may be longer than needed but is never resized.
ErrorCode MatrixToCompact_H(RealMatrix a, RealVector packed) {
  if (Rows(a) < 1) return kOk;
  QUERN_TRY(CheckRoomToPack(a, packed));
  return quern::MatrixToCompact(Data(a), Rows(a), kTriangleSymmetric, Data(packed));
}

// Here a is the output, yet its present row count decides how much of packed is read, so the
// caller must give it the right shape beforehand.
ErrorCode CompactToMatrix_H(RealMatrix a, RealVector packed) {
  if (Rows(a) < 1) return kOk;
  QUERN_TRY(CheckRoomToPack(a, packed));
  return quern::Compact_to_Matrix(Data(packed), Rows(a), kTriangleSymmetric, Data(a));
}
