// The root that the textbook formula would get by cancellation comes from the product of the roots instead.

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/polynomial.h"

namespace quern {
namespace {

// The coefficients times a power of two that brings the larger term of the discriminant near 1.
template <class T>
std::array<T, 3> Balanced(const T* w) {
  const double size = std::max(Abs(w[1]), std::sqrt(Abs(w[0])) * std::sqrt(Abs(w[2])));
  const double scale = std::isnormal(size) ? std::ldexp(1.0, -std::ilogb(size)) : 1;
  return {w[0] * scale, w[1] * scale, w[2] * scale};
}

}  // namespace

void QuadraticRoots(const double* w, Complex* roots) {
  const auto [c, b, a] = Balanced(w);
  const double discriminant = b * b - 4 * (c * a);
  const double root = std::sqrt(std::abs(discriminant));
  if (discriminant < 0) {
    roots[0] = Complex(-b, root) / (2 * a);
    roots[1] = Conj(roots[0]);
  } else {
    const double t = b > 0 ? -b - root : root - b;
    roots[0] = t / (2 * a);
    roots[1] = 2 * c / t;
  }
}

void CxQuadraticRoots(const Complex* w, Complex* roots) {
  const auto [c, b, a] = Balanced(w);
  const Complex root = Sqrt(b * b - 4 * (c * a));
  const Complex t = AbsSquared(b + root) < AbsSquared(b - root) ? b - root : b + root;
  roots[0] = -t / (2 * a);
  roots[1] = -2 * c / t;
}

}  // namespace quern
