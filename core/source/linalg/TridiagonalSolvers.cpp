/*
 * Factors a tridiagonal matrix with LAPACK and solves systems from those factors, for row-major
 * right-hand sides. The solver takes the arrays as TriDiagLU leaves them, and refuses the zero
 * pivots that TriDiagLU merely warns of.
 */
#include <algorithm>
#include <cassert>

#include "linalg/banded.h"
#include "linalg/lapack_support.h"

namespace quern {

ErrorCode TriDiagLU(int32_t n, double* dl, double* d, double* du, double* du2, int32_t* ipiv) {
  if (n < 1) return kErrEmptyInput;
  int32_t info;
  Guarded(dgttrf_)(&n, dl, d, du, du2, ipiv, &info);
  assert(info >= 0);
  return info == 0 ? kOk : kWarnSingular;
}

ErrorCode TriDiagEqsSetByLU(int32_t transpose, int32_t n, int32_t nrhs, const double* dl, const double* d,
                            const double* du, const double* du2, const int32_t* ipiv, double* b, int32_t b_rows) {
  if (n < 1 || nrhs < 1) return kErrEmptyInput;
  if (b_rows < n) return kErrInconsistentSizes;
  // LAPACK would index by any pivot, and divide by any zero.
  for (int32_t i = 0; i < n - 1; ++i) {
    // Pivots count from 1, and row i is exchanged with itself or the next: for i = 0, just 1 or 2
    // is valid.
    if (ipiv[i] != i + 1 && ipiv[i] != i + 2) return kErrIndexOutOfRange;
  }
  if (std::find(d, d + n, 0.0) != d + n) return kErrSingular;

  // LAPACK solves in this column-major copy, so b changes on success alone.
  const AlignedScratch<double> x = ColumnMajorCopy(b, n, nrhs);
  if (!x) return kErrOutOfMemory;
  int32_t info;
  Guarded(dgttrs_)(transpose ? "T" : "N", &n, &nrhs, dl, d, du, du2, ipiv, x, &n, &info, 1);
  assert(info == 0);
  ToRowMajor(x.data(), n, nrhs, b);
  return kOk;
}

}  // namespace quern
