/*
 * Computes the determinant of a real or complex square matrix. After the argument checks, order 2
 * is expanded directly whatever the type; otherwise the type picks LU, Cholesky or, for a
 * triangle, the bare diagonal product. The factors go to scratch memory, so `a` stays unchanged.
 */
#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/cholesky.h"
#include "linalg/lu.h"
#include "linalg/packed.h"

namespace quern {
namespace {

template <class T>
T DiagonalProduct(const T* a, int32_t n) {
  T product = 1.0;
  for (int32_t i = 0; i < n; ++i) product *= a[i * n + i];
  return product;
}

template <class T>
ErrorCode ByLU(const T* a, int32_t n, T* determinant) {
  const Scratch<T> lu(n, n);
  const Scratch<int32_t> pivots(n);
  if (!lu || !pivots) return kErrOutOfMemory;
  std::copy_n(a, n * n, lu.data());
  int32_t parity;
  // Singularity is a result here, not an error: the determinant is 0 and the status kOk. Otherwise
  // a nonzero parity flips the sign.
  const bool singular = LUDecompSquare(lu.data(), n, pivots, &parity) == kWarnSingular;
  *determinant = singular ? T{} : DiagonalProduct(lu.data(), n) * (parity ? -1.0 : 1.0);
  return kOk;
}

template <class T>
ErrorCode ByCholesky(const T* a, int32_t n, T* determinant) {
  Scratch<T> factor;
  QUERN_TRY(CholeskyOfTriangle(a, n, kTriangleLower, &factor));
  // det A = (∏ Lⱼⱼ)², so a factor with diagonal 2, 3, 1 gives root 6 and determinant 36.
  double root = 1;
  for (int32_t j = 0; j < n; ++j) root *= Re(LowerColumn(factor.data(), n, j)[j]);
  *determinant = root * root;
  return kOk;
}

}  // namespace

template <class T>
ErrorCode Determinant(const T* a, int32_t n, int32_t type, T* determinant) {
  // Filled before any check, so every error return leaves NaN, in both parts if complex.
  std::fill_n(Parts(determinant), kParts<T>, iDNaN);
  if (n < 1) return kErrEmptyInput;
  if (type < kDeterminantGeneral || type > kDeterminantUpperTriangular) return kErrInvalidSelector;
  if (HasNonFinite(a, n * n)) return kErrNonFinite;

  if (n == 2) {
    *determinant = MulAdd(a[0], a[3], -(a[1] * a[2]));
    return kOk;
  }
  if (type == kDeterminantGeneral) return ByLU(a, n, determinant);
  if (type == kDeterminantPositiveDefinite) return ByCholesky(a, n, determinant);
  *determinant = DiagonalProduct(a, n);
  return kOk;
}

template ErrorCode Determinant(const double*, int32_t, int32_t, double*);
template ErrorCode Determinant(const Complex*, int32_t, int32_t, Complex*);

}  // namespace quern
