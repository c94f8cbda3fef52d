#include <cmath>
#include <iterator>

#include "frame/complex.h"
#include "geometry/euler.h"
#include "linalg/products.h"
#include "quern/geometry.h"

namespace quern {
namespace {

enum Axis { kX, kY, kZ };

// One element of the matrix gives the sine or the cosine of the second angle. The other of the two is the length of the
// rest of that element's row or, equally for an exact rotation, of its column.
enum Complement { kFromRow, kFromColumn };

struct Convention {
  Axis first, second, third;
  Complement complement;
};

constexpr Convention kConventions[] = {
    {kX, kY, kZ, kFromColumn}, {kX, kZ, kY, kFromColumn}, {kY, kX, kZ, kFromColumn}, {kY, kZ, kX, kFromRow},
    {kZ, kX, kY, kFromRow},    {kZ, kY, kX, kFromRow},    {kX, kY, kX, kFromRow},    {kX, kZ, kX, kFromRow},
    {kY, kX, kY, kFromColumn}, {kY, kZ, kY, kFromRow},    {kZ, kX, kZ, kFromRow},    {kZ, kY, kZ, kFromRow},
};
static_assert(std::size(kConventions) == kEulerZYZ + 1);

// About √ε. Closer to gimbal lock than this, rounding would spoil the outer angles by more than snapping to it does.
constexpr double kGimbalWidth = 1.5e-8;

int Next(int axis) { return (axis + 1) % 3; }

ErrorCode RotateAbout(int axis, double* matrix, double angle) {
  const int u = Next(axis), v = Next(u);
  matrix[3 * axis + axis] = 1;
  matrix[3 * u + u] = matrix[3 * v + v] = std::cos(angle);
  matrix[3 * u + v] = std::sin(angle);
  matrix[3 * v + u] = -matrix[3 * u + v];
  return kOk;
}

}  // namespace

ErrorCode RotationMatrixX(double* matrix, double angle) { return RotateAbout(kX, matrix, angle); }
ErrorCode RotationMatrixY(double* matrix, double angle) { return RotateAbout(kY, matrix, angle); }
ErrorCode RotationMatrixZ(double* matrix, double angle) { return RotateAbout(kZ, matrix, angle); }

ErrorCode Euler2Direction(uint32_t convention, double* matrix, double a1, double a2, double a3) {
  if (convention >= std::size(kConventions)) return kErrInvalidSelector;
  constexpr decltype(&RotationMatrixX) kRotation[] = {RotationMatrixX, RotationMatrixY, RotationMatrixZ};
  const Convention& axes = kConventions[convention];
  double first[9] = {}, second[9] = {}, third[9] = {}, last_two[9];
  kRotation[axes.first](first, a1);
  kRotation[axes.second](second, a2);
  kRotation[axes.third](third, a3);
  QUERN_TRY(MatrixMulAligned(third, second, 3, 3, 3, last_two, 0));
  return MatrixMulAligned(last_two, first, 3, 3, 3, matrix, 0);
}

// Every convention is XYZ or XYX with the axes renamed i, j, k, and with signs turned if that renaming is odd.
// Shoemake, Euler angle conversion, Graphics Gems IV, 1994.
ErrorCode Direction2Euler(const double* matrix, uint32_t convention, double* a1, double* a2, double* a3) {
  if (convention >= std::size(kConventions)) return kErrInvalidSelector;
  const Convention& axes = kConventions[convention];
  const int i = axes.first, j = axes.second, k = 3 - i - j, last = axes.third;
  const double sign = j == Next(i) ? 1 : -1;
  const bool repeated = last == i;
  const auto m = [matrix](int row, int col) { return matrix[3 * row + col]; };

  const double decisive = m(last, i);
  const double complement =
      axes.complement == kFromRow ? Pythag(m(last, j), m(last, k)) : Pythag(m(Next(last), i), m(Next(Next(last)), i));
  const bool locked = std::abs(decisive) == 1 || complement < kGimbalWidth;
  const double other = locked ? 0 : complement;
  *a2 = repeated ? std::atan2(other, decisive) : std::atan2(sign * decisive, other);

  if (locked) {
    *a1 = std::atan2(sign * m(j, k), m(j, j));
    *a3 = 0;
  } else if (repeated) {
    *a1 = std::atan2(m(i, j), -sign * m(i, k));
    *a3 = std::atan2(m(j, i), sign * m(k, i));
  } else {
    *a1 = std::atan2(-sign * m(k, j), m(k, k));
    *a3 = std::atan2(-sign * m(j, i), m(i, i));
  }
  return kOk;
}

}  // namespace quern
