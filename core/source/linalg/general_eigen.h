// What the real and the complex solver of the general eigenproblem share: all but the reduction to triangular form.

#pragma once

#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"
#include "quern/types.h"

namespace quern {

// A similarity A = 2^exponent·S·H·S⁻¹ with S = P·D·Z, for a permutation P and a diagonal D of powers of two. Outside
// the rows and columns low … high, H is triangular and Z is the identity.
template <class T>
struct EigenReduction {
  // A subdiagonal element up to this counts as zero, lest rounding errors decay into subnormal numbers. It is far
  // below ε times the largest element, which is kept above 2⁻⁴⁰⁰.
  static constexpr double kNegligible = 0x1p-500;

  // Starts with a balanced H and a Z of zeros, and with the isolated eigenvalues. The balancing takes the sum of a row
  // or a column for at least `diagonal_weight` times its diagonal element.
  ErrorCode Start(const T* a, int32_t order, bool want_vectors, double diagonal_weight);

  // Delivers the results of a Triangulariser.
  void Finish(const T* a, Complex* values, Complex* vectors) const;

  // Exchanges two indices of H, and with them those of P and D.
  void Exchange(int32_t i, int32_t j) const;

  // Σ |re| + |im| over H from this many subdiagonals up.
  double SumOfMagnitudes(int32_t subdiagonals) const;

  // The first row and the last column that a transformation of the block first … last has to reach. The eigenvalues
  // do not depend on anything outside the block.
  int32_t TopRow(int32_t first) const { return zt ? 0 : first; }
  int32_t LastColumn(int32_t last) const { return zt ? n - 1 : last; }

  T* Row(int32_t i) const { return matrix + i * stride; }
  T& operator()(int32_t i, int32_t j) const { return matrix[i * stride + j]; }

  // The part low … high of column j of Z, and its length.
  T* ColumnOfZ(int32_t j) const { return zt + j * n + low; }
  int32_t BlockSize() const { return high - low + 1; }

  int32_t n, stride, low, high, exponent;
  double least_pivot;         // Takes the place of the difference of two equal eigenvalues.
  Scratch<T> matrix;          // H.
  Scratch<T> zt;              // Zᵀ; null if no vectors are wanted.
  Scratch<int32_t> origin;    // The index in A of each index of H.
  Scratch<double> scale;      // D.
  Scratch<Complex> spectrum;  // The eigenvalues of H, in the order of its diagonal.
  Scratch<Complex> work;      // 2n elements for whichever step is running.
};

// Makes H triangular but for a 2 × 2 block for each conjugate pair of a real matrix, and sets `spectrum` and
// `least_pivot`.
template <class T>
using Triangulariser = ErrorCode (*)(EigenReduction<T>&);

// The whole solver around one. The vectors are null if not wanted, and may lie over A.
template <class T>
ErrorCode GeneralEigen(const T* a, int32_t n, Triangulariser<T> triangularise, Complex* values, Complex* vectors);

}  // namespace quern
