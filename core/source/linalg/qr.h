// A = Q·R for an m × n matrix, with k = min(m, n). Q is m × m and R is m × n, or if `economy` m × k and k × n.
// Codes: kErrEmptyInput, kErrNonFinite.

#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/in_place.h"
#include "frame/status.h"
#include "quern/types.h"

namespace quern {

// By Householder reflections. A null q is not formed.
template <class T>
ErrorCode QRWithoutPivot(const T* a, int32_t m, int32_t n, int32_t economy, std::type_identity_t<T>* q,
                         OutOrInPlace<T> r);
inline constexpr auto& CxQRWithoutPivot = QRWithoutPivot<Complex>;

// The same within the caller's block `work`, whose number of elements goes to `size` unless that is null. With a null
// `work` nothing else is done.
template <class T>
ErrorCode QRWithoutPivotWorkspace(const T* a, int32_t m, int32_t n, int32_t economy, std::type_identity_t<T>* q,
                                  OutOrInPlace<T> r, std::type_identity_t<T>* work, int32_t* size);

// With column pivoting: column j of Q·R is column permutation[j] of A.
template <class T>
ErrorCode QRWithPivot(const T* a, int32_t m, int32_t n, int32_t economy, int32_t* permutation,
                      std::type_identity_t<T>* q, OutOrInPlace<T> r);
inline constexpr auto& CxQRWithPivot = QRWithPivot<Complex>;

// Full factors by plane rotations, or by their form without square roots. R is in staircase form, with `rank` steps.
ErrorCode QRGivens(const double* a, int32_t m, int32_t n, double* q, OutOrInPlace<double> r, int32_t* rank);
ErrorCode QRFastGivens(const double* a, int32_t m, int32_t n, double* q, OutOrInPlace<double> r, int32_t* rank);

// Full factors by one of the kQr methods. Reflections give no rank.
// Codes: kErrInvalidSelector.
ErrorCode QRDecomposition(const double* a, int32_t m, int32_t n, int32_t method, double* q, OutOrInPlace<double> r,
                          int32_t* rank);

inline ErrorCode Cxqrd(const Complex* a, int32_t m, int32_t n, int32_t /*method*/, Complex* q, Complex* r) {
  return QRWithoutPivot(a, m, n, false, q, r);
}

// The fast transformation that annihilates x2, for rows whose squared scale factors d1 and d2 it updates. It is
// (x, y) ← (βx + y, x + αy) if it exchanges the rows, and else (x + βy, αx + y).
enum FastGivensType : int32_t { kFastGivensExchanging = 1, kFastGivensKeeping = 2 };
void FastGivensCoefficients(int32_t* type, double* alpha, double* beta, double* d1, double* d2, double x1, double x2);

// Apply a plane rotation, or that transformation, to two different rows of a matrix.
// Codes: kErrIndexOutOfRange.
ErrorCode GivensRotateRows(int32_t i, int32_t j, double* matrix, int32_t rows, int32_t cols, double c, double s);
ErrorCode FastGivensRotateRows(int32_t type, int32_t i, int32_t j, double* matrix, int32_t rows, int32_t cols,
                               int32_t first_col, double alpha, double beta);

}  // namespace quern
