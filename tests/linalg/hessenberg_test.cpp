/*
 * Checks balancing, its reversal on eigenvectors and the unitary reduction to Hessenberg form, for
 * real and complex matrices. Balancing yields the range ilo to ihi, counted from zero, and a scale
 * vector; the reversal needs both, and the reduction works on that range. Calls of the reduction
 * pass through a wrapper that is strict about workspace, so a size that is too small fails
 * whichever test caused it.
 */
#include "linalg/matrices.h"

// The program's calls of the Hessenberg reduction come here (the link diverts them), to a LAPACK that answers its
// workspace query as reference LAPACK 3.12 does: with 1 when there is nothing to reduce, a size that the same routine
// then refuses below the order. Where that build would end the process, this fails the test and carries on with room
// enough.
namespace {

template <class T, class Routine>
void WithStrictWorkspace(Routine reduce, const int32_t* n, const int32_t* ilo, const int32_t* ihi, T* a,
                         const int32_t* lda, T* tau, T* work, const int32_t* lwork, int32_t* info) {
  if (*lwork == -1 && *ihi - *ilo + 1 <= 1) {
    work[0] = 1;
    *info = 0;
  } else if (*lwork != -1 && *lwork < std::max(1, *n)) {
    // A caller that takes the query's 1 at its word for order 6 lands here, since 1 < max(1, 6).
    ADD_FAILURE() << "a workspace of " << *lwork << " for order " << *n;
    std::vector<T> room(std::max(1, *n));
    const auto size = static_cast<int32_t>(room.size());
    reduce(n, ilo, ihi, a, lda, tau, room.data(), &size, info);
  } else {
    reduce(n, ilo, ihi, a, lda, tau, work, lwork, info);
  }
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

// Under the linker's wrap option a call of dgehrd_ resolves to __wrap_dgehrd_, and __real_dgehrd_
// to the library's own routine. The link relies on these exact names, so they need C linkage.
void __real_dgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, double* a, const int32_t* lda,
                    double* tau, double* work, const int32_t* lwork, int32_t* info);
void __real_zgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, Complex* a, const int32_t* lda,
                    Complex* tau, Complex* work, const int32_t* lwork, int32_t* info);

void __wrap_dgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, double* a, const int32_t* lda,
                    double* tau, double* work, const int32_t* lwork, int32_t* info) {
  WithStrictWorkspace(__real_dgehrd_, n, ilo, ihi, a, lda, tau, work, lwork, info);
}

void __wrap_zgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, Complex* a, const int32_t* lda,
                    Complex* tau, Complex* work, const int32_t* lwork, int32_t* info) {
  WithStrictWorkspace(__real_zgehrd_, n, ilo, ihi, a, lda, tau, work, lwork, info);
}

}  // extern "C"
#pragma GCC visibility pop

namespace quern::test {
namespace {

template <class T>
class Hessenberg : public testing::Test {
 protected:
  static constexpr auto Balance() { return Twin<T>(MatrixBalance_head, CxMatrixBalance_head); }
  static constexpr auto Undo() { return Twin<T>(EigenVBack_head, CxEigenVBack_head); }
  static constexpr auto Reduce() { return Twin<T>(Hessenberg_head, CxHessenberg_head); }
};
TYPED_TEST_SUITE(Hessenberg, RealAndComplex);

// Graded by factors of 1000, with one eigenvalue isolated in row 1 and another in column 3.
template <class T>
Matrix<T> Unbalanced() {
  Random random;
  return Tabulate<T>(6, 6, [&](int32_t i, int32_t j) {
    // Row 1 and column 3 keep only their diagonal entries, which are therefore eigenvalues.
    // Elsewhere the factor runs from 1e-15 at (0, 5) to 1e15 at (5, 0), a grading that a diagonal
    // scaling can remove.
    return i != j && (i == 1 || j == 3) ? T(0) : random.Value<T>() * std::pow(1000.0, i - j);
  });
}

TYPED_TEST(Hessenberg, IsAUnitarySimilarity) {
  for (const auto& kind : SquareKinds<TypeParam>()) {
    SCOPED_TRACE(kind.name);
    Matrix<TypeParam> h = kind.a, q;
    ASSERT_EQ(this->Reduce()(h, 0, h.rows() - 1, q), kOk);
    EXPECT_TRUE(IsZeroBelow(h, 1));
    EXPECT_LT(Orthogonality(q), kResidualBound);
    EXPECT_LT(Residual(Product(q, h, Adjoint(q)), kind.a), kResidualBound);
  }
}

// With nothing to reduce a query may answer less than the routine then accepts.
TYPED_TEST(Hessenberg, GivesEveryVersionOfLapackTheWorkspaceItDocuments) {
  using T = TypeParam;
  const Matrix<T> a = Tabulate<T>(6, 6, [](int32_t i, int32_t j) { return i <= j ? T(1 + i + 2 * j) : T(0); });
  Matrix<T> h = a, q;
  // With ilo = ihi = 0 the active block has order 1, so the triangular input must come back
  // unchanged, with Q the identity.
  ASSERT_EQ(this->Reduce()(h, 0, 0, q), kOk);
  EXPECT_EQ(h, a);
  EXPECT_EQ(q, Identity<T>(6));
}

TYPED_TEST(Hessenberg, BalancingIsUndoneExactly) {
  using T = TypeParam;
  const Matrix<T> a = Unbalanced<T>();
  for (const int32_t job : {kBalanceNone, kBalancePermute, kBalanceScale, kBalanceBoth}) {
    SCOPED_TRACE(job);
    Matrix<T> balanced = a, right = Identity<T>(6), left = right;
    Vector<> scale;
    int32_t ilo, ihi;
    ASSERT_EQ(this->Balance()(balanced, job, &ilo, &ihi, scale), kOk);
    // Permuting moves the eigenvalue isolated by a column to the front and the one isolated by a
    // row to the end, which narrows the range from 0..5 to 1..4.
    EXPECT_EQ(ilo, job & kBalancePermute ? 1 : 0);
    EXPECT_EQ(ihi, job & kBalancePermute ? 4 : 5);
    // Only scaling lowers the norm, which the entries near 1e15 dominate; a permutation leaves it
    // as it was.
    EXPECT_EQ(Norm(balanced) < 0.01 * Norm(a), (job & kBalanceScale) != 0);

    ASSERT_EQ(this->Undo()(right, job, kEigenvectorSideRight, ilo, ihi, scale), kOk);
    ASSERT_EQ(this->Undo()(left, job, kEigenvectorSideLeft, ilo, ihi, scale), kOk);
    // The right vectors are multiplied by the scaling and the left ones by its inverse, so the two
    // products cancel. Equality can be exact because LAPACK scales by powers of two, which change
    // exponents and round nothing here.
    EXPECT_EQ(Product(right, balanced, Adjoint(left)), a);

    Matrix<T> h = balanced, q;
    ASSERT_EQ(this->Reduce()(h, ilo, ihi, q), kOk);
    EXPECT_LT(Residual(Product(q, h, Adjoint(q)), balanced), kResidualBound);
  }
}

TYPED_TEST(Hessenberg, BalancingRefusesToScaleNaN) {
  for (const auto& [job, status] :
       {std::pair{1, kOk}, {2, kErrNonFinite}, {3, kErrNonFinite}, {4, kErrInvalidSelector}}) {
    Matrix<TypeParam> a{{1, iDNaN}, {3, 4}};
    Vector<> scale;
    int32_t ilo = -7, ihi = -7;
    EXPECT_EQ(this->Balance()(a, job, &ilo, &ihi, scale), status);
    // A refused call empties the matrix and the scale vector but leaves the indices unwritten,
    // still at -7.
    EXPECT_EQ(a.emptied() && scale.emptied() && ilo == -7, status != kOk);
  }
}

TYPED_TEST(Hessenberg, ChecksIndicesBeforeLapackUsesThem) {
  using T = TypeParam;
  for (const double row : {0.0, 4.0, 1e300, iDNaN}) {
    // With ilo = ihi = 1, entries 0 and 2 of scale lie outside the active block and hold row
    // numbers counted from 1. For order 3, both 0 and 4 are just out of range, while 1e300 and NaN
    // fit no int32_t.
    for (const Vector<>& scale : {Vector<>{row, 1, 3}, Vector<>{1, 1, row}}) {
      Matrix<T> v = Identity<T>(3);
      // Without permuting, those two entries are not used as row numbers, so the same vector is
      // accepted.
      EXPECT_EQ(this->Undo()(v, kBalanceScale, 0, 1, 1, scale), kOk);
      EXPECT_EQ(this->Undo()(v, kBalancePermute, 0, 1, 1, scale), kErrIndexOutOfRange);
      EXPECT_TRUE(v.emptied());
    }
  }
  // The pairs break 0 <= ilo <= ihi < 3 in turn: a negative start, an end past the last row, and a
  // start after the end.
  for (const auto& [ilo, ihi] : {std::pair{-1, 2}, {0, 3}, {2, 1}}) {
    Matrix<T> a = Identity<T>(3), q;
    EXPECT_EQ(this->Undo()(Identity<T>(3), kBalanceNone, 0, ilo, ihi, Vector<>(3)), kErrIndexOutOfRange);
    EXPECT_EQ(this->Reduce()(a, ilo, ihi, q), kErrIndexOutOfRange);
    EXPECT_TRUE(a.emptied() && q.emptied());
  }
}

TYPED_TEST(Hessenberg, ChecksShapesAndValues) {
  using M = Matrix<TypeParam>;
  int32_t ilo, ihi;
  EXPECT_EQ(this->Balance()(M(0, 3), 0, &ilo, &ihi, Vector<>()), kErrEmptyInput);
  EXPECT_EQ(this->Reduce()(M(0, 3), 0, 0, M()), kErrNotSquare);
  EXPECT_EQ(this->Reduce()(M{{1, 2}, {iDInf, 4}}, 0, 1, M()), kErrNonFinite);
  EXPECT_EQ(this->Undo()(M(2, 2), 0, 0, 0, 1, Vector<>(3)), kErrLengthMismatch);
  EXPECT_EQ(this->Undo()(M(2, 2), -1, 0, 0, 1, Vector<>(2)), kErrInvalidSelector);
}

}  // namespace
}  // namespace quern::test
