// Triangles stored column by column without gaps. The public header has the layouts and their selectors.

#pragma once

#include <cmath>
#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/linalg.h"

namespace quern {

constexpr int64_t PackedLength(int64_t n) { return n * (n + 1) / 2; }

// The order of the largest triangle that fits into `length` elements.
inline int32_t PackedOrder(int32_t length) {
  return length < 1 ? 0 : static_cast<int32_t>((std::sqrt(8.0 * length + 1) - 1) / 2);
}

constexpr bool IsTriangle(int32_t selector) { return selector == kTriangleLower || selector == kTriangleUpper; }
constexpr bool IsPackingMode(int32_t selector) { return IsTriangle(selector) || selector == kTriangleSymmetric; }

// Column j, to be indexed by the row: from j to n − 1 in a lower triangle, from 0 to j in an upper one.
template <class T>
T* LowerColumn(T* packed, int64_t n, int64_t j) {
  return packed + (j * (2 * n - j - 1) >> 1);
}

template <class T>
T* UpperColumn(T* packed, int64_t j) {
  return packed + PackedLength(j);
}

// From and to a full n × n matrix. Unpacking fills the other triangle with zeros, or with the conjugate mirror image.
// Codes: kErrEmptyInput; kErrInvalidSelector.
template <class T>
ErrorCode MatrixToCompact(const T* a, int32_t n, int32_t mode, T* packed);
inline constexpr auto& CxMatrix_to_Compact = MatrixToCompact<Complex>;

template <class T>
ErrorCode Compact_to_Matrix(const T* packed, int32_t n, int32_t mode, T* a);
inline constexpr auto& CxCompact_to_Matrix = Compact_to_Matrix<Complex>;

}  // namespace quern
