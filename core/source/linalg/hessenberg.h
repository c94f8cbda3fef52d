// The steps before and after an eigenvalue iteration: balancing, the Hessenberg form, and the way back for the
// eigenvectors. Matrices are row-major, and ilo and ihi count from 0.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/status.h"

namespace quern {

constexpr bool IsIndexRange(int32_t ilo, int32_t ihi, int32_t n) { return 0 <= ilo && ilo <= ihi && ihi < n; }

// Permutes A to isolate eigenvalues outside ilo…ihi, and scales the rest so that rows and columns have like norms.
// Codes: kErrEmptyInput; kErrInvalidSelector for the job; kErrNonFinite if the job scales.
template <class T>
ErrorCode MatrixBalance(int32_t job, const T* a, int32_t n, int32_t* ilo, int32_t* ihi, double* scale,
                        OutOrInPlace<T> out);
inline constexpr auto& CxMatrixBalance = MatrixBalance<Complex>;

// Turns the columns of V (n × m), eigenvectors of the balanced matrix, into those of the matrix itself.
// Codes: kErrEmptyInput; kErrInvalidSelector; kErrIndexOutOfRange for ilo and ihi, or for a row number in `scale`.
template <class T>
ErrorCode eigenVBack(int32_t job, int32_t side, int32_t n, int32_t ilo, int32_t ihi, const double* scale, int32_t m,
                     const T* v, OutOrInPlace<T> out);
inline constexpr auto& cxEigenVBack = eigenVBack<Complex>;

// A = Q·H·Qᴴ, for an A that is already triangular outside ilo…ihi.
// Codes: kErrEmptyInput; kErrIndexOutOfRange; kErrNonFinite.
template <class T>
ErrorCode hessenbergdec(const T* a, int32_t n, int32_t ilo, int32_t ihi, OutOrInPlace<T> h, T* q);
inline constexpr auto& cxHessenbergdec = hessenbergdec<Complex>;

// Zeroes what lies below the diagonal and the first `subdiagonals` under it, in a row-major n × n matrix.
template <class T>
void KeepUpperPart(T* a, int32_t n, int32_t subdiagonals) {
  for (int32_t i = subdiagonals + 1; i < n; ++i) std::fill_n(a + i * n, i - subdiagonals, T(0));
}

}  // namespace quern
