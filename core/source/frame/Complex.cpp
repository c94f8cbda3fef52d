/*
 * Computes complex elementary functions and elementwise array operations. The root, logarithm,
 * reciprocal and real power work from the squared modulus, as long as that square is a normal
 * double. When it overflows, vanishes or turns subnormal, they take another route:
 * ModulusOfExtreme for the root and the logarithm, plain division or Abs for the other two. Each
 * deals with z = 0 before that test.
 */
#include "frame/complex.h"

#include <algorithm>
#include <functional>
#include <numbers>

namespace quern {
namespace {

ErrorCode Store(Complex z, double* re, double* im) {
  *re = z.re;
  *im = z.im;
  return kOk;
}

// A modulus as `reduced`·2^`exponent`, for a number whose squared modulus is out of range. The modulus itself can be
// so too, near either end of the doubles.
struct WideModulus {
  double reduced;
  int exponent;
};

WideModulus ModulusOfExtreme(Complex z) {
  // Dividing by 4 keeps hypot finite for the largest doubles, and multiplying by 2^54 lifts the
  // smallest subnormal, 2^-1074, to the normal 2^-1020. Both exponents are even, so that Sqrt can
  // halve them exactly.
  const int exponent = Abs1(z) > 1 ? 2 : -54;
  return {std::hypot(std::ldexp(z.re, -exponent), std::ldexp(z.im, -exponent)), exponent};
}

template <class Operation>
ErrorCode Combine(const Complex* a, const Complex* b, int32_t n, Complex* out, Operation operation) {
  if (n < 1) return kErrEmptyInput;
  std::transform(a, a + n, b, out, operation);
  return kOk;
}

}  // namespace

Complex Exp(Complex z) { return z.im == 0 ? Complex(std::exp(z.re)) : Polar(std::exp(z.re), z.im); }

Complex Sqrt(Complex z) {
  if (z == 0.0) return 0.0;
  if (const double square = AbsSquared(z); std::isnormal(square)) {
    return Polar(std::sqrt(std::sqrt(square)), Arg(z) / 2);
  }
  // For z = 2^600 the square overflows; reduced is then 2^598 with root 2^299, and half the
  // exponent 2 brings the result to 2^300.
  const auto [reduced, exponent] = ModulusOfExtreme(z);
  return Polar(std::ldexp(std::sqrt(reduced), exponent / 2), Arg(z) / 2);
}

ErrorCode CxMultiply(double* re, double* im, double a, double b, double c, double d) {
  return Store(Complex(a, b) * Complex(c, d), re, im);
}

ErrorCode CxDivide(double* re, double* im, double a, double b, double c, double d) {
  return Store(Complex(a, b) / Complex(c, d), re, im);
}

ErrorCode CxExp(double* re, double* im, double a, double b) { return Store(Exp({a, b}), re, im); }

ErrorCode CxSqrt(double* re, double* im, double a, double b) { return Store(Sqrt({a, b}), re, im); }

ErrorCode CxLog(double* re, double* im, double a, double b) {
  const Complex z(a, b);
  if (z == 0.0) return kErrComplexDomain;
  if (const double square = AbsSquared(z); std::isnormal(square)) {
    return Store({0.5 * std::log(square), Arg(z)}, re, im);
  }
  const auto [reduced, exponent] = ModulusOfExtreme(z);
  // The scale is added back as a multiple of ln 2, so the full modulus, which may overflow, is
  // never formed.
  return Store({std::log(reduced) + exponent * std::numbers::ln2, Arg(z)}, re, im);
}

ErrorCode CxReciprocal(double* re, double* im, double a, double b) {
  const Complex z(a, b);
  if (z == 0.0) return kErrComplexDomain;
  const double square = AbsSquared(z);
  return Store(std::isnormal(square) ? Conj(z) / square : 1.0 / z, re, im);
}

ErrorCode CxPowReal(const Complex* z, Complex* out, double p) {
  if (*z == 0.0) {
    if (p == 0) return kErrComplexDomain;
    *out = 0.0;
    return kOk;
  }
  // |z|^p is taken as (|z|²)^(p/2): z = 2i with p = 2 gives pow(4, 1) = 4 at the angle π, which is
  // -4.
  const double square = AbsSquared(*z);
  *out = Polar(std::isnormal(square) ? std::pow(square, 0.5 * p) : std::pow(Abs(*z), p), p * Arg(*z));
  return kOk;
}

void z_div(Complex* c, const Complex* a, const Complex* b) { *c = *a / *b; }

ErrorCode CxConjugateArray(Complex* z, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  for (int32_t i = 0; i < n; ++i) z[i] = Conj(z[i]);
  return kOk;
}

ErrorCode CxAddArray(const Complex* a, const Complex* b, int32_t n, Complex* out) {
  return Combine(a, b, n, out, std::plus());
}

ErrorCode CxSubtractArray(const Complex* a, const Complex* b, int32_t n, Complex* out) {
  return Combine(a, b, n, out, std::minus());
}

ErrorCode CxMultiplyArray(const Complex* a, const Complex* b, int32_t n, Complex* out) {
  return Combine(a, b, n, out, std::multiplies());
}

ErrorCode CxLogArray(const Complex* z, int32_t n, Complex* out) {
  if (n < 1) return kErrEmptyInput;
  // A zero element ends the loop with its error, and the logarithms before it are already in out.
  for (int32_t i = 0; i < n; ++i) QUERN_TRY(CxLog(&out[i].re, &out[i].im, z[i].re, z[i].im));
  return kOk;
}

}  // namespace quern
