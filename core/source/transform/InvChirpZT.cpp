// The transform is the polynomial x at the nodes u[k] = w^k/a, so its inverse is Lagrange interpolation. With the node
// polynomial S(u) = Π(1 - u/u[k]) and the weights q[k] = Π 1/(1 - u[k]/u[m]) over m ≠ k,
//
//   x(u) = S(u) · Σ q[k]·X[k]/(1 - u/u[k]),
//
// and the power series of that sum is itself a chirp-Z transform (Mersereau, An algorithm for performing an inverse
// chirp z-transform, IEEE Trans. ASSP 22, 1974). S is multiplied out in Leja order, which keeps its coefficients
// accurate (Calvetti and Reichel, On the evaluation of polynomial coefficients, Numer. Algorithms 33, 2003).

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "transform/chirp.h"
#include "transform/fir.h"

namespace quern {
namespace {

ErrorCode CxElementProduct(const Complex* a, int32_t n, const Complex* b, Complex* out) {
  return CxMultiplyArray(a, b, n, out);
}

void CxScaleByComplex(Complex* z, int32_t n, Complex factor) {
  for (int32_t i = 0; i < n; ++i) z[i] *= factor;
}

void CxSwapValues(Complex* a, Complex* b) { std::swap(*a, *b); }

ErrorCode Invert(Complex z, Complex* reciprocal) { return CxReciprocal(&reciprocal->re, &reciprocal->im, z.re, z.im); }

// The start of the `count` of n nodes that lie nearest the unit circle.
int32_t BestWindow(double modulus, double ratio, int32_t n, int32_t count) {
  int32_t nearest = 0;
  for (; nearest + 1 < n && std::abs(modulus * ratio - 1) < std::abs(modulus - 1); ++nearest) modulus *= ratio;
  return std::clamp(nearest - count / 2, 0, n - count);
}

// Points d apart coincide if w^d = 1, that is if |w| = 1 and d·arg(w)/2π is a whole number. A root of unity in double
// carries the rounding of its angle: formed as exp(±2πi·p/q), or as cos + i·sin of that angle, d·arg(w)/2π at d = q
// misses its whole number by up to 1.0·q·2^-52 for every p/q with q up to 129 (measured). Points are taken to coincide
// within eight times that, in the angle and in log |w| alike. The test looks at w itself and not at its powers, whose
// products would add their own rounding.
bool AnyPointsCoincide(Complex w, int32_t n) {
  constexpr double kTolerancePerStep = 8 * std::numeric_limits<double>::epsilon();
  const double turns = std::atan2(w.im, w.re) / kTwoPi, growth = std::log(Abs(w)) / kTwoPi;
  for (int32_t d = 1; d < n; ++d) {
    const double angle = d * turns, tolerance = kTolerancePerStep * d;
    if (std::abs(angle - std::round(angle)) <= tolerance && std::abs(d * growth) <= tolerance) return true;
  }
  return false;
}

// From the powers w^0 … w^n. The first weight is a product that can leave the range of double and come back, as it does
// for the nodes of a long DFT, so its exponent is kept apart.
ErrorCode LagrangeWeights(const Complex* powers, int32_t n, Complex* weights) {
  Complex product = 1, reciprocal;
  int64_t exponent = 0;
  for (int32_t k = 1; k < n; ++k) {
    QUERN_TRY(Invert(powers[k], &reciprocal));
    QUERN_TRY(Invert(1.0 - reciprocal, &reciprocal));
    product *= reciprocal;
    int excess = 0;
    if (std::isfinite(Abs1(product))) std::frexp(Abs1(product), &excess);
    product = {std::ldexp(product.re, -excess), std::ldexp(product.im, -excess)};
    exponent += excess;
  }
  const auto scale = static_cast<int>(std::clamp<int64_t>(exponent, kMinInt32, kMaxInt32));
  weights[0] = {std::ldexp(product.re, scale), std::ldexp(product.im, scale)};

  QUERN_TRY(Invert(powers[n], &reciprocal));
  for (int32_t k = 1; k < n; ++k) weights[k] = weights[k - 1] * (1.0 - powers[k] * reciprocal) / (1.0 - powers[k]);
  return kOk;
}

// The largest node first, and then always the one whose product of distances to those before it is largest.
ErrorCode SortInLejaOrder(Complex* nodes, int32_t n) {
  Scratch<double> products(n);
  if (!products) return kErrOutOfMemory;
  std::fill_n(products.data(), n, 1);
  CxSwapValues(nodes,
               std::max_element(nodes, nodes + n, [](Complex a, Complex b) { return AbsSquared(a) < AbsSquared(b); }));
  for (int32_t i = 1; i < n; ++i) {
    for (int32_t j = i; j < n; ++j) products[j] *= AbsSquared(nodes[j] - nodes[i - 1]);
    const ptrdiff_t farthest = std::max_element(products + i, products + n) - products;
    CxSwapValues(nodes + i, nodes + farthest);
    std::swap(products[i], products[farthest]);
  }
  return kOk;
}

// The coefficients of Π(u - nodes[m]) from the constant up, without the leading 1.
void MultiplyOut(const Complex* nodes, int32_t n, Complex* coefficients) {
  coefficients[0] = -nodes[0];
  for (int32_t m = 1; m < n; ++m) {
    const Complex node = nodes[m];
    coefficients[m] = coefficients[m - 1] - node;
    for (int32_t k = m - 1; k > 0; --k) coefficients[k] = coefficients[k - 1] - coefficients[k] * node;
    coefficients[0] *= -node;
  }
}

// The first n coefficients of S, from the powers w^0 … w^(n-1), which it destroys, the first node and its power -n.
ErrorCode NodePolynomial(Complex* powers, int32_t n, Complex first_node, Complex inverse_power, Complex* coefficients) {
  Complex product = n % 2 == 0 ? 1 : -1;
  for (int32_t k = 0; k < n; ++k) product *= powers[k];
  CxScaleByComplex(powers, n, first_node);
  QUERN_TRY(SortInLejaOrder(powers, n));
  MultiplyOut(powers, n, coefficients);
  CxScaleByComplex(coefficients, n, inverse_power / product);
  coefficients[0] = 1;
  return kOk;
}

// The result is linear in the values, which are brought near 1 first: the weights and the sums can be far larger or
// smaller than the values, off the unit circle above all, and so stay in range wherever the values lie in it.
ErrorCode Interpolate(const Complex* values, int32_t n, Complex first_node, Complex w, Complex* out) {
  const int64_t size = int64_t{n} + 1;
  Scratch<Complex> work(4, size), scaled = ScratchCopy(values, n);
  if (!work || !scaled) return kErrOutOfMemory;
  const int32_t exponent = ScaleToUnity(scaled.data(), n);
  Complex* powers = work;
  Complex* factors = powers + size;
  Complex* series = factors + size;
  Complex* polynomial = series + size;

  if (AnyPointsCoincide(w, n)) return kErrComplexDomain;
  FillPowers(w, n + 1, powers);
  QUERN_TRY(LagrangeWeights(powers, n, factors));
  CxElementProduct(scaled, n, factors, factors);

  const Complex one = 1;
  Complex inverse;
  QUERN_TRY(Invert(w, &inverse));
  QUERN_TRY(CxChirpZT(factors, n, kChirpZDirect, &one, &inverse, series, n));
  QUERN_TRY(Invert(first_node, &inverse));
  FillPowers(inverse, n + 1, factors);
  CxElementProduct(series, n, factors, series);

  QUERN_TRY(NodePolynomial(powers, n, first_node, factors[n], polynomial));
  std::fill_n(out, n, 0);
  AccumulateConvolution(series, n, polynomial, n, 0, n, out);
  ScaleByPowerOfTwo(out, n, exponent);
  return kOk;
}

}  // namespace

ErrorCode InvChirpZT(Complex* transform, int32_t n, const Complex* a, const Complex* w, Complex* out, int32_t count) {
  if (n < 1) return kErrEmptyInput;
  QUERN_TRY(CheckChirpContour(a, w));
  if (count < 1) count = n;
  if (n < count) return kErrInconsistentSizes;

  Complex node;
  QUERN_TRY(Invert(*a, &node));
  const int32_t first = BestWindow(Abs(node), Abs(*w), n, count);
  for (int32_t k = 0; k < first; ++k) node *= *w;
  return Interpolate(transform + first, count, node, *w, out ? out : transform);
}

}  // namespace quern
