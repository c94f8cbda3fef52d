/*
 * Converts points between Cartesian coordinates and spherical or cylindrical ones, the latter
 * about the z or the y axis. CoordConversion checks both selectors once, then sends each triple
 * through Convert. AngleUnit applies the chosen unit on the way in and out, so the trigonometry
 * itself works in radians.
 */
#include <array>
#include <cmath>

#include "frame/complex.h"
#include "frame/floating.h"
#include "geometry/points.h"
#include "quern/geometry.h"

namespace quern {
namespace {

using Point = std::array<double, 3>;

struct AngleUnit {
  double InRadians(double angle) const { return degrees ? ToRadians(angle) : angle; }
  double AngleOf(double x, double y) const { return degrees ? ToDegrees(std::atan2(y, x)) : std::atan2(y, x); }

  bool degrees;
};

double Radius(double x, double y, double z) {
  const double square = std::fma(z, z, AbsSquared({x, y}));
  // If the sum of squares overflows, vanishes or loses digits as a subnormal, hypot takes over: x
  // = 1e200 squares to infinity but still has radius 1e200.
  return std::isnormal(square) ? std::sqrt(square) : std::hypot(std::hypot(x, y), z);
}

Point Convert(uint32_t conversion, AngleUnit unit, double a, double b, double c) {
  switch (conversion) {
    case kCartesianToSpherical: return {Radius(a, b, c), unit.AngleOf(a, b), unit.AngleOf(c, Pythag(a, b))};
    case kSphericalToCartesian: {
      // The third coordinate is the angle from the z axis, so the cosine part is z and the sine
      // part is the distance from that axis.
      const auto [z, off_axis] = Polar(a, unit.InRadians(c));
      const auto [x, y] = Polar(off_axis, unit.InRadians(b));
      return {x, y, z};
    }
    case kCartesianToCylindricalZ: return {Pythag(a, b), unit.AngleOf(a, b), c};
    case kCylindricalZToCartesian: {
      const auto [x, y] = Polar(a, unit.InRadians(b));
      return {x, y, c};
    }
    case kCylindricalYToCartesian: {
      // The angle runs from z towards x, matching the swapped arguments of AngleOf in the inverse.
      const auto [z, x] = Polar(a, unit.InRadians(c));
      return {x, b, z};
    }
    case kCartesianToCylindricalY:
    default: return {Pythag(a, c), b, unit.AngleOf(c, a)};
  }
}

}  // namespace

ErrorCode CoordConversion(const double* in0, const double* in1, const double* in2, int32_t n, uint32_t conversion,
                          uint32_t degrees, double* out0, double* out1, double* out2) {
  if (degrees > 1 || conversion > kCartesianToCylindricalY) return kErrInvalidSelector;
  for (int32_t i = 0; i < n; ++i) {
    const Point point = Convert(conversion, {degrees == 1}, in0[i], in1[i], in2[i]);
    out0[i] = point[0];
    out1[i] = point[1];
    out2[i] = point[2];
  }
  return kOk;
}

}  // namespace quern
