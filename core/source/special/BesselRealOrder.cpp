// J of real order: the power series for small x, Hankel's expansion for large x, a recurrence that lowers the order
// to where one of them holds, and Olver's expansion for orders from 200 on. Y follows from J_v and J_−v.
// DLMF 10.2, 10.10, 10.17, 10.19(iii) and 10.20.

#include <array>
#include <iterator>
#include <utility>

#include "frame/integers.h"
#include "quern/special.h"
#include "special/bessel.h"
#include "special/complex_bessel.h"
#include "special/gamma.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr int32_t kMaxTerms = 1000;

bool FitsInt32(double n) { return n >= kMinInt32 && n <= kMaxInt32; }

// The terms grow at first if v² > 2x, and for good once the factors of their numerator have passed through zero.
Cylinder ByHankel(double v, double x) {
  double term = 1, sums[2] = {1, 0};
  for (int32_t k = 1; k < kMaxTerms && std::abs(term) > kEpsilon / 4; ++k) {
    const double ratio = (v - (k - 0.5)) / x * (v + (k - 0.5)) / (2 * k);
    if (k > std::abs(v) && std::abs(ratio) >= 1) break;
    term *= k % 2 ? ratio : -ratio;
    sums[k % 2] += term;
  }
  const double lag = std::fmod(0.5 * v, 2) + 0.25;
  return FromHankelForm(sums[0], sums[1], x, CosPi(lag), SinPi(lag));
}

// J = of_value·Ai(x) + of_slope·Ai′(x), and Y the same with −Bi, which alone can overflow.
Cylinder FromAiry(double x, double of_value, double of_slope) {
  double ai, bi, ai_slope, bi_slope;
  qkAiry(&ai, &bi, &ai_slope, &bi_slope, x);
  if (bi == iDInf) return {0, -iDInf};
  return {of_value * ai + of_slope * ai_slope, -(of_value * bi + of_slope * bi_slope)};
}

// For x = v + z·∛v with a small z.
Cylinder NearTurningPoint(double v, double z) {
  // The coefficients P2 to P4 and Q1 to Q3 of DLMF 10.19.10 and 10.19.11, without their lowest power, in z³.
  constexpr double ary8[] = {-0.09, 0.08571428571428572};
  constexpr double ary9[] = {0.1367142857142857, -0.05492063492063492, -0.0044444444444444444};
  constexpr double ary10[] = {0.00135, -0.16036054421768708, 0.04259018759018759, 0.002733044733044733};
  constexpr double ary11[] = {-0.24285714285714285, 0.014285714285714285};
  constexpr double ary12[] = {-0.009, 0.19396825396825396, -0.011746031746031746};
  constexpr double ary13[] = {0.019607142857142858, -0.15983694083694083, 0.006383838383838384};
  constexpr double kCbrt2 = 1.2599210498948732, kCbrt4 = 1.5874010519681996;
  const double square = z * z, cube = square * z, root = qkCbrt(v), step = 1 / (root * root);
  const double p[] = {Polynomial(ary10, cube) * z, Polynomial(ary9, cube), Polynomial(ary8, cube) * square, -z / 5, 1};
  const double q[] = {Polynomial(ary13, cube) * square, Polynomial(ary12, cube) * z, Polynomial(ary11, cube),
                      0.3 * square};
  return FromAiry(-kCbrt2 * z, kCbrt2 * Polynomial(p, step) / root, kCbrt4 * Polynomial(q, step) / v);
}

// Debye's polynomials U0 to U7 at 1/s, given w = 1/s².
std::array<double, 8> DebyePolynomials(double s, double w) {
  // U1 to U7 without their lowest power, in w.
  constexpr double ary1[] = {-0.20833333333333334, 0.125};
  constexpr double ary2[] = {0.3342013888888889, -0.4010416666666667, 0.0703125};
  constexpr double ary3[] = {-1.0258125964506173, 1.8464626736111112, -0.8912109375, 0.0732421875};
  constexpr double ary4[] = {4.669584423426247, -11.207002616222994, 8.78912353515625, -2.3640869140625,
                             0.112152099609375};
  constexpr double ary5[] = {-28.212072558200244, 84.63621767460073,  -91.81824154324002,
                             42.53499874538846,   -7.368794359479632, 0.22710800170898438};
  constexpr double ary6[] = {212.57013003921713, -765.2524681411817,  1059.9904525279999, -699.5796273761325,
                             218.1905117442116,  -26.491430486951554, 0.5725014209747314};
  constexpr double ary7[] = {-1919.457662318407, 8061.722181737309,  -13586.550006434138, 11655.393336864534,
                             -5305.646978613403, 1200.9029132163525, -108.09091978839466, 1.7277275025844574};
  return {1,
          Polynomial(ary1, w) / s,
          Polynomial(ary2, w) * w,
          Polynomial(ary3, w) * w / s,
          Polynomial(ary4, w) * w * w,
          Polynomial(ary5, w) * w * w / s,
          Polynomial(ary6, w) * w * w * w,
          Polynomial(ary7, w) * w * w * w / s};
}

// Olver's expansion. Beyond the turning point s is imaginary, which the signs of the real sums below account for.
Cylinder Uniformly(double v, double x) {
  // The constants λ and μ of Abramowitz and Stegun 9.3.41.
  constexpr double lary[] = {1.0,
                             0.10416666666666667,
                             0.08355034722222222,
                             0.12822657455632716,
                             0.29184902646414046,
                             0.8816272674437576,
                             3.3214082818627677,
                             14.995762986862555,
                             78.92301301158652,
                             474.4515388682643,
                             3207.490090890662};
  constexpr double mary[] = {1.0,
                             -0.14583333333333334,
                             -0.09874131944444445,
                             -0.14331205391589505,
                             -0.31722720267841353,
                             -0.9424291479571203,
                             -3.5112030408263544,
                             -15.727263620368046,
                             -82.28143909718594,
                             -492.3553705236705,
                             -3316.2185685479726};
  const double square = (v - x) / v * (1 + x / v), s = std::sqrt(std::abs(square)), w = 1 / square;
  const double side = square > 0 ? 1 : -1;
  const double t = 1.5 * (square > 0 ? std::log1p(s) - std::log1p((x - v) / v) - s : s - std::atan(s));
  if (t == iDInf) return {0, -iDInf};
  const auto u = DebyePolynomials(s, w);

  // Σ constants[j]·t^-j·u[n − j] for n = first, first + 2, …, weighted by powers of 1/v² for as long as they fall.
  const auto series = [&](const double* constants, int32_t first) {
    double sum = 0, last = iDInf, weight = 1;
    for (int32_t n = first; n < std::ssize(u) && weight > kEpsilon * kEpsilon; n += 2, weight /= v * v) {
      double term = 0, power = weight;
      for (int32_t j = 0; j <= n; ++j, power /= t) {
        const bool turns = (first == 0 ? j : n + 1 - j) % 4 > 1;
        term += (turns ? side : 1) * constants[j] * power * u[n - j];
      }
      if (!(std::abs(term) < last)) break;
      sum += term, last = std::abs(term);
    }
    return sum;
  };
  const double t_root = qkCbrt(t), v_root = qkCbrt(v), zeta = side * t_root * t_root;
  const double amplitude = std::sqrt(2 * t_root / s) / v_root;
  return FromAiry(v_root * v_root * zeta, amplitude * series(mary, 0),
                  -amplitude * series(lary, 1) / (t_root * v_root * v));
}

// J_v/J_v−1.
double RatioOfNeighbours(double v, double x) {
  constexpr int32_t kMaxLevels = 22000;
  ContinuedFraction fraction(0, 1, x, 2 * v);
  for (int32_t k = 1; k <= kMaxLevels; ++k) {
    fraction.Append(-x * x, 2 * (v + k));
    if (fraction.Settle() && v + k > 0) return fraction.value();
  }
  return NotConverged();
}

// From x = 8 up to where Hankel's expansion takes over, the series cancels and the expansion has not yet converged:
// either would lose two or three digits. The complex functions keep full accuracy there. NaN on their failure.
double BetweenTheExpansions(double v, double x) {
  const Complex z = x;
  Complex j, y;
  if (Failed(qkCxBesJ(std::abs(v), &z, kBesselUnscaled, &j))) return iDNaN;
  if (v >= 0) return j.re;
  if (Failed(qkCxBesY(-v, &z, kBesselUnscaled, &y))) return iDNaN;
  return CosPi(v) * j.re + SinPi(v) * y.re;
}

// Where Hankel's expansion is the better of the two.
double HankelFrom(double order) { return order < 26 ? (0.0083 * order + 0.09) * order + 12.9 : 0.9 * order; }

// Whether x lies between the reach of the series and that of Hankel's expansion.
bool IsBetweenTheExpansions(double order, double x) {
  constexpr double kSeriesUpTo = 8;
  return order < 26 && x > kSeriesUpTo && x <= HankelFrom(order);
}

// Whichever of the two expansions is the better.
double Directly(double v, double x) {
  const double order = std::abs(v);
  if (x > HankelFrom(order)) return qkBesselHankel(v, x);
  return IsBetweenTheExpansions(order, x) ? BetweenTheExpansions(v, x) : qkBesselJvSeries(v, x);
}

// For x > 0, and v > −200 not whole or beyond 32 bits.
double PositiveJv(double v, double x) {
  const double order = std::abs(v), reach = 3.6 * std::sqrt(x);
  if (x < kTinyArgument || (order > 17 && x < 3.6 * std::sqrt(order))) return qkBesselJvSeries(v, x);
  if (order > 17 && order < reach) return qkBesselHankel(v, x);
  if (order >= kLargeOrder) return CylinderOfLargeOrder(v, x).j;
  if (IsBetweenTheExpansions(order, x)) return BetweenTheExpansions(v, x);  // The recurrence would lose digits too.

  const double served = reach > 17 ? reach : 2;
  if (order <= served + 3) return Directly(v, x);
  double nearer = std::floor(std::copysign(served, v)) + (v - std::floor(v));
  const double ratio = v > 0 ? 1 / qkBesselRecur(&v, &nearer, x) : qkBesselRecur(&nearer, &v, x);
  return ratio * Directly(nearer, x);
}

// Next to a whole order, J_v and J_−v cancel in Y, and the recurrence to a negative order loses as much. The complex Y
// does not depend on either. NaN if the order is not that close, or on any failure.
Cylinder OfNearlyWholeOrder(double v, double x) {
  const Complex z = x;
  Complex y;
  if (std::abs(v - std::rint(v)) > 0.01 || Failed(qkCxBesY(std::abs(v), &z, kBesselUnscaled, &y)))
    return {iDNaN, iDNaN};
  const double j = PositiveJv(std::abs(v), x);
  if (v > 0) return {j, y.re};
  return {CosPi(v) * j + SinPi(v) * y.re, CosPi(v) * y.re - SinPi(v) * j};
}

double Spherical(double (*cylinder)(double, double), int32_t n, double x) {
  if (!std::isfinite(x)) return x > 0 ? 0 : iDNaN;
  if (x < 0) return OutOfDomain();
  return std::sqrt(kHalfPi) / std::sqrt(x) * cylinder(n + 0.5, x);
}

}  // namespace

Cylinder special::CylinderOfLargeOrder(double v, double x) {
  if (v < 3.6 * std::sqrt(x)) return ByHankel(v, x);
  const double z = (x - v) / qkCbrt(v);
  return std::abs(z) <= 0.7 ? NearTurningPoint(v, z) : Uniformly(v, x);
}

double special::FractionalOrderAtZero(double v) { return v > 0 ? 0 : Flagged(Overflow, SignOfGamma(v + 1) * iDInf); }

double qkBesselJvSeries(double v, double x) {
  double term = 1, sum = 1;
  for (int32_t k = 1; k < kMaxTerms; ++k) {
    term *= -0.25 * x * x / ((v + k) * k);
    sum += term;
    if (v + k > 0 && !(std::abs(term) > kEpsilon * std::abs(sum))) break;
  }
  const double power = std::pow(x, v) * std::exp2(-v), gamma = qkGamma(v + 1);
  if (std::isnormal(power) && std::isnormal(gamma)) return sum * power / gamma;
  const double ln_leading = v * (std::log(x) - std::numbers::ln2) - LnAbsGamma(v + 1);
  return std::isnan(ln_leading) && v > x ? 0 : TimesExp(SignOfGamma(v + 1) * sum, ln_leading);
}

double qkBesselHankel(double v, double x) { return ByHankel(v, x).j; }

double qkBesselRecur(double* v, double* k, double x) {
  double ratio = RatioOfNeighbours(*v, x);
  if (*v < 0 && std::abs(ratio) < 0.125) ratio = RatioOfNeighbours(--*v, x);
  double order = *v - 1, at = 1 / ratio, above = 1;
  while (order > *k + 0.5) above = std::exchange(at, std::fma(2 * order-- / x, at, -above));
  const bool steps_back = *k >= 0 && std::abs(at) < std::abs(above);
  *k = steps_back ? order + 1 : order;
  return steps_back ? above : at;
}

double qkBesselJv(double v, double x) {
  if (!std::isfinite(x) || !(v > -iDInf)) return iDNaN;
  if (!IsWhole(v)) {
    if (v < -kLargeOrder || x < 0) return OutOfDomain();
    if (x == 0) return FractionalOrderAtZero(v);
    const double j = v < 0 ? OfNearlyWholeOrder(v, x).j : iDNaN;
    return std::isnan(j) ? PositiveJv(v, x) : j;
  }
  if (FitsInt32(v)) return qkBesselJn(static_cast<int32_t>(v), x);
  if (x == 0 || v == iDInf) return 0;
  return ((v < 0) != (x < 0) ? MinusOneToThe(v) : 1) * PositiveJv(std::abs(v), std::abs(x));
}

double qkBesselYv(double v, double x) {
  if (!std::isfinite(x)) return iDNaN;
  if (x <= 0 || !std::isfinite(v)) return OutOfDomain();
  const double nearest = std::rint(v), distance = std::abs(v - nearest);
  if (distance < 1e-8) return FitsInt32(nearest) ? qkBesselYn(static_cast<int32_t>(nearest), x) : OutOfDomain();
  if (std::abs(v) > kLargeOrder) return OutOfDomain();
  if (const double y = OfNearlyWholeOrder(v, x).y; !std::isnan(y)) return y;
  const double direct = distance == 0.5 ? 0 : qkBesselJv(v, x), reflected = qkBesselJv(-v, x);
  return AreFinite(direct, reflected) ? std::fma(CosPi(v), direct, -reflected) / SinPi(v) : iDNaN;
}

double qkBesselJs(int32_t n, double x) {
  if (x == 0) return n == 0 ? 1 : 0;
  return Spherical(qkBesselJv, n, x);
}

double qkBesselYs(int32_t n, double x) { return x == 0 ? Flagged(Singularity, -iDInf) : Spherical(qkBesselYv, n, x); }

}  // namespace quern
