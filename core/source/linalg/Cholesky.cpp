// The left-looking factorisation of Golub and Van Loan, Matrix Computations, 4th ed., section 4.2, a few columns at a
// time. It is the columns that are contiguous, so they play the part of the rows of the elimination kernels.

#include "linalg/cholesky.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/elimination.h"
#include "linalg/level3.h"
#include "linalg/packed.h"
#include "linalg/products.h"

namespace quern {
namespace {

struct Range {
  int32_t size() const { return end - begin; }

  int32_t begin;
  int32_t end;
};

// Subtracts the share of the finished columns `terms` from a block of the matrix, whose columns lie at target(0),
// target(1) and so on.
template <class T, class Target>
void ReduceBlock(const T* packed, int32_t n, Range terms, Range cols, Range rows, Target target) {
  const auto column = [=](int32_t k) { return LowerColumn(packed, n, terms.begin + k); };
  SubtractRowMultiples(
      cols.size(), rows.size(), terms.size(), target,
      [=](int32_t j, int32_t k) { return Conj(column(k)[cols.begin + j]); },
      [=](int32_t k) { return column(k) + rows.begin; });
}

template <class T>
void ReduceBlock(T* packed, int32_t n, Range terms, Range cols, Range rows) {
  ReduceBlock(packed, n, terms, cols, rows,
              [=](int32_t j) { return LowerColumn(packed, n, cols.begin + j) + rows.begin; });
}

// The triangle at the head of a panel is padded to a square. Its diagonal takes only real parts back: the residue that
// rounding leaves in the imaginary ones would be of the size of A, and not of its root.
template <class T>
void ReduceCorner(T* packed, int32_t n, Range panel) {
  T square[kEliminationRows * kEliminationRows] = {};
  const auto padded = RowsOf(square, kEliminationRows);
  const auto stored = [=](int32_t j) { return LowerColumn(packed, n, panel.begin + j) + panel.begin; };
  for (int32_t j = 0; j < panel.size(); ++j) {
    for (int32_t i = j; i < panel.size(); ++i) padded(j)[i] = stored(j)[i];
  }
  ReduceBlock(packed, n, {0, panel.begin}, panel, panel, padded);
  for (int32_t j = 0; j < panel.size(); ++j) {
    *Parts(stored(j) + j) = Re(padded(j)[j]);
    for (int32_t i = j + 1; i < panel.size(); ++i) stored(j)[i] = padded(j)[i];
  }
}

// Runs to the end even after a pivot that is not positive, which then spreads as NaN or infinity.
template <class T>
ErrorCode Factor(T* packed, int32_t n) {
  ErrorCode status = kOk;
  for (int32_t left = 0; left < n; left += kEliminationRows) {
    const Range panel = {left, std::min(left + kEliminationRows, n)};
    ReduceCorner(packed, n, panel);
    ReduceBlock(packed, n, {0, left}, panel, {panel.end, n});

    for (int32_t j = left; j < panel.end; ++j) {
      T* const column = LowerColumn(packed, n, j);
      double pivot = Re(column[j]);
      for (int32_t k = left; k < j; ++k) pivot -= AbsSquared(LowerColumn(packed, n, k)[j]);
      if (pivot <= 0) status = kErrNotPositiveDefinite;
      const double root = *Parts(column + j) = std::sqrt(pivot);
      ReduceBlock(packed, n, {left, j}, {j, j + 1}, {j + 1, n});
      for (int32_t i = j + 1; i < n; ++i) column[i] /= root;
    }
  }
  return status;
}

// Beyond this order the factor is formed by blocks of columns, in full storage and with the BLAS: each block on the
// diagonal is factored as above, the columns below it follow by a triangular solve, and the columns to its right lose
// the Gram matrix of those. Without memory for that the factorisation is the one above.
constexpr int32_t kInOrderOrder = 128;
constexpr int32_t kBlockOrder = 64;

// The lower triangle of a column-major matrix, whose diagonal has no imaginary parts. `corner` has room for a packed
// block of kBlockOrder.
template <class T>
ErrorCode FactorByBlocks(T* a, int32_t n, T* corner) {
  ErrorCode status = kOk;
  for (int32_t left = 0; left < n; left += kBlockOrder) {
    const int32_t width = std::min(kBlockOrder, n - left), rest = n - left - width;
    T* const top = a + static_cast<ptrdiff_t>(left) * n + left;
    for (int32_t j = 0; j < width; ++j) std::copy_n(top + j * n + j, width - j, LowerColumn(corner, width, j) + j);
    status = MergeErrorCode(status, Factor(corner, width));
    for (int32_t j = 0; j < width; ++j) std::copy_n(LowerColumn(corner, width, j) + j, width - j, top + j * n + j);
    if (rest == 0) break;
    Trsm(CblasColMajor, CblasRight, CblasLower, CblasConjTrans, CblasNonUnit, rest, width, top, n, top + width, n);
    SubtractGram(CblasColMajor, CblasLower, rest, width, top + width, n, top + static_cast<ptrdiff_t>(width) * (n + 1),
                 n);
  }
  return status;
}

template <class T>
ErrorCode FactorPacked(T* packed, int32_t n) {
  if (n <= kInOrderOrder) return Factor(packed, n);
  const AlignedScratch<T> full(n, n);
  const Scratch<T> corner(PackedLength(kBlockOrder));
  if (!full || !corner) return Factor(packed, n);
  const auto column = [&](int32_t j) { return full.data() + static_cast<ptrdiff_t>(j) * n; };
  for (int32_t j = 0; j < n; ++j) {
    std::copy(LowerColumn(packed, n, j) + j, LowerColumn(packed, n, j) + n, column(j) + j);
    column(j)[j] = Re(column(j)[j]);
  }
  const ErrorCode status = FactorByBlocks(full.data(), n, corner.data());
  for (int32_t j = 0; j < n; ++j) {
    T* const to = LowerColumn(packed, n, j);
    *Parts(to + j) = Re(column(j)[j]);
    std::copy(column(j) + j + 1, column(j) + n, to + j + 1);
  }
  return status;
}

// Puts Lᴴ in place of the upper triangle of a row-major matrix, and zeros below it. Read column by column, that
// triangle is the lower one of the conjugate matrix, whose factor is the conjugate of L. The imaginary parts of the
// diagonal are kept. Gives kErrOutOfMemory before it changes anything.
template <class T>
ErrorCode FactorInPlace(T* a, int32_t n) {
  const Scratch<double> imaginary(kIsComplex<T> ? n : 0);
  const Scratch<T> corner(PackedLength(kBlockOrder));
  if (!imaginary || !corner) return kErrOutOfMemory;
  T* const diagonal = a;
  const ptrdiff_t step = static_cast<ptrdiff_t>(n) + 1;
  for (int32_t j = 0; j < n; ++j) {
    if constexpr (kIsComplex<T>) imaginary[j] = Im(diagonal[j * step]);
    diagonal[j * step] = Re(diagonal[j * step]);
  }
  ErrorCode status = FactorByBlocks(a, n, corner.data());
  double largest = 0, smallest = iDInf;
  for (int32_t i = 0; i < n; ++i) {
    T* const row = a + i * step - i;
    std::fill(row, row + i, T{});
    largest = std::max(largest, LargestModulus(row + i, n - i));
    smallest = std::min(smallest, Re(row[i]));
    if constexpr (kIsComplex<T>) row[i] = T(Re(row[i]), imaginary[i]);
  }
  if (!kIsComplex<T> && smallest < std::sqrt(kEpsilon) * largest)
    status = MergeErrorCode(status, kErrNotPositiveDefinite);
  return status;
}

bool HasNegligibleDiagonal(const double* factor, int32_t n) {
  const double threshold = std::sqrt(kEpsilon) * LargestModulus(factor, static_cast<int32_t>(PackedLength(n)));
  for (int32_t j = 0; j < n; ++j) {
    if (LowerColumn(factor, n, j)[j] < threshold) return true;
  }
  return false;
}

// X = (L·Lᴴ)⁻¹·X.
template <class T>
void Solve(const T* factor, int32_t n, T* x, int32_t nrhs) {
  const auto lower = [=](int32_t i, int32_t k) { return LowerColumn(factor, n, k)[i]; };
  const auto upper = [=](int32_t i, int32_t k) { return Conj(lower(k, i)); };
  const auto diagonal = [=](int32_t i) { return Re(lower(i, i)); };
  SubstituteForward(n, nrhs, RowsOf(x, nrhs), lower, diagonal);
  SubstituteBackward(n, nrhs, RowsOf(x, nrhs), upper, diagonal);
}

// From its diagonal down, column j of the inverse depends on the columns of the factor from j on only. These are a
// packed triangle of their own, and the first of them is needed no further.
template <class T>
void InvertInPlace(T* factor, int32_t n, T* column) {
  for (int32_t j = 0; j < n; ++j) {
    T* const trailing = LowerColumn(factor, n, j) + j;
    std::fill(column + j, column + n, T{});
    column[j] = 1.0;
    Solve(trailing, n - j, column + j, 1);
    column[j] = Re(column[j]);
    std::copy(column + j, column + n, trailing);
  }
}

}  // namespace

template <class T>
ErrorCode Cholesky(T* packed, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  QUERN_TRY(FactorPacked(packed, n));
  if constexpr (!kIsComplex<T>) {
    if (HasNegligibleDiagonal(packed, n)) return kErrNotPositiveDefinite;
  }
  return kOk;
}

template <class T>
ErrorCode CholeskyLinEqs(const T* factor, const T* b, int32_t n, OutOrInPlace<T> x) {
  if (n < 1) return kErrEmptyInput;
  Solve(factor, n, CopyToDestination(b, n, x), 1);
  return kOk;
}

template <class T>
ErrorCode Cholesky_InvMatrix(const T* factor, int32_t n, OutOrInPlace<T> inverse) {
  if (n < 1) return kErrEmptyInput;
  const Scratch<T> column(n);
  if (!column) return kErrOutOfMemory;
  InvertInPlace(CopyToDestination(factor, static_cast<int32_t>(PackedLength(n)), inverse), n, column.data());
  return kOk;
}

template <class T>
ErrorCode CholeskyOfTriangle(const T* a, int32_t n, int32_t triangle, Scratch<T>* factor) {
  if (n < 1) return kErrEmptyInput;
  *factor = Scratch<T>(PackedLength(n));
  T* const packed = factor->data();
  if (!packed) return kErrOutOfMemory;
  if (triangle == kTriangleLower) {
    MatrixToCompact(a, n, kTriangleLower, packed);
  } else {
    for (int32_t j = 0; j < n; ++j) StridedConjCopy(n - j, a + j * n + j, 1, LowerColumn(packed, n, j) + j, 1);
  }
  return Cholesky(packed, n);
}

template <class T>
ErrorCode EqsSetByCholeskyDri(const T* a, int32_t n, int32_t triangle, const T* b, int32_t nrhs, OutOrInPlace<T> x) {
  if (n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, n * n) || HasNonFinite(b, n * nrhs)) return kErrNonFinite;
  Scratch<T> factor;
  QUERN_TRY(CholeskyOfTriangle(a, n, triangle, &factor));
  if (nrhs > 0) Solve(factor.data(), n, CopyToDestination(b, n * nrhs, x), nrhs);
  return kOk;
}

template <class T>
ErrorCode FullCholesky(T* a, int32_t n, int32_t transpose) {
  if (n > kInOrderOrder) {
    if (const ErrorCode status = FactorInPlace(a, n); status != kErrOutOfMemory) {
      return status != kOk || transpose ? status : ConjTranspose(a, n, n, a);
    }
  }
  Scratch<T> factor;
  QUERN_TRY(CholeskyOfTriangle(a, n, kTriangleUpper, &factor));
  Compact_to_Matrix(factor.data(), n, kTriangleLower, a);
  return transpose ? ConjTranspose(a, n, n, a) : kOk;
}

template <class T>
ErrorCode InvMatrixChoDri(const T* a, int32_t n, OutOrInPlace<T> inverse) {
  Scratch<T> packed;
  QUERN_TRY(CholeskyOfTriangle(a, n, kTriangleLower, &packed));
  QUERN_TRY(Cholesky_InvMatrix(packed.data(), n, nullptr));
  return Compact_to_Matrix(packed.data(), n, kTriangleSymmetric, Destination(a, inverse));
}

ErrorCode PreallocInvMatrixChoDri(double* a, int32_t n, double* packed, double* column) {
  QUERN_TRY(MatrixToCompact(a, n, kTriangleLower, packed));
  const ErrorCode status = Factor(packed, n);
  InvertInPlace(packed, n, column);
  Compact_to_Matrix(packed, n, kTriangleSymmetric, a);
  return status;
}

template ErrorCode Cholesky(double*, int32_t);
template ErrorCode Cholesky(Complex*, int32_t);
template ErrorCode CholeskyLinEqs(const double*, const double*, int32_t, double*);
template ErrorCode CholeskyLinEqs(const Complex*, const Complex*, int32_t, Complex*);
template ErrorCode Cholesky_InvMatrix(const double*, int32_t, double*);
template ErrorCode Cholesky_InvMatrix(const Complex*, int32_t, Complex*);
template ErrorCode CholeskyOfTriangle(const double*, int32_t, int32_t, Scratch<double>*);
template ErrorCode CholeskyOfTriangle(const Complex*, int32_t, int32_t, Scratch<Complex>*);
template ErrorCode EqsSetByCholeskyDri(const double*, int32_t, int32_t, const double*, int32_t, double*);
template ErrorCode EqsSetByCholeskyDri(const Complex*, int32_t, int32_t, const Complex*, int32_t, Complex*);
template ErrorCode FullCholesky(double*, int32_t, int32_t);
template ErrorCode FullCholesky(Complex*, int32_t, int32_t);
template ErrorCode InvMatrixChoDri(const double*, int32_t, double*);
template ErrorCode InvMatrixChoDri(const Complex*, int32_t, Complex*);

}  // namespace quern
