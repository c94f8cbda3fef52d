/*
 * Solves a banded system for several right-hand sides with LAPACK's LU factorisation, on
 * column-major copies of the band and of b.
 */
#include <algorithm>
#include <cassert>

#include "linalg/banded.h"
#include "linalg/lapack_support.h"

namespace quern {

template <class T>
ErrorCode BandEqsSetDri(const T* band, int32_t n, int32_t kl, int32_t ku, T* b, int32_t nrhs) {
  if (n < 1 || nrhs < 1) return kErrEmptyInput;
  // The band must fit, kl + ku < n: for n = 5, kl = ku = 2 passes.
  if (kl < 0 || ku < 0 || kl >= n - ku) return kErrInconsistentSizes;

  // The exchanges of rows fill kl further diagonals above the band.
  const int32_t diagonals = kl + ku + 1, stride = kl + diagonals;
  const AlignedScratch<T> storage(stride, n), x = ColumnMajorCopy(b, n, nrhs);
  const Scratch<int32_t> pivots(n);
  if (!storage || !x || !pivots) return kErrOutOfMemory;
  // The first kl elements of each column stay free for the fill: kl = 1 and ku = 2 put 4 diagonals
  // into a stride of 5.
  ToColumnMajor(band, diagonals, n, storage + kl, stride);

  int32_t info;
  LapackTwin<T>(dgbsv_, zgbsv_)(&n, &kl, &ku, &nrhs, storage, &stride, pivots, x, &n, &info);
  assert(info >= 0);
  // A pivot is exactly zero. The solver worked on copies, so b is unchanged.
  if (info > 0) return kErrSingular;
  ToRowMajor(x.data(), n, nrhs, b);
  return kOk;
}

template ErrorCode BandEqsSetDri(const double*, int32_t, int32_t, int32_t, double*, int32_t);
template ErrorCode BandEqsSetDri(const Complex*, int32_t, int32_t, int32_t, Complex*, int32_t);

}  // namespace quern
