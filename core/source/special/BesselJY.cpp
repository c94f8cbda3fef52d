// J and Y of whole order: rational approximations for the orders 0 and 1, and recurrences from there. DLMF 10.6, 10.17.

#include <utility>

#include "special/bessel.h"
#include "special/gamma.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr double kHankelFormFrom = 5;
constexpr double kSqrtHalf = std::numbers::sqrt2 / 2;

// Above this order a recurrence would take too long.
constexpr double kMaxRecurrence = 1e6;

Cylinder OrderZeroFarOut(double x) {
  // P, and x·Q/5, for x > 5 in 25/x². Y0 has the same.
  constexpr double q1J0[] = {1.0,
                             5.303240382353949,
                             8.74716500199817,
                             5.447250030587687,
                             1.239533716464143,
                             0.08283523921074408,
                             0.0007969367292973471};
  constexpr double q2J0[] = {1.0,
                             5.306052882353947,
                             8.761908832370695,
                             5.470977403304171,
                             1.2535274390105895,
                             0.08562884743544745,
                             0.0009244088105588637};
  constexpr double r1J0[] = {-6.050143506007285, -51.41053267665993,  -147.07750515495118, -177.68116798048806,
                             -93.20601521237683, -19.553954425773597, -1.2825271867050931, -0.011366383889846916};
  constexpr double r2J0[] = {242.0057402402914,  2062.0933166032783, 5930.727011873169, 7240.467741956525,
                             3882.4018360540163, 856.4300259769806,  64.3178256118178,  1.0};
  const double w = 25 / (x * x);
  return FromHankelForm(RationalAscending(q1J0, q2J0, w), 5 / x * RationalAscending(r1J0, r2J0, w), x, kSqrtHalf,
                        kSqrtHalf);
}

Cylinder OrderOneFarOut(double x) {
  // P, and x·Q/5, for x > 5 in 25/x². Y1 has the same.
  constexpr double q1J1[] = {1.0,
                             5.214515986823615,
                             8.424045901417724,
                             5.112079511468076,
                             1.1271960812968493,
                             0.07313970569409176,
                             0.0007621256162081731};
  constexpr double q2J1[] = {1.0,
                             5.209828486823619,
                             8.399855543276042,
                             5.073863861286015,
                             1.105142326340617,
                             0.06884559087544954,
                             0.0005713231280725487};
  constexpr double r1J1[] = {25.207020585802372, 211.68875710057213, 597.4896124006136, 710.8563049989261,
                             366.7796093601508,  75.82382841325453,  4.982138729512334, 0.05108625947501766};
  constexpr double r2J1[] = {336.0936078106983, 2826.1927851763908, 7997.041604473507, 9562.318924047562,
                             4986.410583376536, 1056.4488603826283, 74.23732770356752, 1.0};
  const double w = 25 / (x * x);
  return FromHankelForm(RationalAscending(q1J1, q2J1, w), 5 / x * RationalAscending(r1J1, r2J1, w), x, -kSqrtHalf,
                        kSqrtHalf);
}

// The value at an infinite or NaN argument.
double AtTheEnds(double x) { return x > 0 ? 0 : iDNaN; }

// From the orders 0 and 1 to the order n >= 1, or to the first value that overflows.
double RecurUpwards(double below, double at, double n, double x) {
  for (double k = 1; k < n && std::isfinite(at); ++k) below = std::exchange(at, 2 * k / x * at - below);
  return at;
}

// Miller's method for n >= x, normalised by J0 + 2·(J2 + J4 + …) = 1.
double RecurDownwards(int32_t n, double x) {
  const int32_t start = (n + static_cast<int32_t>(10 * std::sqrt(n))) / 2 * 2 + 4;
  double at = 1, above = 0, even_sum = 0, wanted = 0;
  for (int32_t k = start; k > 0; --k) {
    if (k == n) wanted = at;
    if (k % 2 == 0) even_sum += at;
    above = std::exchange(at, 2 * k / x * at - above);
    if (const double size = std::abs(at); size > 1e10) at /= size, above /= size, even_sum /= size, wanted /= size;
  }
  return wanted / (at + 2 * even_sum);
}

// For a whole n >= 0 and x >= 0.
double PositiveJn(double n, double x) {
  if (n < 2) return n == 0 ? J0(x) : J1(x);
  if (x < kTinyArgument) return std::pow(0.5 * x, n) / qkGamma(n + 1);
  if (n > kMaxRecurrence) return CylinderOfLargeOrder(n, x).j;
  return n < x ? RecurUpwards(J0(x), J1(x), n, x) : RecurDownwards(static_cast<int32_t>(n), x);
}

}  // namespace

// The sine and cosine are taken of x itself: subtracting the lag first would round away the phase of a large x.
Cylinder special::FromHankelForm(double p, double q, double x, double cos_lag, double sin_lag) {
  const double sine = std::sin(x), cosine = std::cos(x), amplitude = std::sqrt(1 / kHalfPi / x);
  const double cos_phase = cosine * cos_lag + sine * sin_lag, sin_phase = sine * cos_lag - cosine * sin_lag;
  return {amplitude * (p * cos_phase - q * sin_phase), amplitude * (p * sin_phase + q * cos_phase)};
}

double J0(double x) {
  // J0 with its first two zeros divided out, for |x| <= 5 in x².
  constexpr double p1J0[] = {9708622510473064.0, -249248344360967.72, 1956174919465.5657, -4794432209.782018};
  constexpr double p2J0[] = {1.7108629408104315e+18, 3.1812195594320496e+16, 310518229857422.56,
                             2112775201154.892,      11185553704.535683,     48440965.83399621,
                             173785.4016763747,      499.563147152651,       1.0};
  if (!std::isfinite(x)) return AtTheEnds(x);
  if (std::abs(x) > kHankelFormFrom) return OrderZeroFarOut(std::abs(x)).j;
  const double z = x * x;
  if (std::abs(x) < 1e-5) return 1 - z / 4;
  return (z - 5.783185962946784) * (z - 30.471262343662087) * RationalAscending(p1J0, p2J0, z);
}

double J1(double x) {
  // J1/x with its first two zeros divided out, for |x| <= 5 in x².
  constexpr double p1J1[] = {3682957328638529.0, -72749424522181.83, 452228297998.19403, -899971225.7055594};
  constexpr double p2J1[] = {5.322786203326801e+18, 8.952223361846274e+16, 784369607876235.9,
                             4749141220799.914,     22151159547.97925,     83514679.14319493,
                             256987.25675774884,    620.8364781180543,     1.0};
  if (!std::isfinite(x)) return AtTheEnds(x);
  if (std::abs(x) > kHankelFormFrom) return std::copysign(1, x) * OrderOneFarOut(std::abs(x)).j;
  const double z = x * x;
  return x * ((z - 14.681970642123893) * (z - 49.2184563216946) * RationalAscending(p1J1, p2J1, z));
}

double Y0(double x) {
  // Y0 − (2/π)·J0·ln x, for x <= 5 in x².
  constexpr double p1Y0[] = {-1.8495080043698668e+16, 4.4273326857256984e+16, -3466283033847297.0, 87590639439536.7,
                             -982136065717.9115,      5435264770.518765,      -14663929.59039716,  15592.436785523574};
  constexpr double p2Y0[] = {2.5059625617265306e+17, 3171577528429750.5, 20297961275010.555, 86400248710.3935,
                             268919633.39381415,     626107.330137135,   1041.2835366425984, 1.0};
  if (!std::isfinite(x)) return AtTheEnds(x);
  if (x <= 0) return OutOfDomain();
  if (x > kHankelFormFrom) return OrderZeroFarOut(x).y;
  return RationalAscending(p1Y0, p2Y0, x * x) + J0(x) * std::log(x) / kHalfPi;
}

double Y1(double x) {
  // (Y1 − (2/π)·(J1·ln x − 1/x))/x, for x <= 5 in x².
  constexpr double p1Y1[] = {-7.788771962659501e+17, 2.024394757135949e+17, -8127702555013251.0,
                             114509511541823.73,     -647355876379.1603,    1263204747.9017804};
  constexpr double p2Y1[] = {3.9727060811656064e+18, 6.871410873553005e+16, 620557727146953.8,
                             3882312774962.3857,     18760131610.870617,    73481194.44597217,
                             235564.09294306856,     594.3015923461282,     1.0};
  if (!std::isfinite(x)) return AtTheEnds(x);
  if (x <= 0) return OutOfDomain();
  if (x > kHankelFormFrom) return OrderOneFarOut(x).y;
  return x * RationalAscending(p1Y1, p2Y1, x * x) + std::fma(J1(x), std::log(x), -1 / x) / kHalfPi;
}

double qkBesselJn(int32_t n, double x) {
  if (!std::isfinite(x)) return AtTheEnds(x);
  return ((n < 0) != (x < 0) ? MinusOneToThe(n) : 1) * PositiveJn(std::fabs(n), std::abs(x));
}

double qkBesselYn(int32_t n, double x) {
  if (n == 0 || !(x > 0 && x < iDInf)) return Y0(x);
  const double order = std::fabs(n), sign = n < 0 ? MinusOneToThe(n) : 1;
  return sign * (order > kMaxRecurrence ? CylinderOfLargeOrder(order, x).y : RecurUpwards(Y0(x), Y1(x), order, x));
}

}  // namespace quern
