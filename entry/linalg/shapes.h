// The checks of shape that the matrix entry points share.

#pragma once

#include "entry/entry.h"
#include "linalg/packed.h"

// kErrEmptyInput, then kErrNotSquare.
template <class T>
ErrorCode CheckNonEmptyThenSquare(ArrayHandle<T, 2> a) {
  if (IsEmpty(a)) return kErrEmptyInput;
  return Rows(a) == Cols(a) ? kOk : kErrNotSquare;
}

// kErrNotSquare, then kErrEmptyInput. The two orders differ for a matrix such as 0 × 3.
template <class T>
ErrorCode CheckSquareThenNonEmpty(ArrayHandle<T, 2> a) {
  if (Rows(a) != Cols(a)) return kErrNotSquare;
  return IsEmpty(a) ? kErrEmptyInput : kOk;
}

template <class T, class U>
bool SameShape(ArrayHandle<T, 2> a, ArrayHandle<U, 2> b) {
  return HasShape(a, Rows(b), Cols(b));
}

// For a packed triangle, whose order is then quern::PackedOrder(Length(packed)).
template <class T>
ErrorCode CheckPacked(ArrayHandle<T, 1> packed) {
  if (quern::PackedLength(quern::PackedOrder(Length(packed))) != Length(packed)) return kErrNotSquare;
  return IsEmpty(packed) ? kErrEmptyInput : kOk;
}

// For a square matrix and a packed array with room for its triangle.
inline ErrorCode CheckRoomToPack(RealMatrix a, RealVector packed) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return Length(packed) < quern::PackedLength(Rows(a)) ? kErrInconsistentSizes : kOk;
}

// Checks the system A·X = B, of which `triangle` is to be read, and sizes X.
template <class T>
ErrorCode PrepareSolutions(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> x,
                           int32_t triangle = kTriangleLower) {
  if (Cols(b) < 1) return kErrEmptyInput;
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  if (Rows(b) != Rows(a)) return kErrLengthMismatch;
  if (!quern::IsTriangle(triangle)) return kErrInvalidSelector;
  return ResizeLike(x, b) == kOk ? kOk : kErrOutOfMemory;
}
