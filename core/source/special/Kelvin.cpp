// The Kelvin functions as the complex pairs ber + i·bei and ker + i·kei: by their ascending series up to x = 8, and
// through J and K beyond, where those series cancel. DLMF 10.61 and 10.65.

#include "quern/special.h"
#include "special/bessel.h"
#include "special/complex_bessel.h"
#include "special/gamma.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr double kSeriesUpTo = 8;
constexpr double kNegligible = 1e-19;

// e^(iπn/4) for a whole n.
Complex Eighths(double n) { return {CosPi(0.25 * n), SinPi(0.25 * n)}; }

Complex ThroughComplex(CxBesKernel kernel, double n, Complex z) {
  Complex value;
  return Failed(kernel(n, &z, kBesselUnscaled, &value)) ? Complex(iDNaN, iDNaN) : value;
}

// e^(3πin/4)·h^n·Σ weight(k)·(i·h²)^k/(k!·(n + k)!) for h <= 4.
template <class Weight>
Complex AscendingSeries(double n, double h, Weight weight) {
  double leading = 1;
  for (double k = 1; k <= n && leading > 0; ++k) leading *= h / k;
  Complex term = 1.0, sum = weight(0);
  for (double k = 1; Abs1(term) > kNegligible; ++k) {
    term *= Complex(0, h * h / (k * (n + k)));
    sum += weight(k) * term;
  }
  return Eighths(3 * n) * sum * leading;
}

// e^(−3πin/4)·h^-n·Σ (n − 1 − k)!/k!·(−i·h²)^k over k < n.
Complex SingularPart(double n, double h) {
  if (n == 0) return 0.0;
  double leading = 1 / h;
  Complex term = 1.0, sum = 1.0;
  for (double k = 1; k < n && leading < iDInf; ++k) {
    leading *= k / h;
    term *= Complex(0, -h * h / (k * (n - k)));
    sum += term;
  }
  return Eighths(-3 * n) * sum * leading;
}

Complex FirstKind(double n, double x) {
  if (x > kSeriesUpTo) return ThroughComplex(qkCxBesJ, n, x * Eighths(3));
  return AscendingSeries(n, 0.5 * x, [](double /*k*/) { return 1.0; });
}

Complex SecondKind(double n, double x) {
  if (x > kSeriesUpTo) return Eighths(-2 * n) * ThroughComplex(qkCxBesK, n, x * Eighths(1));
  const Complex logarithm(std::log(x) - std::numbers::ln2, kPi / 4);
  const auto weight = [=](double k) { return 0.5 * (qkPsi(k + 1) + qkPsi(n + k + 1)) - logarithm; };
  return 0.5 * SingularPart(n, 0.5 * x) + AscendingSeries(n, 0.5 * x, weight);
}

double PartOf(Complex pair, int32_t selector) { return selector == kKelvinReal ? pair.re : pair.im; }

}  // namespace

double qkKelvin(int32_t n, int32_t selector, double x) {
  if (!std::isfinite(x)) return iDNaN;
  return ((n < 0) != (x < 0) ? MinusOneToThe(n) : 1) * PartOf(FirstKind(std::fabs(n), std::abs(x)), selector);
}

double qkKelvinK(int32_t n, int32_t selector, double x) {
  if (!std::isfinite(x)) return iDNaN;
  if (x <= 0) return OutOfDomain();
  return (n < 0 ? MinusOneToThe(n) : 1) * PartOf(SecondKind(std::fabs(n), x), selector);
}

}  // namespace quern
