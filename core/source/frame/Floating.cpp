#include "frame/floating.h"

#include <algorithm>
#include <cstdlib>

namespace quern {
namespace {

// The lower bound has 14 digits, and so lies 79 steps above the most negative double. NaN fails both comparisons.
bool IsRefused(double x) { return !(x > -1.7976931348623e308 && x < kMaxDouble); }

}  // namespace

bool HasNonFiniteReal(const double* x, int32_t n) { return n > 0 && std::any_of(x, x + n, IsRefused); }

bool HasNonFiniteCx(const Complex* z, int32_t n) {
  return n > 0 && std::any_of(z, z + n, [](Complex v) { return IsRefused(v.re) || IsRefused(v.im); });
}

void qkMathError(int32_t /*one*/, MathErrorKind /*kind*/) {}

// Newton's method on the mantissa, from a quadratic that is good to three digits on [0.5, 1).
double qkCbrt(double x) {
  if (x == 0 || fpTypeGet(x) != FpClassFinite) return x;

  int exponent;
  const double mantissa = std::frexp(std::abs(x), &exponent);
  constexpr double kStart[] = {-0.19150215751434832, 0.6975704519524648, 0.4932956650640957};
  double root = qkPolEval(kStart, 2, mantissa);
  for (int step = 0; step < 3; ++step) root -= (root - mantissa / (root * root)) / 3;

  constexpr double kCubeRootOfTwoToThe[] = {1, 1.2599210498948732, 1.5874010519681996};
  const double leftover = kCubeRootOfTwoToThe[std::abs(exponent) % 3];
  root = exponent > 0 ? root * leftover : root / leftover;
  return std::copysign(std::ldexp(root, exponent / 3), x);
}

}  // namespace quern
