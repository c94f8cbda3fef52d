/*
 * Splits a matrix into an orthogonal or unitary factor and a triangular one, optionally with
 * column pivoting. There are two routes: FactorByMode lets the caller choose pivoting and the size
 * of the factors, while FactorByMethod always produces full factors and passes a method number to
 * the core. Both size q and r through SizeFactors before any numeric work.
 */
#include "linalg/qr.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace {

// For a 5 × 3 matrix, kQrFull gives q 5 × 5 and r 5 × 3. The other modes give r 3 × 3, with q 5 ×
// 3, or 0 × 0 under kQrOnlyR. The range test relies on kQrFull and kQrOnlyR being the lowest and
// highest modes.
template <class T>
ErrorCode SizeFactors(ArrayHandle<T, 2> a, int32_t mode, ArrayHandle<T, 2> q, ArrayHandle<T, 2> r) {
  if (IsEmpty(a)) return kErrEmptyInput;
  if (mode < kQrFull || mode > kQrOnlyR) return kErrInvalidSelector;
  const int32_t m = Rows(a), n = Cols(a), inner = mode == kQrFull ? m : std::min(m, n);
  QUERN_TRY(mode == kQrOnlyR ? Resize(q, 0, 0) : Resize(q, m, inner));
  return Resize(r, inner, n);
}

template <class T>
ErrorCode FactorByMode(ArrayHandle<T, 2> a, int32_t pivot, int32_t mode, IntMatrix p, ArrayHandle<T, 2> q,
                       ArrayHandle<T, 2> r) {
  QUERN_TRY(SizeFactors(a, mode, q, r));
  const int32_t m = Rows(a), n = Cols(a);
  const bool economy = mode != kQrFull;
  // When only r is wanted q has no elements, so the core gets a null pointer in its place.
  T* const wanted_q = mode == kQrOnlyR ? nullptr : Data(q);
  if (!pivot) {
    Empty(p);
    return quern::QRWithoutPivot(Data(a), m, n, economy, wanted_q, Data(r));
  }
  const quern::Scratch<int32_t> permutation(n);
  if (!permutation) return kErrOutOfMemory;
  QUERN_TRY(quern::QRWithPivot(Data(a), m, n, economy, permutation, wanted_q, Data(r)));
  QUERN_TRY(ResizeToZeros(p, n, n));
  // permutation[j] is the row that holds the 1 of column j, counted from zero. With n = 3 and
  // permutation 2, 0, 1, the elements at 6, 1 and 5 are set; the others keep the zeros from
  // ResizeToZeros.
  for (int32_t j = 0; j < n; ++j) Data(p)[permutation[j] * n + j] = 1;
  return kOk;
}

template <class T>
ErrorCode FactorByMethod(ArrayHandle<T, 2> a, int32_t method, ArrayHandle<T, 2> q, ArrayHandle<T, 2> r) {
  QUERN_TRY(SizeFactors(a, kQrFull, q, r));
  if constexpr (quern::kIsComplex<T>) {
    return quern::Cxqrd(Data(a), Rows(a), Cols(a), method, Data(q), Data(r));
  } else {
    // The real core also writes a rank, which this entry point does not pass on.
    int32_t rank;
    return quern::QRDecomposition(Data(a), Rows(a), Cols(a), method, Data(q), Data(r), &rank);
  }
}

}  // namespace

ErrorCode QRDecH(RealMatrix a, int32_t pivot, int32_t mode, IntMatrix p, RealMatrix q, RealMatrix r) {
  return EmptyOnError(FactorByMode(a, pivot, mode, p, q, r), p, q, r);
}

ErrorCode CxQRDecH(ComplexMatrix a, int32_t pivot, int32_t mode, IntMatrix p, ComplexMatrix q, ComplexMatrix r) {
  return EmptyOnError(FactorByMode(a, pivot, mode, p, q, r), p, q, r);
}

HostStatus qrd_head(RealMatrix a, const int32_t* method, RealMatrix q, RealMatrix r, ErrorCode* errorOut) {
  return Report(FactorByMethod(a, *method, q, r), errorOut, q, r);
}

HostStatus Cxqrd_head(ComplexMatrix a, const int32_t* method, ComplexMatrix q, ComplexMatrix r, ErrorCode* errorOut) {
  return Report(FactorByMethod(a, *method, q, r), errorOut, q, r);
}
