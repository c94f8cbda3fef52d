// The Airy functions: Maclaurin series near 0, and rational approximations to the factors of the asymptotic forms in
// ζ = ⅔·|x|^(3/2) on either side. DLMF 9.7.

#include "special/airy_series.h"
#include "special/bessel.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// At the edges, −2.09 itself still goes to the series and +2.09 already to Exponential.
constexpr double kSeriesUpTo = 2.09;
// For x > 0 the series of Bi has only positive terms and does not cancel, so it serves far beyond
// 2.09, where Ai, a small difference of two growing series, has to leave it.
constexpr double kSeriesOfBiUpTo = 8.3203353;
// Here ζ ≈ 706 and Ai ≈ 0.088·e^-706 ≈ 2.2e-308, about the smallest normal double. The bound also
// keeps e^ζ in Exponential from overflowing, which would begin near ζ = 709.8.
constexpr double kAiUnderflows = 103.892;

// ⅔·x·√x − zeta: the rounding errors of root and zeta, which an exponential or a sine of a large ζ would magnify.
double RemainderOfZeta(double x, double root, double zeta) {
  const double product = x * root;
  // The first fma recovers what rounding took from x·root. The second gives x − root², so that √x
  // − root ≈ (x − root²)/(2·root); times x ≈ root² this is the second summand.
  const double rest_of_product = std::fma(x, root, -product) + 0.5 * root * std::fma(-root, root, x);
  // 2·product and 3·ζ nearly cancel, and the fma leaves 3·ζ unrounded so that their small
  // difference survives. For ζ near 700 half a unit in the last place is 5.7e-14, which e^ζ would
  // turn into a relative error of some 256 times the epsilon of a double.
  return (std::fma(-3, zeta, 2 * product) + 2 * rest_of_product) / 3;
}

// At −x.
AiryValues<double> Oscillating(double x) {
  // ζ²·(f − 1) and ζ·g of the functions, for x > 2.09 in 1/ζ².
  constexpr double dary1[] = {-0.1316963234183318,    -0.6264565444319123,    -0.6931580360369335,
                              -0.2797799815451191,    -0.04919001326095003,   -0.004062659235948854,
                              -0.0001592764962392621, -2.776491081552329e-06, -1.6778769848911465e-08};
  // Coefficients run from the highest power down, so the quotient of the last ones is the limit
  // for large ζ: −1.678e-8/4.519e-7 ≈ −0.0371, or −385/10368, as in the asymptotic expansion.
  constexpr double dary2[] = {1.0,
                              13.356042070655324,
                              32.682503279522464,
                              26.736704094149957,
                              9.187074029072596,
                              1.4752914677166642,
                              0.11568717379518804,
                              0.004402916416152112,
                              7.547203482874142e-05,
                              4.5185009297058035e-07};
  constexpr double dary3[] = {0.01973399320916857,  0.39110302961568827,   1.0657989759959559,   0.9391692298166502,
                              0.35146565610554764,  0.06338889196289255,   0.005858041130483885, 0.000282851600836737,
                              6.98793669997261e-06, 8.117892395543892e-08, 3.415517847659236e-10};
  constexpr double dary4[] = {1.0,
                              9.30892908077442,
                              19.835292871831214,
                              15.564662893286462,
                              5.476860694229755,
                              0.9542936116189619,
                              0.08645808263523921,
                              0.004126565238242226,
                              0.00010125908511650914,
                              1.1716673321441352e-06,
                              4.9183457006293e-09};
  // The same of their derivatives.
  constexpr double dary9[] = {0.18536562402253556,   0.8867121880525841,    0.9873919817473985,
                              0.40124108231800376,   0.07103049262896312,   0.005906186579956618,
                              0.0002330514094017768, 4.087187782890355e-06, 2.4837993290044246e-08};
  constexpr double dary10[] = {1.0,
                               14.734585468750254,
                               37.54239334354896,
                               31.46577512030464,
                               10.996912520729877,
                               1.788850547669994,
                               0.14173327575366262,
                               0.00544066067017226,
                               9.394212906545112e-05,
                               5.65978713036027e-07};
  constexpr double dary11[] = {-0.03556154290330823,    -0.6373115181294355,     -1.7085673888431236,
                               -1.5022187211731663,     -0.5636066658221027,     -0.10210103112021689,
                               -0.009483966959614452,   -0.00046032530748678097, -1.1430083648451737e-05,
                               -1.3341551868554742e-07, -5.638038339588935e-10};
  constexpr double dary12[] = {1.0,
                               9.858658016961304,
                               21.640186735658595,
                               17.31307763897494,
                               6.178721752808288,
                               1.088486943963215,
                               0.09950055434408885,
                               0.0047846819968388665,
                               0.00011815963332283862,
                               1.3748067355421944e-06,
                               5.799125149291476e-09};
  const double root = std::sqrt(x), zeta = 2 * x * root / 3, z = 1 / zeta, w = z * z;
  // The angle is ζ + π/4. Adding π/4 to a large ζ would round away low digits, so two rotations
  // are multiplied as complex numbers instead, and the smaller one also carries the remainder of
  // ζ.
  const auto [cosine, sine] = Polar(1, zeta) * Polar(1, kPi / 4 + RemainderOfZeta(x, root, zeta));
  const double f = 1 + w * RationalMonic(dary1, dary2, w), g = z * RationalMonic(dary3, dary4, w);
  const double f_slope = 1 + w * RationalMonic(dary9, dary10, w), g_slope = z * RationalMonic(dary11, dary12, w);
  const double amplitude = 1 / (kSqrtPi * std::sqrt(root)), steepness = amplitude * root;
  // With θ = ζ + π/4, cos(ζ − π/4) is sin θ and sin(ζ − π/4) is −cos θ, which explains the signs.
  // The order is Ai, Bi, Ai′, Bi′.
  return {amplitude * (sine * f - cosine * g), amplitude * (cosine * f + sine * g),
          -steepness * (cosine * f_slope + sine * g_slope), steepness * (sine * f_slope - cosine * g_slope)};
}

AiryValues<double> Exponential(double x) {
  // Ai and Ai′ over their leading terms, for x >= 2.09 in 1/ζ.
  constexpr double dary5[] = {0.346538101525629,  12.007595273964581, 76.27960536152345,  168.08922493463058,
                              159.75639135016442, 70.53609068404442,  14.026469116338967, 1.0};
  // Numerator and denominator both have the constant term 1, so the quotient tends to 1 for large
  // ζ. Its first correction is (14.0265 − 14.0959)/ζ ≈ −0.0694/ζ, or −5/72 over ζ.
  constexpr double dary6[] = {0.5675945326387702, 14.75625625848472, 84.51389701414746,  177.31808814540045,
                              164.2346928715297,  71.47784008255756, 14.095913560783403, 1.0};
  constexpr double dary13[] = {0.6137591848140358, 14.745467078775532, 82.0584123476061,   171.1847813609764,
                               159.3178471371418,  69.97785993301031,  13.947085698048157, 1.0};
  constexpr double dary14[] = {0.33420367774973697, 11.181029730615816, 71.172735214786,    158.77808437283832,
                               153.20642747580922,  68.67523045927804,  13.849863475825945, 1.0};
  // ζ times the relative corrections to the leading terms of Bi and Bi′, for x > 8.32 in 1/ζ.
  constexpr double dary7[] = {-0.25324079586936415, 0.5752851673324674, -0.32990703687322537, 0.06444040689482,
                              -0.0038251954664133675};
  constexpr double dary8[] = {
      1.0, -7.156850950540353, 10.603958071566469, -5.232466364712515, 0.9573958643783839, -0.05508281471635496};
  constexpr double dary15[] = {0.4654611627746516, -1.0899217380049393, 0.638800117371828, -0.12684434955310292,
                               0.007624878443421098};
  constexpr double dary16[] = {
      1.0, -8.70622787633159, 13.899316270455321, -7.141161446164312, 1.340085959606805, -0.0784273211323342};
  const double root = std::sqrt(x), zeta = 2 * x * root / 3, z = 1 / zeta;
  // The remainder is so small that 1 + r stands for e^r. Ai is divided by the same growth that
  // multiplies Bi, so one exponential serves both.
  const double growth = std::exp(zeta) * (1 + RemainderOfZeta(x, root, zeta));
  const double amplitude = 1 / (kSqrtPi * std::sqrt(root)), steepness = amplitude * root;
  AiryValues<double> values;
  if (x > kSeriesOfBiUpTo) {
    values.bi = amplitude * growth * (1 + z * RationalMonic(dary7, dary8, z));
    values.bi_slope = steepness * growth * (1 + z * RationalMonic(dary15, dary16, z));
  } else {
    // The series fills in all four values, but its Ai and Ai′ lose digits to cancellation here.
    // The two assignments below replace them and so must come later.
    values = AiryBySeries(x);
  }
  values.ai = 0.5 * amplitude * Rational(dary5, dary6, z) / growth;
  values.ai_slope = -0.5 * steepness * Rational(dary13, dary14, z) / growth;
  return values;
}

AiryValues<double> AiryAt(double x) {
  // NaN fails every comparison below and would otherwise end up in Exponential.
  if (std::isnan(x)) return {x, x, x, x};
  // This also takes x = +∞. FromAiry in BesselRealOrder.cpp recognises an overflow by comparing Bi
  // with +∞.
  if (x > kAiUnderflows) return {0, iDInf, 0, kMaxDouble};
  // Towards −∞ Ai and Bi die out, while their slopes swing ever wider and have no limit.
  // Oscillating would take the sine of an infinity and give NaN.
  if (x == -iDInf) return {0, 0, kMaxDouble, kMaxDouble};
  return x < -kSeriesUpTo ? Oscillating(-x) : x < kSeriesUpTo ? AiryBySeries(x) : Exponential(x);
}

}  // namespace

void qkAiry(double* ai, double* bi, double* aip, double* bip, double x) {
  const AiryValues<double> values = AiryAt(x);
  *ai = values.ai;
  *bi = values.bi;
  if (aip) *aip = values.ai_slope;
  // The pointers ai and bi must be valid, while aip and bip may be null. Without aip, *bip is left
  // untouched too.
  if (aip && bip) *bip = values.bi_slope;
}

}  // namespace quern
