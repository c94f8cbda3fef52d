// The Bessel prototype, 3 dB down at 1 rad/s. Its poles are the reciprocals of the zeros of the Bessel polynomial,
// which are the eigenvalues of the matrix of its three-term recurrence.
// L. Pasquini, Accurate computation of the zeros of the generalized Bessel polynomials, Numer. Math. 86 (2000).

#include <algorithm>
#include <cmath>

#include "filter/iir_prototype.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/eigen.h"
#include "numeric/polynomial.h"
#include "transform/convolve.h"

namespace quern {
namespace {

// Beyond it the constant term of the polynomial, (2n - 1)!!, overflows.
constexpr int32_t kMaxOrder = 150;

bool IsReal(Complex z) { return std::abs(z.im) < 1e-8; }

// The reverse Bessel polynomial in the variable that makes c[0] = c[n] = 1. Returns the unit of that variable.
double BalancedPolynomial(int32_t n, double* c) {
  double constant = 1;
  for (int32_t j = 0; j < n; ++j) constant *= n - 0.5 * j;
  const double unit = std::pow(constant, 1.0 / n);
  c[0] = 1;
  for (int32_t k = 1; k < n; ++k) c[k] = c[k - 1] * unit * (2 * (n - k + 1)) / ((2 * n - k + 1) * k);
  c[n] = 1;
  return unit;
}

ErrorCode BesselZeros(int32_t n, Complex* zeros) {
  Scratch<double> matrix(n, n);
  if (!matrix) return kErrOutOfMemory;
  std::fill_n(matrix.data(), n * n, 0);
  matrix[0] = -1;
  for (int32_t k = 1; k < n; ++k) {
    matrix[(k - 1) * n + k] = 1.0 / (2 * k - 1);
    matrix[k * n + k - 1] = -1.0 / (2 * k + 1);
  }
  return EigenValueVector(matrix, n, kEigenValuesOnly, zeros, nullptr);
}

// The reciprocal of the frequency at which |c(jω)|² = 2, as the largest real root of that equation reversed.
ErrorCode HalfPowerScale(const double* c, int32_t n, double* scale) {
  constexpr int32_t kMaxTurns = 100;
  const int32_t length = 2 * n + 1;
  Scratch<double> part(n + 1), square(length);
  Scratch<Complex> equation(length);
  if (!part || !square || !equation) return kErrOutOfMemory;

  std::fill_n(equation.data(), length, 0);
  for (const int32_t parity : {0, 1}) {
    for (int32_t k = 0; k <= n; ++k) part[k] = k % 2 != parity ? 0 : k / 2 % 2 ? -c[k] : c[k];
    QUERN_TRY(ConvolveReal(part, n + 1, part, n + 1, kConvolutionDirect, square));
    for (int32_t k = 0; k < length; ++k) equation[2 * n - k] += square[k];
  }
  equation[2 * n] -= 2;

  Complex* const roots = equation;
  QUERN_TRY(CxPolyRoots(equation, length, kMaxTurns, roots));
  *scale = 0;
  for (int32_t k = 0; k < 2 * n; ++k) {
    if (IsReal(roots[k])) *scale = std::max(*scale, roots[k].re);
  }
  return kOk;
}

// The product of the poles' moduli is scaleⁿ, and each pole gives its section one such factor. There should be one
// real pole at most, but rounding brings more at high orders.
void SectionsOfPoles(const Complex* poles, int32_t n, double scale, AnalogSection* sections) {
  const auto add_pair = [&](double damping, double square) {
    *sections++ = {2, {scale * scale}, {square, damping, 1}};
  };
  const Complex *const end = poles + n, *next = poles;
  const auto next_real = [&] {
    next = std::find_if(next, end, IsReal);
    return -next++->re;
  };
  const auto reals = std::count_if(poles, end, IsReal);
  if (reals % 2) *sections++ = {1, {scale}, {next_real(), 1}};
  for (int32_t pair = 0; pair < reals / 2; ++pair) {
    const double first = next_real(), second = next_real();
    add_pair(first + second, first * second);
  }
  for (const Complex* pole = poles; pole != end; ++pole) {
    if (!IsReal(*pole) && pole->im < 0) add_pair(-2 * pole->re, AbsSquared(*pole));
  }
}

ErrorCode Bessel(const IIRRequest& request, AnalogSection* sections) {
  const int32_t n = request.record->order;
  if (n > kMaxOrder) return kErrInvalidPolynomial;
  double polynomial[kMaxOrder + 1], scale;
  Complex poles[kMaxOrder];
  const double unit = BalancedPolynomial(n, polynomial);
  QUERN_TRY(BesselZeros(n, poles));
  QUERN_TRY(HalfPowerScale(polynomial, n, &scale));
  for (int32_t k = 0; k < n; ++k) poles[k] = Complex(scale / unit) / poles[k];
  SectionsOfPoles(poles, n, scale, sections);
  return kOk;
}

constexpr SectionGenerator BesselLowpassSections = DigitalSections<Bessel, kFilterLowpass>;
constexpr SectionGenerator BesselHighpassSections = DigitalSections<Bessel, kFilterHighpass>;
constexpr SectionGenerator BesselBandpassSections = DigitalSections<Bessel, kFilterBandpass>;
constexpr SectionGenerator BesselBandstopSections = DigitalSections<Bessel, kFilterBandstop>;

}  // namespace

ErrorCode BesselCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high) {
  const IIRRequest request{record, fs, f_low, f_high};
  QUERN_TRY(CheckOrderAndEdges(request));
  QUERN_TRY(CheckBelowNyquist(request));
  return DesignCascade(request,
                       {BesselLowpassSections, BesselHighpassSections, BesselBandpassSections, BesselBandstopSections});
}

}  // namespace quern
