/*
 * Checks QR factorisations by what defines them: the factors multiply back to the input, Q has
 * orthonormal columns and R is exactly zero below its diagonal. The typed tests go through the
 * exports, by mode and by method, for real and complex elements. The Givens tests reach special
 * cases, one of them through the kernel QRDecomposition.
 */
#include "linalg/qr.h"

#include "linalg/matrices.h"

namespace quern::test {
namespace {

template <class T>
class QR : public testing::Test {};
TYPED_TEST_SUITE(QR, RealAndComplex);

template <class T>
void ExpectFactors(const Matrix<T>& a, const Matrix<T>& q, const Matrix<T>& r) {
  EXPECT_LT(Residual(Product(q, r), a), kResidualBound);
  EXPECT_LT(Orthogonality(q), kResidualBound);
  EXPECT_EQ(r, Tabulate<T>(r.rows(), r.cols(), [&](int32_t i, int32_t j) { return j < i ? T{} : r(i, j); }));
}

TYPED_TEST(QR, FactorsInEveryModeWithAndWithoutPivoting) {
  using T = TypeParam;
  const auto factor = Twin<T>(QRDecH, CxQRDecH);
  for (const auto& [name, a, rank] : MatrixKinds<T>()) {
    SCOPED_TRACE(name);
    const int32_t k = std::min(a.rows(), a.cols());
    for (const int32_t pivot : {0, 7}) {
      Matrix<int32_t> p(1, 1);
      Matrix<T> q, r, r_alone;
      for (const int32_t mode : {kQrFull, kQrEconomy}) {
        ASSERT_EQ(factor(a, pivot, mode, p, q, r), kOk);
        ASSERT_EQ(q.cols(), mode == kQrFull ? a.rows() : k);
        EXPECT_EQ(p.emptied(), !pivot);
        // With pivoting the factors belong to A·P, so the permutation is applied first.
        ExpectFactors(pivot ? Product(a, As<T>(p)) : a, q, r);
      }
      // Pivoting orders the diagonal of R by falling modulus. Past the rank there is rounding
      // noise, which need not be ordered.
      for (int32_t i = 1; pivot && i < rank; ++i) EXPECT_LE(Abs(r(i, i)), Abs(r(i - 1, i - 1)) * (1 + 1e-8));
      // r still holds the economy factor from the last pass of the loop above, and r_alone is
      // compared with that.
      ASSERT_EQ(factor(a, pivot, kQrOnlyR, p, q, r_alone), kOk);
      EXPECT_TRUE(q.emptied());
      EXPECT_LT(Residual(r_alone, r), kResidualBound);
    }
  }
}

TYPED_TEST(QR, FactorsByEveryMethod) {
  using T = TypeParam;
  auto kinds = MatrixKinds<T>();
  // 1e-170 squared underflows to zero, and in the next matrix 1e308 + 1e308 exceeds the largest
  // double, about 1.8e308.
  kinds.push_back({"squares underflow", As<T>(Matrix<>{{1e-170, 2e-170}, {3e-170, 4e-170}}), 2});
  kinds.push_back({"sums overflow", As<T>(Matrix<>{{1e308, 1}, {1e308, 0}}), 2});
  for (const auto& [name, a, rank] : kinds) {
    for (const int32_t method : {kQrHouseholder, kQrGivens, kQrFastGivens}) {
      SCOPED_TRACE(name + ", method " + std::to_string(method));
      Matrix<T> q, r;
      ErrorCode error;
      Twin<T>(qrd_head, Cxqrd_head)(a, &method, q, r, &error);
      ASSERT_EQ(error, kOk);
      ASSERT_EQ(r.dims(), a.dims());
      ExpectFactors(a, q, r);
    }
  }
}

TYPED_TEST(QR, ReportsErrorsAndEmptiesTheFactors) {
  using T = TypeParam;
  const auto by_mode = Twin<T>(QRDecH, CxQRDecH);
  const auto by_method = Twin<T>(qrd_head, Cxqrd_head);
  const Matrix<T> a = Identity<T>(2), infinite = As<T>(Matrix<>{{1, 2}, {iDInf, 4}});
  Matrix<int32_t> p(1, 1);
  Matrix<T> q = a, r = a;
  EXPECT_EQ(by_mode(a, 1, 3, p, q, r), kErrInvalidSelector);
  EXPECT_TRUE(p.emptied() && q.emptied() && r.emptied());
  // An empty input is reported ahead of the invalid mode -1.
  EXPECT_EQ(by_mode(Matrix<T>(0, 4), 1, -1, p, q, r), kErrEmptyInput);
  EXPECT_EQ(by_mode(infinite, 1, kQrFull, p, q, r), kErrNonFinite);
  HostFailResize(3);
  EXPECT_EQ(by_mode(a, 1, kQrFull, p, q, r), kHostInjectedFailure);

  ErrorCode error;
  for (const int32_t method : {kQrHouseholder, kQrGivens, kQrFastGivens}) {
    by_method(infinite, &method, q, r, &error);
    EXPECT_EQ(error, kErrNonFinite);
    EXPECT_TRUE(q.emptied() && r.emptied());
  }
  // Method 3 is refused for real input and accepted for complex.
  by_method(a, In(3), q, r, &error);
  EXPECT_EQ(error, kIsComplex<T> ? kOk : kErrInvalidSelector);
}

TEST(GivensQR, DependentColumnStartsNoRow) {
  // Column 1 is zero and column 2 is twice column 0, so after the pivot 5 = √(3² + 4²) the next
  // one is found in column 3, and row 1 of R starts there with 2.
  const Matrix<> a{{3, 0, 6, 0}, {4, 0, 8, 0}, {0, 0, 0, 2}}, q(3, 3);
  for (const int32_t method : {kQrGivens, kQrFastGivens}) {
    const Matrix<> r = a;
    int32_t rank;
    ASSERT_EQ(QRDecomposition(r.data(), 3, 4, method, q.data(), nullptr, &rank), kOk);
    EXPECT_EQ(rank, 2);
    EXPECT_TRUE(AllNear(r, {{5, 0, 10, 0}, {0, 0, 0, 2}, {0, 0, 0, 0}}, 1e-14));
  }
}

// Down this column every fast transformation nearly doubles a scale factor.
TEST(GivensQR, FastScaleFactorsStayBounded) {
  constexpr int32_t kRows = 160;
  Matrix<> a = Random().Values(kRows, 3), q, r;
  // The last entry, 0.75^159, is about 1e-20, far from underflow, so the test strains the scale
  // factors and not the range of the input.
  for (int32_t i = 0; i < kRows; ++i) a(i, 0) = std::pow(0.75, i);
  ErrorCode error;
  qrd_head(a, In<int32_t>(kQrFastGivens), q, r, &error);
  ASSERT_EQ(error, kOk);
  ExpectFactors(a, q, r);
}

}  // namespace
}  // namespace quern::test
