// Crout's order of elimination by blocks: a panel of columns, and then the rows of U beside it, receive all earlier
// updates at once. Golub and Van Loan, Matrix Computations, 4th ed., sections 3.2 and 3.4.
//
// Wider matrices are factored by halves of their columns (Toledo, SIAM J. Matrix Anal. Appl. 18, 1997): the left half,
// then the rows of U beside it by a triangular solve, and the rest of the right half by one product of the BLAS, before
// the right half itself. The rows are chosen as in the elimination by columns; only the order of the sums differs.

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "frame/floating.h"
#include "linalg/elimination.h"
#include "linalg/level3.h"
#include "linalg/lu.h"

namespace quern {
namespace {

constexpr int32_t kPanelWidth = 8;
constexpr int32_t kNoPivot = -1;

// A factorisation of at most kInOrderSteps steps is eliminated in order throughout, and by halves the columns are split
// down to kInOrderColumns. Halves are never empty.
constexpr int32_t kInOrderSteps = 128;
constexpr int32_t kInOrderColumns = 64;
static_assert(kInOrderColumns >= 2 * kPanelWidth);

// Gives column j the updates from the columns of its own panel, and returns the first row from j down with the largest
// modulus. Neither zero nor NaN can be a pivot. It is all one pass, since every step down a column can miss the cache.
template <class T>
int32_t ReduceColumn(T* a, int32_t m, int32_t n, int32_t left, int32_t j) {
  T upper[kPanelWidth] = {};
  const auto reduce = [&](int32_t i, int32_t terms) {
    T* const row = a + i * n;
    T element = row[j];
    for (int32_t k = 0; k < terms; ++k) element -= row[left + k] * upper[k];
    return row[j] = element;
  };
  for (int32_t i = left; i < j; ++i) upper[i - left] = reduce(i, i - left);

  int32_t pivot = kNoPivot;
  double largest = 0;
  for (int32_t i = j; i < m; ++i) {
    if (const double modulus = Abs(reduce(i, j - left)); modulus > largest) {
      largest = modulus;
      pivot = i;
    }
  }
  return pivot;
}

// Factors the columns from `left` to before `right`, which have had the updates of all earlier panels.
template <class T>
ErrorCode FactorPanel(T* a, int32_t m, int32_t n, int32_t left, int32_t right, int32_t* pivots, int32_t* parity) {
  const auto row = RowsOf(a, n);
  ErrorCode status = kOk;
  for (int32_t j = left; j < right; ++j) {
    const int32_t pivot = ReduceColumn(a, m, n, left, j);
    if (pivot == kNoPivot) {
      status = kWarnSingular;
      continue;
    }
    if (pivot != j) {
      std::swap_ranges(row(j), row(j) + n, row(pivot));
      pivots[j] = pivot;
      *parity ^= 1;
    }
    const T divisor = row(j)[j];
    for (int32_t i = j + 1; i < m; ++i) row(i)[j] /= divisor;
  }
  return status;
}

// The matrix being factored, and where its row exchanges go.
template <class T>
struct Elimination {
  T* at(int32_t i, int32_t j) const { return a + static_cast<ptrdiff_t>(i) * n + j; }

  T* a;
  int32_t m;
  int32_t n;
  int32_t* pivots;
  int32_t* parity;
};

// Factors the columns from `first` to before `last` in Crout's order, where the updates from all columns before
// `first` have been made.
template <class T>
ErrorCode FactorInOrder(const Elimination<T>& e, int32_t first, int32_t last) {
  ErrorCode status = kOk;
  const int32_t n = e.n;
  for (int32_t left = first; left < std::min(e.m, last); left += kPanelWidth) {
    const int32_t right = std::min({left + kPanelWidth, e.m, last});
    SubtractRowMultiples(e.m - left, right - left, left - first, RowsOf(e.at(left, left), n),
                         ElementsOf(e.at(left, first), n), RowsOf(e.at(first, left), n));
    status = MergeErrorCode(status, FactorPanel(e.a, e.m, n, left, right, e.pivots, e.parity));
    SubstituteForward(right - first, last - right, RowsOf(e.at(first, right), n), ElementsOf(e.at(first, first), n),
                      UnitDiagonal(), left - first);
  }
  return status;
}

// The same for columns that all have a pivot row, by halves.
template <class T>
ErrorCode FactorByHalves(const Elimination<T>& e, int32_t first, int32_t last) {
  if (last - first <= kInOrderColumns) return FactorInOrder(e, first, last);
  const int32_t middle = first + (last - first) / (2 * kPanelWidth) * kPanelWidth;
  const ErrorCode status = FactorByHalves(e, first, middle);
  Trsm(CblasRowMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, middle - first, last - middle, e.at(first, first),
       e.n, e.at(first, middle), e.n);
  SubtractProduct(e.m - middle, last - middle, middle - first, e.at(middle, first), e.n, e.at(first, middle), e.n,
                  e.at(middle, middle), e.n);
  return MergeErrorCode(status, FactorByHalves(e, middle, last));
}

}  // namespace

template <class T>
ErrorCode LUDecomposition(T* a, int32_t m, int32_t n, int32_t* pivots, int32_t* parity) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (kIsComplex<T> && HasNonFinite(a, m * n)) return kErrNonFinite;
  std::iota(pivots, pivots + m, 0);
  *parity = 0;

  const Elimination<T> e = {a, m, n, pivots, parity};
  const int32_t steps = std::min(m, n);
  if (steps <= kInOrderSteps) return FactorInOrder(e, 0, n);
  const ErrorCode status = FactorByHalves(e, 0, steps);
  if (n > steps) Trsm(CblasRowMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, m, n - m, a, n, e.at(0, m), n);
  return status;
}

template ErrorCode LUDecomposition(double*, int32_t, int32_t, int32_t*, int32_t*);
template ErrorCode LUDecomposition(Complex*, int32_t, int32_t, int32_t*, int32_t*);

}  // namespace quern
