// The diagonal blocks of a column-major Schur form, and their order. A real form has a 2 × 2 block for each pair of
// complex eigenvalues; all other blocks are single elements.

#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "frame/complex.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace quern {

// The subdiagonals that a Schur form can have.
template <class T>
inline constexpr int32_t kSchurSubdiagonals = kIsComplex<T> ? 0 : 1;

// The position after the block that starts at j.
template <class T>
int32_t BlockEnd(const T* form, int32_t n, int32_t j) {
  const bool is_pair = !kIsComplex<T> && j + 1 < n && form[j * n + j + 1] != 0.0;
  return j + (is_pair ? 2 : 1);
}

template <class T>
int32_t CountBlocks(const T* form, int32_t n) {
  int32_t count = 0;
  for (int32_t j = 0; j < n; j = BlockEnd(form, n, j)) ++count;
  return count;
}

// True if the block with key a belongs behind the one with key b.
constexpr bool SchurOutOfOrder(int32_t sort, double a, double b) {
  if (sort == kSchurSortRealAscending || sort == kSchurSortModulusAscending) return a > b;
  return (sort == kSchurSortRealDescending || sort == kSchurSortModulusDescending) && a < b;
}

constexpr bool SortsByModulus(int32_t sort) {
  return sort == kSchurSortModulusAscending || sort == kSchurSortModulusDescending;
}

// The same for the keys ai/bi and aj/bj, without dividing. An infinite key of either sign is above every finite one.
inline bool QZOutOfOrder(int32_t sort, double ai, double aj, double bi, double bj) {
  if (bi == 0 || bj == 0) return SchurOutOfOrder(sort, bi == 0 && ai != 0, bj == 0 && aj != 0);
  const auto signed_like = [sort](double a, double b) { return b < 0 && !SortsByModulus(sort) ? -a : a; };
  return SchurOutOfOrder(sort, signed_like(ai, bi) * std::abs(bj), signed_like(aj, bj) * std::abs(bi));
}

// The real part or the modulus of the eigenvalue alpha/beta, as a fraction.
struct BlockKey {
  double numerator;
  double denominator;
};

inline BlockKey KeyOfEigenvalue(int32_t sort, Complex alpha, Complex beta = 1.0) {
  const double modulus = Abs(beta);
  return {SortsByModulus(sort) || modulus == 0 ? Abs(alpha) : Re(alpha * (Conj(beta) / modulus)), modulus};
}

// The exchange of two single keys, which is all that a form without 2 × 2 blocks needs.
inline void SwapDouble(double* a, double* b) { std::swap(*a, *b); }
inline constexpr auto &SwapDoubleQZ = SwapDouble, &SwapDoubleCxSchur = SwapDouble, &SwapDoubleCxQZ = SwapDouble;

// Sorts the blocks by key(position). Only neighbours can be exchanged, hence a bubble sort; ties keep their order.
// exchange(first, second, end) moves the block at second…end − 1 to `first` in the form, and returns a status.
//
// An exchange can split a 2 × 2 block whose eigenvalues are nearly real. Its halves then go on under the block's key,
// and the caller, who finds more blocks than before, must take the eigenvalues afresh and sort again.
template <class T, class Key, class Exchange>
ErrorCode SortBlocks(const T* form, int32_t n, int32_t sort, Key key, Exchange exchange) {
  const Scratch<BlockKey> keys(n);
  if (!keys) return kErrOutOfMemory;
  for (int32_t j = 0, end; j < n; j = end) {
    end = BlockEnd(form, n, j);
    std::fill(keys + j, keys + end, key(j));
  }

  for (int32_t limit = n, last_moved; limit > 0; limit = last_moved) {
    last_moved = 0;
    for (int32_t first = 0, second; (second = BlockEnd(form, n, first)) < limit;) {
      const BlockKey a = keys[first], b = keys[second];
      if (QZOutOfOrder(sort, a.numerator, b.numerator, a.denominator, b.denominator)) {
        const int32_t end = BlockEnd(form, n, second);
        QUERN_TRY(exchange(first, second, end));
        std::rotate(keys + first, keys + second, keys + end);
        first = last_moved = first + end - second;
      } else {
        first = second;
      }
    }
  }
  return kOk;
}

// The status of one of LAPACK's exchanges, which refuses where the result would not be accurate.
constexpr ErrorCode ExchangeStatus(int32_t info) {
  if (info < 0) return kErrInternal;
  return info == 0 ? kOk : kErrEigenvaluesTooClose;
}

}  // namespace quern
