/*
 * Checks the builders of matrices from a selector and a vector, the polynomials of given roots,
 * and the conversion between a square matrix and one packed triangle. Many calls go through
 * CodeOf, which appends the place for the error code and expects kOk as the return value, so those
 * tests compare just the stored code. Outputs are declared const yet filled by the call, and
 * reusing them shows that a later error empties them.
 */
#include "linalg/special_matrices.h"

#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class Structured : public testing::Test {};
TYPED_TEST_SUITE(Structured, RealAndComplex);

TYPED_TEST(Structured, SpecialMatrices) {
  using T = TypeParam;
  const auto build = Twin<T>(SpecialMatrix_head, CxSpecialMatrix_head);
  // The companion row holds −x[k]/x[0]: {2, 4, 6, −8} gives −2, −3, 4. With x[0] = 2^600 the
  // ratios are still exact, though a product of two such coefficients would overflow.
  const struct {
    int32_t type;
    Vector<T> x;
    Matrix<T> matrix;
    ErrorCode error = kOk;
  } cases[] = {
      {kMatrixIdentity, {}, {{1, 0}, {0, 1}}},
      {kMatrixDiagonal, {1, 2, 3}, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}},
      {kMatrixToeplitz, {1, 2, 3, 4}, {{1, 5, 6}, {2, 1, 5}, {3, 2, 1}, {4, 3, 2}}},
      {kMatrixVandermonde, {2, 3, 4}, {{4, 2, 1}, {9, 3, 1}, {16, 4, 1}}},
      {kMatrixCompanion, {2, 4, 6, -8}, {{-2, -3, 4}, {1, 0, 0}, {0, 1, 0}}},
      {kMatrixCompanion, {0x1p600, 0x1p601, 0}, {{-2, 0}, {1, 0}}},
      {kMatrixCompanion, Vector<T>(1), {}, kErrNeedTwoValues},
      {kMatrixDiagonal, {}, {}, kErrEmptyInput},
      {5, {1, 2, 3}, {}, kErrInvalidSelector},
  };
  // The Toeplitz case takes its first row from y except for y[0] = 9, which yields to x[0] = 1:
  // the row is 1, 5, 6.
  const Vector<T> y{9, 5, 6};
  const Matrix<T> matrix;
  for (const auto& expected : cases) {
    EXPECT_EQ(CodeOf(build, &expected.type, In(2), expected.x, y, matrix), expected.error);
    EXPECT_EQ(matrix, expected.matrix);
  }

  ErrorCode error;
  // CodeOf does not fit here, since a failed resize changes the return value as well as the stored
  // code.
  HostFailResize(1);
  EXPECT_EQ(build(In(0), In(2), y, y, matrix, &error), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
}

TEST(Structured, MatrixAndPolynomialFromRoots) {
  const Matrix<> matrix;
  // (x² − 2x + 2)(x − 3) = x³ − 5x² + 8x − 6; the last row holds the negated coefficients from the
  // constant up.
  EXPECT_EQ(CodeOf(CreateMatrixFromEVs_head, Vector<Complex>{{1, 1}, 3, {1, -1}}, matrix), kOk);
  EXPECT_EQ(matrix, (Matrix<>{{0, 1, 0}, {0, 0, 1}, {6, -8, 5}}));
  EXPECT_EQ(CodeOf(CreateMatrixFromEVs_head, Vector<Complex>(), matrix), kErrEmptyInput);
  EXPECT_TRUE(matrix.emptied());

  const Vector<Complex> roots{{0, 1}, 2}, coefficients(3), padded{0, 1e-7, {0, 1e-8}, 0};
  int32_t count;
  CxPolyFromRoots(roots.data(), 2, coefficients.data(), &count);
  EXPECT_EQ(coefficients, (Vector<Complex>{{0, 2}, {-2, -1}, 1}));
  EXPECT_EQ(count, 3);
  // The trailing 0 and 1e-8i are dropped, but 1e-7 ends the trimming, so the zero before it still
  // counts.
  EXPECT_EQ(CxPolyTrimLength(padded.data(), 4), 2);
}

TYPED_TEST(Structured, PackingAndUnpacking) {
  using T = TypeParam;
  const auto pack = Twin<T>(Matrix_to_Compact_head, CxMatrix_to_Compact_head);
  const auto unpack = Twin<T>(Compact_to_Matrix_head, CxCompact_to_Matrix_head);
  const Matrix<T> a = Random().Values<T>(5, 5), full;
  // The diagonal is taken from A as it is, so a complex one keeps its imaginary part.
  const auto mirrored = Tabulate<T>(5, 5, [&](int32_t i, int32_t j) { return i >= j ? a(i, j) : Conj(a(j, i)); });
  const Vector<T> packed;
  for (const int32_t triangle : {kTriangleLower, kTriangleUpper, kTriangleSymmetric}) {
    EXPECT_EQ(CodeOf(pack, a, &triangle, packed), kOk);
    EXPECT_EQ(packed, Packed(a, triangle));
    EXPECT_EQ(CodeOf(unpack, In<Cluster<T>>({packed, triangle}), full), kOk);
    EXPECT_EQ(full, triangle == kTriangleSymmetric ? mirrored : TriangleOf(a, triangle));
  }

  EXPECT_EQ(CodeOf(unpack, In<Cluster<T>>({packed, 3}), full), kErrInvalidSelector);
  // Four elements fill no triangle, as 3 and 6 would, and this is reported before the bad
  // selector.
  EXPECT_EQ(CodeOf(unpack, In<Cluster<T>>({Vector<T>(4), 3}), full), kErrNotSquare);
  EXPECT_EQ(CodeOf(pack, a, In(-1), packed), kErrInvalidSelector);
  EXPECT_EQ(CodeOf(pack, Matrix<T>(), In(-1), packed), kErrEmptyInput);
  EXPECT_EQ(CodeOf(pack, Matrix<T>(0, 3), In(-1), packed), kErrNotSquare);
  EXPECT_TRUE(full.emptied() && packed.emptied());
}

TEST(Structured, PackingInTheCallersArrays) {
  const Matrix<> a{{1, 2}, {3, 4}};
  const Vector<> packed{9, 9, 9, 9};
  // The order matters: packing writes 1, 3, 4 and leaves the last 9 alone, then unpacking mirrors
  // the 3 over the 2 in A.
  for (const auto convert : {MatrixToCompact_H, CompactToMatrix_H}) {
    EXPECT_EQ(convert(a, packed), kOk);
    EXPECT_EQ(convert(Matrix<>(0, 3), packed), kOk);
    EXPECT_EQ(convert(Matrix<>(2, 1), packed), kErrNotSquare);
    EXPECT_EQ(convert(Matrix<>(3, 3), packed), kErrInconsistentSizes);
  }
  EXPECT_EQ(packed, (Vector<>{1, 3, 4, 9}));
  EXPECT_EQ(a, (Matrix<>{{1, 3}, {3, 4}}));
}

}  // namespace
}  // namespace quern::test
