// The modified Bessel functions: Chebyshev series for the orders 0 and 1, recurrences for other whole orders as long as
// those two stay in range, and the complex functions for the rest. DLMF 10.27 and 10.29.

#include <algorithm>
#include <utility>

#include "quern/special.h"
#include "special/bessel.h"
#include "special/complex_bessel.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// Beyond this argument I0 is about to overflow, and K0 to underflow.
constexpr double kRecurrenceUpTo = 700;

// I or K on the positive axis: +∞ if it overflows, NaN after any other failure.
double ThroughComplex(CxBesKernel kernel, double v, double x) {
  const Complex z = x;
  Complex value;
  const ErrorCode status = kernel(v, &z, kBesselUnscaled, &value);
  // Overflow is tested first so that it yields +∞ and not the NaN of the other failures.
  return status == kErrOverflow ? Flagged(Overflow, iDInf) : Failed(status) ? iDNaN : value.re;
}

// The same for a whole order. Orders and arguments that are too large for the kernel nearly always put the result out
// of range, as the exponent of Debye's expansion tells.
double WholeOrderThroughComplex(CxBesKernel kernel, double n, double x) {
  // I_n behaves like e^growth and K_n like e^-growth. For n = 3000 and x = 800 this is about 3105
  // − 3000·2.032 ≈ −2992. The min keeps asinh finite when n/x overflows.
  const double growth = std::hypot(n, x) - n * std::asinh(std::min(n / x, kMaxDouble));
  if (std::abs(growth) > 800) return (growth > 0) == (kernel == qkCxBesI) ? iDInf : 0;
  return ThroughComplex(kernel, n, x);
}

// I_n/I_0 by Miller's method.
double RatioToI0(int32_t n, double x) {
  // The start must lie far enough above n for the error of the arbitrary first values to have died
  // out there. For n = 5 and x = 4 it is 2·(5 + 22) = 54.
  const int32_t start = 2 * (n + static_cast<int32_t>(10 * std::sqrt(std::fmax(n, x))));
  double at = 1, above = 0, wanted = 0;
  for (int32_t k = start; k > 0; --k) {
    if (k == n) wanted = at;
    above = std::exchange(at, 2 * k / x * at + above);
    // All values are positive, so no absolute value is needed. A common factor leaves the final
    // ratio unchanged, but the divisor itself must be reset last.
    if (at > 1e10) above /= at, wanted /= at, at = 1;
  }
  return wanted / at;
}

// For a whole n >= 0 and x >= 0.
double PositiveIn(double n, double x) {
  if (n < 2) return n == 0 ? I0(x) : I1(x);
  // This covers x = 0, where the recurrence would divide by zero. So close to 0, I_n and J_n share
  // their leading term (x/2)^n/n!.
  if (x < kTinyArgument) return qkBesselJv(n, x);
  // These limits also keep the cast to int32_t below in range and Miller's loop short.
  if (n > kLargeOrder || x > kRecurrenceUpTo) return WholeOrderThroughComplex(qkCxBesI, n, x);
  return RatioToI0(static_cast<int32_t>(n), x) * I0(x);
}

}  // namespace

double special::ScaledI0(double x) {
  // e^-x·I0 for x <= 8 in x/2 − 2, and √x times that for x > 8 in 32/x − 2.
  constexpr double aI0[] = {
      0.6767952744094761,     -0.3046826723431984,     0.17162090152220877,    -0.09490109704804764,
      0.04930528423967071,    -0.02373741480589947,    0.010546460394594998,   -0.004324309995050576,
      0.0016394756169413357,  -0.0005763755745385824,  0.00018850288509584165, -5.754195010082104e-05,
      1.6448448070728896e-05, -4.4167383584587505e-06, 1.1173875391201037e-06, -2.670793853940612e-07,
      6.046995022541919e-08,  -1.300025009986248e-08,  2.6598237246823866e-09, -5.189795601635263e-10,
      9.675809035373237e-11,  -1.726826291441556e-11,  2.95505266312964e-12,   -4.856446783111929e-13,
      7.676185498604936e-14,  -1.1685332877993451e-14, 1.715391285555133e-15,  -2.431279846547955e-16,
      3.3307945188222384e-17, -4.4153416464793395e-18};
  constexpr double bI0[] = {
      0.8044904110141088,      0.0033691164782556943,   6.889758346916825e-05,   2.8913705208347567e-06,
      2.0489185894690638e-07,  2.266668990498178e-08,   3.3962320257083865e-09,  4.94060238822497e-10,
      1.1889147107846439e-11,  -3.1499165279632416e-11, -1.3215811840447713e-11, -1.7941785315068062e-12,
      7.180124451383666e-13,   3.8527783827421426e-13,  1.54008621752141e-14,    -4.150569347287222e-14,
      -9.554846698828307e-15,  3.8116806693526224e-15,  1.7725601330565263e-15,  -3.425485619677219e-16,
      -2.8276239805165836e-16, 3.461222867697461e-17,   4.46562142029676e-17,    -4.830504485944182e-18,
      -7.233180487874754e-18};
  // Both branches map x into [−2, 2]: 0.5·x − 2 runs from −2 at 0 to 2 at 8, and 32/x − 2 from 2
  // at 8 towards −2 at infinity. A negative x must not get here, so I0 passes |x|.
  return x <= 8 ? ChebyshevSum(aI0, 0.5 * x - 2) : ChebyshevSum(bI0, 32 / x - 2) / std::sqrt(x);
}

double I0(double x) {
  // +∞ is its own result; −∞ and NaN both fail x > 0 and give NaN.
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  return TimesExp(ScaledI0(std::abs(x)), std::abs(x));
}

double I1(double x) {
  // e^-x·I1/x for x <= 8 in x/2 − 2, and √x·e^-x·I1 for x > 8 in 32/x − 2.
  constexpr double aI1[] = {
      0.25258718644363365,    -0.17641651835783406,    0.1026436586898471,     -0.05294598120809499,
      0.024726449030626516,   -0.010564084894626197,   0.004156422944312888,   -0.0015135724506312532,
      0.0005122859561685758,  -0.00016176081582589674, 4.781565107550054e-05,  -1.3273163656039436e-05,
      3.4702513081376785e-06, -8.568720264695455e-07,  2.0032947535521353e-07, -4.445059128796328e-08,
      9.381537386495773e-09,  -1.8872497517228294e-09, 3.625590281552117e-10,  -6.663489723502027e-11,
      1.1736186298890901e-11, -1.9839743977649436e-12, 3.223793365945575e-13,  -5.042185504727912e-14,
      7.600684294735408e-15,  -1.1055969477353862e-15, 1.5536319577362005e-16, -2.111421214358166e-17,
      2.7779141127610464e-18};
  constexpr double bI1[] = {
      0.7785762350182801,      -0.009761097491361469,   -0.00011058893876262371, -3.882564808877691e-06,
      -2.512236237870209e-07,  -2.6314688468895196e-08, -3.835380385964237e-09,  -5.589743462196584e-10,
      -1.8974958123505413e-11, 3.2526035830154884e-11,  1.4125807436613782e-11,  2.0356285441470896e-12,
      -7.198551776245908e-13,  -4.0835511110921974e-13, -2.1015418427726643e-14, 4.272440016711951e-14,
      1.0420276984128802e-14,  -3.8144030724370075e-15, -1.8803547755107825e-15, 3.3082023109209285e-16,
      2.96262899764595e-16,    -3.209525921993424e-17,  -4.6503053684893586e-17, 4.414348323071708e-18,
      7.517296310842105e-18};
  if (!std::isfinite(x)) return x > 0 ? x : iDNaN;
  const double a = std::abs(x);
  // The first series is for I1/x, hence the factor a, which also makes the result 0 at 0.
  const double scaled = a <= 8 ? ChebyshevSum(aI1, 0.5 * a - 2) * a : ChebyshevSum(bI1, 32 / a - 2) / std::sqrt(a);
  // I1 is odd, so the sign of x goes back onto the value for |x|.
  return std::copysign(TimesExp(scaled, a), x);
}

double K0(double x) {
  // K0 + ln(x/2)·I0 for x <= 2 in x² − 2, and √x·e^x·K0 for x > 2 in 8/x − 2.
  constexpr double aK0[] = {-0.5353273932339028,   0.3442898999246285,     0.0359799365153615,
                            0.001264615411446926,  2.286212103119452e-05,  2.5347910790261494e-07,
                            1.904516377220209e-09, 1.0349695257633842e-11, 4.25981614279661e-14,
                            1.374465435613523e-16};
  constexpr double bK0[] = {
      2.4403030820659555,     -0.0314481013119645,     0.0015698838857300533,  -0.00012849549581627802,
      1.39498137188765e-05,   -1.8317555227191195e-06, 2.766813639445015e-07,  -4.660489897687948e-08,
      8.574034017414225e-09,  -1.69753450938906e-09,   3.577397281400301e-10,  -7.957489244477107e-11,
      1.8559491149547177e-11, -4.514597883373944e-12,  1.140340588208475e-12,  -2.9800969231727303e-13,
      8.032890775363575e-14,  -2.2275133269916698e-14, 6.3400764774050706e-15, -1.848593377343779e-15,
      5.512055978524319e-16,  -1.678231096805412e-16,  5.2103915050390274e-17, -1.6475804301524212e-17,
      5.300433772686263e-18};
  if (!std::isfinite(x)) return x > 0 ? 0 : iDNaN;
  if (x <= 0) return OutOfDomain();
  if (x > 2) return std::exp(-x) * ChebyshevSum(bK0, 8 / x - 2) / std::sqrt(x);
  // This close to 0 the power series of I0 is much shorter than its Chebyshev series.
  double i0 = 1;
  // Horner's scheme for the sum of (x²/4)^k/(k!)². At x = 2, the largest argument here, the last
  // term is 1/(12!)² ≈ 4.4e-18, well below the epsilon of a double.
  for (int32_t k = 12; k > 0; --k) i0 = std::fma(i0, x * x * (0.25 / (k * k)), 1);
  return ChebyshevSum(aK0, x * x - 2) - (std::log(x) - std::numbers::ln2) * i0;
}

double K1(double x) {
  // x·(K1 − ln(x/2)·I1) for x <= 2 in x² − 2, and √x·e^x·K1 for x > 2 in 8/x − 2.
  constexpr double aK1[] = {1.5253002273389478,     -0.3531559607765449,     -0.12261118082265715,
                            -0.006975723859639864,  -0.0001730288957513052,  -2.4334061415659684e-06,
                            -2.213387630734726e-08, -1.4114883926335278e-10, -6.666901694199329e-13,
                            -2.427449850519366e-15, -7.023863479386288e-18};
  constexpr double bK1[] = {
      2.7206261904844427,      0.10392373657681724,    -0.002857816859622779,   0.00019521551847135162,
      -1.936197974166083e-05,  2.406484947837217e-06,  -3.5019606030878126e-07, 5.7410841254500495e-08,
      -1.0345762465678097e-08, 2.015049755197033e-09,  -4.1903547593418965e-10, 9.218315187605006e-11,
      -2.1299678384275683e-11, 5.13963967348173e-12,   -1.2891739609510289e-12, 3.3484196660784293e-13,
      -8.976705182324994e-14,  2.4771544244813043e-14, -7.019837090418314e-15,  2.038703165624334e-15,
      -6.057047248373319e-16,  1.838093544366639e-16,  -5.689462558442859e-17,  1.7940508731475592e-17,
      -5.756744483665017e-18};
  // K0 settles these arguments for both orders: 0 at +∞, NaN at −∞ or NaN, and a domain error for
  // other x <= 0. It does not call K1, so the two cannot recurse.
  if (!(x > 0 && x < iDInf)) return K0(x);
  if (x > 2) return std::exp(-x) * ChebyshevSum(bK1, 8 / x - 2) / std::sqrt(x);
  // Towards 0 the Chebyshev sum tends to 1 and ln(x/2)·I1 to 0, which leaves the pole 1/x.
  return std::fma(std::log(x) - std::numbers::ln2, I1(x), ChebyshevSum(aK1, x * x - 2) / x);
}

double qkBesselKn(int32_t n, double x) {
  // Zero is caught before K0 can report it as a domain error: here it counts as an overflow.
  if (x == 0) return Flagged(Overflow, iDInf);
  if (n == 0 || !(x > 0 && x < iDInf)) return K0(x);
  // K_−n equals K_n. The absolute value is taken as a double, which can hold that of the smallest
  // int32_t too.
  const double order = std::fabs(n);
  if (order == 1) return K1(x);
  if (x > kRecurrenceUpTo) return WholeOrderThroughComplex(qkCxBesK, order, x);
  double below = K0(x), at = K1(x);
  // K grows with the order, so going upwards is stable. For x = 1 and order 2 the single step
  // gives 2·0.6019 + 0.4210 ≈ 1.6248. Stopping at +∞ spares a huge order its remaining steps.
  for (double k = 1; k < order && at < iDInf; ++k) below = std::exchange(at, 2 * k / x * at + below);
  return at;
}

double qkBesselIv(double v, double x) {
  // The negated comparison catches a NaN order as well as −∞.
  if (std::isnan(x) || !(v > -iDInf)) return iDNaN;
  if (x == -iDInf) return OutOfDomain();
  if (v == iDInf) return x == iDInf ? iDNaN : 0;
  if (x == iDInf) return x;
  // For whole orders I_−n = I_n, and I_n(−x) = (−1)^n·I_n(x), so only odd orders change sign with
  // x.
  if (IsWhole(v)) return (x < 0 ? MinusOneToThe(v) : 1) * PositiveIn(std::abs(v), std::abs(x));
  if (v < -kLargeOrder || x < 0) return OutOfDomain();
  if (x == 0) return FractionalOrderAtZero(v);
  if (x < kTinyArgument) return qkBesselJvSeries(v, x);
  const double regular = ThroughComplex(qkCxBesI, std::abs(v), x);
  // I_−ν = I_ν + (2/π)·sin(νπ)·K_ν with ν = −v. For v = −0.5 and x = 1 this is 0.9377 +
  // 0.6366·0.4611 ≈ 1.2312.
  return v > 0 ? regular : regular + SinPi(-v) / kHalfPi * ThroughComplex(qkCxBesK, -v, x);
}

}  // namespace quern
