/*
 * Runs the vector and matrix forms of each scaling side by side on the same numbers, then checks
 * unit vectors and the polar form. The routines overwrite their data and hand back the scalars
 * they used. The inputs favour values whose squares or differences overflow or underflow, as well
 * as constant, NaN and empty data.
 */
#include "quern/numeric.h"
#include "support/test.h"

namespace quern::test {
namespace {

Matrix<> AsRow(const Vector<>& x) {
  Matrix<> row(1, x.size());
  std::copy(x.begin(), x.end(), row.begin());
  return row;
}

TEST(Scaling, VectorAndMatrixFormsTakeTheirScalarsInOppositeOrders) {
  using VectorForm = HostStatus (*)(RealVector, double*, double*, ErrorCode*);
  using MatrixForm = HostStatus (*)(RealMatrix, double*, double*, ErrorCode*);
  const struct {
    VectorForm vector_form;
    MatrixForm matrix_form;
    Vector<> x, scaled;
    double first, second;
  } cases[] = {
      {Norm1, Norm2, {1, 5}, {-1, 1}, 2, 3},
      {Norm1, Norm2, {1e200, 5e200}, {-1, 1}, 2e200, 3e200},
      {Norm1, Norm2, {1e-170, 5e-170}, {-1, 1}, 2e-170, 3e-170},
      {Norm1, Norm2, {3, 3}, {iDNaN, iDNaN}, 0, 3},
      {Norm1, Norm2, {0.1, 0.1, 0.1}, {iDNaN, iDNaN, iDNaN}, 0, 0.1},  // Their sum rounds.
      {Scale1DWBK, Scale, {2, iDNaN, 4, 6}, {-1, iDNaN, 0, 1}, 4, 2},
      {Scale1DWBK, Scale, {3, 3}, {0, 0}, 3, 1},
      {Scale1DWBK, Scale, {-1e308, 1e308}, {-1, 1}, 0, 1e308},
      {Scale1DWBK, Scale, {iDNaN}, {iDNaN}, iDNaN, iDNaN},
      {Scale1DWBK, Scale, {}, {}, iDNaN, iDNaN},
  };
  for (const auto& c : cases) {
    // The row must be copied first, because the vector form overwrites c.x.
    const Matrix<> matrix = AsRow(c.x);
    double first[2], second[2];
    ErrorCode error[2];
    c.vector_form(c.x, &first[0], &second[0], &error[0]);
    // The matrix form writes its scalars the other way round, so the addresses are exchanged and
    // first and second mean the same for both.
    c.matrix_form(matrix, &second[1], &first[1], &error[1]);
    EXPECT_TRUE(AllNear(c.x, c.scaled, 1e-15));
    EXPECT_TRUE(AllNear(Vector<>(matrix.begin(), matrix.end()), c.scaled, 1e-15));
    for (int form = 0; form < 2; ++form) {
      EXPECT_EQ(error[form], c.scaled.emptied() ? kErrEmptyInput : kOk);
      EXPECT_TRUE(Close(first[form], c.first, 1e-15));
      EXPECT_TRUE(Close(second[form], c.second, 1e-15));
    }
  }

  const Vector<> x{1, 2};
  const Matrix<> matrix = AsRow(x);
  ErrorCode error;
  // The constant comes first here and the factor second, 1 + 10 * 2 = 21; the matrix form takes
  // the factor first.
  Line1(x, In(1.0), In(10.0), &error);
  LinEv(matrix, In(10.0), In(1.0), &error);
  EXPECT_EQ(x, (Vector<>{11, 21}));
  EXPECT_EQ(matrix, AsRow(x));
}

TEST(Scaling, ByTheLargestMagnitude) {
  const struct {
    Vector<> x, scaled;
    double scale;
  } cases[] = {{{1, iDNaN, -4}, {0.25, iDNaN, -1}, 4}, {{0, 0}, {0, 0}, 0}, {{1e-310}, {1}, 1e-310}};
  for (const auto& [x, scaled, expected] : cases) {
    const Matrix<> matrix = AsRow(x);
    double scale, matrix_scale;
    ErrorCode error;
    QS1D(x, &scale, &error);
    QScale(matrix, &matrix_scale, &error);
    EXPECT_TRUE(AllNear(x, scaled, 0));
    EXPECT_TRUE(AllNear(matrix, AsRow(scaled), 0));
    EXPECT_EQ(std::pair(scale, matrix_scale), std::pair(expected, expected));
  }
}

TEST(UnitVectors, InSeveralNorms) {
  const Vector<> x{3, -4};
  const Vector<Complex> z{{0, 3}, 4};
  double norm;
  ErrorCode error;
  unitVector_head(x, &norm, &error);
  EXPECT_EQ(norm, 5);
  // This starts from the result of the call before, {0.6, -0.8}, whose largest magnitude is 0.8.
  unitVector80_head(x, &norm, iDInf, &error);
  EXPECT_TRUE(AllNear(x, {0.75, -1}, 1e-15));
  EXPECT_EQ(CxUnitVector_head(z, &norm), kOk);
  EXPECT_TRUE(AllNear(z, {{0, 0.6}, 0.8}, 1e-15));
  EXPECT_EQ(CxUnitVector80_head(z, &norm, 0), kErrZeroValue);
  EXPECT_TRUE(z.emptied() && std::isnan(norm));
}

TEST(PolarForm, ThereAndBack) {
  // For the origin with a negative zero, atan2 would return pi; the expected angle is 0. Squaring
  // 3e200 overflows and squaring 3e-200 underflows, yet the radii are representable.
  const Vector<> x{-0.0, -1, 3e200, 3e-200}, y{0, 0, 4e200, -4e-200}, first = x, second = y;
  const double radii[] = {0, 1, 5e200, 5e-200}, angle = 0.9272952180016122;
  ErrorCode error;
  RectToPolar1D_head(first, second, &error);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Close(first[i], radii[i], 1e-15));
  EXPECT_TRUE(AllNear(second, {0, kPi, angle, -angle}, 1e-15));
  PolarToRect1D_head(first, second, &error);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Close(Complex(first[i], second[i]), {x[i], y[i]}, 1e-15));
  PolarToRect1D_head(first, Vector<>(), &error);
  EXPECT_EQ(error, kErrLengthMismatch);
  EXPECT_TRUE(first.emptied());
}

}  // namespace
}  // namespace quern::test
