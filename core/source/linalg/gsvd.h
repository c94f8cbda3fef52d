// The generalised singular value decomposition.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// A = U·C·Xᴴ and B = V·S·Xᴴ for A of m × n and B of p × n, with the n ratios of C's and S's columns in `values`. U and
// V are square for full = 1 and have at most n columns for full = 0. Any of the five matrices may be null.
// Codes: kErrEmptyInput; kErrInvalidSelector; kErrNonFinite; kErrNoConvergence.
template <class T>
ErrorCode GSVD(const T* a, const T* b, int32_t m, int32_t p, int32_t n, int32_t full, double* values, T* u, T* v, T* x,
               double* c, double* s);
inline constexpr auto& CxGSVD = GSVD<Complex>;

}  // namespace quern
