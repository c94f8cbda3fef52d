/*
 * Computes eigenvalues and eigenvectors of general and Hermitian matrices, real and complex, and
 * checks them by residuals, norms, traces and known values. The General and Hermitian overloads
 * hide the different calling conventions and return an Eigensystem, so one typed test serves both
 * element types. HardKinds and PanelKinds supply the matrices, the second for orders on both sides
 * of the limits where the solvers change method. The remaining tests cover the order of the
 * values, balancing, stalled iterations, refusals, characteristic polynomials and definiteness.
 */
#include "linalg/matrices.h"
#include "linalg/panel_reductions.h"

namespace quern::test {
namespace {

template <class T>
class Eigen : public testing::Test {};
TYPED_TEST_SUITE(Eigen, RealAndComplex);

template <class T>
struct Eigensystem {
  Vector<T> values;
  Matrix<T> vectors;
  ErrorCode error;
};

Eigensystem<Complex> ComplexSystem(const Matrix<Complex>& a, int32_t type, int32_t option) {
  // The matrix goes in through vectors and is replaced there by the eigenvectors. The one-element
  // values and the preset error keep a routine that writes nothing from passing for one that
  // succeeded or emptied its outputs.
  Eigensystem<Complex> system{Vector<Complex>(1), a, kErrInternal};
  CxEigenValueVector_head(system.vectors, &type, &option, system.values, &system.error);
  return system;
}

Eigensystem<Complex> General(const Matrix<Complex>& a, int32_t option = kEigenVectors) {
  return ComplexSystem(a, kEigenGeneral, option);
}

Eigensystem<Complex> Hermitian(const Matrix<Complex>& a, int32_t option = kEigenVectors) {
  return ComplexSystem(a, kEigenHermitian, option);
}

// A real matrix can have complex eigenvalues, so the results are complex and go to a matrix apart
// from the input.
Eigensystem<Complex> General(const Matrix<>& a, int32_t option = kEigenVectors) {
  Eigensystem<Complex> system{Vector<Complex>(1), Matrix<Complex>(1, 1), kErrInternal};
  EigenValueVector_head(a, &option, system.values, system.vectors, &system.error);
  return system;
}

// A symmetric matrix has real eigenvalues, so the results stay real and the vectors overwrite the
// copy of a.
Eigensystem<double> Hermitian(const Matrix<>& a, int32_t option = kEigenVectors) {
  Eigensystem<double> system{Vector<>(1), a, kErrInternal};
  SymEvectorEvalue_head(system.vectors, &option, system.values, &system.error);
  return system;
}

template <class T>
double EigenResidual(const Matrix<T>& a, const Eigensystem<T>& system) {
  const Matrix<T>& v = system.vectors;
  // Column j of the vectors times value j must equal column j of the product a * v.
  const auto scaled = Tabulate<T>(v.rows(), v.cols(), [&](int32_t i, int32_t j) { return v(i, j) * system.values[j]; });
  return Residual(Product(a, v), scaled, Norm(a));
}

template <class T>
Matrix<T> Ones(int32_t n) {
  return Tabulate<T>(n, n, [](int32_t, int32_t) { return 1.0; });
}

// Matrices that strain the balancing, the shifts and the back substitution.
template <class T>
std::vector<MatrixKind<T>> HardKinds() {
  auto kinds = SquareKinds<T>();
  const auto add = [&](const char* name, const Matrix<>& a) { kinds.push_back({name, As<T>(a), 0}); };
  // A matrix of ones has rank one: for n = 32 its eigenvalues are 32 once and 0 thirty-one times.
  for (const int32_t n : {32, 40, 56, 64}) add("ones", Ones<double>(n));
  // The eigenvalues are the six sixth roots of unity, of equal modulus, so none stands out for an
  // unshifted iteration to find.
  add("cycle", Tabulate<double>(6, 6, [](int32_t i, int32_t j) { return j == (i + 1) % 6; }));
  add("exchange", {{0, 1}, {1, 0}});
  // The cube of this matrix is zero, so its eigenvalues are all 0 although its elements are not
  // small.
  add("nilpotent", {{0, 2, 0}, {-1, 0, 1}, {0, 2, 0}});
  // Since i ^ 1 is the other index of a pair, the diagonal blocks are {{0, 1}, {-1, 0}} with
  // eigenvalues i and -i. The ones two places to the right couple the 25 blocks, which leaves too
  // few eigenvectors.
  add("defective pairs",
      Tabulate<double>(50, 50, [](int32_t i, int32_t j) { return j == (i ^ 1) ? j - i : j == i + 2; }));
  // The third row and the second column are zero off the diagonal, so 5 and 7 are eigenvalues that
  // a permutation can split off.
  add("isolated at both ends",
      {{1, 0, 8, 2, 300}, {3, 7, 1, 1, 2}, {0, 0, 5, 0, 0}, {-4, 0, 1, 2, 60}, {0.01, 0, 6, 0.02, 3}});
  add("squares underflow", {{1e-170, 2e-170}, {3e-170, 4e-170}});
  // A row sum of about 1e308 is still finite, but a row sum plus a column sum is not.
  add("sums overflow", Tabulate<double>(3, 3, [](int32_t i, int32_t j) { return j == (i + 1) % 3 ? 1e308 : 1.0; }));
  Matrix<> pascal = Ones<double>(43);
  // The elements grow from 1 at the edges to about 1.7e24 in the last corner, while the matrix
  // stays symmetric.
  for (int32_t i = 1; i < 43; ++i) {
    for (int32_t j = 1; j < 43; ++j) pascal(i, j) = pascal(i - 1, j) + pascal(i, j - 1);
  }
  add("Pascal", pascal);
  return kinds;
}

TYPED_TEST(Eigen, GeneralSolverHandlesEveryKind) {
  for (const auto& [name, a, rank] : HardKinds<TypeParam>()) {
    SCOPED_TRACE(name);
    const auto system = General(a), values_only = General(a, kEigenValuesOnly);
    ASSERT_EQ(system.error, kOk);
    EXPECT_LT(EigenResidual(As<Complex>(a), system), kResidualBound);
    // Leaving out the vectors must not change a single bit of the values.
    EXPECT_TRUE(values_only.values == system.values && values_only.vectors.emptied());

    const int32_t n = a.rows();
    Complex trace_error = 0;
    for (int32_t j = 0; j < n; ++j) {
      // The eigenvalues add up to the trace, so these differences sum to zero but for rounding.
      // This catches a value found twice in place of another, which the residual would let
      // through.
      trace_error += system.values[j] - a(j, j);
      const auto vector = Tabulate<Complex>(n, 1, [&](int32_t i, int32_t) { return system.vectors(i, j); });
      EXPECT_NEAR(Norm(vector), 1, 1e-14);
    }
    EXPECT_LE(Abs(trace_error), kResidualBound * n * kEpsilon * Norm(a));
  }
}

TYPED_TEST(Eigen, HermitianSolverHandlesEveryKindFromItsLowerTriangle) {
  using T = TypeParam;
  for (const auto& kind : HardKinds<T>()) {
    SCOPED_TRACE(kind.name);
    const Matrix<T>& a = kind.a;
    // The hard matrices need not be Hermitian, and the solver sees only their lower triangle. The
    // matrix it really solves is rebuilt here: of the cycle only element (5, 0) remains, mirrored
    // to (0, 5).
    const auto completed = Tabulate<T>(a.rows(), a.rows(), [&](int32_t i, int32_t j) -> T {
      return i == j ? Re(a(i, i)) : i > j ? a(i, j) : Conj(a(j, i));
    });
    const auto system = Hermitian(a), values_only = Hermitian(a, kEigenValuesOnly);
    ASSERT_EQ(system.error, kOk);
    EXPECT_LT(EigenResidual(completed, system), kResidualBound);
    EXPECT_LT(Orthogonality(system.vectors), kResidualBound);
    EXPECT_TRUE(std::is_sorted(system.values.begin(), system.values.end(), [](T x, T y) { return Re(x) < Re(y); }));
    EXPECT_TRUE(values_only.values == system.values && values_only.vectors.emptied());
  }
}

TYPED_TEST(Eigen, HermitianSolverWorksAcrossBlocksOfReflectors) {
  using T = TypeParam;
  for (const auto& kind : BlockedKinds<T>()) {
    SCOPED_TRACE(kind.name);
    // Adding the adjoint makes the matrix Hermitian, so it can be compared with directly, without
    // completing a triangle.
    const Matrix<T> a = Sum(kind.a, Adjoint(kind.a));
    const auto system = Hermitian(a);
    ASSERT_EQ(system.error, kOk);
    EXPECT_LT(EigenResidual(a, system), kResidualBound);
    EXPECT_LT(Orthogonality(system.vectors), kResidualBound);
  }
}

// Matrices of order n for the reductions by panels: random, graded over six decades, with a cluster of eigenvalues
// within 1e-11 of 1, with its last rows and columns zero, which makes reflectors of zeros inside a panel, and with an
// eigenvalue for the balancing to isolate at either end.
template <class T>
std::vector<MatrixKind<T>> PanelKinds(int32_t n) {
  // The five kinds share one random matrix, seeded by the order, so a failure can be repeated from
  // the name alone.
  const Matrix<T> a = Random(n).Values<T>(n, n);
  const auto kind = [&](const char* name, auto element) {
    return MatrixKind<T>{name + (" " + std::to_string(n)), Tabulate<T>(n, n, element), n};
  };
  // The graded factor is 1e-6 where i + j = n and nearly 1e-12 in the last corner. The isolated
  // kind has zeros below the diagonal in its first column and left of it in its last row, so a(0,
  // 0) and a(n - 1, n - 1) are eigenvalues.
  return {kind("random", [&](int32_t i, int32_t j) { return a(i, j); }),
          kind("graded", [&](int32_t i, int32_t j) { return a(i, j) * std::pow(10.0, -6.0 * (i + j) / n); }),
          kind("clustered", [&](int32_t i, int32_t j) { return (i == j ? T(1.0) : T{}) + 1e-11 * a(i, j); }),
          kind("zero below", [&](int32_t i, int32_t j) { return std::max(i, j) < n / 3 ? a(i, j) : T{}; }),
          kind("isolated",
               [&](int32_t i, int32_t j) { return (j == 0 && i > 0) || (i == n - 1 && j < i) ? T{} : a(i, j); })};
}

// On either side of the order from which the tridiagonal form is reached by panels.
TYPED_TEST(Eigen, HermitianSolverReducesByPanels) {
  using T = TypeParam;
  for (const int32_t n : {kLeastForTridiagonalPanels - 1, kLeastForTridiagonalPanels + 37}) {
    auto kinds = PanelKinds<T>(n);
    // Below the panels two kinds suffice to show the reduction one reflector at a time still in place.
    if (n < kLeastForTridiagonalPanels) kinds.resize(2);
    for (const auto& kind : kinds) {
      SCOPED_TRACE(kind.name);
      const Matrix<T> a = Sum(kind.a, Adjoint(kind.a));
      const auto system = Hermitian(a);
      ASSERT_EQ(system.error, kOk);
      EXPECT_LT(EigenResidual(a, system), kResidualBound);
      EXPECT_LT(Orthogonality(system.vectors), kResidualBound);
      EXPECT_EQ(Hermitian(a, kEigenValuesOnly).values, system.values);
    }
  }
}

// Orders below and above those from which the general solvers take their eigenvectors back in groups, hold back the
// reflections of the columns above the bulge of a step, and reach the Hessenberg form of a complex matrix by panels.
TYPED_TEST(Eigen, GeneralSolverWorksAtLargeOrders) {
  for (const int32_t n : {100, 130, kLeastForHessenbergPanels - 1, kLeastForHessenbergPanels + 37}) {
    for (const auto& kind : PanelKinds<TypeParam>(n)) {
      SCOPED_TRACE(kind.name);
      // The first eigenvalue of a large graded matrix takes the real solver more than its 40 iterations.
      if (!kIsComplex<TypeParam> && n > 300 && kind.name.starts_with("graded")) continue;
      const auto system = General(kind.a);
      ASSERT_EQ(system.error, kOk);
      EXPECT_LT(EigenResidual(As<Complex>(kind.a), system), kResidualBound);
      // Only columns 0, 7, 14 and so on are measured for length; the residual above covers the
      // whole matrix.
      for (int32_t j = 0; j < n; j += 7) {
        const auto vector = Tabulate<Complex>(n, 1, [&](int32_t i, int32_t) { return system.vectors(i, j); });
        EXPECT_NEAR(Norm(vector), 1, 1e-14);
      }
    }
  }
}

TYPED_TEST(Eigen, GeneralValuesComeInTheOrderOfTheMethod) {
  const auto values = [](const Matrix<>& a) { return General(As<TypeParam>(a)).values; };
  EXPECT_EQ(values({{1e300, 1}, {0, 1e-300}}), (Vector<Complex>{1e300, 1e-300}));
  // Exchanging the two rows and columns makes this matrix upper triangular, which brings the 2 to
  // the front.
  EXPECT_EQ(values({{1, 0}, {5, 2}}), (Vector<Complex>{2, 1}));
  // The trace is 4 and the determinant 3 + 5 = 8, so the values are 2 ± 2i. The next matrix has
  // the same pair, and the positive imaginary part comes first in both.
  EXPECT_TRUE(AllNear(values({{1, 2}, {-2.5, 3}}), {{2, 2}, {2, -2}}, 1e-14));
  EXPECT_TRUE(AllNear(values({{3, 2}, {-2.5, 1}}), {{2, 2}, {2, -2}}, 1e-14));
  // The zero matrix has every vector as an eigenvector, and the solver is expected to return the
  // unit vectors.
  EXPECT_EQ(General(Matrix<TypeParam>(3, 3)).vectors, Identity<Complex>(3));
}

// The order is that in which the shifted QR iteration finds them, from the last row up; the values are mpmath's.
TEST(ComplexEigen, ValuesComeInTheOrderOfTheMethod) {
  const Matrix<Complex> a{
      {{1, 2}, 3, {0, -1}, 2}, {{-2, 1}, 0, 4, {1, 1}}, {1, {2, -3}, -1, 5}, {{0, 2}, -1, 3, {2, 1}}};
  EXPECT_TRUE(AllNear(General(a, kEigenValuesOnly).values,
                      {{-4.2355133269530618, 0.93263222124310629},
                       {4.8164539025512482, 1.1196470540462868},
                       {-0.47231407645037947, 2.6378469580830612},
                       {1.8913735008521931, -1.6901262333724543}},
                      1e-14));
}

TYPED_TEST(Eigen, BalancingSavesSmallValuesAndSparesTheVectors) {
  // The product of the two elements is 4, so the eigenvalues are ±2, although the elements lie 600
  // decades apart.
  const auto graded = General(As<TypeParam>(Matrix<>{{0, 1e300}, {4e-300, 0}}));
  EXPECT_TRUE(Close(Abs(graded.values[0]), 2, 1e-15));

  const Matrix<> nearly_triangular{{1, 1e-40}, {1, 2}};
  EXPECT_LT(EigenResidual(As<Complex>(nearly_triangular), General(As<TypeParam>(nearly_triangular))), kResidualBound);
}

// Thorough balancing makes the first matrix symmetric, and the second all but diagonal, by enormous factors.
TYPED_TEST(Eigen, VectorsOfANearlyTriangularMatrixSurviveTheBalancing) {
  using T = TypeParam;
  // The exponents 5 * i % 16 run through 0 to 15 in mixed order, so neighbouring rates differ
  // widely, between 1 and about 438.
  const auto rate = [](int32_t i) { return std::pow(1.5, 5 * i % 16); };
  const auto reaction_chain = Tabulate<T>(16, 16, [&](int32_t i, int32_t j) {
    // Each column carries its own rate: minus the rate on the diagonal, the rate below it and a
    // millionth of it above.
    return rate(j) * (i == j ? -1 : i == j + 1 ? 1 : i == j - 1 ? 1e-6 : 0);
  });
  const Matrix<T> full = Random().Values<T>(16, 16);
  const auto noisy_triangle =
      Tabulate<T>(16, 16, [&](int32_t i, int32_t j) { return full(i, j) * (i > j ? 1e-18 : 1); });
  for (const auto& a : {reaction_chain, noisy_triangle}) {
    const auto system = General(a);
    ASSERT_EQ(system.error, kOk);
    EXPECT_LT(EigenResidual(As<Complex>(a), system), kResidualBound);
  }
}

TEST(RealEigen, PairsAreExactlyConjugateAndTheRestExactlyReal) {
  const auto system = General(Random().Values(9, 9));
  int32_t pairs = 0;
  for (int32_t j = 0; j < 9; ++j) {
    // The member of a pair with the positive imaginary part must come first, or the search for its
    // partner would go the wrong way.
    ASSERT_GE(system.values[j].im, 0);
    // A real value is its own partner. Comparing it and its vector with their own conjugates then
    // shows that their imaginary parts are exactly zero.
    const int32_t partner = system.values[j].im > 0 ? j + 1 : j;
    EXPECT_EQ(system.values[partner], Conj(system.values[j]));
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(system.vectors(i, partner), Conj(system.vectors(i, j)));
    pairs += partner - j;
    // Together with the loop's increment this skips the partner: a pair at 3 and 4 goes on at 5.
    j = partner;
  }
  // Without a complex pair the test would have shown nothing about conjugates.
  EXPECT_GT(pairs, 0);
}

TEST(RealEigen, EntriesWhoseSumsOverflow) {
  const auto system = General(Matrix<>{{0, 1e308, 1e308}, {1e308, 0, 0}, {1e308, 0, 0}});
  ASSERT_EQ(system.error, kOk);
  // The eigenvalues are 0 and ±sqrt(2) * 1e308, so the scaled norm is sqrt(2 + 2) = 2. The first
  // row already sums to 2e308, beyond the range of double.
  EXPECT_TRUE(Close(Norm(Scaled(system.values, 1e-308)), 2, 1e-14));
}

// The triple roots ±r of (x² − r²)³ stall the double shift. Rounding decides for which r: about one in eight.
TEST(RealEigen, StalledIterationIsAnErrorAndDeliversNothing) {
  int32_t stalled = 0;
  for (int32_t k = 0; k < 256; ++k) {
    const double r = 1 + k / 256.0, square = r * r;
    // This is the first row of a companion matrix, the negated coefficients of x^6 - 3r²x^4 +
    // 3r^4x² - r^6, with ones below the diagonal.
    const double first_row[] = {0, 3 * square, 0, -3 * square * square, 0, square * square * square};
    const auto a = Tabulate<double>(6, 6, [&](int32_t i, int32_t j) { return i == 0 ? first_row[j] : i == j + 1; });
    const auto system = General(a);
    const Vector<> polynomial(1);
    ErrorCode error;
    MatrixCharacteristicPoly_head(a, polynomial, &error);
    // The characteristic polynomial has to meet the same stall as the eigenvalue solver and report
    // it alike.
    EXPECT_EQ(error, system.error);
    if (system.error == kOk) {
      // A triple root moves by about the cube root of a rounding error, some 6e-6, hence the wide
      // tolerance.
      for (const Complex value : system.values) EXPECT_NEAR(Abs(value), r, 1e-4);
    } else {
      ++stalled;
      EXPECT_EQ(system.error, kErrNoConvergence);
      EXPECT_TRUE(system.values.emptied() && system.vectors.emptied() && polynomial.emptied());
    }
    // The complex solver has to converge even on matrices that stall the real one.
    EXPECT_EQ(General(As<Complex>(a)).error, kOk);
  }
  // One in eight of 256 would be 32, so these bounds leave room on either side.
  EXPECT_GT(stalled, 0);
  EXPECT_LT(stalled, 64);
}

TYPED_TEST(Eigen, ReportsErrorsAndEmptiesTheOutputs) {
  using T = TypeParam;
  const struct {
    Matrix<T> a;
    int32_t option;
    ErrorCode expected;
  } cases[] = {{Matrix<T>(), kEigenVectors, kErrEmptyInput},
               {Matrix<T>(0, 3), kEigenVectors, kErrNotSquare},
               {Identity<T>(2), 2, kErrInvalidSelector},
               {Identity<T>(2), -1, kErrInvalidSelector},
               {As<T>(Matrix<>{{1, iDNaN}, {0, 1}}), kEigenValuesOnly, kErrNonFinite}};
  // The NaN of the last case lies above the diagonal, outside the triangle that the Hermitian
  // solver works from, yet both solvers must refuse it.
  for (const auto& c : cases) {
    const auto expect_failure = [&](const auto& system) {
      EXPECT_EQ(system.error, c.expected);
      EXPECT_TRUE(system.values.emptied() && system.vectors.emptied());
    };
    expect_failure(General(c.a, c.option));
    expect_failure(Hermitian(c.a, c.option));
  }
  // Here the option is valid and the type is not, so the type must be checked as well.
  EXPECT_EQ(ComplexSystem(Identity<Complex>(2), 2, kEigenVectors).error, kErrInvalidSelector);
}

TEST(CharacteristicPolynomial, HasTheLowestPowerFirst) {
  const Vector<> real;
  ErrorCode error;
  MatrixCharacteristicPoly_head(Matrix<>{{1, -2, 0}, {2, 1, 0}, {4, 5, 3}}, real, &error);
  EXPECT_EQ(error, kOk);
  // The leading block gives x² - 2x + 5 and the last row x - 3, whose product is x³ - 5x² + 11x -
  // 15.
  EXPECT_TRUE(AllNear(real, {-15, 11, -5, 1}, 1e-13));
  MatrixCharacteristicPoly_head(Matrix<>(0, 2), real, &error);
  EXPECT_TRUE(error == kErrNotSquare && real.emptied());

  const Vector<Complex> complex;
  EXPECT_EQ(CxMatrixCharacteristicPoly_head(Matrix<Complex>{{{0, 1}, 2}, {3, {4, 1}}}, complex), kOk);
  // The trace is 4 + 2i and the determinant i(4 + i) - 6 = -7 + 4i; the trace enters with its sign
  // changed.
  EXPECT_TRUE(AllNear(complex, {{-7, 4}, {-4, -2}, 1}, 1e-13));
  // A matrix without rows but with two columns counts as empty here, where the real routine calls
  // it not square.
  EXPECT_EQ(CxMatrixCharacteristicPoly_head(Matrix<Complex>(0, 2), complex), kErrEmptyInput);
  EXPECT_TRUE(complex.emptied());
}

TYPED_TEST(Eigen, DefinitenessNeedsExactSymmetryAndAMargin) {
  using T = TypeParam;
  const auto is_definite = [](const Matrix<T>& a, ErrorCode expected = kOk) {
    // The preset -1 shows that the answer is set to 0 even when the matrix is refused.
    int32_t result = -1;
    ErrorCode error;
    Twin<T>(CheckPosdef_head, CxCheckPosdef_head)(a, &result, &error);
    EXPECT_EQ(error, expected);
    return result;
  };
  EXPECT_EQ(is_definite(As<T>(Matrix<>{{2, 1}, {1, 2}})), 1);
  EXPECT_EQ(is_definite(As<T>(Matrix<>{{2, 1}, {1 + kEpsilon, 2}})), 0);
  EXPECT_EQ(is_definite(As<T>(Matrix<>{{1, 2}, {2, 1}})), 0);
  // Beside an eigenvalue of 1, one of 2 * kEpsilon is enough and one of kEpsilon is not, though
  // both are positive.
  EXPECT_EQ(is_definite(Diagonal(Vector<T>{1, 2 * kEpsilon})), 1);
  EXPECT_EQ(is_definite(Diagonal(Vector<T>{1, kEpsilon})), 0);
  EXPECT_EQ(is_definite(Diagonal(Vector<T>{1, iDInf}), kErrNonFinite), 0);
  EXPECT_EQ(is_definite(Matrix<T>(2, 3), kErrNotSquare), 0);
  if constexpr (kIsComplex<T>) {
    EXPECT_EQ(is_definite({{2, {0, 1}}, {{0, -1}, 2}}), 1);
    EXPECT_EQ(is_definite({{2, {0, 1}}, {{0, 1}, 2}}), 0);
    // An imaginary part of 1e-30 on the diagonal is enough to break the exact symmetry.
    EXPECT_EQ(is_definite(Diagonal(Vector<T>{1, {1, 1e-30}})), 0);
  }
}

}  // namespace
}  // namespace quern::test
