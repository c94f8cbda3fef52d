// Crout's order of elimination by blocks: a panel of columns, and then the rows of U beside it, receive all earlier
// updates at once. Golub and Van Loan, Matrix Computations, 4th ed., sections 3.2 and 3.4.

#include <algorithm>
#include <numeric>

#include "frame/floating.h"
#include "linalg/elimination.h"
#include "linalg/lu.h"

namespace quern {
namespace {

constexpr int32_t kPanelWidth = 8;
constexpr int32_t kNoPivot = -1;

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

}  // namespace

template <class T>
ErrorCode LUDecomposition(T* a, int32_t m, int32_t n, int32_t* pivots, int32_t* parity) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (kIsComplex<T> && HasNonFinite(a, m * n)) return kErrNonFinite;
  std::iota(pivots, pivots + m, 0);
  *parity = 0;

  ErrorCode status = kOk;
  for (int32_t left = 0; left < std::min(m, n); left += kPanelWidth) {
    const int32_t right = std::min({left + kPanelWidth, m, n});
    T* const top_row = a + left * n;
    SubtractRowMultiples(m - left, right - left, left, RowsOf(top_row + left, n), ElementsOf(top_row, n),
                         RowsOf(a + left, n));
    status = MergeErrorCode(status, FactorPanel(a, m, n, left, right, pivots, parity));
    SubstituteForward(right, n - right, RowsOf(a + right, n), ElementsOf(a, n), UnitDiagonal(), left);
  }
  return status;
}

template ErrorCode LUDecomposition(double*, int32_t, int32_t, int32_t*, int32_t*);
template ErrorCode LUDecomposition(Complex*, int32_t, int32_t, int32_t*, int32_t*);

}  // namespace quern
