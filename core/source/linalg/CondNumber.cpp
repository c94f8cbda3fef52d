/*
 * Finds the condition number of a matrix in a chosen norm. The two-norm takes the ratio of the
 * extreme singular values and admits rectangular matrices; the other norms multiply those of the
 * matrix and of its LU inverse, which needs a square one. A singular matrix gives infinity and
 * kOk, while an error found after the size check leaves NaN in the result.
 */
#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/least_squares.h"
#include "linalg/lu.h"
#include "linalg/svd.h"

namespace quern {
namespace {

template <class T>
ErrorCode RatioOfSingularValues(const T* a, int32_t m, int32_t n, double* condition) {
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, false));
  // The ratio relies on singular values in descending order.
  const double smallest = system.s[system.Count() - 1];
  *condition = smallest == 0 ? iDInf : system.s[0] / smallest;
  return kOk;
}

// The product does not depend on the scale of A, but either norm alone could overflow.
template <class T>
ErrorCode ProductOfNorms(const T* a, int32_t n, int32_t type, double* condition) {
  const Scratch<T> copy = ScratchCopy(a, n, n);
  if (!copy) return kErrOutOfMemory;
  ScaleIntoRange(copy.data(), n * n);
  double norm, inverse_norm;
  // This norm has to come first, because the inverse then takes the place of the copy.
  QUERN_TRY(MatrixNorm(copy.data(), n, n, type, &norm));
  const ErrorCode inverted = InvMatrixLUDri(copy.data(), n, nullptr);
  if (inverted == kErrSingular) {
    *condition = iDInf;
    return kOk;
  }
  QUERN_TRY(inverted);
  QUERN_TRY(MatrixNorm(copy.data(), n, n, type, &inverse_norm));
  *condition = norm * inverse_norm;
  return kOk;
}

}  // namespace

template <class T>
ErrorCode CondNumber(const T* a, int32_t m, int32_t n, int32_t type, double* condition) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  *condition = iDNaN;
  // The negative outcomes from here on leave the NaN set above.
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  if (type == kNormTwo) return RatioOfSingularValues(a, m, n, condition);
  if (type != kNormOne && type != kNormFrobenius && type != kNormInfinity) return kErrInvalidSelector;
  return m == n ? ProductOfNorms(a, n, type, condition) : kErrNotSquare;
}

template ErrorCode CondNumber(const double*, int32_t, int32_t, int32_t, double*);
template ErrorCode CondNumber(const Complex*, int32_t, int32_t, int32_t, double*);

}  // namespace quern
