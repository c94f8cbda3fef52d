/*
 * Solves band and tridiagonal systems in compact storage and measures the answers against a dense
 * matrix with the same entries. The right-hand sides are overwritten by the solutions, so a copy
 * is kept for the check. The tridiagonal solvers work from the factors and pivots of
 * TriDiagLU_head, which therefore has to run first.
 */
#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class Band : public testing::Test {};
TYPED_TEST_SUITE(Band, RealAndComplex);

TYPED_TEST(Band, SolvesWithoutReadingTheCorners) {
  using T = TypeParam;
  Random random;
  const struct { int32_t n, kl, ku; } shapes[] = {{1, 0, 0}, {5, 0, 2}, {5, 3, 0}, {6, 2, 3}, {70, 33, 5}};
  for (const auto shape : shapes) {
    const int32_t n = shape.n, kl = shape.kl, ku = shape.ku;
    const auto a =
        Tabulate<T>(n, n, [&](int32_t i, int32_t j) { return i - j <= kl && j - i <= ku ? random.Value<T>() : T{}; });
    // Element (i, j) is stored in row ku + i - j of column j: with ku = 2 the diagonal is in row 2
    // and a(0, 2) in row 0. Places outside the matrix hold NaN, which would spread into the
    // solution if it were used.
    const auto band = Tabulate<T>(kl + ku + 1, n, [&](int32_t row, int32_t j) {
      const int32_t i = j - ku + row;
      return i >= 0 && i < n ? a(i, j) : T(iDNaN);
    });
    const Vector<T> b = random.Values<T>(n), x = b;
    const Matrix<T> sides = random.Values<T>(n, 3), solutions = sides;
    EXPECT_EQ(Twin<T>(BandEqsDriH, CxBandEqsDriH)(band, x, kl, ku), kOk);
    EXPECT_TRUE(Solves(a, x, b));
    // The same band serves again, so the solver above must have left it unchanged.
    EXPECT_EQ(Twin<T>(BandEqsSetDriH, CxBandEqsSetDriH)(band, solutions, kl, ku), kOk);
    EXPECT_TRUE(Solves(a, solutions, sides));
  }
}

TYPED_TEST(Band, Refusals) {
  using T = TypeParam;
  // A band needs kl + ku + 1 rows, so two rows do not fit kl = ku = 1. A negative ku is refused
  // even where the sum fits, as in 2 - 1 + 1 = 2.
  const struct {
    Matrix<T> band, b;
    int32_t kl, ku;
    ErrorCode error;
  } cases[] = {
      {Matrix<T>(2, 4), Matrix<T>(4, 1), 1, 0, kErrSingular},
      {Matrix<T>(2, 4), Matrix<T>(3, 1), 1, 0, kErrMatrixSizes},
      {Matrix<T>(2, 4), Matrix<T>(4, 0), 1, 0, kErrInconsistentSizes},
      {Matrix<T>(2, 4), Matrix<T>(4, 1), 1, 1, kErrInconsistentSizes},
      {Matrix<T>(2, 4), Matrix<T>(4, 1), 2, -1, kErrInconsistentSizes},
      {Matrix<T>(3, 2), Matrix<T>(2, 1), 1, 1, kErrInconsistentSizes},
  };
  for (const auto& [band, b, kl, ku, error] : cases) {
    EXPECT_EQ(Twin<T>(BandEqsSetDriH, CxBandEqsSetDriH)(band, b, kl, ku), error);
    EXPECT_TRUE(b.emptied());
  }
}

TEST(Tridiagonal, SolvesEitherWayRound) {
  constexpr int32_t n = 9;
  Random random;
  const Vector<> dl = random.Values(n - 1), d = random.Values(n), du = random.Values(n - 1), du2;
  const Vector<int32_t> ipiv;
  // The dense copy is made before factoring, which overwrites the diagonals.
  const auto a = Tabulate<double>(n, n, [&](int32_t i, int32_t j) {
    return i == j ? d[i] : i == j + 1 ? dl[j] : j == i + 1 ? du[i] : 0;
  });
  ASSERT_EQ(TriDiagLU_head(dl, d, du, du2, ipiv), kOk);
  for (const int32_t transpose : {0, 2}) {
    const Vector<> b = random.Values(n), x = b;
    const Matrix<> sides = random.Values(n, 4), solutions = sides;
    EXPECT_EQ(TriDiagEqsByLU_head(transpose, dl, d, du, du2, ipiv, x), kOk);
    EXPECT_TRUE(Solves(transpose ? Transposed(a) : a, x, b));
    EXPECT_EQ(TriDiagEqsSetByLU_head(transpose, dl, d, du, du2, ipiv, solutions), kOk);
    EXPECT_TRUE(Solves(transpose ? Transposed(a) : a, solutions, sides));
  }

  EXPECT_EQ(TriDiagEqsByLU_head(0, dl, d, du, du2, ipiv, Vector<>(n + 1)), kErrInconsistentSizes);
  EXPECT_EQ(TriDiagEqsSetByLU_head(0, dl, d, du, du2, ipiv, Matrix<>(n, 0)), kErrEmptyInput);
  // Pivots count from one, so entry 3 may name its own row 4 or the next, 5. The values 3 and 6
  // lie just outside.
  for (const int32_t pivot : {3, 6}) {
    ipiv[3] = pivot;
    EXPECT_EQ(TriDiagEqsByLU_head(0, dl, d, du, du2, ipiv, Vector<>(n)), kErrIndexOutOfRange);
  }
}

TEST(Tridiagonal, SingularFactorsAreDeliveredAndThenRefused) {
  const Vector<> dl{1, 1}, d{1, 2, 1}, du{1, 1}, du2, b{1, 0, 0};
  const Vector<int32_t> ipiv;
  EXPECT_EQ(TriDiagLU_head(dl, d, du, du2, ipiv), kWarnSingular);
  // Elimination gives 2 - 1 * 1 = 1 and then 1 - 1 * 1 = 0. The zero pivot is only a warning here,
  // but the solver cannot divide by it.
  EXPECT_EQ(d, (Vector<>{1, 1, 0}));
  EXPECT_EQ(TriDiagEqsByLU_head(0, dl, d, du, du2, ipiv, b), kErrSingular);
  EXPECT_TRUE(b.emptied());

  // Unlike the warning, this error empties the arrays passed with it.
  EXPECT_EQ(TriDiagLU_head(dl, Vector<>(2), du, du2, ipiv), kErrTooFewValues);
  EXPECT_TRUE(dl.emptied() && du.emptied() && du2.emptied() && ipiv.emptied());
}

}  // namespace
}  // namespace quern::test
