/*
 * Factors positive definite matrices in full and packed storage, then solves and inverts with the
 * results and compares the two storages with each other. Most routines work in place, so a matrix
 * turns into its factor and then its inverse, and the order of the calls matters. Further tests
 * cover pivots near zero, imaginary parts on the diagonal, failing allocations and a variant that
 * works in memory given by the caller.
 */
#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class Cholesky : public testing::Test {};
TYPED_TEST_SUITE(Cholesky, RealAndComplex);

template <class T>
Matrix<T> PositiveDefinite(int32_t n) {
  // The seed is n, so calls with the same order give the same matrix. Having two more rows than
  // columns keeps the random root from losing rank.
  const Matrix<T> root = Random(n).Values<T>(n + 2, n), gram = Product(Adjoint(root), root);
  // Adding the adjoint makes the matrix exactly Hermitian, with a real diagonal, whatever rounding
  // did to the product.
  return Sum(gram, Adjoint(gram));
}

// The triangle that must not be read is spoilt throughout.
TYPED_TEST(Cholesky, FactorsSolvesAndInverts) {
  using T = TypeParam;
  Random random;
  for (const int32_t n : kSolverOrders) {
    // Products of two elements near 1e160 overflow and those near 1e-160 fall below the normal
    // range, so a factorisation that multiplies elements before taking roots would fail here.
    for (const double scale : {1.0, 1e160, 1e-160}) {
      const Matrix<T> a = Scaled(PositiveDefinite<T>(n), scale), sides = random.Values<T>(n, 7);
      const Vector<T> b = random.Values<T>(n);
      Matrix<T> u = TriangleOf(a, kTriangleUpper, 9), inverse = TriangleOf(a, kTriangleLower, 9), solutions;
      Vector<T> packed = Packed(a, kTriangleLower), x, in_place = b;

      EXPECT_EQ(CodeOf(Twin<T>(EqsByCholeskyDri_head, CxEqsByCholeskyDri_head), u, b, x), kOk);
      EXPECT_TRUE(Solves(a, x, b));
      for (const int32_t triangle : {kTriangleLower, kTriangleUpper}) {
        const auto solve = Twin<T>(EqsSetByCholeskyDri_head, CxEqsSetByCholeskyDri_head);
        EXPECT_EQ(solve(TriangleOf(a, triangle, 9), triangle, sides, solutions), kOk);
        EXPECT_TRUE(Solves(a, solutions, sides));
      }
      // The solve above must have left the upper triangle of u intact, since it is factored only
      // now. The factor then replaces it, with the other triangle cleared.
      EXPECT_EQ(CodeOf(Twin<T>(FullCholesky_head, CxFullCholesky_head), u), kOk);
      EXPECT_EQ(u, TriangleOf(u, kTriangleUpper));
      EXPECT_LT(Residual(Product(Adjoint(u), u), a), 2);
      EXPECT_EQ(CodeOf(Twin<T>(InvMatrixChoDri_head, CxInvMatrixChoDri_head), inverse), kOk);
      EXPECT_TRUE(Solves(a, inverse, Identity<T>(n)));
      EXPECT_EQ(inverse, Adjoint(inverse));

      EXPECT_EQ(CodeOf(Twin<T>(Cholesky_head, CxCholesky_head), packed), kOk);
      EXPECT_EQ(packed, Packed(Adjoint(u), kTriangleLower));
      // The solver takes the factor in packed, so it has to come before the inversion that
      // overwrites it.
      EXPECT_EQ(CodeOf(Twin<T>(CholeskyLinEqs_head, CxCholeskyLinEqs_head), packed, in_place), kOk);
      EXPECT_EQ(in_place, x);
      EXPECT_EQ(CodeOf(Twin<T>(Cholesky_InvMatrix_head, CxCholesky_InvMatrix_head), packed), kOk);
      EXPECT_EQ(packed, Packed(inverse, kTriangleLower));
    }
  }
}

TYPED_TEST(Cholesky, Refusals) {
  using T = TypeParam;
  // The last pivot decides: {1, 2, 1} leaves 1 - 4 = -3 and {1, 1, 1} leaves 0. A pivot of 1e-17
  // is refused for real elements and accepted for complex ones, and NaN passes in both. Four
  // elements fill no triangle, as orders 2 and 3 take 3 and 6.
  const struct {
    Vector<T> packed;
    ErrorCode error;
  } cases[] = {
      {{1, 2, 1}, kErrNotPositiveDefinite},
      {{1, 1, 1}, kErrNotPositiveDefinite},
      {{1, 0, 1e-17}, kIsComplex<T> ? kOk : kErrNotPositiveDefinite},
      {{1, 0, 1e-15}, kOk},
      {{1, iDNaN, 1}, kOk},
      {{1, 0, 0, 1}, kErrNotSquare},
      {{}, kErrEmptyInput},
  };
  for (const auto& [packed, error] : cases) {
    EXPECT_EQ(CodeOf(Twin<T>(Cholesky_head, CxCholesky_head), packed), error);
    EXPECT_EQ(packed.emptied(), error != kOk);
  }

  const auto solve = Twin<T>(EqsByCholeskyDri_head, CxEqsByCholeskyDri_head);
  Vector<T> x;
  // The NaN lies below the diagonal, in the triangle that does not enter the solution, and is
  // still refused.
  EXPECT_EQ(CodeOf(solve, Matrix<T>{{1, 0}, {iDNaN, 1}}, Vector<T>(2), x), kErrNonFinite);
  EXPECT_EQ(CodeOf(solve, Identity<T>(2), Vector<T>(5), x), kErrLengthMismatch);
  // Both the shape and the length are wrong here, and the real and complex routines report
  // different ones.
  EXPECT_EQ(CodeOf(solve, Matrix<T>(2, 3), Vector<T>(5), x), kIsComplex<T> ? kErrLengthMismatch : kErrNotSquare);
  EXPECT_EQ(CodeOf(Twin<T>(CholeskyLinEqs_head, CxCholeskyLinEqs_head), Vector<T>(3), Vector<T>(3)),
            kErrLengthMismatch);

  Matrix<T> a{{1, 2}, {2, 1}}, solutions;
  ErrorCode error;
  // The bad selector must leave a as it was, for the next call factors it and finds 1 - 2 * 2 =
  // -3.
  EXPECT_EQ(Twin<T>(EqsSetByCholeskyDri_head, CxEqsSetByCholeskyDri_head)(a, 2, a, solutions), kErrInvalidSelector);
  EXPECT_EQ(Twin<T>(FullCholesky_head, CxFullCholesky_head)(a, &error), kErrNotPositiveDefinite);
  EXPECT_EQ(error, kErrNotPositiveDefinite);
  EXPECT_TRUE(a.emptied());
}

TEST(Cholesky, ImaginaryPartsOfTheDiagonalAreLeftAlone) {
  // The first pivot is sqrt(4) = 2, the element below it -2i / 2 = -i, and the last pivot sqrt(5 -
  // 1) = 2. The imaginary parts 3 and 7 stay in place without entering the arithmetic.
  const Vector<Complex> packed{{4, 3}, {0, -2}, {5, 7}};
  EXPECT_EQ(CodeOf(CxCholesky_head, packed), kOk);
  EXPECT_EQ(packed, (Vector<Complex>{{2, 3}, {0, -1}, {2, 7}}));
  EXPECT_EQ(CodeOf(CxCholesky_InvMatrix_head, packed), kOk);
  // The matrix has determinant 4 * 5 - 4 = 16, so the inverse holds 5/16, 2i/16 and 4/16, and the
  // imaginary parts of the diagonal are gone.
  EXPECT_EQ(packed, (Vector<Complex>{0.3125, {0, 0.125}, 0.25}));
}

// At an order that is factored by blocks as well as at a small one.
TYPED_TEST(Cholesky, RefusesAndKeepsTheDiagonalAtEveryOrder) {
  using T = TypeParam;
  for (const int32_t n : {3, 130}) {
    SCOPED_TRACE(n);
    // In an identity the doubtful pivot comes last, so it is met only after the rest has been
    // factored.
    const auto with_last = [n](T last) {
      Matrix<T> a = Identity<T>(n);
      a(n - 1, n - 1) = last;
      return a;
    };
    const struct {
      Matrix<T> a;
      ErrorCode error;
    } cases[] = {
        {with_last(-1), kErrNotPositiveDefinite},
        {with_last(1e-17), kIsComplex<T> ? kOk : kErrNotPositiveDefinite},
        {with_last(1e-15), kOk},
        {with_last(iDNaN), kOk},
    };
    for (const auto& [a, error] : cases) {
      Matrix<T> u = a;
      Vector<T> packed = Packed(a, kTriangleLower);
      EXPECT_EQ(CodeOf(Twin<T>(Cholesky_head, CxCholesky_head), packed), error);
      ErrorCode full_error;
      EXPECT_EQ(Twin<T>(FullCholesky_head, CxFullCholesky_head)(u, &full_error), error);
    }

    if constexpr (kIsComplex<T>) {
      const Matrix<T> a = PositiveDefinite<T>(n);
      Matrix<T> u = a, tilted_u = a;
      // Imaginary parts added before factoring must come out just as if they had been added to the
      // finished factor.
      for (int32_t i = 0; i < n; ++i) tilted_u(i, i) += Complex(0, i + 1);
      Vector<T> packed = Packed(a, kTriangleLower), tilted = Packed(tilted_u, kTriangleLower);
      EXPECT_EQ(CodeOf(CxCholesky_head, packed), kOk);
      EXPECT_EQ(CodeOf(CxCholesky_head, tilted), kOk);
      EXPECT_EQ(CodeOf(CxFullCholesky_head, u), kOk);
      EXPECT_EQ(CodeOf(CxFullCholesky_head, tilted_u), kOk);
      for (int32_t i = 0; i < n; ++i) {
        u(i, i) += Complex(0, i + 1);
        // Diagonal element i follows i columns of shrinking length: for n = 3 the diagonal is at
        // 0, 3 and 5.
        packed[i * (2 * n - i + 1) / 2] += Complex(0, i + 1);
      }
      EXPECT_EQ(tilted_u, u);
      EXPECT_EQ(tilted, packed);
    }
  }
}

// A large factor needs memory of its own for the blocks, and makes do without it.
TYPED_TEST(Cholesky, FactorsByBlocksOrInOrderAsMemoryAllows) {
  using T = TypeParam;
  const int32_t n = 130;
  const Matrix<T> a = PositiveDefinite<T>(n);
  for (int32_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    Vector<T> packed = Packed(a, kTriangleLower);
    Matrix<T> u = a;
    ErrorCode error;
    // The matrices are built before the failure is armed, so that their own allocations do not use
    // it up.
    FailAllocation(nth);
    EXPECT_EQ(CodeOf(Twin<T>(Cholesky_head, CxCholesky_head), packed), kOk);
    // This call tells whether the packed routine met the failure and also arms the next one for
    // the full routine.
    const bool failed = FailAllocation(nth) == 0;
    const ErrorCode full_error = Twin<T>(FullCholesky_head, CxFullCholesky_head)(u, &error);
    const bool full_failed = FailAllocation(0) == 0;
    // Once nth exceeds the allocations of both routines, no further failure can be provoked.
    if (!failed && !full_failed) break;

    const auto lower =
        Tabulate<T>(n, n, [&](int32_t i, int32_t j) { return i < j ? T{} : packed[j * (2 * n - j + 1) / 2 + i - j]; });
    EXPECT_LT(Residual(Product(lower, Adjoint(lower)), a), 2);
    // The packed routine has to succeed without its memory, whereas the full one may give up, but
    // only if an allocation did fail.
    EXPECT_TRUE(full_error == kOk || (full_failed && full_error == kErrOutOfMemory));
    if (full_error == kOk) {
      EXPECT_LT(Residual(Product(Adjoint(u), u), a), 2);
    }
  }
}

TEST(Cholesky, PreallocatedInverseNeedsNoMemory) {
  const Matrix<> a = PositiveDefinite<double>(9), inverse = TriangleOf(a, kTriangleLower, 9);
  // The packed copy of order 9 takes 9 * 10 / 2 = 45 elements, and the calls with 44 and 8 below
  // are each one short.
  const Vector<> packed(45), work(9);
  const int64_t allocations = AllocationCount();
  EXPECT_EQ(PreallocInvMatrixChoDri_H(inverse, packed, work), kOk);
  EXPECT_EQ(AllocationCount(), allocations);
  EXPECT_TRUE(Solves(a, inverse, Identity(9)));
  EXPECT_EQ(packed, Packed(inverse, kTriangleLower));

  // A pivot of 1e-17 is accepted here, unlike in the real packed factorisation, and an empty
  // matrix is no error either.
  EXPECT_EQ(PreallocInvMatrixChoDri_H(Matrix<>{{1, 0}, {0, 1e-17}}, packed, work), kOk);
  EXPECT_EQ(PreallocInvMatrixChoDri_H(Matrix<>{{1, 2}, {2, 1}}, packed, work), kErrNotPositiveDefinite);
  EXPECT_EQ(PreallocInvMatrixChoDri_H(Matrix<>(), packed, work), kOk);
  EXPECT_EQ(PreallocInvMatrixChoDri_H(Matrix<>(3, 2), packed, work), kErrNotSquare);
  EXPECT_EQ(PreallocInvMatrixChoDri_H(a, Vector<>(44), work), kErrInconsistentSizes);
  EXPECT_EQ(PreallocInvMatrixChoDri_H(a, packed, Vector<>(8)), kErrInconsistentSizes);
  // The matrix is built anew from the same seed to show that the refused calls did not touch a.
  EXPECT_EQ(a, PositiveDefinite<double>(9));
}

}  // namespace
}  // namespace quern::test
