// Symmetry and semidefiniteness of a square matrix, as their entry points describe.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

ErrorCode CheckSym(const double* a, int32_t n, int32_t relative, int32_t* symmetric, double tolerance);
ErrorCode CxCheckSym(const Complex* a, int32_t n, int32_t relative, int32_t hermitian, int32_t* symmetric,
                     double tolerance);

template <class T>
ErrorCode CheckPosSemiDef(const T* a, int32_t n, int32_t* semidefinite, int32_t* rank, double tolerance);
inline constexpr auto& CxCheckPosSemiDef = CheckPosSemiDef<Complex>;

// The extremes of the real parts of the diagonal from index k on, and where they first occur. A NaN is passed over,
// unless it comes first.
template <class T>
void DiagonalExtremes(const T* a, int32_t n, int32_t k, int32_t* max_index, double* max, int32_t* min_index,
                      double* min) {
  const auto diagonal = [=](int32_t i) { return Re(a[i * n + i]); };
  *max_index = *min_index = k;
  for (int32_t i = k + 1; i < n; ++i) {
    if (diagonal(i) > diagonal(*max_index)) *max_index = i;
    if (diagonal(i) < diagonal(*min_index)) *min_index = i;
  }
  *max = diagonal(*max_index);
  *min = diagonal(*min_index);
}
inline constexpr auto& CxDiagonalExtremes = DiagonalExtremes<Complex>;

}  // namespace quern
