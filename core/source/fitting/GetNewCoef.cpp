#include <algorithm>

#include "fitting/marquardt.h"
#include "frame/floating.h"
#include "linalg/orthogonal.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {
namespace {

bool HasZeroRow(const double* a, int32_t m) {
  for (int32_t i = 0; i < m; ++i) {
    if (std::count(a + i * m, a + (i + 1) * m, 0.0) == m) return true;
  }
  return false;
}

// Solves for the step in coefficients that are measured in unit(k), and adds it.
template <class Unit>
ErrorCode AddDampedStep(const double* alpha, const double* beta, int32_t m, double* coef, double lambda, double* work,
                        Unit unit) {
  double *const u = work, *const v = u + m * m, *const s = v + m * m, *const rhs = s + m, *const spare = rhs + m;
  for (int32_t i = 0; i < m; ++i) {
    // The damped diagonal must exist in the caller's units too.
    if (!std::isfinite(alpha[i * m + i] * (1 + lambda))) return kErrNonFinite;
    for (int32_t j = 0; j < m; ++j) u[i * m + j] = alpha[i * m + j] * unit(i) * unit(j) * (i == j ? 1 + lambda : 1);
    rhs[i] = beta[i] * unit(i);
  }
  if (HasNonFiniteReal(u, m * m) || HasNonFiniteReal(rhs, m)) return kErrNonFinite;

  // Rounding may turn the singular value of a zero row into noise, which must not be inverted.
  const bool zero_row = HasZeroRow(u, m);
  QUERN_TRY(SVD(u, m, m, u, s, v, spare, nullptr));
  const double cutoff = zero_row || s[m - 1] == 0 ? m * s[0] * kEpsilon : 0;

  for (int32_t k = 0; k < m; ++k) {
    spare[k] = s[k] > cutoff ? DotConj(m, u + k, m, rhs, 1) / s[k] : 0;
  }
  for (int32_t i = 0; i < m; ++i) coef[i] += unit(i) * InnerProduct(v + i * m, spare, m);
  return kOk;
}

// Coefficients in different units make the columns of α differ by many orders; in units where its diagonal is 1 they
// do not, and the step is the same in exact arithmetic.
auto UnitDiagonal(const double* alpha, int32_t m) {
  return [alpha, m](int32_t k) { return 1 / std::sqrt(PositiveOr(alpha[k * m + k], 1)); };
}

}  // namespace

ErrorCode GetNewCoef(const double* alpha, const double* beta, int32_t m, double* coef, double lambda) {
  const Scratch<double> work = DampedStepWork(m);
  if (!work) return kErrOutOfMemory;
  return AddDampedStep(alpha, beta, m, coef, lambda, work, UnitDiagonal(alpha, m));
}

ErrorCode GetNewCoefBound(const double* jtj, const double* grad, int32_t m, double* coef, double lambda, double* work) {
  return AddDampedStep(jtj, grad, m, coef, lambda, work, UnitDiagonal(jtj, m));
}

}  // namespace quern
