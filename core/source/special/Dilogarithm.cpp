/*
 * Computes Li₂(1 − x) for x >= 0 by bringing each argument to within ½ of the point where the
 * rational approximation is centred.
 */
#include "special/integrals.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

// A rational approximation about x = 1, and the inversion and reflection formulas DLMF 25.12.3 and 25.12.6.
double qkDiln(double x) {
  // Li₂(−w)/(−w) for |w| <= ½.
  constexpr double dilogAr1[] = {4.6512858607399003e-05, 0.007315890452380947, 0.13384763957830903, 0.8796913117545303,
                                 2.7114985119655346,     4.256971560081218,    3.297713409852251,   1.0};
  constexpr double dilogAr2[] = {0.0006909904889125533, 0.02540437639325444, 0.2829748606025681, 1.4117259775183106,
                                 3.6380053334513707,    5.03278880143317,    3.547713409852251,  1.0};
  constexpr double kZetaOfTwo = 1.6449340668482264;
  if (!std::isfinite(x)) return iDNaN;
  if (x < 0) return OutOfDomain();
  // The reflection below would multiply an infinite logarithm by zero here.
  if (x == 0) return kZetaOfTwo;
  // The call recurses once only, as 1/x < 2/3. For x = 4 it gets ¼, which the reflection then
  // handles with w = −¼.
  if (x > 1.5) return std::fma(-0.5 * std::log(x), std::log(x), -qkDiln(1 / x));
  if (x < 0.5) return kZetaOfTwo - std::log(x) * std::log1p(-x) - x * Rational(dilogAr1, dilogAr2, -x);
  return (1 - x) * Rational(dilogAr1, dilogAr2, x - 1);
}

}  // namespace quern
