/*
 * Computes Schur forms of one square matrix, and QZ forms and generalized eigenvalues of a pair of
 * equal order. Input matrices double as outputs in the Schur and QZ paths, which is why the entry
 * points list them among the results given to EmptyOnError. The shorter entry points forward to
 * the fuller ones with sorting off and, for QZ, a fixed stage. Real and complex versions share
 * templates that choose the matching core by element type.
 */
#include "linalg/schur.h"

#include "entry/linalg/shapes.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace {

// a is read and then overwritten with the Schur form. Eigenvalues are complex even for a real
// matrix, whose eigenvalues may come in conjugate pairs. Without want_u, u is emptied and the core
// gets null for it.
template <class T>
ErrorCode SchurForm(ArrayHandle<T, 2> a, bool want_u, int32_t sort, ArrayHandle<T, 2> u, ComplexVector eigenvalues) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  if (!quern::IsSchurSort(sort)) return kErrInvalidSelector;
  if (want_u) {
    QUERN_TRY(ResizeLike(u, a));
  } else {
    Empty(u);
  }
  QUERN_TRY(Resize(eigenvalues, Rows(a)));
  return quern::Schur(Data(a), Rows(a), sort, nullptr, nullptr, want_u ? Data(u) : nullptr, Data(a), Data(eigenvalues));
}

// Both matrices must be square before they are compared, so 2 × 3 with 2 × 3 gives kErrNotSquare
// and 2 × 2 with 3 × 3 gives kErrMatrixSizes. Once the shapes agree, testing a for emptiness
// covers b too.
template <class T>
ErrorCode CheckPair(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b) {
  if (Rows(a) != Cols(a) || Rows(b) != Cols(b)) return kErrNotSquare;
  if (!SameShape(a, b)) return kErrMatrixSizes;
  return IsEmpty(a) ? kErrEmptyInput : kOk;
}

// The results replace a and b, and vectors is complex even for real input. stage goes to the core
// unchecked, unlike sort.
template <class T>
ErrorCode QZFactors(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, int32_t stage, int32_t sort, ComplexVector alpha,
                    ArrayHandle<T, 1> beta, ComplexMatrix vectors) {
  QUERN_TRY(CheckPair(a, b));
  if (!quern::IsSchurSort(sort)) return kErrInvalidSelector;
  const int32_t n = Rows(a);
  if (Resize(alpha, n) != kOk || Resize(beta, n) != kOk || Resize(vectors, n, n) != kOk) return kErrOutOfMemory;
  // One call expression serves both element types, so the real and complex cores must accept the
  // same order of arguments.
  const auto core = quern::Twin<T>(quern::QZ, quern::CxQZ);
  return core(Data(a), Data(b), n, stage, sort, nullptr, nullptr, Data(a), Data(b), Data(alpha), Data(beta),
              Data(vectors), nullptr);
}

// Unlike QZFactors this keeps the transformations, in q and z, and lets the caller ask for right
// vectors, left vectors, both or neither. kQZVectorsNone empties both vector arrays; when one side
// is asked for, the other array is not touched.
template <class T>
ErrorCode QZForm(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> q, ArrayHandle<T, 2> z,
                 ComplexVector alpha, ArrayHandle<T, 1> beta, int32_t job, ArrayHandle<T, 2> right,
                 ArrayHandle<T, 2> left) {
  QUERN_TRY(CheckPair(a, b));
  const int32_t n = Rows(a);
  const bool want_right = job == kQZVectorsRight || job == kQZVectorsBoth;
  const bool want_left = job == kQZVectorsLeft || job == kQZVectorsBoth;
  QUERN_TRY(Resize(q, n, n));
  QUERN_TRY(Resize(z, n, n));
  QUERN_TRY(Resize(alpha, n));
  QUERN_TRY(Resize(beta, n));
  if (job == kQZVectorsNone) Empty(right), Empty(left);
  if (want_right) QUERN_TRY(Resize(right, n, n));
  if (want_left) QUERN_TRY(Resize(left, n, n));

  // Without sorting no exchange can be refused, so there is never cause for a second attempt by the driver.
  const auto call = [&](auto core, auto... use_driver) {
    // a and b appear twice, as input and as output. A side that was not asked for is passed as
    // null, so its array need not have room.
    return core(Data(a), Data(b), n, quern::kQZAdjointQ, kQZStageSchur, kSchurSortNone, use_driver..., Data(a), Data(b),
                Data(q), Data(z), Data(alpha), Data(beta), want_right ? Data(right) : nullptr,
                want_left ? Data(left) : nullptr);
  };
  // The real core takes one more argument than the complex one, just before the outputs. The
  // parameter pack supplies it as false for real elements and expands to nothing for complex ones.
  if constexpr (quern::kIsComplex<T>) {
    return call(quern::cxTmiQZ);
  } else {
    return call(quern::tmiQZ, false);
  }
}

// want_vectors must be exactly 0 or 1, so 2 gives kErrInvalidSelector. beta is needed only during
// the calculation and stays in scratch memory, whereas QZFactors returns it.
template <class T>
ErrorCode GeneralizedEigen(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, int32_t want_vectors, ComplexVector eigenvalues,
                           ComplexMatrix vectors) {
  QUERN_TRY(CheckPair(a, b));
  if (want_vectors != 0 && want_vectors != 1) return kErrInvalidSelector;
  const int32_t n = Rows(a);
  const quern::Scratch<T> beta(n);
  if (!want_vectors) Empty(vectors);
  // The tests run from left to right and stop at the first failure; vectors is resized only if it
  // was asked for. All three failures give kErrOutOfMemory.
  if (!beta || Resize(eigenvalues, n) != kOk || (want_vectors && Resize(vectors, n, n) != kOk)) return kErrOutOfMemory;
  const auto core = quern::Twin<T>(quern::GenEigenEx, quern::CxGenEigenEx);
  QUERN_TRY(core(Data(a), Data(b), n, Data(eigenvalues), beta, nullptr, want_vectors ? Data(vectors) : nullptr));
  // Until this step eigenvalues holds only the numerators. A numerator of 6 with a beta of 2
  // stands for the eigenvalue 3. If the core fails, the function has already returned and no
  // division takes place.
  quern::DivideByBeta(Data(eigenvalues), beta.data(), n);
  return kOk;
}

}  // namespace

// wantU becomes a bool on the way to SchurForm, so any nonzero value asks for u.
ErrorCode Schur80_head(RealMatrix a, int32_t wantU, int32_t sort, RealMatrix u, ComplexVector eigenvalues) {
  return EmptyOnError(SchurForm(a, wantU, sort, u, eigenvalues), u, a, eigenvalues);
}

ErrorCode CxSchur80_head(ComplexMatrix a, int32_t wantU, int32_t sort, ComplexMatrix u, ComplexVector eigenvalues) {
  return EmptyOnError(SchurForm(a, wantU, sort, u, eigenvalues), u, a, eigenvalues);
}

ErrorCode Schur_head(RealMatrix a, int32_t wantU, RealMatrix u, ComplexVector eigenvalues) {
  return Schur80_head(a, wantU, kSchurSortNone, u, eigenvalues);
}

ErrorCode CxSchur_head(ComplexMatrix a, int32_t wantU, ComplexMatrix u, ComplexVector eigenvalues) {
  return CxSchur80_head(a, wantU, kSchurSortNone, u, eigenvalues);
}

ErrorCode QZ80_head(RealMatrix a, RealMatrix b, int32_t stage, int32_t sort, ComplexVector alpha, RealVector beta,
                    ComplexMatrix vectors) {
  return EmptyOnError(QZFactors(a, b, stage, sort, alpha, beta, vectors), a, b, alpha, beta, vectors);
}

ErrorCode CxQZ80_head(ComplexMatrix a, ComplexMatrix b, int32_t stage, int32_t sort, ComplexVector alpha,
                      ComplexVector beta, ComplexMatrix vectors) {
  return EmptyOnError(QZFactors(a, b, stage, sort, alpha, beta, vectors), a, b, alpha, beta, vectors);
}

// The stage is fixed at kQZStageHessenberg here, while TmiQZ_head reaches the core with
// kQZStageSchur.
ErrorCode QZ_head(RealMatrix a, RealMatrix b, ComplexVector alpha, RealVector beta, ComplexMatrix vectors) {
  return QZ80_head(a, b, kQZStageHessenberg, kSchurSortNone, alpha, beta, vectors);
}

ErrorCode CxQZ_head(ComplexMatrix a, ComplexMatrix b, ComplexVector alpha, ComplexVector beta, ComplexMatrix vectors) {
  return CxQZ80_head(a, b, kQZStageHessenberg, kSchurSortNone, alpha, beta, vectors);
}

ErrorCode TmiQZ_head(RealMatrix a, RealMatrix b, RealMatrix q, RealMatrix z, ComplexVector alpha, RealVector beta,
                     int32_t job, RealMatrix right, RealMatrix left) {
  return EmptyOnError(QZForm(a, b, q, z, alpha, beta, job, right, left), a, b, q, z, alpha, beta, right, left);
}

ErrorCode CxTmiQZ_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix q, ComplexMatrix z, ComplexVector alpha,
                       ComplexVector beta, int32_t job, ComplexMatrix right, ComplexMatrix left) {
  return EmptyOnError(QZForm(a, b, q, z, alpha, beta, job, right, left), a, b, q, z, alpha, beta, right, left);
}

// a and b are not among the results handed to EmptyOnError, since the core is given separate
// places for its output.
ErrorCode GenEigenEx_head(RealMatrix a, RealMatrix b, int32_t wantVectors, ComplexVector eigenvalues,
                          ComplexMatrix vectors) {
  return EmptyOnError(GeneralizedEigen(a, b, wantVectors, eigenvalues, vectors), eigenvalues, vectors);
}

ErrorCode CxGenEigenEx_head(ComplexMatrix a, ComplexMatrix b, int32_t wantVectors, ComplexVector eigenvalues,
                            ComplexMatrix vectors) {
  return EmptyOnError(GeneralizedEigen(a, b, wantVectors, eigenvalues, vectors), eigenvalues, vectors);
}
