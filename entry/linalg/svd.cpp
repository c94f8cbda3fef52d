/*
 * Computes singular value decompositions in three forms: with separate factors, with the left
 * factor written over the input, and with singular values alone. Each form sizes its outputs from
 * the smaller dimension of the matrix, which is the number of singular values.
 */
#include "linalg/svd.h"

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

// For a 5 × 3 matrix s has 3 values and v is 3 × 3, while u is 5 × 5 if full is set and 5 × 3
// otherwise.
template <class T>
ErrorCode Decompose(ArrayHandle<T, 2> a, int32_t full, ArrayHandle<T, 2> u, RealVector s, ArrayHandle<T, 2> v) {
  if (IsEmpty(a)) return kErrEmptyInput;
  const int32_t m = Rows(a), n = Cols(a), k = std::min(m, n);
  if (Resize(u, m, full ? m : k) != kOk || Resize(v, n, full ? n : k) != kOk || Resize(s, k) != kOk) {
    return kErrOutOfMemory;
  }
  return quern::SVDDri(Data(a), m, n, Data(u), Data(s), Data(v), full);
}

// No buffer is passed for the left factor, which comes back in a. Afterwards a is cut to k
// columns: a 3 × 5 matrix has k = 3 and ends as 3 × 3.
template <class T>
ErrorCode DecomposeInPlace(ArrayHandle<T, 2> a, ArrayHandle<T, 1> s, ArrayHandle<T, 2> v) {
  if (IsEmpty(a)) return kErrEmptyInput;
  const int32_t m = Rows(a), n = Cols(a), k = std::min(m, n);
  QUERN_TRY(Resize(v, n, k));
  QUERN_TRY(Resize(s, k));
  QUERN_TRY(quern::SVDDri(Data(a), m, n, nullptr, quern::Parts(Data(s)), Data(v), false));
  // Singular values are real, so the core writes k real numbers into the memory of s. If s is a
  // complex vector, they must then be spread out to complex elements.
  if constexpr (quern::kIsComplex<T>) quern::WidenInPlace(Data(s), k);
  // A block that the host will not shrink has room enough.
  if (Resize(a, m, k) != kOk) (*a)->dims[1] = k;
  return kOk;
}

// Only s is sized, and no memory for either set of vectors is requested: a 5 × 3 matrix gives 3
// values.
template <class T>
ErrorCode SingularValues(ArrayHandle<T, 2> a, RealVector s) {
  if (IsEmpty(a)) return kErrEmptyInput;
  QUERN_TRY(Resize(s, std::min(Rows(a), Cols(a))));
  return quern::SVDS(Data(a), Rows(a), Cols(a), Data(s));
}

}  // namespace

ErrorCode SVDEx_head(RealMatrix a, int32_t full, RealMatrix u, RealVector s, RealMatrix v) {
  return EmptyOnError(Decompose(a, full, u, s, v), u, v, s);
}

ErrorCode CxSVDEx_head(ComplexMatrix a, int32_t full, ComplexMatrix u, RealVector s, ComplexMatrix v) {
  return EmptyOnError(Decompose(a, full, u, s, v), u, v, s);
}

HostStatus SVD_head(RealMatrix a, RealVector s, RealMatrix v, ErrorCode* errorOut) {
  return Report(DecomposeInPlace(a, s, v), errorOut, s, v, a);
}

HostStatus CxSVD_head(ComplexMatrix a, ComplexVector s, ComplexMatrix v, ErrorCode* errorOut) {
  return Report(DecomposeInPlace(a, s, v), errorOut, s, v, a);
}

HostStatus SVDS_head(RealMatrix a, RealVector s, ErrorCode* errorOut) {
  return Report(SingularValues(a, s), errorOut, s);
}

HostStatus CxSVDS_head(ComplexMatrix a, RealVector s, ErrorCode* errorOut) {
  return Report(SingularValues(a, s), errorOut, s);
}
