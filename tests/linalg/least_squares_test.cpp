/*
 * Checks the pseudo-inverse, rank, norms, condition numbers and the family of least-squares
 * solvers against one another and against values worked out by hand. Three helpers wrap the
 * exports that report their error through a pointer, and also check that the value returned agrees
 * with that error. The pseudo-inverse is first held to Penrose's conditions and then serves as the
 * reference for the solvers, which should give P·b. Later tests cover tolerances, extreme
 * magnitudes, workspace sizes and iterative refinement.
 */
#include "linalg/least_squares.h"

#include "linalg/matrices.h"
#include "support/scale.h"

namespace quern::test {
namespace {

template <class T>
class LeastSquares : public testing::Test {};
TYPED_TEST_SUITE(LeastSquares, RealAndComplex);

// The export replaces its argument by the pseudo-inverse, so this takes a copy and returns it. A
// negative tolerance selects the built-in threshold.
template <class T>
Matrix<T> PseudoInverseOf(Matrix<T> a, double tolerance = -1) {
  ErrorCode error;
  Twin<T>(PseudoInverse_head, CxPseudoInverse_head)(a, &tolerance, &error);
  EXPECT_EQ(error, kOk);
  return a;
}

template <class T>
int32_t RankOf(const Matrix<T>& a, double tolerance = -1) {
  int32_t rank;
  ErrorCode error;
  Twin<T>(Rank_head, CxRank_head)(a, &tolerance, &rank, &error);
  // The rank is negative exactly when the call fails, so callers can test for -1 without seeing
  // the error.
  EXPECT_EQ(error == kOk, rank >= 0);
  return rank;
}

// A norm or a condition number, or else the error's code.
template <class Export, class T>
double Measure(Export measure, const Matrix<T>& a, int32_t type) {
  double value;
  ErrorCode error;
  measure(a, &type, &value, &error);
  // NaN marks failure only. An infinite condition number is a valid result and passes through as a
  // value.
  EXPECT_EQ(error != kOk, std::isnan(value));
  return error == kOk ? value : error;
}

TYPED_TEST(LeastSquares, PseudoInverseMeetsPenrosesConditionsAndTheSolversAgree) {
  using T = TypeParam;
  for (const auto& [name, a, rank] : MatrixKinds<T>()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RankOf(a), rank);
    const Matrix<T> p = PseudoInverseOf(a), ap = Product(a, p), pa = Product(p, a);
    // Rounding errors in P grow with the condition of A, so the residuals below are measured
    // against it. For a rank-deficient A this product still uses only the singular values that
    // were kept.
    const double condition = Norm(a) * Norm(p);
    EXPECT_LT(Residual(Product(ap, a), a, condition * Norm(a)), kResidualBound);
    EXPECT_LT(Residual(Product(pa, p), p, condition * Norm(p)), kResidualBound);
    EXPECT_LT(Residual(Adjoint(ap), ap, condition), kResidualBound);
    EXPECT_LT(Residual(Adjoint(pa), pa, condition), kResidualBound);

    const Matrix<T> b = Random().Values<T>(a.rows(), 3), x;
    // A deficient rank is a warning, not a failure: x is still filled, and must equal P·b, the
    // solution of least norm.
    EXPECT_EQ(Twin<T>(EqsSetBySVDDri_head, CxEqsSetBySVDDri_head)(a, b, x),
              rank < std::min(a.rows(), a.cols()) ? kWarnRankDeficient : kOk);
    EXPECT_LT(Residual(x, Product(p, b), Norm(p) * Norm(b)), kResidualBound);

    const Vector<T> rhs = Random().Values<T>(a.rows()), solution;
    const auto expect_solved = [&](ErrorCode status) {
      EXPECT_EQ(status, kOk);
      EXPECT_LT(Residual(AsColumn(solution), Product(p, AsColumn(rhs)), Norm(p) * Norm(rhs)), kResidualBound);
    };
    ErrorCode error;
    Twin<T>(GenLinEqs_head, CxGenLinEqs_head)(a, rhs, solution, &error);
    expect_solved(error);
    // These two solvers are called in their real form only. They take a workspace vector, for
    // which a temporary will do.
    if constexpr (!kIsComplex<T>) {
      expect_solved(GenLinEqs2010_head(a, rhs, solution, Vector<>(), -1));
      expect_solved(GenLinEqsbySVD2011_head(a, rhs, solution, 1, Vector<>(), 1e-13));
    }
  }
}

// Long systems are solved through a triangular factor, which the pseudo-inverse does not use. Rows beyond a thousand
// are reflected in segments; the columns are graded, or one is the sum of two others.
TYPED_TEST(LeastSquares, LongSystemsAgreeWithThePseudoInverse) {
  using T = TypeParam;
  const auto graded = [](Matrix<T> a) {
    // The last of six columns shrinks by 1e-10, yet the rank must stay 6: small columns are not
    // dependent ones.
    return Tabulate<T>(a.rows(), a.cols(), [&](int32_t i, int32_t j) { return a(i, j) * std::pow(1e-2, j); });
  };
  const auto dependent = [](Matrix<T> a) {
    // The last column becomes the sum of the first two, so five columns have rank 4 and the solver
    // must warn.
    for (int32_t i = 0; i < a.rows(); ++i) a(i, a.cols() - 1) = a(i, 0) + a(i, 1);
    return a;
  };
  Random random(7);
  const struct {
    const char* name;
    Matrix<T> a;
    int32_t rank;
  } cases[] = {
      {"just short of twice as long", random.Values<T>(39, 20), 20},
      {"twice as long", random.Values<T>(40, 20), 20},
      {"graded", graded(random.Values<T>(1300, 6)), 6},
      {"dependent", dependent(random.Values<T>(1100, 5)), 4},
  };
  for (const auto& [name, a, rank] : cases) {
    SCOPED_TRACE(name);
    const Matrix<T> p = PseudoInverseOf(a), b = Random(8).Values<T>(a.rows(), 2), x;
    ASSERT_EQ(Twin<T>(EqsSetBySVDDri_head, CxEqsSetBySVDDri_head)(a, b, x), rank < a.cols() ? kWarnRankDeficient : kOk);
    EXPECT_LT(Residual(x, Product(p, b), Norm(p) * Norm(b)), kResidualBound);
    // The residual is orthogonal to the columns.
    const Matrix<T> normal = Product(Adjoint(a), Difference(b, Product(a, x)));
    // The expected matrix is zero and offers no scale of its own, so the scale comes from the
    // terms that cancel, A·x and b, each multiplied by Aᴴ. The factor rows / cols allows for sums
    // that run over the many rows, about 217 for 1300 by 6.
    EXPECT_LT(Residual(normal, Matrix<T>(a.cols(), 2), Norm(a) * (Norm(a) * Norm(x) + Norm(b)) * a.rows() / a.cols()),
              kResidualBound);
  }
}

TYPED_TEST(LeastSquares, EachToleranceHasItsRule) {
  using T = TypeParam;
  for (const double scale : {1.0, 0x1p600}) {
    // The right side is the identity, so the solution x is itself the pseudo-inverse and can be
    // compared with one and two below.
    const Matrix<T> a = Scaled(Diagonal(Vector<T>{8, 2, 0x1p-70}), scale), b = Identity<T>(3), x;
    EXPECT_EQ(RankOf(a), 2);
    EXPECT_EQ(RankOf(a, 0), 3);
    EXPECT_EQ(RankOf(a, 1.9 * scale), 2);
    // The rank's tolerance is absolute and a value equal to it is dropped: 2 survives 1.9 but not
    // 2. No value exceeds NaN, which leaves rank 0, whereas the default removes just the tiny
    // third value.
    EXPECT_EQ(RankOf(a, 2 * scale), 1);
    EXPECT_EQ(RankOf(a, iDNaN), 0);
    const Matrix<T> one = Scaled(Diagonal(Vector<T>{0.125, 0, 0}), 1 / scale);
    const Matrix<T> two = Scaled(Diagonal(Vector<T>{0.125, 0.5, 0}), 1 / scale);
    EXPECT_EQ(PseudoInverseOf(a, 2 * scale), one);

    // The solvers drop the second value from 3·8·tolerance = 2 on.
    for (const double tolerance : {0.09, 0.08, 0.0, iDNaN}) {
      // The products are 24 · 0.09 = 2.16, which drops the value 2, and 24 · 0.08 = 1.92, which
      // keeps it. At 0 and NaN the third value still goes, though the rank above counts it at 0,
      // so the solvers apply a least threshold of their own.
      EXPECT_EQ(Twin<T>(EqsSetBySVDDri82_head, CxEqsSetBySVDDri82_head)(a, b, x, tolerance), kWarnRankDeficient);
      EXPECT_EQ(x, tolerance == 0.09 ? one : two);
    }
  }
}

TYPED_TEST(LeastSquares, IllConditionedSystemLeavesASmallResidual) {
  using T = TypeParam;
  const auto hilbert = Tabulate<T>(10, 10, [](int32_t i, int32_t j) { return 1.0 / (i + j + 1); });
  const Matrix<T> b = Product(hilbert, Random().Values<T>(10, 1)), x;
  ASSERT_EQ(Twin<T>(EqsSetBySVDDri_head, CxEqsSetBySVDDri_head)(hilbert, b, x), kOk);
  // A Hilbert matrix of order 10 has a condition number near 1e13, so x may be far from the vector
  // that produced b. Only the residual can be held to a tight bound.
  EXPECT_LT(Residual(Product(hilbert, x), b, Norm(hilbert) * Norm(x)), kResidualBound);
}

TYPED_TEST(LeastSquares, ReportsErrorsAndEmptiesTheSolution) {
  using T = TypeParam;
  const auto solve = Twin<T>(EqsSetBySVDDri_head, CxEqsSetBySVDDri_head);
  // x starts with one element, so that finding it empty proves the failed call emptied it.
  const Matrix<T> a = Identity<T>(2), nan = Scaled(a, iDNaN), x(1, 1);
  EXPECT_EQ(solve(a, Matrix<T>(3, 1), x), kErrLengthMismatch);
  EXPECT_TRUE(x.emptied());
  // Here the lengths differ as well, but emptiness is reported first.
  EXPECT_EQ(solve(a, Matrix<T>(3, 0), x), kErrEmptyInput);
  EXPECT_EQ(solve(a, nan, x), kErrNonFinite);
  EXPECT_EQ(solve(nan, a, x), kErrNonFinite);
  EXPECT_EQ(RankOf(nan), -1);
  EXPECT_EQ(RankOf(Matrix<T>(2, 0)), -1);

  ErrorCode error;
  const Vector<T> solution(1);
  Twin<T>(GenLinEqs82_head, CxGenLinEqs82_head)(a, Vector<T>(3), solution, 0.1, &error);
  EXPECT_TRUE(error == kErrLengthMismatch && solution.emptied());
  Twin<T>(PseudoInverse_head, CxPseudoInverse_head)(nan, In(-1.0), &error);
  EXPECT_TRUE(error == kErrNonFinite && nan.emptied());
}

TYPED_TEST(LeastSquares, NormsAndConditionNumbersAtEveryScale) {
  using T = TypeParam;
  const auto norm = Twin<T>(Norm_head, CxNorm_head);
  const auto condition = Twin<T>(CondNumber_head, CxCondNumber_head);
  // AᵀA is {{10, 10}, {10, 20}} with eigenvalues 15 ± √125, and the larger one gives the two-norm.
  // The singular values multiply to |det A| = 10, so their ratio is largest² / 10.
  const double largest = std::sqrt(15 + std::sqrt(125.0));
  // The inverse is {{0.4, 0.2}, {-0.3, 0.1}}. Its largest column sum is 0.7 and its largest row
  // sum 0.6, so the condition numbers are 6 · 0.7 = 4.2 and 7 · 0.6 = 4.2; the Frobenius one is
  // √30 · √30 / 10 = 3.
  const struct {
    int32_t type;
    double norm, condition;
  } cases[] = {{kNormTwo, largest, largest * largest / 10},
               {kNormOne, 6, 4.2},
               {kNormFrobenius, std::sqrt(30.0), 3},
               {kNormInfinity, 7, 4.2}};
  Matrix<T> a = As<T>(Matrix<>{{1, -2}, {3, 4}});
  // The factor has modulus 1, so norms and condition numbers stay the same while both parts are in
  // use.
  if constexpr (kIsComplex<T>) a = Scaled(a, Complex{0.6, 0.8});
  for (const auto& c : cases) {
    // Squares of the entries overflow at 1e160 and vanish at 1e-170, though the norms themselves
    // are representable.
    for (const double scale : {1.0, 1e160, 1e-170})
      EXPECT_TRUE(Close(Measure(norm, Scaled(a, scale), c.type), c.norm * scale, 2e-15));
    // At 4e307 the entries still fit, but the infinity norm, 7 · 4e307, does not; the condition
    // number must come out all the same.
    for (const double scale : {1.0, 4e307, 1e-307})
      EXPECT_TRUE(Close(Measure(condition, Scaled(a, scale), c.type), c.condition, 4e-15));
    EXPECT_EQ(Measure(condition, Diagonal(Vector<T>{1, 0}), c.type), iDInf);
  }

  const Matrix<T> wide = As<T>(Matrix<>{{0, 0, 6}, {2, 0, 0}});
  EXPECT_EQ(Measure(condition, wide, kNormTwo), 3);
  // The one-norm condition number needs a true inverse, while the two-norm above takes the ratio 6
  // / 2 of the singular values.
  EXPECT_EQ(Measure(condition, wide, kNormOne), kErrNotSquare);
  for (const auto measure : {norm, condition}) {
    EXPECT_EQ(Measure(measure, wide, 4), kErrInvalidSelector);
    // The selector is invalid here too, so this fixes that non-finite entries take precedence.
    EXPECT_EQ(Measure(measure, Scaled(wide, iDNaN), 4), kErrNonFinite);
    EXPECT_EQ(Measure(measure, Matrix<T>(), kNormOne), kErrEmptyInput);
  }
}

// A right side next to the largest double has a solution next to it too, which no product of it may overflow on the
// way: each solver, and the tall systems that go by a triangular factor.
TYPED_TEST(LeastSquares, RightSidesAtTheTopOfTheRange) {
  using T = TypeParam;
  // In the first case Aᵀb would be 2e308, beyond the largest double, though x is 1e308; in the
  // third b₀ + b₁ would be 3e308. The last case is subnormal, so a needless scaling down would
  // lose its bits.
  const struct {
    Matrix<T> a;
    Vector<T> b, x;
  } cases[] = {
      {{{1}, {1}}, {1e308, 1e308}, {1e308}},
      {{{1, 0}, {0, 1}, {0, 0}, {0, 0}}, {1e308, 1e308, 0, 0}, {1e308, 1e308}},
      {{{1, 1}, {1, -1}}, {1.5e308, 1.5e308}, {1.5e308, 0}},
      {{{1, 1}, {1, -1}}, {1e-300, 1e-300}, {1e-300, 0}},
      {{{1, 1}, {1, -1}}, {0x1p-1070, 0x1p-1070}, {0x1p-1070, 0}},
  };
  for (const auto& [a, b, expected] : cases) {
    // The complex forms turn the system by a phase as well.
    T phase = 1;
    if constexpr (kIsComplex<T>) phase = Complex{0.6, 0.8};
    const Vector<T> rhs = Scaled(b, phase), x = Scaled(expected, phase);
    const Vector<T> solution;
    ErrorCode error;
    Twin<T>(GenLinEqs_head, CxGenLinEqs_head)(a, rhs, solution, &error);
    EXPECT_EQ(error, kOk);
    // The tolerance scales with x. For the case of 0x1p-1070 it underflows to zero, so the result
    // must match exactly.
    EXPECT_TRUE(AllNear(solution, x, 1e-15 * LargestPart(x))) << a;
    Twin<T>(GenLinEqs82_head, CxGenLinEqs82_head)(a, rhs, solution, 1e-10, &error);
    EXPECT_TRUE(AllNear(solution, x, 1e-15 * LargestPart(x))) << a;
    const Matrix<T> solutions;
    EXPECT_EQ(Twin<T>(EqsSetBySVDDri_head, CxEqsSetBySVDDri_head)(a, AsColumn(rhs), solutions), kOk);
    EXPECT_TRUE(AllNear(solutions, AsColumn(x), 1e-15 * LargestPart(x))) << a;
    EXPECT_EQ(Twin<T>(EqsSetBySVDDri82_head, CxEqsSetBySVDDri82_head)(a, AsColumn(rhs), solutions, 0), kOk);
    EXPECT_TRUE(AllNear(solutions, AsColumn(x), 1e-15 * LargestPart(x))) << a;
    if constexpr (!kIsComplex<T>) {
      EXPECT_EQ(GenLinEqs2010_head(a, rhs, solution, Vector<>(), -1), kOk);
      EXPECT_TRUE(AllNear(solution, x, 1e-15 * LargestPart(x))) << a;
      for (const int32_t steps : {1, 3}) {
        EXPECT_EQ(GenLinEqsbySVD2011_head(a, rhs, solution, steps, Vector<>(), -1), kOk);
        EXPECT_TRUE(AllNear(solution, x, 1e-15 * LargestPart(x))) << a;
      }
    }
  }
}

TEST(WorkspaceSolvers, SizeTheWorkspaceAndLeaveTheHeapAlone) {
  const Matrix<> tall = Random().Values(5, 3), wide = Transposed(tall);
  const Vector<> x, workspace;
  // The count is taken once the random inputs exist, so a counted allocation inside either solver
  // below fails the test.
  const int64_t allocations = AllocationCount();
  ASSERT_EQ(GenLinEqs2010_head(tall, Vector<>(5), x, workspace, -1), kOk);
  EXPECT_EQ(workspace.size(), 60);
  ASSERT_EQ(GenLinEqsbySVD2011_head(wide, Vector<>(3), x, 2, workspace, -1), kOk);
  EXPECT_EQ(workspace.size(), 68);
  EXPECT_EQ(AllocationCount(), allocations);

  EXPECT_EQ(GenLinEqsbySVD2011_head(wide, Vector<>(3), x, -1, workspace, -1), kErrInvalidSelector);
  EXPECT_TRUE(x.emptied() && workspace.emptied());
  EXPECT_EQ(GenLinEqs2010_head(wide, Vector<>{1, iDInf, 3}, x, workspace, -1), kErrNonFinite);
}

TEST(WorkspaceSolvers, TakeMoreRightHandSidesThanFitAtOnce) {
  const Matrix<> a = Random().Values(3, 2), b = Random(2).Values(3, 8), x(2, 8);
  int32_t total, svd_size;
  // Without matrices this call only reports sizes. The second call allocates nothing for the
  // caller: work must hold total elements, x must already be 2 by 8, and svd_size is passed back
  // as received.
  ASSERT_EQ(GenLinEqs2010(nullptr, 3, 2, nullptr, 8, nullptr, nullptr, &total, &svd_size, -1), kOk);
  const Vector<> work(total);
  ASSERT_EQ(GenLinEqs2010(a.data(), 3, 2, b.data(), 8, x.data(), work.data(), nullptr, &svd_size, -1), kOk);
  EXPECT_TRUE(AllNear(x, Product(PseudoInverseOf(a), b), 1e-13));
}

// The decomposition loses the small rows against the large one, but their residuals are still exact.
TEST(WorkspaceSolvers, RefinementRecoversBadlyScaledRowsAndEndsByItself) {
  const Matrix<> a{{2, 1, 3}, {1, 5, -2}, {1e10, -3e10, 2e10}};
  const Vector<> b{13, 5, 1e10}, exact{1, 2, 3}, x;
  ASSERT_EQ(GenLinEqsbySVD2011_head(a, b, x, 1, Vector<>(), 0), kOk);
  EXPECT_FALSE(AllNear(x, exact, 1e-12));
  // The step count is an upper limit. Refinement has to stop by itself once it no longer helps, or
  // this call would run for two billion steps.
  ASSERT_EQ(GenLinEqsbySVD2011_head(a, b, x, kMaxInt32, Vector<>(), 0), kOk);
  EXPECT_TRUE(AllNear(x, exact, 1e-12));

  // Its threshold lacks the factor max(m, n).
  ASSERT_EQ(GenLinEqsbySVD2011_head(Diagonal(Vector<>{8, 2, 1}), exact, x, 1, Vector<>(), 0.2), kOk);
  // The threshold is 8 · 0.2 = 1.6, so 2 is kept and gives 2 / 2 = 1, while 1 is dropped. With the
  // factor 3 it would be 4.8 and drop both.
  EXPECT_EQ(x, (Vector<>{0.125, 1, 0}));
}

}  // namespace
}  // namespace quern::test
