/*
 * Decomposes pairs of real and complex matrices and judges the factors by what they multiply back
 * to: U·C·Xᴴ must give A and V·S·Xᴴ must give B, with orthonormal columns in U and V. One helper
 * makes the call while it is constructed, so a test reads the status and the outputs from a single
 * object. The remaining tests pin the order of the values, the empty factors and the error codes.
 */
#include "linalg/matrices.h"

namespace quern::test {
namespace {

template <class T>
struct Gsvd {
  Gsvd(const Matrix<T>& a, const Matrix<T>& b, int32_t values_only, int32_t full)
      : status(Twin<T>(GSVD_head, CxGSVD_head)(a, b, values_only, full, sigma, u, v, x, c, s)) {}

  bool HasNoFactors() const { return u.emptied() && v.emptied() && x.emptied() && c.emptied() && s.emptied(); }

  // The outputs start with contents, so an empty one was emptied by the call. They are declared
  // before status because members are initialized in that order, and initializing status writes to
  // them.
  Vector<> sigma{7};
  Matrix<T> u{{7}}, v{{7}}, x{{7}};
  Matrix<> c{{7}}, s{{7}};
  ErrorCode status;
};

template <class T>
class GeneralizedSvd : public testing::Test {};
TYPED_TEST_SUITE(GeneralizedSvd, RealAndComplex);

TYPED_TEST(GeneralizedSvd, ReproducesBothMatrices) {
  using T = TypeParam;
  Random random;
  // The middle ones have a rank above m, for which part of the triangular factor comes from B.
  const int32_t shapes[][3] = {{1, 1, 1}, {7, 6, 4}, {6, 2, 4}, {2, 6, 4}, {3, 4, 5}, {2, 2, 6}};
  for (const auto& [m, p, n] : shapes) {
    for (const double scale : {1.0, 1e160, 1e-170}) {
      for (const int32_t full : {0, 1}) {
        SCOPED_TRACE(testing::Message() << m << ' ' << p << ' ' << n << ' ' << scale << ' ' << full);
        const Matrix<T> a = Scaled(random.Values<T>(m, n), scale), b = Scaled(random.Values<T>(p, n), scale);
        const Gsvd<T> g(a, b, false, full);
        ASSERT_EQ(g.status, kOk);
        EXPECT_EQ(g.u.cols(), full ? m : std::min(m, n));
        EXPECT_EQ(g.v.cols(), full ? p : std::min(p, n));
        EXPECT_LT(std::max(Orthogonality(g.u), Orthogonality(g.v)), kResidualBound);
        EXPECT_LT(Residual(Product(g.u, As<T>(g.c), Adjoint(g.x)), a), kResidualBound);
        EXPECT_LT(Residual(Product(g.v, As<T>(g.s), Adjoint(g.x)), b), kResidualBound);
      }
    }
  }
}

TYPED_TEST(GeneralizedSvd, ValuesRunFromInfinityToNaN) {
  // Column by column the ratios are 2/0, 6/4 and 0/0, hence infinity, 1.5 and NaN.
  const Gsvd<TypeParam> g({{0, 6, 0}, {2, 0, 0}}, {{0, -4, 0}}, true, 0);
  EXPECT_EQ(g.status, kOk);
  EXPECT_TRUE(AllNear(g.sigma, {iDInf, 1.5, iDNaN}, 1e-15));
  EXPECT_TRUE(g.HasNoFactors());
}

TYPED_TEST(GeneralizedSvd, Errors) {
  using M = Matrix<TypeParam>;
  const auto expect = [](ErrorCode status, const M& a, const M& b, int32_t full) {
    const Gsvd<TypeParam> g(a, b, false, full);
    EXPECT_EQ(g.status, status);
    EXPECT_TRUE(g.sigma.emptied() && g.HasNoFactors());
  };
  expect(kErrMatrixSizes, M(0, 2), M(2, 3), 0);
  expect(kErrEmptyInput, M(2, 2), M(0, 2), 0);
  expect(kErrInvalidSelector, M(2, 2), M(2, 2), 2);
  expect(kErrNonFinite, M(2, 2), M{{1, iDNaN}}, 1);
}

}  // namespace
}  // namespace quern::test
