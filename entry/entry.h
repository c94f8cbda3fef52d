// The chief header of every entry file: reading handles, sizing outputs and reporting.
//
// An entry point is a body and a report. The body checks, sizes the outputs and calls a core; it returns at the first
// failure and cleans nothing up. EmptyOnError or Report then empties the outputs if need be and delivers the status.
//
// A body that returns the result of a failed Resize, as QUERN_TRY(Resize(...)) does, hands the host's status to the
// caller. One that must not do so returns kErrOutOfMemory instead, or has its status passed through OwnCode.

#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "frame/floating.h"
#include "frame/integers.h"
#include "frame/status.h"
#include "platform/type_code.h"
#include "quern/host.h"
#include "quern/types.h"

// Reading. A dimension is whatever the host wrote, which may be negative.

template <class T>
int32_t Length(ArrayHandle<T, 1> vector) {
  return (*vector)->dims[0];
}

template <class T>
int32_t Rows(ArrayHandle<T, 2> matrix) {
  return (*matrix)->dims[0];
}

template <class T>
int32_t Cols(ArrayHandle<T, 2> matrix) {
  return (*matrix)->dims[1];
}

template <class T, int Rank>
bool IsEmpty(ArrayHandle<T, Rank> array) {
  return std::any_of((*array)->dims, (*array)->dims + Rank, [](int32_t extent) { return extent < 1; });
}

template <class T>
bool HasShape(ArrayHandle<T, 2> matrix, int64_t rows, int64_t cols) {
  return Rows(matrix) == rows && Cols(matrix) == cols;
}

// The number of elements, which is never negative.
template <class T, int Rank>
int32_t Count(ArrayHandle<T, Rank> array) {
  if (IsEmpty(array)) return 0;
  int32_t count = 1;
  for (const int32_t extent : (*array)->dims) count *= extent;
  return count;
}

// The elements. The pointer is good until the array is resized.
template <class T, int Rank>
T* Data(ArrayHandle<T, Rank> array) {
  return (*array)->data;
}

// The same for an array that may be left empty, or that an entry point does not have; then null.
template <class T, int Rank>
T* DataOrNull(ArrayHandle<T, Rank> array) {
  return !array || IsEmpty(array) ? nullptr : Data(array);
}

// Sizing.

// Gives an array these dimensions, and keeps the elements that still fit. On failure the array is as it was. Pass
// extents that are computed in 64 bits as they are: one that is negative or too large is a failed resize.
template <class T, int Rank, std::integral... Extents>
[[nodiscard]] HostStatus Resize(ArrayHandle<T, Rank> array, Extents... extents) {
  static_assert(sizeof...(extents) == Rank);
  const int32_t count = quern::ElementCount(extents...);
  if (count < 0) return kHostOutOfMemory;
  if (const HostStatus status = NumericArrayResize(quern::kTypeCode<T>, Rank, &array, count)) return status;
  int32_t* dim = (*array)->dims;
  ((*dim++ = static_cast<int32_t>(extents)), ...);
  return kOk;
}

// The same, with every element set to zero.
template <class T, int Rank, std::integral... Extents>
[[nodiscard]] HostStatus ResizeToZeros(ArrayHandle<T, Rank> array, Extents... extents) {
  QUERN_TRY(Resize(array, extents...));
  std::fill_n(Data(array), Count(array), T{});
  return kOk;
}

// Gives an array the dimensions of another.
template <class T, class U, int Rank>
[[nodiscard]] HostStatus ResizeLike(ArrayHandle<T, Rank> array, ArrayHandle<U, Rank> model) {
  if constexpr (Rank == 1) {
    return Resize(array, Length(model));
  } else {
    return Resize(array, Rows(model), Cols(model));
  }
}

// Gives an array these dimensions and a copy of `values`, which must lie elsewhere.
template <class T, int Rank, std::integral... Extents>
[[nodiscard]] HostStatus Assign(ArrayHandle<T, Rank> array, const T* values, Extents... extents) {
  QUERN_TRY(Resize(array, extents...));
  std::copy_n(values, Count(array), Data(array));
  return kOk;
}

// Cuts a vector down to `length`. This cannot fail: a block that the host leaves as it is has room enough.
template <class T>
void Shrink(ArrayHandle<T, 1> vector, int32_t length) {
  NumericArrayResize(quern::kTypeCode<T>, 1, &vector, length);
  (*vector)->dims[0] = length;
}

// Emptying: what each kind of output holds after an error.

template <class T, int Rank>
void Empty(ArrayHandle<T, Rank> array) {
  NumericArrayResize(quern::kTypeCode<T>, Rank, &array, 0);
  std::fill_n((*array)->dims, Rank, 0);
}

inline void Empty(double* scalar) { *scalar = quern::iDNaN; }
inline void Empty(Complex* scalar) { *scalar = {quern::iDNaN, quern::iDNaN}; }

// An output with a value of its own for errors, as in EmptyOnError(status, Fallback(rank, -1)).
template <class T>
struct Fallback {
  Fallback(T* where, std::type_identity_t<T> what) : output(where), value(what) {}

  T* output;
  T value;
};

template <class T>
void Empty(Fallback<T> fallback) {
  *fallback.output = fallback.value;
}

// Reporting.

// The status in the library's own codes: that of a failed resize becomes kErrOutOfMemory.
constexpr ErrorCode OwnCode(ErrorCode status) { return status > 0 && quern::Failed(status) ? kErrOutOfMemory : status; }

// For an entry point that returns its status.
template <class... Outputs>
ErrorCode EmptyOnError(ErrorCode status, Outputs... outputs) {
  if (quern::Failed(status)) (Empty(outputs), ...);
  return status;
}

// For an entry point that stores its code through `errorOut`, and returns the host's status of a failed resize.
template <class... Outputs>
HostStatus Report(ErrorCode status, ErrorCode* errorOut, Outputs... outputs) {
  EmptyOnError(status, outputs...);
  *errorOut = OwnCode(status);
  return *errorOut != status ? status : kOk;
}
