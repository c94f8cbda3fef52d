// The sine and cosine integrals by rational approximations, and the hyperbolic ones by power series, Chebyshev series
// and their common asymptotic series. DLMF 6.2, 6.6 and 6.12.

#include "special/integrals.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// Si and Ci at one argument, returned together because beyond x = 4 both are built from the same
// f, g, sine and cosine.
struct Trigonometric {
  double si, ci;
};

// For x >= 0.
Trigonometric TrigonometricAt(double x) {
  // Si/x and (Ci − ln x − γ)/x², for x <= 4 in x².
  constexpr double ary1[] = {-8.391678279103039e-11, 4.625917144270128e-08, -9.757593038436328e-06,
                             0.0009769454381704354,  -0.04134703162294066,  1.0};
  // Coefficients run from the highest power down, so the last ones give the value at 0, here 1/1.
  // The next ones fix the x² term: −0.041347 − 0.014209 = −0.055556, the −1/18 in the series of
  // Si(x)/x.
  constexpr double ary2[] = {2.0326926619595193e-12, 1.279978911799433e-09, 4.418278428012189e-07,
                             9.964121220438756e-05,  0.01420852393261499,   1.0};
  constexpr double ary3[] = {2.0252400238910228e-11, -1.3524950491579076e-08, 3.593250514199931e-06,
                             -0.0004740072068734079, 0.028915965260755523,    -1.0};
  constexpr double ary4[] = {4.077460400618806e-12,  3.067809975818878e-09, 1.2321035568588342e-06,
                             0.00031744202477503275, 0.051002805623644606,  4.0};
  // x·f and x²·g of the auxiliary functions, for 4 < x < 8 in 1/x².
  constexpr double ary5[] = {4.236128628922166,    5.4593771716181285,     1.6208328770153833,   0.16700661183132304,
                             0.006810201324725182, 0.00010893658065032867, 5.489002234213736e-07};
  constexpr double ary6[] = {1.0,
                             8.16496634205391,
                             7.308288225055645,
                             1.867922579501842,
                             0.1787920529631499,
                             0.007017106683227897,
                             0.00011003435715391573,
                             5.489002527562557e-07};
  constexpr double ary7[] = {0.08710016989731142,    0.6113791099522193,   0.3971802963923375,
                             0.07485277376284691,    0.005388686814621773, 0.00016199979459893403,
                             1.9796387414096365e-06, 7.825790407440903e-09};
  constexpr double ary8[] = {1.0,
                             1.6440220241335535,
                             0.666296701268988,
                             0.09887717612776888,
                             0.006223963454417684,
                             0.0001732210814741771,
                             2.0265918208634397e-06,
                             7.825792189335346e-09};
  // The same for x >= 8.
  constexpr double ary9[] = {0.4558808734704653,    0.7137152741001467,     0.16030015822231947,
                             0.01160642294081244,   0.00034955644244785906, 4.8621543082645475e-06,
                             3.200927900910049e-08, 9.41779576128513e-11,   9.70507110881952e-14};
  // Numerator and denominator end in the same coefficient, so x·f is exactly 1 at w = 0 and f
  // becomes 1/x for huge x.
  constexpr double ary10[] = {1.0,
                              0.9174636118736841,
                              0.17868554533207454,
                              0.012225359477197129,
                              0.00035869648188185157,
                              4.924350643178815e-06,
                              3.21956939101046e-08,
                              9.437205903502767e-11,
                              9.70507110881952e-14};
  constexpr double ary11[] = {0.6973599534432762,     0.33041097930563207,    0.03848787676499743,
                              0.001717182390523479,   3.4894116550227946e-05, 3.471311670841167e-07,
                              1.7040445278204452e-09, 3.859459254302766e-12,  3.1404009894636335e-15};
  constexpr double ary12[] = {1.0,
                              1.6854889881101165,
                              0.48785225869530496,
                              0.04679131942596258,
                              0.0019028442667439953,
                              3.684755044425611e-05,
                              3.5704322344374083e-07,
                              1.7269374896631615e-09,
                              3.878301660239547e-12,
                              3.1404009894636335e-15};
  // The sine and cosine of ∞ are NaN, so the limits are returned here.
  if (x == iDInf) return {kHalfPi, 0};
  const double square = x * x, w = 1 / square;
  if (x <= 4)
    return {x * Rational(ary1, ary2, square), kEulerGamma + std::log(x) + square * Rational(ary3, ary4, square)};
  const double f = (x < 8 ? RationalMonic(ary5, ary6, w) : RationalMonic(ary9, ary10, w)) / x;
  const double g = (x < 8 ? RationalMonic(ary7, ary8, w) : RationalMonic(ary11, ary12, w)) * w;
  const double sine = std::sin(x), cosine = std::cos(x);
  // The oscillation comes from sine and cosine alone. At x = 100, f ≈ 0.009998 and g ≈ 0.0001 give
  // si ≈ 1.5708 − 0.00862 + 0.00005 = 1.5622 and ci ≈ −0.00506 − 0.00009 = −0.00515. The fma
  // spares one rounding where the two products cancel near a zero of Ci.
  return {kHalfPi - f * cosine - g * sine, std::fma(f, sine, -g * cosine)};
}

// Σ x^k/(k·k!) over k = first, first + 2, …: Shi(x) from 1, and Chi(x) − ln x − γ from 2. The tables hold x·e^-x times
// that sum, for 8 < x <= 18 and for 18 < x <= 88.
template <size_t N, size_t M>
double Hyperbolic(double x, int32_t first, const double (&near)[N], const double (&far)[M]) {
  // Here e^x/(2x) is about 10^379, beyond any double. NaN fails this and the later comparisons and
  // passes through the power series, whose loop then ends at once.
  if (x > 880) return Flagged(Overflow, iDInf);
  if (x > 88) {
    double sum = 1;
    // Σ k!/x^k for k up to 16, nested from the innermost term outwards. At x = 88 the last term is
    // 16!/88^16 ≈ 1.6e-18, below rounding level. Shi and Chi share this sum, as the ln x + γ that
    // sets them apart is lost beside e^88/176 ≈ 9e35.
    for (int32_t k = 16; k > 0; --k) sum = 1 + sum * k / x;
    // e^x alone overflows past x ≈ 709.8 while e^x/(2x) still fits, so the exponent is passed
    // apart from the factor.
    return TimesExp(0.5 * sum / x, x);
  }
  // The argument runs over −2 to 2, not −1 to 1: x = 18 gives (352 − 212)/70 = 2 and x = 88 gives
  // (72 − 212)/70 = −2. A change to a branch bound therefore needs new constants and a new table.
  if (x > 18) return ChebyshevSum(far, (6336 / x - 212) / 70) * std::exp(x) / x;
  if (x > 8) return ChebyshevSum(near, (576 / x - 52) / 10) * std::exp(x) / x;
  double power = first == 1 ? x : 0.5 * x * x, sum = power / first;
  // power is x^k/k!, and the sum takes power/k. The terms are positive, so nothing cancels: for
  // first = 1 and x = 1 they are 1 + 1/18 + 1/600 + … ≈ 1.05725. At x = 0 the test fails at once
  // and the result is 0.
  for (int32_t k = first + 2; power > kEpsilon * sum; k += 2) {
    power *= x * x / (k * (k - 1));
    sum += power / k;
  }
  return sum;
}

}  // namespace

// Either pointer may be null, and that result is then dropped. Si is odd and takes the sign of x;
// for negative x, ci is Ci(|x|), the real part of the complex value.
void CoSineIntegrals(double x, double* si, double* ci) {
  const Trigonometric values = TrigonometricAt(std::abs(x));
  if (si) *si = std::copysign(values.si, x);
  // The logarithm already makes values.ci −∞ at 0. This case adds the flag, and only when ci is
  // asked for, so qkSinI(0) gives 0 without raising it.
  if (ci) *ci = x == 0 ? Flagged(Singularity, -iDInf) : values.ci;
}

double qkSinI(double x) {
  double si;
  CoSineIntegrals(x, &si, nullptr);
  return si;
}

double qkCosI(double x) {
  double ci;
  CoSineIntegrals(x, nullptr, &ci);
  return ci;
}

double qkSinhI(double x) {
  // x·e^-x·Shi(x), in (576/x − 52)/10 and in (6336/x − 212)/70.
  constexpr double sary1[] = {
      1.1184775104725704,      0.029606444085563326,    0.0020255847474384687,   8.901367419507276e-05,
      -3.1245820216895986e-05, -5.3991911840380505e-06, 7.820182151840513e-07,   1.4481887738426735e-07,
      -3.5669961111498254e-08, -1.032571217928195e-09,  1.3545546976724696e-09,  -1.7789978443643032e-10,
      -1.6159618114543546e-11, 9.490446262242236e-12,   -1.4005976461311712e-12, -3.4719701049774914e-14,
      5.939762262643143e-14,   -1.313135343440926e-14,  1.0989694907490535e-15,  2.0432610598087988e-16,
      -9.554855322796556e-17,  1.8388923017339947e-17};
  // Lowest order first, with the first coefficient counted half. At x = 88 the argument is −2 and
  // the signs alternate: 1.036657/2 − 0.012848 + 0.000350 − 0.000016 + … ≈ 0.505816, which matches
  // ½·(1 + 1/88 + 2/88² + …).
  constexpr double sary2[] = {
      1.0366572258879834,      0.012847806525964761,   0.000349810375601054,    1.610382601173763e-05,
      1.1622994706867733e-06,  1.2539177122848704e-07, 1.690502288794213e-08,   1.7628162914426453e-09,
      -1.7928943718335563e-10, -1.585806616664827e-10, -3.492781410247309e-11,  1.6689495475283908e-12,
      2.7260035212915307e-12,  3.347149541759945e-13,  -1.6081820451980247e-13, -4.211281703076408e-14,
      1.0176556596972905e-14,  3.9339787543705e-15,    -8.306080263669358e-16,  -3.3845981187810305e-16,
      8.820901356253682e-17,   2.624460955963552e-17,  -1.0531157415485094e-17};
  return std::copysign(Hyperbolic(std::abs(x), 1, sary1, sary2), x);
}

double qkCoshI(double x) {
  // x·e^-x·(Chi(x) − ln x − γ), in (576/x − 52)/10 and in (6336/x − 212)/70.
  constexpr double cary1[] = {
      1.1144615087669922,      0.026434749603137454,    0.0004971647898231161,   -0.00031308547749299745,
      -6.133870010764944e-05,  4.335058892573164e-06,   1.946355313732725e-06,   -2.2177501880184887e-07,
      -4.7551393092476546e-08, 1.3145815098947459e-08,  -1.879920756405693e-10,  -4.4009247621328235e-10,
      8.763022886090549e-11,   -1.4035943813649127e-12, -2.9349607260759987e-12, 7.163396491560285e-13,
      -6.008651785534474e-14,  -1.2100997011373292e-14, 5.355463116474652e-15,   -9.488121105916906e-16,
      5.226243949240722e-17,   2.175864132903392e-17,   -8.12435385225864e-18};
  constexpr double cary2[] = {
      1.0366569391793428,      0.012847538753006526,    0.000349592575153778,    1.595031648023132e-05,
      1.069427655664015e-06,   7.793874743909149e-08,   -3.0009517802868167e-09, -4.725430648762717e-09,
      -1.6102137516380345e-09, -2.56600180000356e-10,   2.7143600637761244e-11,  2.3378184398545344e-11,
      2.7485114193531538e-12,  -1.271354181323383e-12,  -3.7190244809311924e-13, 6.634067317189116e-14,
      3.4963969541080694e-14,  -4.4282320733253195e-15, -3.1073491733529946e-15, 4.523139416989047e-16,
      2.6853395108594575e-16,  -5.981113296582723e-17,  -2.0807416818014817e-17, 8.069134082551556e-18};
  // Without this case ln 0 would give −∞ with no flag.
  if (x == 0) return Flagged(Singularity, -iDInf);
  // For negative x this is the real part, as with ci. At x = 1 the series gives 0.260651, and γ =
  // 0.577216 brings it to 0.837867.
  return Hyperbolic(std::abs(x), 2, cary1, cary2) + (std::log(std::abs(x)) + kEulerGamma);
}

}  // namespace quern
