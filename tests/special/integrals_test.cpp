/*
 * Compares the error functions, Dawson's integral, Fresnel, exponential, sine and cosine
 * integrals, the dilogarithm and the zeta function with tabulated values. The arguments are spread
 * over small, middle and large sizes, with limits and invalid input beside them. Outcomes that are
 * zero, infinite or NaN have to be met exactly whatever the tolerance of their table.
 */
#include "special/values.h"

namespace quern::test {
namespace {

TEST(ErrorFunctions, InEachOfTheirRanges) {
  // The complement keeps its own relative accuracy down to 3e-298, where 1 − erf would give 0. At
  // 27 the true value, about 5e-319, is below the normal doubles and comes out as 0. Dawson's
  // integral falls off as 1/(2x), so 1e200 gives 5e-201, even though x² overflows on the way.
  ExpectClose(2e-15, {
                         {At(TS_Erf, 1e-200), 1.1283791670955125e-200},
                         {At(TS_Erf, -1), -0.8427007929497149},
                         {At(TS_Erf, 1.5), 0.9661051464753108},
                         {At(TS_Erf, -iDInf), -1},
                         {At(TS_ErfC, 0.5), 0.4795001221869535},
                         {At(TS_ErfC, -1.5), 1.9661051464753108},
                         {At(TS_ErfC, 7.9), 5.572718056952545e-29},
                         {At(TS_ErfC, 26.1), 3.081217493314593e-298},
                         {At(TS_ErfC, 27), 0},
                         {At(TS_ErfC, -27), 2},
                         {At(TS_ErfC, iDNaN), iDNaN},
                         {At(TS_Dawson, -1), -0.5380795069127684},
                         {At(TS_Dawson, 4), 0.12934800123600512},
                         {At(TS_Dawson, 7), 0.0721809746582363},
                         {At(TS_Dawson, 1e200), 5e-201},
                         {At(TS_Dawson, iDInf), iDNaN},
                     });
}

TEST(Fresnel, KeepsItsPhase) {
  // Each integral is asked for alone, with null for the other, so neither may depend on both being
  // wanted. The first output is S, kept as the imaginary part, and the second is C, the real part.
  const auto at = [](double x) {
    Complex both;
    TS_FresnelIntegrals(&both.im, nullptr, x);
    TS_FresnelIntegrals(nullptr, &both.re, x);
    return both;
  };
  // For large x, C is about 0.5 + sin(πx²/2) / (πx), and S is 0.5 less the same with the cosine.
  // At 30000.1, x²/2 = 450003000.005, of which the whole part is even and drops out, so the phase
  // is 0.005π and C = 0.5 + 0.015707 / 94248 = 0.50000016666. Rounding πx²/2 before removing whole
  // turns would damage that small phase.
  ExpectClose<Complex>(1e-15, {
                                  {at(1.2), {0.7154377229230734, 0.6234009185462497}},
                                  {at(-1.7), {-0.32382687600390025, -0.5491959403215686}},
                                  {at(30000.1), {0.5000001666577986, 0.4999893910147709}},
                                  {at(-iDInf), {-0.5, -0.5}},
                                  {at(iDNaN), {iDNaN, iDNaN}},
                              });
}

TEST(ExponentialIntegral, ByEachMethod) {
  // The order n comes first. At x = 0 the value is 1/(n − 1), so order 3 gives 0.5 and order 1
  // infinity. For order 2 at 710 the true value is below the normal doubles and comes out as 0.
  ExpectClose(1e-14, {
                         {At(TS_ExpI, 0, 2), 0.06766764161830635},
                         {At(TS_ExpI, 1, 0.5), 0.5597735947761608},
                         {At(TS_ExpI, 4, 1), 0.08606249132456073},
                         {At(TS_ExpI, 200, 0.5), 0.003040215548542781},
                         {At(TS_ExpI, 1, 1.01), 0.21574162379448997},
                         {At(TS_ExpI, 59, 298.5), 6.4568501409353015e-133},
                         {At(TS_ExpI, 6000, 30), 1.5521007205833125e-17},
                         {At(TS_ExpI, 3, 0), 0.5},
                         {At(TS_ExpI, 1, 0), iDInf},
                         {At(TS_ExpI, 2, 710), 0},
                         {At(TS_ExpI, -1, 1), iDNaN},
                     });
}

TEST(SineIntegrals, InEachOfTheirRanges) {
  // SinhI is odd and CoshI even. At 716 both are about e^716 / (2 · 716) = 6.3e307, which fits in
  // a double although e^716 itself doesn't, so the exponential can't be formed in one step. At 7
  // they differ only by 1.2e-4, and by 50 that difference is below the last digit.
  ExpectClose(3e-15, {
                         {At(TS_SinI, -3), -1.8486525279994683},
                         {At(TS_SinI, 6), 1.4246875512805066},
                         {At(TS_SinI, 100), 1.5622254668890563},
                         {At(TS_SinI, iDInf), kPi / 2},
                         {At(TS_CosI, -2), 0.422980828774865},
                         {At(TS_CosI, 6), -0.06805724389324713},
                         {At(TS_CosI, 100), -0.005148825142610492},
                         {At(TS_CosI, 0), -iDInf},
                         {At(TS_SinhI, -7), -95.7524294086165},
                         {At(TS_SinhI, 12), 7479.766333436319},
                         {At(TS_SinhI, 50), 5.292818448565845e+19},
                         {At(TS_SinhI, 89), 2.5512536722269642e+36},
                         {At(TS_SinhI, -716), -6.302514553020446e+307},
                         {At(TS_SinhI, -900), -iDInf},
                         {At(TS_CoshI, -7), 95.7523139268849},
                         {At(TS_CoshI, 12), 7479.7663329612105},
                         {At(TS_CoshI, 50), 5.292818448565845e+19},
                         {At(TS_CoshI, 716), 6.302514553020446e+307},
                         {At(TS_CoshI, 0), -iDInf},
                         {At(TS_CoshI, iDNaN), iDNaN},
                     });
}

TEST(Dilogarithm, InEachOfItsRanges) {
  // The argument is shifted: the result is Li2(1 − x), so 0 gives π²/6 and 1 gives 0. Below 0 it
  // would be complex, hence the NaN.
  ExpectClose(3e-15, {
                         {At(TS_Diln, 0), 1.6449340668482264},
                         {At(TS_Diln, 0.2), 1.0747946000082484},
                         {At(TS_Diln, 1), 0},
                         {At(TS_Diln, 1.2), -0.19080013777753557},
                         {At(TS_Diln, 1.8), -0.6797815878346811},
                         {At(TS_Diln, 30), -7.280084707384271},
                         {At(TS_Diln, -1), iDNaN},
                     });
}

TEST(Zeta, InEachOfItsRanges) {
  // Just below 0 the value is −0.5 − 0.9189s, so −1e-13 must move the thirteenth digit. Reflection
  // there uses ζ(1 − s) next to its pole, and 1 + 1e-13 as a double may be off by a thousandth of
  // its distance from 1. Near that pole, 1.001 gives 1/0.001 + 0.5773. Negative arguments are
  // served at −20.5, but −31 gives NaN.
  ExpectClose(1e-14, {
                         {At(TS_Zeta, 0), -0.5},
                         {At(TS_Zeta, 0.5), -1.4603545088095868},
                         {At(TS_Zeta, 1.001), 1000.5772884760116},
                         {At(TS_Zeta, 3), 1.2020569031595942},
                         {At(TS_Zeta, 12.5), 1.000173751733643},
                         {At(TS_Zeta, 50.5), 1.0000000000000007},
                         {At(TS_Zeta, -1e-17), -0.5},
                         {At(TS_Zeta, -1e-13), -0.49999999999990813},
                         {At(TS_Zeta, -1e-5), -0.4999908107149848},
                         {At(TS_Zeta, -1), -0.08333333333333333},
                         {At(TS_Zeta, -20.5), -108.21747505877606},
                         {At(TS_Zeta, 1), iDInf},
                         {At(TS_Zeta, iDInf), 1},
                         {At(TS_Zeta, -31), iDNaN},
                     });
}

}  // namespace
}  // namespace quern::test
