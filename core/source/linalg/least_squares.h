// What rests on the singular values of an m × n matrix A: least squares, the pseudo-inverse, the rank, norms and
// condition numbers. s₀ is the largest of the k = min(m, n) values, and the codes are those of svd.h.

#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/in_place.h"
#include "frame/status.h"
#include "quern/linalg.h"

namespace quern {

// Selects the default of each of the rules below.
inline constexpr double kDefaultSingularTolerance = -1;

// The least-squares solution X (n × nrhs) of least norm of A·X = B, over the values above max(m, n)·s₀·tolerance. A
// tolerance that is not positive stands for ε. X may be B.
// Codes: kWarnRankDeficient if a value was dropped.
template <class T>
ErrorCode EqsSetBySVDDri(const T* a, int32_t m, int32_t n, const std::type_identity_t<T>* b, int32_t nrhs,
                         std::type_identity_t<T>* x, double tolerance);
inline constexpr auto& CxEqsSetBySVDDri = EqsSetBySVDDri<Complex>;

template <class T>
ErrorCode GenLinEqs(const T* a, int32_t m, int32_t n, const std::type_identity_t<T>* b, std::type_identity_t<T>* x,
                    double tolerance) {
  return EqsSetBySVDDri(a, m, n, b, 1, x, tolerance);
}
inline constexpr auto& CxGenLinEqs = GenLinEqs<Complex>;

// The same within the caller's block `work`, and with X apart from B. The block's number of elements goes to `total`
// unless that is null, and the share of the decomposition to `svd_size`. With a null `work` nothing else is done.
ErrorCode GenLinEqs2010(const double* a, int32_t m, int32_t n, const double* b, int32_t nrhs, double* x, double* work,
                        int32_t* total, int32_t* svd_size, double tolerance);

// GenLinEqs2010 for no iterations. Otherwise x starts from zero and is corrected up to that many times by the solution
// for its residual, over the values above s₀·tolerance, where only a negative tolerance or NaN stands for ε. There is
// then one right-hand side.
// Codes: kErrInvalidSelector for a negative count.
ErrorCode GenLinEqsbySVD2011(const double* a, int32_t m, int32_t n, const double* b, int32_t nrhs, double* x,
                             int32_t iterations, double* work, int32_t* total, int32_t* svd_size, double tolerance);

// The n × m pseudo-inverse over the values above `tolerance`, which is max(m, n)·s₀·ε if negative.
template <class T>
ErrorCode PseudoInverse(const T* a, int32_t m, int32_t n, OutOrInPlace<T> out, double tolerance);
inline constexpr auto& CxPseudoInverse = PseudoInverse<Complex>;

// The number of those values; -1 after an error.
template <class T>
ErrorCode MatrixRank(const T* a, int32_t m, int32_t n, int32_t* rank, double tolerance);
inline constexpr auto& CxRank = MatrixRank<Complex>;

// The norm of one of the kNorm types; NaN after any error but kErrEmptyInput.
// Codes: kErrInvalidSelector.
template <class T>
ErrorCode MatrixNorm(const T* a, int32_t m, int32_t n, int32_t type, double* norm);
inline constexpr auto& CxNorm = MatrixNorm<Complex>;

// The condition number in such a norm, likewise.
// Codes: kErrInvalidSelector; kErrNotSquare in any norm but kNormTwo.
template <class T>
ErrorCode CondNumber(const T* a, int32_t m, int32_t n, int32_t type, double* condition);
inline constexpr auto& CxCondNumber = CondNumber<Complex>;

}  // namespace quern
