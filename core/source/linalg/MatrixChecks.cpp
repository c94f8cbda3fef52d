/*
 * Tests a square matrix for symmetry and for being positive semidefinite, within a tolerance. The
 * semidefinite test first looks at the diagonal, then has the symmetry test confirm that the
 * matrix is Hermitian, and only then eliminates on a copy. That order matters, because the
 * elimination reads the upper triangle alone and would not notice a lower one that disagrees. A
 * matrix that fails is reported through the outputs, not as an error.
 */
#include <algorithm>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/checks.h"
#include "linalg/products.h"
#include "quern/linalg.h"

namespace quern {
namespace {

constexpr int32_t kIndefinite = -1;

// A negative tolerance selects the default. For n = 4, tolerance 1e-10 and magnitude 5 the
// threshold is 2e-9.
double RelativeThreshold(int32_t n, double tolerance, double magnitude) {
  return magnitude == 0 ? 0 : n * (tolerance >= 0 ? tolerance : kEpsilon) * magnitude;
}

template <class T>
bool IsSymmetric(const T* a, int32_t n, int32_t hermitian, double threshold) {
  for (int32_t i = 0; i < n; ++i) {
    if (hermitian == kSymmetryHermitian && std::abs(Im(a[i * n + i])) > threshold) return false;
    for (int32_t j = i + 1; j < n; ++j) {
      const T mirror = a[j * n + i], difference = a[i * n + j] - (hermitian ? Conj(mirror) : mirror);
      if (LargestPart(&difference, 1) > threshold) return false;
    }
  }
  return true;
}

template <class T>
ErrorCode CheckSymmetry(const T* a, int32_t n, int32_t relative, int32_t hermitian, int32_t* symmetric,
                        double tolerance) {
  if (n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, n * n)) return kErrNonFinite;
  // An absolute tolerance below zero counts as zero, which demands exact symmetry.
  const double threshold = relative ? RelativeThreshold(n, tolerance, LargestPart(a, n * n)) : std::max(0.0, tolerance);
  *symmetric = IsSymmetric(a, n, hermitian, threshold);
  return kOk;
}

// Exchanges the indices k < p in the upper triangle of a Hermitian matrix, from row k down.
template <class T>
void ExchangeIndices(T* a, int32_t n, int32_t k, int32_t p) {
  T* const row_k = a + k * n;
  T* const row_p = a + p * n;
  std::swap(row_k[k], row_p[p]);
  // Elements between the two indices cross the diagonal when exchanged, hence the conjugates. For
  // k = 0, p = 2 and n = 4, (0,1) trades with (1,2), (0,2) is conjugated in place, and (0,3)
  // trades with (2,3).
  for (int32_t i = k + 1; i < p; ++i) row_k[i] = Conj(std::exchange(a[i * n + p], Conj(row_k[i])));
  row_k[p] = Conj(row_k[p]);
  std::swap_ranges(row_k + p + 1, row_k + n, row_p + p + 1);
}

// Symmetric elimination with diagonal pivoting on the upper triangle. Higham, Accuracy and Stability of Numerical
// Algorithms, 2nd ed., section 10.3.
template <class T>
int32_t SemidefiniteRank(T* a, int32_t n, double threshold) {
  int32_t rank = 0;
  for (int32_t k = 0; k < n; ++k) {
    int32_t pivot_index, min_index;
    double pivot, min;
    DiagonalExtremes(a, n, k, &pivot_index, &pivot, &min_index, &min);
    // Written as a negation so that a NaN also ends the elimination.
    if (!(min >= -threshold)) return kIndefinite;
    if (pivot_index != k) ExchangeIndices(a, n, k, pivot_index);

    const T* const row = a + k * n;
    if (pivot > threshold) {
      // Subtracts the pivot row's share from the rest of the upper triangle. [[4, 2], [2, 1]]
      // leaves 1 − 2·2/4 = 0, so its rank is 1.
      for (int32_t i = k + 1; i < n; ++i) StridedAxpy(n - i, row + i, 1, a + i * n + i, 1, -Conj(row[i]) / pivot);
      // `rank` counts the pivots above the threshold; smaller ones eliminate nothing.
      ++rank;
    } else if (LargestPart(row + k + 1, n - k - 1) > threshold) {
      // In a semidefinite matrix a zero diagonal element forces its whole row to zero. [[0, 1],
      // [1, 0]] fails here.
      return kIndefinite;
    }
  }
  return rank;
}

}  // namespace

ErrorCode CheckSym(const double* a, int32_t n, int32_t relative, int32_t* symmetric, double tolerance) {
  return CheckSymmetry(a, n, relative, kSymmetryPlain, symmetric, tolerance);
}

ErrorCode CxCheckSym(const Complex* a, int32_t n, int32_t relative, int32_t hermitian, int32_t* symmetric,
                     double tolerance) {
  return CheckSymmetry(a, n, relative, hermitian, symmetric, tolerance);
}

template <class T>
ErrorCode CheckPosSemiDef(const T* a, int32_t n, int32_t* semidefinite, int32_t* rank, double tolerance) {
  if (n < 1) return kErrEmptyInput;
  *semidefinite = false;
  *rank = kIndefinite;

  int32_t max_index, min_index, hermitian;
  double max, min;
  DiagonalExtremes(a, n, 0, &max_index, &max, &min_index, &min);
  if (min < 0) return kOk;
  // The largest element of a semidefinite matrix lies on its diagonal, so `max` serves as the
  // magnitude.
  const double threshold = RelativeThreshold(n, tolerance, max);
  // The threshold is already scaled, so it is passed as an absolute one.
  QUERN_TRY(CheckSymmetry(a, n, false, kSymmetryHermitian, &hermitian, threshold));
  if (!hermitian) return kOk;

  const Scratch<T> copy = ScratchCopy(a, n, n);
  if (!copy) return kErrOutOfMemory;
  *rank = SemidefiniteRank(copy.data(), n, threshold);
  *semidefinite = *rank != kIndefinite;
  return kOk;
}

template ErrorCode CheckPosSemiDef(const double*, int32_t, int32_t*, int32_t*, double);
template ErrorCode CheckPosSemiDef(const Complex*, int32_t, int32_t*, int32_t*, double);

}  // namespace quern
