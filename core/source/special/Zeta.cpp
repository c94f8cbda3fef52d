// Riemann's zeta function by rational approximations, and by the reflection formula DLMF 25.4.2 for negative x.

#include <iterator>

#include "special/gamma.h"
#include "special/integrals.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// ζ(x) − 1 for x >= 0.
double ZetaLessOne(double x) {
  // At 0, 1, …, 30. The entry for the pole is not read.
  constexpr double ztatable[] = {-1.5,
                                 1.7976931348623157e+308,
                                 0.6449340668482264,
                                 0.2020569031595943,
                                 0.08232323371113819,
                                 0.03692775514336993,
                                 0.01734306198444914,
                                 0.008349277381922827,
                                 0.00407735619794434,
                                 0.0020083928260822143,
                                 0.0009945751278180853,
                                 0.0004941886041194645,
                                 0.0002460865533080483,
                                 0.00012271334757848915,
                                 6.124813505870483e-05,
                                 3.058823630702049e-05,
                                 1.528225940865187e-05,
                                 7.637197637899763e-06,
                                 3.81729326499984e-06,
                                 1.908212716553939e-06,
                                 9.539620338727962e-07,
                                 4.769329867878064e-07,
                                 2.38450502727733e-07,
                                 1.1921992596531106e-07,
                                 5.960818905125948e-08,
                                 2.980350351465228e-08,
                                 1.4901554828365043e-08,
                                 7.45071178983543e-09,
                                 3.725334024788457e-09,
                                 1.862659723513049e-09,
                                 9.313274324196682e-10};
  // (ζ − 1)·(1 − x) for 0 <= x < 1.
  constexpr double arry1[] = {-0.32871747450656275, 15.516252874262396, -248.76283168082196,
                              1010.5036805323767,   12672.606141023514, -111578.09477051518};
  // Both lists run from the highest power down, so just above 0 the quotient of the last entries
  // rules: −111578.09/74385.40 = −1.5, which is ζ(0) − 1.
  constexpr double arry2[] = {
      1.0, 19.510767491406053, 317.710311750647, 3038.3550087444573, 20366.58764357706, 74385.39651367678};
  // (ζ − 1)·(x − 1)·2^x/x for 1 < x <= 10, in 1/x.
  constexpr double arry3[] = {585746514569.7253, 257534127756.10257, 48778115956.79482,
                              5153995380.238857, 341646073.5147541,  16083700.68806565,
                              592785.4673421095, 15112.916996493883, 201.82244448599795};
  // At 1/x = 1 the two sums are about 897.57e9 and 448.79e9. Their ratio of 2 is the limit at the
  // pole, where (ζ − 1)·(x − 1) tends to 1 and 2^x/x is 2.
  constexpr double arry4[] = {1.0,
                              390497676373.37115,
                              52285823536.82722,
                              5644515172.712806,
                              339006746.0153504,
                              17941037.150012646,
                              566666.8251313848,
                              16038.297681094413,
                              196.4362372233873};
  // ln(ζ − 1 − 2^-x) for 10 < x <= 50.
  constexpr double arry5[] = {8707285.674845902,      176506865.67034647,    26088950670.748325,   529806374009.8948,
                              22688815611923.824,     331884402932705.06,    5137789979758682.0,   -1981236881339071.8,
                              -9.927638100399835e+16, 7.829053761808706e+16, 9.267862757689277e+16};
  // What is left without 2^-x is close to 3^-x, so its logarithm is nearly the line −x·ln 3: about
  // −10.92 against −10.99 at x = 10.
  constexpr double arry6[] = {1.0,
                              -7926254.105637411,
                              -160529969.93292022,
                              -23766926097.55432,
                              -480319584350.4552,
                              -20782096175417.332,
                              -296075404507272.25,
                              -4862991036946091.0,
                              5345895096757899.0,
                              5.714641110922976e+16,
                              -1.7991559765867656e+16};
  // This has to come before the lookup, whose entry 1 is a filler, and before the divisions by 1 −
  // x and x − 1.
  if (x == 1) return Flagged(Singularity, iDInf);
  // The size test comes first and keeps the cast in range. A whole x from 31 on goes to the last
  // formula.
  if (x < std::size(ztatable) && IsWhole(x)) return ztatable[static_cast<int32_t>(x)];
  if (x < 1) return Rational(arry1, arry2, x) / (1 - x);
  // The factor put back here holds both the pole at 1 and the decay as 2^-x, which leaves the
  // rational part of moderate size.
  if (x <= 10) return x * RationalMonic(arry3, arry4, 1 / x) / (std::exp2(x) * (x - 1));
  // Beyond 50 the term 3^-x is lost to rounding.
  return std::exp2(-x) + (x <= 50 ? std::exp(RationalMonic(arry5, arry6, x)) : 0);
}

}  // namespace

// NaN and −∞ both fail the first comparison and give NaN. A negative argument is reflected to one
// above 1, so the function calls itself at most once.
double qkZeta(double x) {
  if (!(x > -iDInf)) return iDNaN;
  // At 0 this is 1 − 1.5 = −0.5, at the pole it is infinite, and at +∞ both powers vanish and
  // leave 1.
  if (x >= 0) return 1 + ZetaLessOne(x);
  if (x < -30.8148) return Flagged(Overflow, iDNaN);
  // The tangent at 0, with an error of about x². Reflection fails here: for x = −1e-17 the mirror
  // rounds to 1, and a zero sine would meet the infinite ζ(1).
  if (x > -1e-6) return -0.5 - kLnSqrtTwoPi * x;
  // 1 − x is rounded, which the pole at 1 would magnify. The reflection is exact for the argument that goes with it.
  const double mirror = 1 - x;
  // 1 − mirror stands for x throughout, so that sine, power, Γ and ζ agree on one argument. For x
  // = −1 the mirror is 2, and −1 · 0.159155 · 1 · 1.644934 / π = −1/12. At negative even x the
  // sine vanishes, which gives the zeros of ζ there.
  return SinPi(0.5 * (1 - mirror)) * std::pow(kTwoPi, 1 - mirror) * qkGamma(mirror) * qkZeta(mirror) / kPi;
}

}  // namespace quern
