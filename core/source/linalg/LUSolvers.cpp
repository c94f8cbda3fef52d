/*
 * Solves linear systems and inverts matrices by way of P·A = L·U, with both factors packed in one
 * row-major array and the unit diagonal of L implied. Callers either bring the factors and their
 * row exchanges or pass the plain matrix, which is then factored in scratch memory. A solve
 * exchanges the elements of the right side, substitutes forward through L and then backward
 * through U. An inverse puts the identity through the same two substitutions and makes the
 * exchanges last, on its columns.
 */
#include <algorithm>
#include <cstddef>

#include "frame/memory.h"
#include "linalg/elimination.h"
#include "linalg/level3.h"
#include "linalg/lu.h"
#include "linalg/products.h"
#include "linalg/special_matrices.h"

namespace quern {
namespace {

// The entries serve as indices for swaps, so each must lie in 0…n − 1. Repeats are valid, since
// pivots[i] is the row exchanged with row i and not a permutation: {1, 1} swaps rows 0 and 1, then
// row 1 with itself.
ErrorCode CheckPivots(const int32_t* pivots, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  return std::all_of(pivots, pivots + n, [n](int32_t row) { return row >= 0 && row < n; }) ? kOk : kErrIndexOutOfRange;
}

// The factors of a matrix that must be regular, in memory of their own.
template <class T>
struct Factors {
  ErrorCode Compute(const T* a, int32_t n) {
    if (n < 1) return kErrEmptyInput;
    lu = Scratch<T>(n, n);
    pivots = Scratch<int32_t>(n);
    if (!lu || !pivots) return kErrOutOfMemory;
    std::copy_n(a, n * n, lu.data());
    int32_t parity;
    const ErrorCode status = LUDecompSquare(lu.data(), n, pivots, &parity);
    // A zero pivot is only a warning to the factorisation, but here U is about to be divided by.
    return status == kWarnSingular ? kErrSingular : status;
  }

  Scratch<T> lu;
  Scratch<int32_t> pivots;
};

// A⁻¹ = U⁻¹·L⁻¹·P. The columns of the identity are solved for in strips, each from its first row that is not zero.
// Beyond small orders the triangular solves of the BLAS take the strips, and the whole of U⁻¹ at once.
template <class T>
void Invert(const T* lu, const int32_t* pivots, int32_t n, T* inverse) {
  constexpr int32_t kStripWidth = 32, kInOrderOrder = 128, kBlasStripWidth = 128;
  IdentityMatrix(n, inverse);
  if (n <= kInOrderOrder) {
    for (int32_t left = 0; left < n; left += kStripWidth) {
      const int32_t cols = std::min(kStripWidth, n - left), corner = left * n + left;
      // L⁻¹ is lower triangular too, so the strip stays zero above row `left`. U⁻¹ then fills
      // those rows, which is why the backward pass takes all n.
      SubstituteForward(n - left, cols, RowsOf(inverse + corner, n), ElementsOf(lu + corner, n), UnitDiagonal());
      SubstituteBackward(n, cols, RowsOf(inverse + left, n), ElementsOf(lu, n),
                         [=](int32_t i) { return lu[i * n + i]; });
    }
  } else {
    for (int32_t left = 0; left < n; left += kBlasStripWidth) {
      const ptrdiff_t corner = static_cast<ptrdiff_t>(left) * n + left;
      Trsm(CblasRowMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, n - left, std::min(kBlasStripWidth, n - left),
           lu + corner, n, inverse + corner, n);
    }
    Trsm(CblasRowMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasNonUnit, n, n, lu, n, inverse, n);
  }
  for (T* row = inverse; row < inverse + n * n; row += n) {
    // P stands on the right of U⁻¹·L⁻¹, so the last exchange comes first. With pivots {1, 2, 2},
    // columns 1 and 2 are swapped, then 0 and 1.
    for (int32_t j = n - 1; j >= 0; --j) std::swap(row[j], row[pivots[j]]);
  }
}

}  // namespace

template <class T>
ErrorCode LUForwardSubst(const T* lu, const T* b, int32_t n, OutOrInPlace<T> y, const int32_t* pivots) {
  QUERN_TRY(CheckPivots(pivots, n));
  y = CopyToDestination(b, n, y);
  // Ascending, in the order in which the elimination exchanged its rows.
  for (int32_t i = 0; i < n; ++i) std::swap(y[i], y[pivots[i]]);
  SubstituteForward(n, 1, RowsOf(y, 1), ElementsOf(lu, n), UnitDiagonal());
  return kOk;
}

template <class T>
ErrorCode BackSubstitution(const T* u, const T* b, int32_t n, OutOrInPlace<T> x) {
  if (n < 1) return kErrEmptyInput;
  x = CopyToDestination(b, n, x);
  for (int32_t i = n - 1; i >= 0; --i) {
    const T* const diagonal = u + i * n + i;
    // Found only on reaching row i, when the elements of x after i are already written.
    if (*diagonal == 0.0) return kErrSingular;
    T known = 0.0;
    if (i < n - 1) DotProduct(diagonal + 1, x + i + 1, n - 1 - i, &known);
    // For U = (2 1; 0 4) and b = (4, 8), x[1] = 8 / 4 = 2, then x[0] = (4 − 1·2) / 2 = 1.
    x[i] = (x[i] - known) / *diagonal;
  }
  return kOk;
}

template <class T>
ErrorCode LULinEqs(const T* lu, const int32_t* pivots, const T* b, int32_t n, OutOrInPlace<T> x) {
  QUERN_TRY(LUForwardSubst(lu, b, n, x, pivots));
  // The forward pass left y in the destination, and the null output has it overwritten there by x.
  return BackSubstitution(lu, Destination(b, x), n, nullptr);
}

template <class T>
ErrorCode LUInvMatrix(const T* lu, const int32_t* pivots, int32_t n, OutOrInPlace<T> inverse) {
  QUERN_TRY(CheckPivots(pivots, n));
  for (int32_t i = 0; i < n; ++i) {
    // Checked beforehand because Invert divides by these elements and has no way to report
    // failure.
    if (lu[i * n + i] == 0.0) return kErrSingular;
  }
  // Invert begins by writing the identity to its output, which would wipe out the factors if the
  // inverse replaces them.
  const Scratch<T> copy = ScratchCopy(lu, n, n);
  if (!copy) return kErrOutOfMemory;
  Invert(copy.data(), pivots, n, Destination(lu, inverse));
  return kOk;
}

template <class T>
ErrorCode EqsByLUDri(const T* a, int32_t n, const T* b, OutOrInPlace<T> x) {
  Factors<T> factors;
  QUERN_TRY(factors.Compute(a, n));
  return LULinEqs(factors.lu.data(), factors.pivots, b, n, x);
}

template <class T>
ErrorCode InvMatrixLUDri(const T* a, int32_t n, OutOrInPlace<T> inverse) {
  Factors<T> factors;
  QUERN_TRY(factors.Compute(a, n));
  Invert(factors.lu.data(), factors.pivots, n, Destination(a, inverse));
  return kOk;
}

template ErrorCode LUForwardSubst(const double*, const double*, int32_t, double*, const int32_t*);
template ErrorCode BackSubstitution(const double*, const double*, int32_t, double*);
template ErrorCode BackSubstitution(const Complex*, const Complex*, int32_t, Complex*);
template ErrorCode LULinEqs(const double*, const int32_t*, const double*, int32_t, double*);
template ErrorCode LULinEqs(const Complex*, const int32_t*, const Complex*, int32_t, Complex*);
template ErrorCode LUInvMatrix(const double*, const int32_t*, int32_t, double*);
template ErrorCode LUInvMatrix(const Complex*, const int32_t*, int32_t, Complex*);
template ErrorCode EqsByLUDri(const double*, int32_t, const double*, double*);
template ErrorCode EqsByLUDri(const Complex*, int32_t, const Complex*, Complex*);
template ErrorCode InvMatrixLUDri(const double*, int32_t, double*);
template ErrorCode InvMatrixLUDri(const Complex*, int32_t, Complex*);

}  // namespace quern
