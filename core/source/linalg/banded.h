// Band and tridiagonal systems, by LAPACK's elimination with partial pivoting. The public header has the layouts.
// An order or a number of right-hand sides below 1 gives kErrEmptyInput.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// Replaces B (n × nrhs) by the solution, and leaves it alone on failure.
// Codes: kErrInconsistentSizes unless 0 ≤ kl, ku and kl + ku < n; kErrSingular.
template <class T>
ErrorCode BandEqsSetDri(const T* band, int32_t n, int32_t kl, int32_t ku, T* b, int32_t nrhs);
inline constexpr auto& CxBandEqsSetDri = BandEqsSetDri<Complex>;

// Codes: kWarnSingular.
ErrorCode TriDiagLU(int32_t n, double* dl, double* d, double* du, double* du2, int32_t* ipiv);

// Replaces the first n rows of B (b_rows × nrhs) by the solution.
// Codes: kErrInconsistentSizes for b_rows < n; kErrIndexOutOfRange for a pivot; kErrSingular.
ErrorCode TriDiagEqsSetByLU(int32_t transpose, int32_t n, int32_t nrhs, const double* dl, const double* d,
                            const double* du, const double* du2, const int32_t* ipiv, double* b, int32_t b_rows);

inline ErrorCode TriDiagEqsByLU(int32_t transpose, int32_t n, const double* dl, const double* d, const double* du,
                                const double* du2, const int32_t* ipiv, double* b, int32_t b_rows) {
  return TriDiagEqsSetByLU(transpose, n, 1, dl, d, du, du2, ipiv, b, b_rows);
}

}  // namespace quern
