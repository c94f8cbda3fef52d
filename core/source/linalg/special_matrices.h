// Matrices of a given structure, and polynomials from their roots. A size below 1 gives kErrEmptyInput.

#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/linalg.h"

namespace quern {

template <class T>
ErrorCode IdentityMatrix(int32_t n, T* out) {
  if (n < 1) return kErrEmptyInput;
  std::fill_n(out, n * n, T{});
  for (int32_t i = 0; i < n; ++i) out[i * n + i] = 1.0;
  return kOk;
}
inline constexpr auto& CxIdentityMatrix = IdentityMatrix<Complex>;

template <class T>
ErrorCode DiagonalMatrix(const T* x, int32_t n, T* out) {
  QUERN_TRY(IdentityMatrix(n, out));
  for (int32_t i = 0; i < n; ++i) out[i * n + i] = x[i];
  return kOk;
}
inline constexpr auto& CxDiagonalMatrix = DiagonalMatrix<Complex>;

// The m × n matrix with the first column x and, but for y[0], the first row y.
template <class T>
ErrorCode ToeplitzMatrix(const T* x, int32_t m, const T* y, int32_t n, T* out) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  for (int32_t i = 0; i < m; ++i) {
    for (int32_t j = 0; j < n; ++j) *out++ = j <= i ? x[i - j] : y[j - i];
  }
  return kOk;
}
inline constexpr auto& CxToeplitzMatrix = ToeplitzMatrix<Complex>;

// out[i][j] = x[i]^(n − 1 − j).
template <class T>
ErrorCode VandermondeMatrix(const T* x, int32_t n, T* out) {
  if (n < 1) return kErrEmptyInput;
  for (int32_t i = 0; i < n; ++i) {
    T* const row = out + i * n;
    row[n - 1] = 1.0;
    for (int32_t j = n - 2; j >= 0; --j) row[j] = row[j + 1] * x[i];
  }
  return kOk;
}
inline constexpr auto& CxVandermondeMatrix = VandermondeMatrix<Complex>;

// The matrix of order n − 1 whose eigenvalues are the roots of c[0]·zⁿ⁻¹ + … + c[n − 1]. c[0] is not tested.
// Codes: kErrNeedTwoValues.
template <class T>
ErrorCode CompanionMatrix(const T* c, int32_t n, T* out) {
  if (n < 2) return kErrNeedTwoValues;
  const int32_t order = n - 1;
  std::fill_n(out, order * order, T{});
  for (int32_t j = 0; j < order; ++j) out[j] = -c[j + 1] / c[0];
  for (int32_t i = 1; i < order; ++i) out[i * order + i - 1] = 1.0;
  return kOk;
}
inline constexpr auto& CxCompanionMatrix = CompanionMatrix<Complex>;

// One of the above, by its type in the public header. Only the identity reads n.
// Codes: kErrInvalidSelector.
template <class T>
ErrorCode SpecialMatrix(int32_t type, int32_t n, const std::type_identity_t<T>* x, int32_t x_length,
                        const std::type_identity_t<T>* y, int32_t y_length, T* out) {
  switch (type) {
    case kMatrixIdentity: return IdentityMatrix(n, out);
    case kMatrixDiagonal: return DiagonalMatrix(x, x_length, out);
    case kMatrixToeplitz: return ToeplitzMatrix(x, x_length, y, y_length, out);
    case kMatrixVandermonde: return VandermondeMatrix(x, x_length, out);
    case kMatrixCompanion: return CompanionMatrix(x, x_length, out);
    default: return kErrInvalidSelector;
  }
}
inline constexpr auto& CxSpecialMatrix = SpecialMatrix<Complex>;

// The n + 1 coefficients of ∏(z − roots[i]), the lowest power first, and their count. No roots give no coefficients.
ErrorCode CxPolyFromRoots(const Complex* roots, int32_t n, Complex* coefficients, int32_t* count);

// The length that is left without the highest coefficients of modulus up to 1e-8. The constant term always stays.
int32_t CxPolyTrimLength(const Complex* coefficients, int32_t length);

// The real n × n matrix of CreateMatrixFromEVs_head.
ErrorCode CreateMatrixFromEVs(const Complex* eigenvalues, int32_t n, double* out);

}  // namespace quern
