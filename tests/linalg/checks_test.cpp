/*
 * Runs the symmetry and semidefiniteness checks over tables of matrices, tolerances and expected
 * answers, and over random Gram matrices of known rank. SemidefiniteRank joins the two outputs of
 * the semidefinite check into one number, which both the table and the random trials compare.
 */
#include "linalg/matrices.h"

namespace quern::test {
namespace {

TEST(Symmetry, Thresholds) {
  // The off-diagonal elements differ by 1e-3, about 2.5e-6 of their sum 400.001. A relative
  // tolerance of 3e-6 therefore accepts the matrix and 2e-6 does not.
  const Matrix<> nearly{{1, 200}, {200.001, 1}};
  const struct {
    Matrix<> a;
    int32_t relative;
    double tolerance;
    int32_t symmetric;
    ErrorCode status = kOk;
  } cases[] = {
      {nearly, 0, 2e-3, 1},
      {nearly, 0, 3e-6, 0},
      {nearly, 1, 3e-6, 1},
      {nearly, 1, 2e-6, 0},
      {nearly, 0, iDNaN, 0},
      {nearly, 1, iDNaN, 0},
      {{{0, 1}, {1 + kEpsilon, 0}}, 1, -1, 1},
      {{{0, 1}, {1 + kEpsilon, 0}}, 0, -1, 0},
      {{{iDNaN, 0}, {0, 1}}, 0, 0, 0, kErrNonFinite},
      {Matrix<>(0, 3), 0, 0, 0, kErrEmptyInput},
      {Matrix<>(2, 3), 0, 0, 0, kErrNotSquare},
  };
  for (const auto& [a, relative, tolerance, expected, status] : cases) {
    // Starting from -1 shows that a refused matrix also has its answer set to 0.
    int32_t symmetric = -1;
    EXPECT_EQ(CheckSym_head(a, relative, &symmetric, tolerance), status);
    EXPECT_EQ(symmetric, expected) << a << " within " << tolerance;
  }
}

TEST(Symmetry, ComplexKinds) {
  // Kind 0 wants a(i, j) equal to a(j, i), and kind 1 wants it equal to the conjugate, diagonal
  // included. Kind 2 accepts the diagonal element 3 + i that kind 1 rejects.
  const struct {
    Matrix<Complex> a;
    int32_t by_kind[3];
  } cases[] = {
      {{{1, {2, 1}}, {{2, -1}, 3}}, {0, 1, 1}},
      {{{1, {2, 1}}, {{2, 1}, 3}}, {1, 0, 0}},
      {{{1, 2}, {2, {3, 1}}}, {1, 0, 1}},
  };
  for (const auto& expected : cases) {
    for (int32_t kind = 0; kind < 3; ++kind) {
      int32_t symmetric;
      EXPECT_EQ(CxCheckSym_head(expected.a, false, kind, &symmetric, 0.5), kOk);
      EXPECT_EQ(symmetric, expected.by_kind[kind]) << expected.a << " as " << kind;
    }
  }
}

template <class T>
class Semidefinite : public testing::Test {};
TYPED_TEST_SUITE(Semidefinite, RealAndComplex);

template <class T>
int32_t SemidefiniteRank(const Matrix<T>& a, double tolerance = -1, ErrorCode status = kOk) {
  int32_t semidefinite, rank;
  EXPECT_EQ(Twin<T>(CheckPosSemiDef_head, CxCheckPosSemiDef_head)(a, &semidefinite, &rank, tolerance), status);
  // A negative rank stands for a matrix that is not semidefinite, so the two outputs must agree.
  EXPECT_EQ(semidefinite, rank >= 0);
  return rank;
}

TYPED_TEST(Semidefinite, SmallMatrices) {
  using T = TypeParam;
  // Eliminating {{1, 1}, {1, 1 - 1e-9}} leaves -1e-9, which is negative by default but counts as
  // zero at tolerance 1e-9, giving rank 1. A diagonal element of -1e-20 is refused at that same
  // tolerance.
  const struct {
    Matrix<T> a;
    int32_t rank;
    double tolerance = -1;
    ErrorCode status = kOk;
  } cases[] = {
      {Matrix<T>(3, 3), 0},
      {Matrix<T>(3, 3), 0, iDInf},
      {{{2, 1}, {1, 2}}, 2},
      {{{2, 1}, {1, 2}}, 2, iDNaN},
      {{{25, 5}, {5, 1}}, 1},
      {{{1, 1}, {1, 1 - 1e-9}}, -1},
      {{{1, 1}, {1, 1 - 1e-9}}, 1, 1e-9},
      {{{1, 0}, {0, -1e-20}}, -1, 1e-9},
      {{{0, 1}, {1, 0}}, -1},
      {{{2, 1}, {0, 2}}, -1},
      {{{2, iDNaN}, {0, 2}}, -1, -1, kErrNonFinite},
      {Matrix<T>(0, 3), -1, -1, kErrNotSquare},
  };
  for (const auto& [a, rank, tolerance, status] : cases) EXPECT_EQ(SemidefiniteRank(a, tolerance, status), rank) << a;
}

TYPED_TEST(Semidefinite, ExactGramMatricesHaveTheirRankAtAnyScale) {
  using T = TypeParam;
  Random random;
  for (int32_t trial = 0; trial < 100; ++trial) {
    const int32_t rank = 1 + trial % 4;
    Matrix<T> root(rank, 7);
    // Small integers keep the products and sums exact, and the scales below are powers of two, so
    // rounding cannot change the rank.
    std::generate(Parts(root.begin()), Parts(root.end()), [&] { return random.Integer(-9, 9); });
    const Matrix<T> gram = Product(Adjoint(root), root);
    for (const double scale : {1.0, 0x1p600, 0x1p-600}) EXPECT_EQ(SemidefiniteRank(Scaled(gram, scale)), rank) << root;
    // The rank is at most 4 of 7, so the shift turns a zero eigenvalue into -1e-6.
    EXPECT_EQ(SemidefiniteRank(Sum(gram, Scaled(Identity<T>(7), -1e-6))), -1) << root;
  }
}

}  // namespace
}  // namespace quern::test
