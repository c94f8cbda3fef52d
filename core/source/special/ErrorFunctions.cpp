// The error function, and its values on the imaginary axis and the diagonals, by rational approximations. DLMF 7.

#include "special/integrals.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// Both integrals at one x. The braced returns of FresnelAt rely on this order, s before c.
struct Fresnel {
  double s, c;
};

// For x >= 0.
Fresnel FresnelAt(double x) {
  // S/x³ and C/x, for x² < 2.5625 in x⁴.
  constexpr double frsn1[] = {-2991.8191940101983, 708840.0452577386,  -62974148.62058625,
                              2548908805.7337637,  -44297951805.96978, 318016297876.5678};
  // The tables here run from the highest power down to the constant term. A denominator that
  // starts with 1 is passed to RationalMonic, and one that does not is passed to Rational.
  constexpr double frsn2[] = {1.0,
                              281.3762688899943,
                              45584.78108065326,
                              5173438.887700964,
                              419320245.8981112,
                              22441179564.534092,
                              607366389490.0846};
  constexpr double frsn3[] = {-4.9884311457357354e-08, 9.504280628298596e-06, -0.0006451914356839651,
                              0.018884331939670384,    -0.20552590095501388,  1.0};
  constexpr double frsn4[] = {3.99982968972496e-12,
                              9.154392157746574e-10,
                              1.2500186247959882e-07,
                              1.2226278902417902e-05,
                              0.0008680295429417843,
                              0.04121420907221998,
                              1.0};
  // t²·(1 − πx·f) and t·πx·g of the auxiliary functions beyond, in 1/t² with t = πx².
  constexpr double frsn5[] = {0.4215435550436775,     0.1434079197807589,     0.011522095507358577,
                              0.000345017939782574,   4.6361374928786735e-06, 3.055689837902576e-08,
                              1.0230451416490724e-10, 1.7201074326816183e-13, 1.3428327623306275e-16,
                              3.763297112699879e-20};
  constexpr double frsn6[] = {1.0,
                              0.7515863983533789,
                              0.11688892585919138,
                              0.0064405152650885865,
                              0.00015593440916415301,
                              1.8462756734893055e-06,
                              1.1269922476399903e-08,
                              3.6014002958937136e-11,
                              5.887545336215784e-14,
                              4.5200143407412973e-17,
                              1.2544323709001127e-20};
  constexpr double frsn7[] = {0.5044420736433832,     0.1971028335255234,     0.018764858409257526,
                              0.0006840793809153931,  1.1513882611188428e-05, 9.828524436884223e-08,
                              4.4534441586175015e-10, 1.0826804113902088e-12, 1.375554606332618e-15,
                              8.363544356306774e-19,  1.8695871016278324e-22};
  constexpr double frsn8[] = {1.0,
                              1.4749575992512833,
                              0.33774898912002,
                              0.02536037414203388,
                              0.0008146791071843061,
                              1.2754507566772912e-05,
                              1.0431458965757199e-07,
                              4.6068072814652043e-10,
                              1.1027321506624028e-12,
                              1.3879653125957886e-15,
                              8.391588162831187e-19,
                              1.8695871016278324e-22};
  const double square = x * x;
  if (square < 2.5625) {
    // The factors x³ and x stay outside the quotients, so small arguments keep their relative
    // accuracy and x = 0 gives exact zeros.
    return {x * square * RationalMonic(frsn1, frsn2, square * square), x * Rational(frsn3, frsn4, square * square)};
  }
  // Infinity also leaves here, with the limits of both integrals. Further down, fmod of an
  // infinite square would turn it into NaN.
  if (x > 36974) return {0.5, 0.5};
  const double t = kPi * square, w = 1 / (t * t);
  const double f = 1 - w * RationalMonic(frsn5, frsn6, w), g = RationalMonic(frsn7, frsn8, w) / t;
  // The angle is πx²/2, counted in half turns. Taking x² modulo 4 removes whole turns exactly, and
  // only then is the rounding error of x² added, since it would be lost next to a large square.
  // For x = 3 the square 9 leaves 1, so half_turns is 0.5, the sine is 1 and the cosine 0.
  const double half_turns = 0.5 * (std::fmod(square, 4) + std::fma(x, x, -square));
  const double sine = SinPi(half_turns), cosine = CosPi(half_turns);
  // Here f and g are the auxiliary functions already multiplied by πx, hence the common division.
  // For x = 3 this comes to S = 0.5 − g/(3π), about 0.496, and C = 0.5 + f/(3π), about 0.606.
  return {0.5 - (f * cosine + g * sine) / (kPi * x), 0.5 + (f * sine - g * cosine) / (kPi * x)};
}

}  // namespace

// This and qkErfC call each other, but never in a circle: qkErf hands over only for |x| > 1, and
// qkErfC hands back only for |x| < 1. Keep the two limits in step when changing either. NaN fails
// the comparison and comes back as NaN through qkErfC.
double qkErf(double x) {
  // erf(x)/x for |x| <= 1, in x².
  constexpr double aerf[] = {9.604973739870516, 90.02601972038427, 2232.005345946843, 7003.325141128051,
                             55592.30130103949};
  constexpr double berf[] = {
      1.0, 33.56171416475031, 521.3579497801527, 4594.323829709801, 22629.000061389095, 49267.39426086359};
  return std::abs(x) <= 1 ? x * RationalMonic(aerf, berf, x * x) : 1 - qkErfC(x);
}

double qkErfC(double x) {
  // e^(x²)·erfc x for 1 <= x < 8, and for x >= 8.
  constexpr double derfc[] = {2.461969814735305e-10, 0.5641895648310689, 7.463210564422699,
                              48.63719709856814,     196.5208329560771,  526.4451949954773,
                              934.5285271719576,     1027.5518868951572, 557.5353353693994};
  constexpr double eerfc[] = {1.0,
                              13.228195115474499,
                              86.70721408859897,
                              354.9377788878199,
                              975.7085017432055,
                              1823.9091668790973,
                              2246.3376081871097,
                              1656.6630919416134,
                              557.5353408177277};
  // The numerator has one degree less than gerfc, so the quotient falls off like 1/|x|, as
  // e^(x²)·erfc x does for large x.
  constexpr double ferfc[] = {0.5641895835477551, 1.275366707599781,  5.019050422511805,
                              6.160210979930536,  7.4097426995044895, 2.9788666537210022};
  constexpr double gerfc[] = {1.0,
                              2.2605286322011726,
                              9.396035249380015,
                              12.048953980809666,
                              17.08144507475659,
                              9.608968090632859,
                              3.369076451000815};
  const double a = std::abs(x), square = x * x;
  // Near zero erfc is close to 1, so the subtraction costs no accuracy that matters. For larger x
  // it would cancel, which is why the tail is then computed directly.
  if (a < 1) return 1 - qkErf(x);
  // Beyond |x| of about 26.6 the tail is too small to count as a normal double. The test also
  // catches infinity, for which the fma below would give NaN.
  if (square > kLnMaxDouble) return x < 0 ? 2 : 0;
  // The quotients are fitted for positive arguments and get |x|, so tail is erfc(|x|) whatever the
  // sign of x.
  const double scaled = a < 8 ? RationalMonic(derfc, eerfc, a) : RationalMonic(ferfc, gerfc, a);
  // The second factor makes up for the rounding of x².
  const double tail = scaled * (1 - std::fma(x, x, -square)) * std::exp(-square);
  // Reflection, erfc(−x) = 2 − erfc(x). For x = −2 the tail is 0.00468 and the result 1.99532,
  // from which qkErf makes −0.99532.
  return x < 0 ? 2 - tail : tail;
}

// Dawson's integral is odd. Both returns get the sign from x itself, by a factor x or 0.5/x, while
// the quotients see only x² or its reciprocal.
double qkDawsonI(double x) {
  // F(x)/x for |x| < 3.25, in x².
  constexpr double dws1[] = {1.1368149897175597e-11, 8.492622676674738e-10,
                             1.9443420417555306e-08, 9.531517412544844e-07,
                             3.078283098749132e-06,  0.00035251336852028877,
                             -0.0008501498467244109, 0.04226182230055466,
                             -0.09174803717734524,   1.0};
  constexpr double dws2[] = {2.403720730667626e-11,
                             1.488646813684934e-09,
                             5.212652810105416e-08,
                             1.2725847827318697e-06,
                             2.324902498207895e-05,
                             0.00032552474182605793,
                             0.003488058146571626,
                             0.027944853119882897,
                             0.15887424196012057,
                             0.5749186294893204,
                             1.0};
  // x²·(2x·F − 1) in 1/x², for 3.25 <= |x| < 6.25 and beyond.
  constexpr double dws3[] = {0.5089551564179009,      -0.24475441814269785,    0.09415123353035344,
                             -0.021871125514203903,   0.003662076123295692,    -0.0004232091144603888,
                             3.5964130479389666e-05,  -2.1464035171996896e-06, 9.100107800763914e-08,
                             -2.4027452082825098e-09, 3.592333854409284e-11};
  constexpr double dws4[] = {1.0,
                             -0.6318398698733682,
                             0.2367067882282487,
                             -0.053180636700322324,
                             0.008480417185862954,
                             -0.0009479967684866654,
                             7.810255929445524e-05,
                             -4.558751532524426e-06,
                             1.8910035811142186e-07,
                             -4.913246913319206e-09,
                             7.184664032357345e-11};
  constexpr double dws5[] = {-0.5905928605347732, 0.6292352427243688, -0.17285897538038814, 0.016483704782518965,
                             -0.0004868276130204627};
  constexpr double dws6[] = {
      1.0, -2.698200571975449, 1.7327079904594784, -0.3937085822819395, 0.03442789240412334, -0.0009736552260409412};
  // Infinity is refused along with NaN, although the function tends to 0 there.
  if (!std::isfinite(x)) return iDNaN;
  if (std::abs(x) < 3.25) return x * Rational(dws1, dws2, x * x);
  const double w = 1 / (x * x);
  // The leading term is 1/(2x) and the quotient corrects it. For x = 5, w is 0.04 and the bracket
  // about 1.0213, so 0.1 becomes 0.10213. When x² overflows, w is 0 and the leading term alone is
  // returned.
  return 0.5 / x * (1 + w * (std::abs(x) < 6.25 ? RationalMonic(dws3, dws4, w) : RationalMonic(dws5, dws6, w)));
}

// Both integrals are odd and not negative for x >= 0, so they are computed once at |x| and then
// take the sign of x. For x = −3 they are about −0.496 and −0.606. Either pointer may be null if
// that value is not wanted.
void qkFresnelIntegrals(double* s, double* c, double x) {
  const Fresnel values = FresnelAt(std::abs(x));
  if (s) *s = std::copysign(values.s, x);
  if (c) *c = std::copysign(values.c, x);
}

}  // namespace quern
