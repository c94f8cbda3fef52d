// Γ, ln Γ and ψ: a recurrence carries small arguments to where a rational function or Stirling's series holds, and the
// reflection formula serves negative ones. DLMF 5.5 and 5.11.

#include "special/gamma.h"

#include <iterator>

#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// Γ(x) = factor·Γ(2 + t) with 0 <= t <= 1.
struct ReducedGamma {
  double factor;
  // Rounding can make t exactly 1: adding 1 to the double just below 2 gives 3, so a fit in t has
  // to hold at both ends.
  double t;
};

// For |x| <= 33, not a pole.
ReducedGamma ReduceGamma(double x) {
  // At most one of the two loops runs. x = 5 gives above = 4·3·2 = 24 and t = 0; x = 0.5 gives
  // below = 0.5·1.5 = 0.75 and t = 0.5. A pole would put a factor 0 into below.
  double above = 1, below = 1;
  while (x >= 3) above *= --x;
  while (x < 2) below *= x++;
  return {above / below, x - 2};
}

// ln Γ(x) − ((x − ½)·ln x − x + ln √2π) for x >= 33.
double StirlingRemainder(double x) {
  // x times the remainder, in 1/x²: a fit for x < 1000, and the first three terms of the series beyond.
  constexpr double ary3[] = {0.0008116141674705085, -0.0005950619042843014, 0.0007936503404577169,
                             -0.002777777777300997, 0.08333333333333319};
  constexpr double kSeries[] = {1.0 / 1260, -1.0 / 360, 1.0 / 12};
  const double w = 1 / (x * x);
  return (x < 1000 ? Polynomial(ary3, w) : Polynomial(kSeries, w)) / x;
}

double PsiOfPositive(double x) {
  // x² times what ψ(x) lacks of ln x − 1/2x, in 1/x², for x >= 10.
  constexpr double adigam[] = {0.08333333333333333,  -0.021092796092796094, 0.007575757575757576, -0.004166666666666667,
                               0.003968253968253968, -0.008333333333333333, 0.08333333333333333};
  double sum = 0;
  // For whole x, ψ(x) is a harmonic sum less γ, so ψ(3) = 1 + 1/2 − γ. At most nine terms are
  // needed, and the expansion is skipped.
  if (x <= 10 && IsWhole(x)) {
    for (int32_t k = 1; k < x; ++k) sum += 1.0 / k;
    return sum - kEulerGamma;
  }
  while (x < 10) sum += 1 / x++;
  const double w = 1 / (x * x);
  return std::log(x) - 0.5 / x - w * Polynomial(adigam, w) - sum;
}

}  // namespace

double qkGamma(double x) {
  // Γ(2 + t) for 0 <= t <= 1.
  constexpr double r[] = {0.00016011952247675185,
                          0.0011913514700658638,
                          0.010421379756176158,
                          0.04763678004571372,
                          0.20744822764843598,
                          0.4942148268014971,
                          1.0};
  constexpr double s[] = {-2.3158187332412014e-05, 0.0005396055804933034, -0.004456419138517973, 0.011813978522206043,
                          0.035823639860549865,    -0.23459179571824335,  0.0714304917030273,    1.0};
  // NaN fails x > 0 just as −∞ does, so both give NaN, while +∞ is returned as it is.
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  if (IsPoleOfGamma(x)) return OutOfDomain();
  if (x > kStirlingFrom) return qkStirling(x);
  // Γ(x)·Γ(−x) = −π/(x·sin πx), solved for Γ(x). The poles, where the sine is 0, have already been
  // turned away.
  if (x < -kStirlingFrom) return kPi / (-x * SinPi(x)) / qkStirling(-x);
  const auto [factor, t] = ReduceGamma(x);
  // Γ(2) = 1, so at t = 0 the factor is the whole answer, and x = 5 gives 24 with no rounding from
  // the fit.
  return t == 0 ? factor : factor * Rational(r, s, t);
}

double qkFact(int32_t n) {
  // 0! to 33!, correctly rounded.
  constexpr double RFact[] = {1.0,
                              1.0,
                              2.0,
                              6.0,
                              24.0,
                              120.0,
                              720.0,
                              5040.0,
                              40320.0,
                              362880.0,
                              3628800.0,
                              39916800.0,
                              479001600.0,
                              6227020800.0,
                              87178291200.0,
                              1307674368000.0,
                              20922789888000.0,
                              355687428096000.0,
                              6402373705728000.0,
                              1.21645100408832e+17,
                              2.43290200817664e+18,
                              5.109094217170944e+19,
                              1.1240007277776077e+21,
                              2.585201673888498e+22,
                              6.204484017332394e+23,
                              1.5511210043330986e+25,
                              4.0329146112660565e+26,
                              1.0888869450418352e+28,
                              3.0488834461171387e+29,
                              8.841761993739702e+30,
                              2.6525285981219107e+32,
                              8.222838654177922e+33,
                              2.631308369336935e+35,
                              8.683317618811886e+36};
  constexpr int32_t kLast = std::size(RFact) - 1;
  if (n < 0) return OutOfDomain();
  if (n <= kLast) return RFact[n];
  // The sum n + 1.0 is formed in double, so the largest int32_t does not overflow.
  if (n > 50) return qkGamma(n + 1.0);
  double product = RFact[kLast];
  // The product goes down from n to 34 on top of 33!, so 35! is 33!·35·34.
  for (int32_t k = n; k > kLast; --k) product *= k;
  return product;
}

double qkStirling(double x) {
  // x times the relative error of √2π·x^(x − ½)·e^-x, in 1/x, for x >= 33.
  constexpr double t[] = {0.0007873113957930937, -0.00022954996161337813, -0.0026813261780578124, 0.0034722222160545866,
                          0.08333333333334822};
  constexpr double kSqrtTwoPi = 2.5066282746310007;
  constexpr double kPowerOverflows = 143.01608;
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  if (x < 0) return OutOfDomain();
  const double correction = std::fma(Polynomial(t, 1 / x), 1 / x, 1);
  // From kLnMaxDouble on, e^x would overflow too; Γ itself leaves the range much earlier, near
  // 171.6. The test of the correction catches x = 0, where 1/x is infinite.
  if (x >= kLnMaxDouble || !std::isfinite(correction)) return Flagged(Overflow, iDInf);
  if (x <= kPowerOverflows) return std::pow(x, x - 0.5) / std::exp(x) * (correction * kSqrtTwoPi);
  // Half the power, x^(x/2 − 1/4), is applied twice with the division by e^x in between. At x =
  // 170 root is about e^435: its square would overflow, but e^435/e^170·e^435 is about e^700 and
  // fits.
  const double root = std::pow(x, std::fma(x, 0.5, -0.25));
  return root / std::exp(x) * root * (correction * kSqrtTwoPi);
}

double qkLnGamma(double x) {
  // ln Γ(2 + t)/t for 0 <= t <= 1.
  constexpr double ary1[] = {-1378.2515256912086, -38801.631513463784, -331612.9927388712,
                             -1162370.974927623,  -1721737.0082083966, -853555.6642457654};
  constexpr double ary2[] = {1.0,
                             -351.81570143652345,
                             -17064.210665188115,
                             -220528.59055385445,
                             -1139334.4436798252,
                             -2532523.0717758294,
                             -2018891.4143353277};
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  if (x < 0) return OutOfDomain();
  if (x == 0) return Flagged(Singularity, iDInf);
  // Here Γ(x) is 1/x to rounding.
  if (x < kEpsilon) return -std::log(x);
  if (x >= kStirlingFrom) return std::fma(x - 0.5, std::log(x), -x) + kLnSqrtTwoPi + StirlingRemainder(x);
  const auto [factor, t] = ReduceGamma(x);
  // The fit is multiplied by t, so the result is exactly 0 at x = 1 and x = 2, where factor is 1
  // and t is 0.
  return std::log(factor) + t * RationalMonic(ary1, ary2, t);
}

double qkLnFact(int32_t n) { return n < 0 ? OutOfDomain() : qkLnGamma(n + 1.0); }

double qkPsi(double x) {
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  if (x > 0) return PsiOfPositive(x);
  // The reflection is ψ(x) = ψ(1 − x) − π·cot πx, with 1 − x > 1 for the negative x that get here.
  // Zero and the negative whole numbers are poles and give +∞.
  return IsWhole(x) ? iDInf : PsiOfPositive(1 - x) - kPi * CosPi(x) / SinPi(x);
}

// Below 0 the sign changes at each pole: x = −0.5 has floor −1 and gives −1, x = −1.5 has floor −2
// and gives +1. At a pole itself the result means nothing.
double special::SignOfGamma(double x) { return x > 0 ? 1 : MinusOneToThe(std::floor(x)); }

double special::LnAbsGamma(double x) {
  // For x <= 0 the argument 1 − x is at least 1, which keeps qkLnGamma in its domain. The sign
  // dropped here comes from SignOfGamma.
  return x > 0 ? qkLnGamma(x) : std::log(kPi / std::abs(SinPi(x))) - qkLnGamma(1 - x);
}

// ln(x^a·e^−x/Γ(a)), the factor that both incomplete gamma expansions share. For large a its parts
// nearly cancel: a = 100, x = 110 gives 470.05 − 110 − 359.13, about 0.91. Stirling's formula is
// therefore put in by hand, and the large parts drop out before anything is rounded.
double special::LnGammaWeight(double a, double x) {
  if (a < kStirlingFrom) return std::fma(a, std::log(x), -x) - qkLnGamma(a);
  const double excess = (x - a) / a;
  // Near x = a, log1p keeps the digits of a small excess. Far below a it would lose x instead: at
  // x/a = 1e-20 the excess rounds to −1 and log1p would give −∞, so the ratio is used directly.
  const double ln_ratio = excess > -0.5 ? std::log1p(excess) : std::log(x / a);
  return a * (ln_ratio - excess) + 0.5 * std::log(a) - kLnSqrtTwoPi - StirlingRemainder(a);
}

}  // namespace quern
