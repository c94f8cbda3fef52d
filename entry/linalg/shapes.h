// The checks of shape that the matrix entry points share.

#pragma once

#include "entry/entry.h"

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
  return Rows(a) == Rows(b) && Cols(a) == Cols(b);
}
