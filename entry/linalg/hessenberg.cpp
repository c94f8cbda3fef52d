/*
 * Covers the steps around a nonsymmetric eigenvalue problem: balancing a matrix, reducing it to
 * Hessenberg form and mapping eigenvectors back. Balance produces ilo, ihi and scale; the
 * reduction takes the same ilo and ihi, and UndoBalance needs all three.
 */
#include "linalg/hessenberg.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode Balance(ArrayHandle<T, 2> a, int32_t job, int32_t* ilo, int32_t* ihi, RealVector scale) {
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  // One scale value is kept per row, which UndoBalance later requires.
  QUERN_TRY(Resize(scale, Rows(a)));
  return quern::MatrixBalance(job, Data(a), Rows(a), ilo, ihi, Data(scale), nullptr);
}

template <class T>
ErrorCode UndoBalance(ArrayHandle<T, 2> v, int32_t job, int32_t side, int32_t ilo, int32_t ihi, RealVector scale) {
  QUERN_TRY(CheckSquareThenNonEmpty(v));
  // A scale vector of another length cannot come from balancing a matrix of this order.
  if (Length(scale) != Rows(v)) return kErrLengthMismatch;
  // job, ilo, ihi and scale must be those of the earlier balancing, or the wrong permutation and
  // scaling would be undone.
  return quern::eigenVBack(job, side, Rows(v), ilo, ihi, Data(scale), Cols(v), Data(v), nullptr);
}

template <class T>
ErrorCode Hessenberg(ArrayHandle<T, 2> a, int32_t ilo, int32_t ihi, ArrayHandle<T, 2> q) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // q receives the transformation and has the shape of a, while the reduced matrix replaces a
  // itself.
  QUERN_TRY(ResizeLike(q, a));
  return quern::hessenbergdec(Data(a), Rows(a), ilo, ihi, nullptr, Data(q));
}

}  // namespace

ErrorCode MatrixBalance_head(RealMatrix a, int32_t job, int32_t* ilo, int32_t* ihi, RealVector scale) {
  // a is balanced in place, so it is given up on failure along with scale.
  return EmptyOnError(Balance(a, job, ilo, ihi, scale), a, scale);
}

ErrorCode CxMatrixBalance_head(ComplexMatrix a, int32_t job, int32_t* ilo, int32_t* ihi, RealVector scale) {
  return EmptyOnError(Balance(a, job, ilo, ihi, scale), a, scale);
}

ErrorCode EigenVBack_head(RealMatrix v, int32_t job, int32_t side, int32_t ilo, int32_t ihi, RealVector scale) {
  // scale is an input here and is kept on failure, unlike in balancing.
  return EmptyOnError(UndoBalance(v, job, side, ilo, ihi, scale), v);
}

ErrorCode CxEigenVBack_head(ComplexMatrix v, int32_t job, int32_t side, int32_t ilo, int32_t ihi, RealVector scale) {
  return EmptyOnError(UndoBalance(v, job, side, ilo, ihi, scale), v);
}

ErrorCode Hessenberg_head(RealMatrix a, int32_t ilo, int32_t ihi, RealMatrix q) {
  return EmptyOnError(Hessenberg(a, ilo, ihi, q), q, a);
}

ErrorCode CxHessenberg_head(ComplexMatrix a, int32_t ilo, int32_t ihi, ComplexMatrix q) {
  return EmptyOnError(Hessenberg(a, ilo, ihi, q), q, a);
}
