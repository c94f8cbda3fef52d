/*
 * Computes the generalized singular value decomposition of two matrices with equal column counts,
 * in real and complex form. One template handles both a values-only mode, which empties the factor
 * outputs, and a full mode that sizes five factors before calling the core.
 */
#include "linalg/gsvd.h"

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode GeneralizedSvd(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, bool values_only, int32_t full, RealVector sigma,
                         ArrayHandle<T, 2> u, ArrayHandle<T, 2> v, ArrayHandle<T, 2> x, RealMatrix c, RealMatrix s) {
  // Column counts are compared before emptiness, so two empty matrices of different widths report
  // a size mismatch.
  if (Cols(b) != Cols(a)) return kErrMatrixSizes;
  if (IsEmpty(a) || IsEmpty(b)) return kErrEmptyInput;
  const int32_t m = Rows(a), p = Rows(b), n = Cols(a);
  if (Resize(sigma, n) != kOk) return kErrOutOfMemory;
  if (values_only) {
    Empty(u), Empty(v), Empty(x), Empty(c), Empty(s);
    // T is spelled out because the null pointers offer nothing to deduce it from.
    return quern::GSVD<T>(Data(a), Data(b), m, p, n, full, Data(sigma), nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // For m = 5, p = 4 and n = 3, full gives a 5 by 5 u and a 4 by 4 v; otherwise they are 5 by 3
  // and 4 by 3.
  const int32_t u_cols = full ? m : std::min(m, n), v_cols = full ? p : std::min(p, n);
  // c and s take their row counts from the columns of u and v, so the factors can be multiplied
  // together.
  if (Resize(u, m, u_cols) != kOk || Resize(v, p, v_cols) != kOk || Resize(x, n, n) != kOk ||
      Resize(c, u_cols, n) != kOk || Resize(s, v_cols, n) != kOk) {
    return kErrOutOfMemory;
  }
  return quern::GSVD(Data(a), Data(b), m, p, n, full, Data(sigma), Data(u), Data(v), Data(x), Data(c), Data(s));
}

}  // namespace

ErrorCode GSVD_head(RealMatrix a, RealMatrix b, int32_t valuesOnly, int32_t full, RealVector sigma, RealMatrix u,
                    RealMatrix v, RealMatrix x, RealMatrix c, RealMatrix s) {
  return EmptyOnError(GeneralizedSvd(a, b, valuesOnly, full, sigma, u, v, x, c, s), sigma, u, v, x, c, s);
}

ErrorCode CxGSVD_head(ComplexMatrix a, ComplexMatrix b, int32_t valuesOnly, int32_t full, RealVector sigma,
                      ComplexMatrix u, ComplexMatrix v, ComplexMatrix x, RealMatrix c, RealMatrix s) {
  // c and s stay real even for complex input.
  return EmptyOnError(GeneralizedSvd(a, b, valuesOnly, full, sigma, u, v, x, c, s), sigma, u, v, x, c, s);
}
