// Complex arithmetic, and the vocabulary that lets one template serve real and complex elements.
//
// std::complex is not used: its products and quotients round differently from one compiler and target to the next.

#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "frame/status.h"
#include "quern/types.h"

// The operators share the namespace of their type, so that they are found from everywhere.

template <class R>
constexpr BasicComplex<R> operator-(BasicComplex<R> z) {
  return {-z.re, -z.im};
}

template <class R>
constexpr BasicComplex<R> operator+(BasicComplex<R> a, BasicComplex<R> b) {
  return {a.re + b.re, a.im + b.im};
}

template <class R>
constexpr BasicComplex<R> operator-(BasicComplex<R> a, BasicComplex<R> b) {
  return {a.re - b.re, a.im - b.im};
}

// One fused multiply-add a part. Beware that z * Conj(z) then has a tiny imaginary part; AbsSquared has none.
template <class R>
BasicComplex<R> operator*(BasicComplex<R> a, BasicComplex<R> b) {
  return {std::fma(a.re, b.re, -(a.im * b.im)), std::fma(a.re, b.im, a.im * b.re)};
}

template <class R>
constexpr BasicComplex<R> operator*(BasicComplex<R> z, std::type_identity_t<R> x) {
  return {z.re * x, z.im * x};
}

template <class R>
constexpr BasicComplex<R> operator*(std::type_identity_t<R> x, BasicComplex<R> z) {
  return z * x;
}

// Smith's method (Algorithm 116, CACM 5, 1962), which forms no square of the divisor. A zero divisor gives NaN.
inline Complex operator/(Complex a, Complex b) {
  if (std::abs(b.re) >= std::abs(b.im)) {
    const double ratio = b.im / b.re;
    const double denominator = std::fma(ratio, b.im, b.re);
    return {std::fma(ratio, a.im, a.re) / denominator, std::fma(-ratio, a.re, a.im) / denominator};
  }
  const double ratio = b.re / b.im;
  const double denominator = std::fma(ratio, b.re, b.im);
  return {std::fma(a.re, ratio, a.im) / denominator, std::fma(a.im, ratio, -a.re) / denominator};
}

constexpr Complex operator/(Complex z, double x) { return {z.re / x, z.im / x}; }
constexpr Complex operator+(Complex z, double x) { return {z.re + x, z.im}; }
constexpr Complex operator+(double x, Complex z) { return {x + z.re, z.im}; }
constexpr Complex operator-(Complex z, double x) { return {z.re - x, z.im}; }
constexpr Complex operator-(double x, Complex z) { return {x - z.re, -z.im}; }

template <class R>
constexpr bool operator==(BasicComplex<R> a, std::type_identity_t<BasicComplex<R>> b) {
  return a.re == b.re && a.im == b.im;
}

template <class R, class Operand>
constexpr BasicComplex<R>& operator+=(BasicComplex<R>& z, Operand operand) {
  return z = z + operand;
}

template <class R, class Operand>
constexpr BasicComplex<R>& operator-=(BasicComplex<R>& z, Operand operand) {
  return z = z - operand;
}

template <class R, class Operand>
constexpr BasicComplex<R>& operator*=(BasicComplex<R>& z, Operand operand) {
  return z = z * operand;
}

template <class R, class Operand>
constexpr BasicComplex<R>& operator/=(BasicComplex<R>& z, Operand operand) {
  return z = z / operand;
}

namespace quern {

template <class T>
inline constexpr bool kIsComplex = std::is_same_v<T, Complex> || std::is_same_v<T, ComplexSingle>;

// Whichever of two functions is for the element type T.
template <class T, class RealForm, class ComplexForm>
constexpr auto Twin(RealForm real, ComplexForm complex) {
  if constexpr (kIsComplex<T>) {
    return complex;
  } else {
    return real;
  }
}

// The number of real parts in an element.
template <class T>
inline constexpr int32_t kParts = kIsComplex<T> ? 2 : 1;

// An array as the run of its real parts.
inline double* Parts(double* x) { return x; }
inline const double* Parts(const double* x) { return x; }
inline double* Parts(Complex* z) { return reinterpret_cast<double*>(z); }
inline const double* Parts(const Complex* z) { return reinterpret_cast<const double*>(z); }

constexpr double Re(double x) { return x; }
constexpr double Re(Complex z) { return z.re; }
constexpr double Im(double /*x*/) { return 0; }
constexpr double Im(Complex z) { return z.im; }
constexpr double Conj(double x) { return x; }
constexpr Complex Conj(Complex z) { return {z.re, -z.im}; }

inline double AbsSquared(double x) { return x * x; }
inline double AbsSquared(Complex z) { return std::fma(z.re, z.re, z.im * z.im); }

// The modulus, also where its square overflows or underflows.
inline double Abs(double x) { return std::abs(x); }
inline double Abs(Complex z) {
  const double square = AbsSquared(z);
  return std::isnormal(square) ? std::sqrt(square) : std::hypot(z.re, z.im);
}

// √(a² + b²), likewise.
inline double Pythag(double a, double b) { return Abs(Complex{a, b}); }

// |re| + |im|, a cheap measure within √2 of the modulus.
inline double Abs1(double x) { return std::abs(x); }
inline double Abs1(Complex z) { return std::abs(z.re) + std::abs(z.im); }

inline double Arg(Complex z) { return std::atan2(z.im, z.re); }
inline Complex Polar(double modulus, double angle) { return {modulus * std::cos(angle), modulus * std::sin(angle)}; }

// a·b + c: fused for a real factor, and the product above and a plain sum for two complex ones.
inline double MulAdd(double a, double b, double c) { return std::fma(a, b, c); }
inline Complex MulAdd(Complex a, double b, Complex c) { return {std::fma(a.re, b, c.re), std::fma(a.im, b, c.im)}; }
inline Complex MulAdd(double a, Complex b, Complex c) { return MulAdd(b, a, c); }
inline Complex MulAdd(Complex a, Complex b, Complex c) { return a * b + c; }

// The exponential, exactly real for a real argument, and the principal square root, whose branch follows the sign of
// a zero imaginary part.
Complex Exp(Complex z);
Complex Sqrt(Complex z);

// The kernels on separate parts, for the operands a + ib and c + id. The logarithm and the reciprocal of zero give
// kErrComplexDomain and store nothing; whatever else goes wrong shows as an IEEE value.
ErrorCode CxMultiply(double* re, double* im, double a, double b, double c, double d);
ErrorCode CxDivide(double* re, double* im, double a, double b, double c, double d);
ErrorCode CxExp(double* re, double* im, double a, double b);
ErrorCode CxLog(double* re, double* im, double a, double b);
ErrorCode CxReciprocal(double* re, double* im, double a, double b);
ErrorCode CxSqrt(double* re, double* im, double a, double b);

// z to a real power. A zero base gives 0 for every p but 0, for which it is kErrComplexDomain.
ErrorCode CxPowReal(const Complex* z, Complex* out, double p);

// c = a / b, in the calling convention of C translations of Fortran. c may be a or b.
void z_div(Complex* c, const Complex* a, const Complex* b);

// Element by element; out may be one of the inputs. kErrEmptyInput for n < 1. The logarithm stops at the first zero.
ErrorCode CxConjugateArray(Complex* z, int32_t n);
ErrorCode CxAddArray(const Complex* a, const Complex* b, int32_t n, Complex* out);
ErrorCode CxSubtractArray(const Complex* a, const Complex* b, int32_t n, Complex* out);
ErrorCode CxMultiplyArray(const Complex* a, const Complex* b, int32_t n, Complex* out);
ErrorCode CxLogArray(const Complex* z, int32_t n, Complex* out);

}  // namespace quern
