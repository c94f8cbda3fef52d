#include "linalg/matrices.h"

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

TYPED_TEST(Hessenberg, BalancingIsUndoneExactly) {
  using T = TypeParam;
  const Matrix<T> a = Unbalanced<T>();
  for (const int32_t job : {kBalanceNone, kBalancePermute, kBalanceScale, kBalanceBoth}) {
    SCOPED_TRACE(job);
    Matrix<T> balanced = a, right = Identity<T>(6), left = right;
    Vector<> scale;
    int32_t ilo, ihi;
    ASSERT_EQ(this->Balance()(balanced, job, &ilo, &ihi, scale), kOk);
    EXPECT_EQ(ilo, job & kBalancePermute ? 1 : 0);
    EXPECT_EQ(ihi, job & kBalancePermute ? 4 : 5);
    EXPECT_EQ(Norm(balanced) < 0.01 * Norm(a), (job & kBalanceScale) != 0);

    ASSERT_EQ(this->Undo()(right, job, kEigenvectorSideRight, ilo, ihi, scale), kOk);
    ASSERT_EQ(this->Undo()(left, job, kEigenvectorSideLeft, ilo, ihi, scale), kOk);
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
    EXPECT_EQ(a.emptied() && scale.emptied() && ilo == -7, status != kOk);
  }
}

TYPED_TEST(Hessenberg, ChecksIndicesBeforeLapackUsesThem) {
  using T = TypeParam;
  for (const double row : {0.0, 4.0, 1e300, iDNaN}) {
    for (const Vector<>& scale : {Vector<>{row, 1, 3}, Vector<>{1, 1, row}}) {
      Matrix<T> v = Identity<T>(3);
      EXPECT_EQ(this->Undo()(v, kBalanceScale, 0, 1, 1, scale), kOk);
      EXPECT_EQ(this->Undo()(v, kBalancePermute, 0, 1, 1, scale), kErrIndexOutOfRange);
      EXPECT_TRUE(v.emptied());
    }
  }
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
