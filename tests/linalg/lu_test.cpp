/*
 * Checks LU factorization with partial pivoting and what is built on it: solving, inverting and
 * determinants, for real and complex matrices. One helper rebuilds P·A from the packed factors and
 * the list of exchanges, and another finds the pivots by plain elimination, as a reference for the
 * factorization by blocks. The tests also fix when a singular matrix is a warning, an error or a
 * valid zero, and in what order faulty input is reported.
 */
#include <numeric>

#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class LU : public testing::Test {};
TYPED_TEST_SUITE(LU, RealAndComplex);

// Checks that the factors of A reproduce P·A with multipliers of modulus at most 1, and the parity of P.
template <class T>
void ExpectFactorsOf(const Matrix<T>& a, const Matrix<T>& lu, const Vector<int32_t>& pivots, int32_t parity) {
  const int32_t m = a.rows(), n = a.cols(), steps = std::min(m, n);
  ASSERT_EQ(pivots.size(), m);
  Matrix<T> permuted = a;
  int32_t exchanges = 0;
  // Entry i names the row exchanged with row i at step i, so the exchanges must be applied in
  // ascending order. The list has m entries even when there are fewer steps.
  for (int32_t i = 0; i < m; ++i) {
    if (pivots[i] == i) continue;
    // Rows are contiguous in storage. The ranges must not overlap, which the test for pivots[i] ==
    // i above guarantees.
    std::swap_ranges(&permuted(i, 0), &permuted(i, 0) + n, &permuted(pivots[i], 0));
    ++exchanges;
  }
  // Both factors share one matrix: the multipliers lie below the diagonal, the unit diagonal of L
  // is implied, and U takes the rest.
  const auto l = Tabulate<T>(m, steps, [&](int32_t i, int32_t j) { return i > j ? lu(i, j) : T(i == j); });
  const auto u = Tabulate<T>(steps, n, [&](int32_t i, int32_t j) { return i <= j ? lu(i, j) : T{}; });
  EXPECT_LT(Residual(Product(l, u), permuted), 1);
  EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](T multiplier) { return Abs(multiplier) <= 1 + 4 * kEpsilon; }));
  EXPECT_EQ(parity, exchanges % 2);
}

// The rows that partial pivoting picks when it eliminates one column after another.
template <class T>
Vector<int32_t> PivotsColumnByColumn(Matrix<T> a) {
  const int32_t m = a.rows(), n = a.cols();
  std::vector<int32_t> pivots(m);
  std::iota(pivots.begin(), pivots.end(), 0);
  for (int32_t j = 0; j < std::min(m, n); ++j) {
    // This is a reference into the list, so moving the pivot in the loop records the choice.
    int32_t& pivot = pivots[j];
    for (int32_t i = j + 1; i < m; ++i) {
      // The strict comparison keeps the first of equal candidates, a rule the factorization must
      // share for the lists to match.
      if (Abs(a(i, j)) > Abs(a(pivot, j))) pivot = i;
    }
    // A zero here means the column is zero from row j down, so pivots[j] is still j and there is
    // nothing to eliminate.
    if (a(pivot, j) == 0.0) continue;
    std::swap_ranges(&a(j, 0), &a(j, 0) + n, &a(pivot, 0));
    for (int32_t i = j + 1; i < m; ++i) {
      const T multiplier = a(i, j) / a(j, j);
      for (int32_t k = j + 1; k < n; ++k) a(i, k) -= multiplier * a(j, k);
    }
  }
  return pivots;
}

TYPED_TEST(LU, FactorsEveryKind) {
  using T = TypeParam;
  for (const auto& kind : MatrixKinds<T>()) {
    SCOPED_TRACE(kind.name);
    Matrix<T> lu = kind.a;
    Vector<int32_t> pivots;
    int32_t parity;
    const ErrorCode error = CodeOf(Twin<T>(LU_head, CxLU_head), lu, pivots, &parity);
    // The warning is allowed only for a deficient rank but not demanded there, since rounding may
    // leave a tiny pivot in place of a zero.
    EXPECT_TRUE(error == kOk || (error == kWarnSingular && kind.rank < std::min(kind.a.rows(), kind.a.cols())));
    ExpectFactorsOf(kind.a, lu, pivots, parity);
  }
}

// Large matrices are factored by blocks, which must pick the same rows, also where A is singular but for a small
// perturbation.
TYPED_TEST(LU, FactorsByBlocksWithTheRowsOfEliminationColumnByColumn) {
  using T = TypeParam;
  Random random(5);
  // The product has rank at most 149 for order 150. The perturbation of about 1e-9 makes the last
  // pivot small but not zero, so no warning is expected.
  const Matrix<T> rank_deficient = Product(random.Values<T>(150, 149), random.Values<T>(149, 150));
  const Matrix<T> cases[] = {
      random.Values<T>(129, 129),
      random.Values<T>(300, 300),
      random.Values<T>(300, 150),
      random.Values<T>(150, 300),
      Sum(rank_deficient, Scaled(random.Values<T>(150, 150), 1e-9)),
  };
  for (const auto& a : cases) {
    SCOPED_TRACE(testing::Message() << a.rows() << " × " << a.cols());
    Matrix<T> lu = a;
    Vector<int32_t> pivots;
    int32_t parity;
    EXPECT_EQ(CodeOf(Twin<T>(LU_head, CxLU_head), lu, pivots, &parity), kOk);
    EXPECT_EQ(pivots, PivotsColumnByColumn(a));
    ExpectFactorsOf(a, lu, pivots, parity);
  }
}

// A column of zeros stays one through products of any kind.
TYPED_TEST(LU, AZeroColumnIsSingularAtAnyOrder) {
  using T = TypeParam;
  for (const int32_t n : {3, 70, 200}) {
    SCOPED_TRACE(n);
    Matrix<T> a = Random(n).Values<T>(n, n);
    for (int32_t i = 0; i < n; ++i) a(i, n / 2) = 0;
    Matrix<T> lu = a, inverse = a;
    Vector<T> x;
    Vector<int32_t> pivots;
    int32_t parity;
    T determinant;
    // The same matrix gives three outcomes: the factorization completes and warns, solving and
    // inverting fail, and the determinant succeeds with the value 0.
    EXPECT_EQ(CodeOf(Twin<T>(LU_head, CxLU_head), lu, pivots, &parity), kWarnSingular);
    ExpectFactorsOf(a, lu, pivots, parity);
    EXPECT_EQ(CodeOf(Twin<T>(EqsByLUDri_head, CxEqsByLUDri_head), a, Vector<T>(n), x), kErrSingular);
    EXPECT_EQ(CodeOf(Twin<T>(InvMatrixLUDri_head, CxInvMatrixLUDri_head), inverse), kErrSingular);
    EXPECT_EQ(CodeOf(Twin<T>(Determinant_head, CxDeterminant_head), a, In<int32_t>(kDeterminantGeneral), &determinant),
              kOk);
    EXPECT_EQ(determinant, T{});
  }
}

TYPED_TEST(LU, SolvesAndInverts) {
  using T = TypeParam;
  Random random;
  for (const int32_t n : kSolverOrders) {
    for (const double scale : {1.0, 1e160, 1e-170}) {
      const Matrix<T> a = Scaled(random.Values<T>(n, n), scale);
      const Vector<T> b = random.Values<T>(n);
      Matrix<T> lu = a, inverse = a;
      Vector<T> x, in_place = b;
      Vector<int32_t> pivots;
      int32_t parity;

      EXPECT_EQ(CodeOf(Twin<T>(EqsByLUDri_head, CxEqsByLUDri_head), a, b, x), kOk);
      EXPECT_TRUE(Solves(a, x, b));
      EXPECT_EQ(CodeOf(Twin<T>(InvMatrixLUDri_head, CxInvMatrixLUDri_head), inverse), kOk);
      EXPECT_TRUE(Solves(a, inverse, Identity<T>(n)));

      EXPECT_EQ(CodeOf(Twin<T>(LU_head, CxLU_head), lu, pivots, &parity), kOk);
      EXPECT_EQ(CodeOf(Twin<T>(LULinEqs_head, CxLULinEqs_head), lu, pivots, in_place), kOk);
      // Equality is exact: solving in one call and solving from separate factors must do the same
      // arithmetic. This has to run before the inversion below, which overwrites the factors with
      // the inverse.
      EXPECT_EQ(in_place, x);
      EXPECT_EQ(CodeOf(Twin<T>(LUInvMatrix_head, CxLUInvMatrix_head), lu, pivots), kOk);
      EXPECT_EQ(lu, inverse);
    }
  }
}

TYPED_TEST(LU, TakesTheFirstOfEqualPivotsAndGoesOnWithoutOne) {
  using T = TypeParam;
  Matrix<T> a{{0, 5, 1}, {0, -2, 1}, {0, 2, 3}};
  Vector<int32_t> pivots;
  int32_t parity;
  EXPECT_EQ(CodeOf(Twin<T>(LU_head, CxLU_head), a, pivots, &parity), kWarnSingular);
  // Column 0 has no pivot and is skipped. In column 1 the candidates -2 and 2 tie, so row 1 stays;
  // the multiplier is 2 / -2 = -1 and the last entry becomes 3 + 1 = 4.
  EXPECT_EQ(a, (Matrix<T>{{0, 5, 1}, {0, -2, 1}, {0, -1, 4}}));
  EXPECT_EQ(pivots, (Vector<int32_t>{0, 1, 2}));
}

TEST(LU, ARepeatedRowIsSingularAtOrdersEliminatedInOrder) {
  Random random;
  for (const int32_t n : {3, 12, 45, 128}) {
    Matrix<> a = random.Values(n, n);
    // Equal rows undergo equal operations until one of them is the pivot. The other then has the
    // multiplier 1 and cancels to exact zeros, which leaves a zero pivot at the end.
    std::copy_n(&a(1, 0), n, &a(n - 1, 0));
    EXPECT_EQ(CodeOf(InvMatrixLUDri_head, a), kErrSingular) << n;
    EXPECT_TRUE(a.emptied());
  }
}

TEST(LU, ComplexPivotsAreChosenByTheirTrueModuli) {
  Vector<Complex> x;
  // The squared moduli of 1e155 and 1e175 both overflow to infinity and would tie. Row 0 would
  // then be the pivot, and the solution would come out as (0, 1) instead of (1, 1).
  EXPECT_EQ(
      CodeOf(CxEqsByLUDri_head, Matrix<Complex>{{1e155, 1e175}, {1e175, 1e175}}, Vector<Complex>{1e175, 2e175}, x),
      kOk);
  EXPECT_TRUE(AllNear(x, {1, 1}, 4 * kEpsilon));
}

TEST(LU, OnlyTheComplexFormScans) {
  Vector<int32_t> pivots;
  int32_t parity;
  // Elimination computes 1 - 0 · NaN, so the last pivot is NaN, and the real form reports that as
  // singular. The complex form refuses the input beforehand and empties it.
  EXPECT_EQ(CodeOf(LU_head, Matrix<>{{1, iDNaN}, {0, 1}}, pivots, &parity), kWarnSingular);
  Matrix<Complex> a{{1, iDNaN}, {0, 1}};
  EXPECT_EQ(CodeOf(CxLU_head, a, pivots, &parity), kErrNonFinite);
  EXPECT_TRUE(a.emptied() && pivots.emptied());
}

TYPED_TEST(LU, RefusesFactorsThatItCannotUse) {
  using T = TypeParam;
  // These are factors as a caller might pass them. The first has a zero on the diagonal of U; the
  // next two name rows outside 0..1. For the 2 by 3 matrix, three pivots do not match its two
  // rows, and that is reported before the shape.
  const struct {
    Matrix<T> lu;
    Vector<int32_t> pivots;
    ErrorCode error;
  } cases[] = {
      {{{2, 4}, {0.5, 0}}, {1, 1}, kErrSingular},       {Identity<T>(2), {0, 2}, kErrIndexOutOfRange},
      {Identity<T>(2), {-1, 1}, kErrIndexOutOfRange},   {Matrix<T>(2, 3), {0, 1}, kErrNotSquare},
      {Matrix<T>(2, 3), {0, 1, 2}, kErrLengthMismatch},
  };
  for (const auto& [lu, pivots, error] : cases) {
    Vector<T> b(2);
    EXPECT_EQ(CodeOf(Twin<T>(LULinEqs_head, CxLULinEqs_head), lu, pivots, b), error);
    // The second call reuses lu, so a failed solve must leave the factors intact; the failed
    // inversion then empties them.
    EXPECT_EQ(CodeOf(Twin<T>(LUInvMatrix_head, CxLUInvMatrix_head), lu, pivots), error);
    EXPECT_TRUE(b.emptied() && lu.emptied());
  }
}

TYPED_TEST(LU, HasNoSolverForSets) {
  using T = TypeParam;
  const auto solve = Twin<T>(EqsSetByLUDri_head, CxEqsSetByLUDri_head);
  Matrix<T> x;
  // Valid input is what earns this code. The calls below show that faulty input is still diagnosed
  // first, with emptiness ahead of shape and shape ahead of length.
  EXPECT_EQ(solve(Identity<T>(2), Matrix<T>(2, 3), x), kErrNotAvailable);
  EXPECT_TRUE(x.emptied());
  EXPECT_EQ(solve(Identity<T>(2), Matrix<T>(3, 3), x), kErrLengthMismatch);
  EXPECT_EQ(solve(Matrix<T>(2, 3), Matrix<T>(3, 3), x), kErrNotSquare);
  EXPECT_EQ(solve(Matrix<T>(2, 3), Matrix<T>(3, 0), x), kErrEmptyInput);
}

TYPED_TEST(LU, Determinants) {
  using T = TypeParam;
  const Matrix<T> general{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  // The positive definite type reads the lower triangle, so the 9s are ignored and the result is
  // 4. Order 2 uses all four entries instead: 1 · 4 - 2 · 3 = -2, where the lower triangle would
  // give 4 - 9 = -5. The triangular types multiply the diagonal, 1 · 5 · 10 = 50, yet an infinity
  // outside their triangle is still refused.
  const struct {
    Matrix<T> a;
    int32_t type;
    double determinant;
    ErrorCode error = kOk;
  } cases[] = {
      {general, kDeterminantGeneral, -3},
      {{{0, 2, 0}, {3, 0, 0}, {0, 0, 4}}, kDeterminantGeneral, -24},
      {{{0, 2, 3}, {0, 5, 6}, {0, 8, 1}}, kDeterminantGeneral, 0},
      {{{2, 9, 9}, {-1, 2, 9}, {0, -1, 2}}, kDeterminantPositiveDefinite, 4},
      {general, kDeterminantLowerTriangular, 50},
      {general, kDeterminantUpperTriangular, 50},
      {{{1, 2}, {3, 4}}, kDeterminantPositiveDefinite, -2},
      {general, kDeterminantPositiveDefinite, iDNaN, kErrNotPositiveDefinite},
      {general, 4, iDNaN, kErrInvalidSelector},
      {{{1, iDInf}, {0, 1}}, kDeterminantLowerTriangular, iDNaN, kErrNonFinite},
      {Matrix<T>(0, 3), kDeterminantGeneral, iDNaN, kErrNotSquare},
  };
  for (const auto& expected : cases) {
    T determinant;
    EXPECT_EQ(CodeOf(Twin<T>(Determinant_head, CxDeterminant_head), expected.a, &expected.type, &determinant),
              expected.error);
    EXPECT_TRUE(Close(Re(determinant), expected.determinant, 1e-14)) << expected.a;
    // On failure both parts of a complex result are NaN; the real form has no imaginary part to
    // check.
    EXPECT_TRUE(Close(Im(determinant), kIsComplex<T> && expected.error ? iDNaN : 0, 0));
  }
}

// A product of k reflections I − 2·v·vᴴ/(vᴴ·v) is orthogonal or unitary, and its determinant is (−1)ᵏ.
TYPED_TEST(LU, DeterminantsOfLargeReflectionsKeepTheirSign) {
  using T = TypeParam;
  Random random(7);
  for (const int32_t n : {130, 300}) {
    for (const int32_t reflections : {1, 2, 3}) {
      Matrix<T> a = Identity<T>(n);
      for (int32_t k = 0; k < reflections; ++k) {
        const Vector<T> v = random.Values<T>(n);
        double squares = 0;
        for (const T element : v) squares += AbsSquared(element);
        a = Product(
            a, Tabulate<T>(n, n, [&](int32_t i, int32_t j) { return T(i == j) - 2.0 * v[i] * Conj(v[j]) / squares; }));
      }
      T determinant;
      EXPECT_EQ(
          CodeOf(Twin<T>(Determinant_head, CxDeterminant_head), a, In<int32_t>(kDeterminantGeneral), &determinant),
          kOk);
      // The modulus is 1 whatever the pivots, so a miscounted row exchange shows up as the wrong
      // sign.
      EXPECT_TRUE(Close(determinant, reflections % 2 ? -1.0 : 1.0, 1e-12)) << n << ", " << determinant;
    }
  }
}

TEST(LU, ComplexDeterminants) {
  const Matrix<Complex> hermitian{{4, {1, 2}, {0, -1}}, {{1, -2}, 6, {2, 1}}, {{0, 1}, {2, -1}, 7}};
  const Complex scale(1e40, 2e40);
  Complex determinant;
  CodeOf(CxDeterminant_head, Scaled(hermitian, 1e40), In<int32_t>(kDeterminantPositiveDefinite), &determinant);
  // The unscaled determinant is 148 - 40 - 11 = 97, and scaling a matrix of order 3 multiplies it
  // by the cube of the factor.
  EXPECT_TRUE(Close(determinant, 97e120, 1e-14));
  // A complex factor makes the matrix no longer Hermitian, hence the general type.
  CodeOf(CxDeterminant_head, Scaled(hermitian, scale), In<int32_t>(kDeterminantGeneral), &determinant);
  EXPECT_TRUE(Close(determinant, 97 * scale * scale * scale, 1e-14));
  CodeOf(CxDeterminant_head, Matrix<Complex>{{{1, 1}, {0, 2}}, {{3, 1}, 4}}, In(0), &determinant);
  // By hand, (1 + i) · 4 - 2i · (3 + i) = 4 + 4i - 6i + 2 = 6 - 2i.
  EXPECT_EQ(determinant, Complex(6, -2));
}

}  // namespace
}  // namespace quern::test
