// The row operations under the LU and Cholesky factorisations and their solvers.
//
// Rows and factors come from functions of their indices, so that full, packed, transposed and reversed storage are all
// one. Unlike a product by the BLAS, every element has its terms subtracted one by one, in order, each rounded first.
// Blocking therefore changes no bit, and a real row that repeats another cancels to the exact zero of "singular".

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "platform/simd.h"

namespace quern {

// The number of rows that are best reduced together.
inline constexpr int32_t kEliminationRows = 4;

namespace elimination {

// The product of a number and the real or complex elements in a vector, rounded like that of two numbers.
inline Lanes Times(double factor, Lanes x) { return factor * x; }

inline Lanes Times(Complex factor, Lanes z) {
  Lanes swapped = {}, signs = {};
  for (int lane = 0; lane < kLanes; ++lane) {
    swapped[lane] = z[lane ^ 1];
    signs[lane] = lane % 2 == 0 ? -1 : 1;
  }
  return MulAdd(Broadcast(factor.re), z, factor.im * (signs * swapped));
}

// A tile of kRows × kVectors vectors stays in registers while all its terms are subtracted.
template <int kRows, int kVectors, class Target, class Factor, class Source>
[[gnu::always_inline]] inline void ReduceTile(int32_t top, int32_t left, int32_t terms, Target target, Factor factor,
                                              Source source) {
  Lanes tile[kRows][kVectors];
  for (int i = 0; i < kRows; ++i) {
    for (int v = 0; v < kVectors; ++v) tile[i][v] = LoadLanes(Parts(target(top + i) + left) + v * kLanes);
  }
  for (int32_t k = 0; k < terms; ++k) {
    const double* const from = Parts(source(k) + left);
    for (int i = 0; i < kRows; ++i) {
      for (int v = 0; v < kVectors; ++v) tile[i][v] -= Times(factor(top + i, k), LoadLanes(from + v * kLanes));
    }
  }
  for (int i = 0; i < kRows; ++i) {
    for (int v = 0; v < kVectors; ++v) StoreLanes(tile[i][v], Parts(target(top + i) + left) + v * kLanes);
  }
}

template <int kRows, class Target, class Factor, class Source>
[[gnu::always_inline]] inline void ReduceRows(int32_t top, int32_t cols, int32_t terms, Target target, Factor factor,
                                              Source source) {
  using T = std::remove_pointer_t<decltype(target(0))>;
  constexpr int32_t kPerVector = kLanes / kParts<T>;
  int32_t j = 0;
  for (; cols - j >= 2 * kPerVector; j += 2 * kPerVector) ReduceTile<kRows, 2>(top, j, terms, target, factor, source);
  for (; cols - j >= kPerVector; j += kPerVector) ReduceTile<kRows, 1>(top, j, terms, target, factor, source);
  for (; j < cols; ++j) {
    T column[kRows];
    for (int i = 0; i < kRows; ++i) column[i] = target(top + i)[j];
    for (int32_t k = 0; k < terms; ++k) {
      for (int i = 0; i < kRows; ++i) column[i] -= factor(top + i, k) * source(k)[j];
    }
    for (int i = 0; i < kRows; ++i) target(top + i)[j] = column[i];
  }
}

}  // namespace elimination

// target(i)[j] −= factor(i, k)·source(k)[j] for i < rows, j < cols and k < terms. What is written must not be read
// through `factor` or `source`.
template <class Target, class Factor, class Source>
void SubtractRowMultiples(int32_t rows, int32_t cols, int32_t terms, Target target, Factor factor, Source source) {
  if (terms == 0) return;
  int32_t i = 0;
  for (; rows - i >= kEliminationRows; i += kEliminationRows) {
    elimination::ReduceRows<kEliminationRows>(i, cols, terms, target, factor, source);
  }
  for (; i < rows; ++i) elimination::ReduceRows<1>(i, cols, terms, target, factor, source);
}

// Stands for the divisors of a triangle that has ones on its diagonal.
struct UnitDiagonal {};

// Solves L·X = B in place, for the n rows row(i) of `cols` elements. L has element(i, k) below its diagonal and
// diagonal(i) on it. The rows before `first` are taken as solved.
template <class Row, class Element, class Diagonal>
void SubstituteForward(int32_t n, int32_t cols, Row row, Element element, Diagonal diagonal, int32_t first = 0) {
  for (int32_t top = first; top < n; top += kEliminationRows) {
    const int32_t rows = std::min(kEliminationRows, n - top);
    SubtractRowMultiples(
        rows, cols, top, [=](int32_t i) { return row(top + i); },
        [=](int32_t i, int32_t k) { return element(top + i, k); }, row);

    for (int32_t i = top; i < top + rows; ++i) {
      auto* const x = row(i);
      elimination::ReduceRows<1>(
          i, cols, i - top, row, [=](int32_t, int32_t k) { return element(i, top + k); },
          [=](int32_t k) { return row(top + k); });
      if constexpr (!std::is_same_v<Diagonal, UnitDiagonal>) {
        const auto divisor = diagonal(i);
        for (int32_t j = 0; j < cols; ++j) x[j] /= divisor;
      }
    }
  }
}

// The same for U·X = B, with element(i, k) above the diagonal.
template <class Row, class Element, class Diagonal>
void SubstituteBackward(int32_t n, int32_t cols, Row row, Element element, Diagonal diagonal) {
  const int32_t last = n - 1;
  SubstituteForward(
      n, cols, [=](int32_t i) { return row(last - i); },
      [=](int32_t i, int32_t k) { return element(last - i, last - k); }, [=](int32_t i) { return diagonal(last - i); });
}

// A row-major matrix, or a part of one, as the function of its rows and as that of its elements.
template <class T>
auto RowsOf(T* a, ptrdiff_t stride) {
  return [=](int32_t i) { return a + i * stride; };
}

template <class T>
auto ElementsOf(const T* a, ptrdiff_t stride) {
  return [=](int32_t i, int32_t j) { return a[i * stride + j]; };
}

}  // namespace quern
