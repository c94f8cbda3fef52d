/*
 * Checks shifts, rotations, Euler angles and changes of coordinate system. The reference for Euler
 * angles is a matrix that TurnFrame builds from three plane rotations, and the plane rotation
 * itself is checked on a quarter turn worked by hand. Matrices, rotated points and recovered
 * angles are then compared with that reference for the twelve conventions. The remaining tests
 * cover errors and conversions there and back, with outputs that overwrite their inputs.
 */
#include <string_view>

#include "quern/geometry.h"
#include "support/test.h"

namespace quern::test {
namespace {

// Indexed by the number of the convention, so the order must match that of the library's
// constants. The first six use three different axes, and the last six return to the first axis.
constexpr std::string_view kAxes[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX",
                                      "XYX", "XZX", "YXY", "YZY", "ZXZ", "ZYZ"};

// The frames of the three angles, one after the other, applied to the unit vectors by plane rotations.
Matrix<> TurnFrame(uint32_t convention, std::array<double, 3> angles) {
  // One vector per coordinate: element j of p[0], p[1] and p[2] is the x, y and z of unit vector
  // j.
  Vector<> p[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int step = 0; step < 3; ++step) {
    const int axis = kAxes[convention][step] - 'X';
    // The two axes of the plane follow the turning axis in cyclic order, z and then x for a turn
    // about Y. Swapping them would reverse the turn.
    Vector<>&u = p[(axis + 1) % 3], &v = p[(axis + 2) % 3];
    EXPECT_EQ(CoordRotation2D_head(u, v, u, v, angles[step]), kOk);
  }
  Matrix<> m(3, 3);
  for (int k = 0; k < 9; ++k) m[k] = p[k / 3][k % 3];
  return m;
}

TEST(Points, ShiftAndTurnInThePlane) {
  Vector<> x, y, z;
  EXPECT_EQ(CartesianShift3D_head(Vector<>{1, 2}, Vector<>{3, 4}, Vector<>{5, 6}, x, y, z, 10, 20, 30), kOk);
  EXPECT_EQ(std::tuple(x, y, z), std::tuple(Vector<>{11, 12}, Vector<>{23, 24}, Vector<>{35, 36}));
  EXPECT_EQ(CartesianShift2D_head(Vector<>{1}, Vector<>{1}, x, y, 0, 1), kOk);
  // The frame turns and not the point: (1, 2) seen from axes turned by 90° is (2, -1). Inputs and
  // outputs are the same vectors.
  EXPECT_EQ(CoordRotation2D_head(x, y, x, y, kPi / 2), kOk);
  EXPECT_TRUE(AllNear(x, {2}, 1e-15));
  EXPECT_TRUE(AllNear(y, {-1}, 1e-15));
}

TEST(Points, SizeErrorsKeepTheOutputsAndOthersEmptyThem) {
  const Vector<> none, one{1}, two{1, 2}, out[] = {{7}, {7}, {7}};
  EXPECT_EQ(CartesianShift2D_head(none, none, out[0], out[1], 0, 0), kErrEmptyInput);
  EXPECT_EQ(CoordConversion_head(one, one, two, 0, 0, out[0], out[1], out[2]), kErrInconsistentSizes);
  EXPECT_EQ(CoordRotationDirect_head(one, one, one, Matrix<>(3, 2), 1, out[0], out[1], out[2]), kErrInconsistentSizes);
  // A size error is found before the outputs are touched, while a bad selector, as in the next
  // call, empties them.
  EXPECT_EQ(out[0], Vector<>{7});
  EXPECT_EQ(CoordConversion_head(one, one, one, 6, 0, out[0], out[1], out[2]), kErrInvalidSelector);
  EXPECT_TRUE(out[0].emptied() && out[2].emptied());
  EXPECT_EQ(CoordRotationEuler2011_head(one, one, one, 12, out[0], out[1], out[2], 0, 0, 0), kErrInvalidSelector);
}

TEST(CoordConversion, ThereAndBackAtEveryScale) {
  // The square of 1e200 overflows and that of 1e-200 vanishes, so a radius taken as a plain root
  // of squares would fail at these scales.
  for (const double s : {1.0, 1e200, 1e-200}) {
    const double root2 = std::sqrt(2.0), root3 = std::sqrt(3.0);
    // The first point has the radius √(1 + 3 + 4) = 2√2 and lies 135° from the z axis. The
    // cylinders keep a height of 5 at each scale, as it must pass through untouched.
    const struct {
      uint32_t there, back;
      std::array<double, 3> cartesian, other;
    } cases[] = {
        {kCartesianToSpherical, kSphericalToCartesian, {-s, root3 * s, -2 * s}, {2 * root2 * s, 120, 135}},
        {kCartesianToCylindricalZ, kCylindricalZToCartesian, {-s, root3 * s, 5}, {2 * s, 120, 5}},
        {kCartesianToCylindricalY, kCylindricalYToCartesian, {-s, 5, root3 * s}, {2 * s, 5, -30}},
    };
    for (const auto& [there, back, cartesian, other] : cases) {
      const Vector<> p[] = {{cartesian[0]}, {cartesian[1]}, {cartesian[2]}}, q[3];
      ASSERT_EQ(CoordConversion_head(p[0], p[1], p[2], there, 1, q[0], q[1], q[2]), kOk);
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(Close(q[k][0], other[k], 1e-15)) << there;
      for (const uint32_t degrees : {1, 0}) {
        CoordConversion_head(p[0], p[1], p[2], there, degrees, q[0], q[1], q[2]);
        // Converts in place, so an output written too early would spoil an input still to be read.
        CoordConversion_head(q[0], q[1], q[2], back, degrees, q[0], q[1], q[2]);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(Close(q[k][0], cartesian[k], 2e-15)) << back;
      }
    }
  }
}

TEST(EulerAngles, RotateAsThreePlaneRotationsDo) {
  // The points are the unit vectors, so the rotated coordinates are the rows of the rotation
  // matrix itself.
  const Vector<> x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, rows[3];
  const auto expect_rows = [&](const Matrix<>& m) {
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(rows[k / 3][k % 3], m[k], 1e-15);
  };
  for (uint32_t convention = 0; convention < 12; ++convention) {
    const Matrix<> expected = TurnFrame(convention, {0.3, -1.1, 2.5}), matrix;
    EXPECT_EQ(Euler2Direction2011_head(convention, matrix, 0.3, -1.1, 2.5), kOk);
    EXPECT_TRUE(AllNear(matrix, expected, 1e-15));
    CoordRotationEuler2011_head(x, y, z, convention, rows[0], rows[1], rows[2], 0.3, -1.1, 2.5);
    expect_rows(expected);
  }
  const Matrix<> expected = TurnFrame(kEulerZXZ, {1, 2, 3}), angles;
  CoordRotationEuler_head(x, y, z, rows[0], rows[1], rows[2], 1, 2, 3);
  expect_rows(expected);
  Euler2Direction_head(angles, 1, 2, 3);
  // Turns the direction cosines into angles, to reach the same rotation by way of
  // kDirectionAngles.
  for (double& element : angles) element = std::acos(element);
  CoordRotationDirect_head(x, y, z, angles, kDirectionAngles, rows[0], rows[1], rows[2]);
  expect_rows(expected);
}

TEST(EulerAngles, AreRecoveredFromTheMatrixEvenInGimbalLock) {
  Random random;
  for (uint32_t convention = 0; convention < 12; ++convention) {
    // The middle angle runs from -π/2 to π/2 with three different axes, and from 0 to π when the
    // first axis returns.
    const double lowest = convention < kEulerXYX ? -kPi / 2 : 0;
    for (int trial = 0; trial < 60; ++trial) {
      const bool locked = trial % 3 < 2;
      // Trials go in threes: the lower end of the range, the upper end, and a tilt between them
      // that keeps at least 0.1 away from both. At the ends the first and third axes line up.
      const double tilt = lowest + (locked ? kPi * (trial % 3) : random.Uniform(0.1, 3));
      const std::array angles{random.Uniform(-3, 3), tilt, random.Uniform(-3, 3)};
      const Matrix<> matrix = TurnFrame(convention, angles);
      // Errors the size of rounding can push an element past 1 and blur the zeros that give the
      // lock away. The recovery has to cope with both.
      for (double& element : matrix) element += random.Uniform() * kEpsilon;

      std::array<double, 3> found;
      ASSERT_EQ(Direction2Euler2011_head(matrix, convention, &found[0], &found[1], &found[2]), kOk);
      // In the lock just a sum or difference of the outer angles is fixed, so the matrices are
      // compared, not the first angle.
      EXPECT_TRUE(AllNear(TurnFrame(convention, found), matrix, 2e-14)) << kAxes[convention];
      EXPECT_NEAR(found[1], tilt, 1e-14);
      // In the lock the third angle is set to 0, and the first takes up the whole turn.
      EXPECT_NEAR(found[2], locked ? 0 : angles[2], 1e-14);
    }
  }
  double a1, a2, a3;
  EXPECT_EQ(Direction2Euler_head(TurnFrame(kEulerZXZ, {1, 2, 3}), &a1, &a2, &a3), kOk);
  EXPECT_TRUE(AllNear(Vector<>{a1, a2, a3}, {1, 2, 3}, 1e-15));
  EXPECT_EQ(Direction2Euler_head(Matrix<>(2, 3), &a1, &a2, &a3), kErrInconsistentSizes);
}

}  // namespace
}  // namespace quern::test
