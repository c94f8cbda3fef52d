/*
 * Solves with and inverts triangular matrices of real and complex elements, handed over once as a
 * full matrix and once packed. Solutions are checked against their right-hand sides, and the
 * packed inverse must equal the packed triangle of the full one. A cluster is solved with before
 * it is inverted, because the inversion replaces the packed values that the solve needs.
 */
#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class Triangular : public testing::Test {};
TYPED_TEST_SUITE(Triangular, RealAndComplex);

TYPED_TEST(Triangular, SolvesAndInverts) {
  using T = TypeParam;
  Random random;
  for (const int32_t n : kSolverOrders) {
    for (const int32_t triangle : {kTriangleLower, kTriangleUpper}) {
      // The squares of 1e160 and 1e-170 lie outside the range of a double, so products of two such
      // elements would overflow or vanish.
      for (const double scale : {1.0, 1e160, 1e-170}) {
        const Matrix<T> full = Scaled(Sum(random.Values<T>(n, n), Scaled(Identity<T>(n), 3.0)), scale);
        const Matrix<T> t = TriangleOf(full, triangle), sides = random.Values<T>(n, 13), inverse = full, solutions;
        const Vector<T> packed = Packed(full, triangle), b = random.Values<T>(n), x = b;
        Cluster<T> cluster = {packed, triangle};

        EXPECT_EQ(Twin<T>(TriEqsSetDri_head, CxTriEqsSetDri_head)(full, triangle, sides, solutions), kOk);
        EXPECT_TRUE(Solves(t, solutions, sides));
        EXPECT_EQ(CodeOf(Twin<T>(TriLinEqs_head, CxTriLinEqs_head), &cluster, x), kOk);
        EXPECT_TRUE(Solves(t, x, b));
        EXPECT_EQ(CodeOf(Twin<T>(InvMatrixTriDri_head, CxInvMatrixTriDri_head), inverse, &triangle), kOk);
        EXPECT_TRUE(Solves(t, inverse, Identity<T>(n)));
        EXPECT_EQ(CodeOf(Twin<T>(Tri_InvMatrix_head, CxTri_InvMatrix_head), &cluster), kOk);
        EXPECT_EQ(packed, Packed(inverse, triangle));
      }
    }
  }
}

TYPED_TEST(Triangular, Refusals) {
  using T = TypeParam;
  // Three packed values make a triangle of order 2, as 2 * 3 / 2 = 3, while no order gives 5; that
  // length is reported ahead of the selector.
  const struct {
    Vector<T> packed;
    int32_t triangle;
    ErrorCode solve, invert;
  } cases[] = {
      {{1, 1, 1e-17}, kTriangleLower, kErrSingular, kErrSingular},
      {{1e-9, 1, 1e-7}, kTriangleUpper, kIsComplex<T> ? kErrSingular : kOk, kOk},
      {{1, iDNaN, 1}, kTriangleLower, kErrNonFinite, kOk},
      {{1, 1, 1}, kTriangleSymmetric, kErrInvalidSelector, kErrInvalidSelector},
      {{1, 1, 1, 1, 1}, kTriangleSymmetric, kErrNotSquare, kErrNotSquare},
      {{}, kTriangleLower, kErrLengthMismatch, kErrEmptyInput},
  };
  for (const auto& expected : cases) {
    Cluster<T> cluster = {expected.packed, expected.triangle};
    const Vector<T> b(2);
    EXPECT_EQ(CodeOf(Twin<T>(TriLinEqs_head, CxTriLinEqs_head), &cluster, b), expected.solve);
    EXPECT_EQ(b.emptied(), expected.solve != kOk);
    // The case with a NaN needs the failed solve to leave the packed values alone, since the
    // inversion must still succeed on them.
    EXPECT_EQ(CodeOf(Twin<T>(Tri_InvMatrix_head, CxTri_InvMatrix_head), &cluster), expected.invert);
    EXPECT_EQ(expected.packed.emptied(), expected.invert != kOk);
  }
  EXPECT_EQ(CodeOf(Twin<T>(InvMatrixTriDri_head, CxInvMatrixTriDri_head), Identity<T>(2), In(2)), kErrInvalidSelector);
}

}  // namespace
}  // namespace quern::test
