/*
 * Integrates powers and products of powers with known integrals and compares the results. One test
 * pins each rule's degree, the next where leftover intervals go, and the last which spacing
 * belongs to which axis and which argument error wins.
 */
#include "quern/numeric.h"
#include "support/test.h"

namespace quern::test {
namespace {

TEST(Integration, IsExactUpToTheDegreeOfItsLowestRule) {
  // Indexed by the number of intervals a rule spans; entry 0 means no leftover and never lowers
  // the minimum. Boole on 7 points leaves 6 % 4 = 2 intervals to Simpson, so the degree is min(5,
  // 3) = 3.
  constexpr int kDegreeOfWidth[] = {99, 1, 3, 3, 5};
  for (int32_t method = kQuadratureTrapezoid; method <= kQuadratureBoole; ++method) {
    const int width = method + 1;
    for (int32_t n = width + 1; n <= 14; ++n) {
      const int degree = std::min(kDegreeOfWidth[width], kDegreeOfWidth[(n - 1) % width]);
      // The power one past the degree must miss, or a better rule than the selected one would go
      // unnoticed.
      for (int power = 0; power <= degree + 1; ++power) {
        Vector<> x(n);
        for (int32_t i = 0; i < n; ++i) x[i] = std::pow(0.5 * i, power);
        double integral;
        ErrorCode error;
        NumerIntegration_head(x, In(-0.5), &method, &integral, &error);
        const double exact = std::pow(0.5 * (n - 1), power + 1) / (power + 1);
        EXPECT_EQ(static_cast<bool>(Close(integral, exact, 1e-14)), power <= degree)
            << "method " << method << ", n " << n << ", power " << power;
      }
    }
  }
}

TEST(Integration, TheLeftoverIntervalsLieAtTheEnd) {
  double integral;
  ErrorCode error;
  // Simpson over the first three zeros gives 0 and a trapezoid over the last interval 0.5. With
  // the leftover in front, the result would be 1/3.
  NumerIntegration_head(Vector<>{0, 0, 0, 1}, In(1.0), In<int32_t>(kQuadratureSimpson), &integral, &error);
  EXPECT_EQ(integral, 0.5);
}

TEST(Integration, OverGridsWithUnequalAxes) {
  const Array<double, 3> volume(3, 4, 5);
  const Matrix<> grid(4, 5);
  const Vector<> spacings{0.5, 2, 3};
  for (int i = 0; i < volume.size(); ++i) {
    const int plane = i / 20, row = i / 5 % 4, col = i % 5;
    grid(row, col) = std::pow(0.5 * col, 3) * (2 * row);
    volume[i] = grid(row, col) * std::pow(3 * plane, 2);
  }
  double integral;
  EXPECT_EQ(NumerIntegration2D_head(grid, spacings, kQuadratureSimpson, &integral), kOk);
  EXPECT_DOUBLE_EQ(integral, 4 * 18);
  EXPECT_EQ(NumerIntegration3D_head(volume, spacings, kQuadratureSimpson, &integral), kOk);
  EXPECT_DOUBLE_EQ(integral, 4 * 18 * 72);

  EXPECT_EQ(NumerIntegration2D_head(grid, spacings, kQuadratureBoole, &integral), kErrInconsistentSizes);
  EXPECT_TRUE(std::isnan(integral));
  EXPECT_EQ(NumerIntegration2D_head(Matrix<>(2, 5), spacings, kQuadratureTrapezoid, &integral), kErrInconsistentSizes);
  // The number of spacings is checked before the selector, so the invalid selector 4 shows only
  // once there are enough of them.
  EXPECT_EQ(NumerIntegration2D_head(grid, Vector<>{1}, 4, &integral), kErrNeedTwoValues);
  EXPECT_EQ(NumerIntegration3D_head(volume, Vector<>{1, 1}, 4, &integral), kErrTooFewValues);
  EXPECT_EQ(NumerIntegration3D_head(volume, spacings, 4, &integral), kErrInvalidSelector);
}

}  // namespace
}  // namespace quern::test
