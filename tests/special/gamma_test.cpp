/*
 * Compares the gamma and beta functions, their logarithms, factorials, the digamma function and
 * the incomplete forms with tabulated values. Ordinary arguments are held to a small relative
 * tolerance, while poles, overflows and limits sit in tables of tolerance 0. The last argument of
 * TS_Gamma and TS_Beta decides what they compute: NaN there asks for the complete function, a
 * number for the regularised incomplete one, which lies between 0 and 1.
 */
#include "special/values.h"

namespace quern::test {
namespace {

TEST(Gamma, InEachOfItsRanges) {
  // Several rows have closed forms. TS_Stirling at 50 is Γ(50) = 49!, not 50!, and ψ(7) is 2.45 −
  // 0.57722. For ψ(−1e9 − 0.25), reflection gives ln(1e9) + π = 20.72327 + 3.14159 = 23.86486; the
  // π comes from the cotangent of a quarter turn, so the fraction 0.25 must survive next to the
  // 1e9.
  ExpectClose(2e-15, {
                         {At(TS_Gamma, 1e-10, iDNaN), 9999999999.422785},
                         {At(TS_Gamma, 2 - kEpsilon, iDNaN), 0.9999999999999999},
                         {At(TS_Gamma, 7.3, iDNaN), 1271.4236336639087},
                         {At(TS_Gamma, -4.2, iDNaN), -0.16406105047761405},
                         {At(TS_Gamma, 33.5, iDNaN), 1.505856975626702e+36},
                         {At(TS_Gamma, 171.5, iDNaN), 9.4833675668248e+307},
                         {At(TS_Gamma, -33.5, iDNaN), 6.227609042535818e-38},
                         {At(TS_Gamma, -100.25, iDNaN), -1.503087709322751e-158},
                         {At(TS_LnGamma, 1e-320), 736.8272408909739},
                         {At(TS_LnGamma, 0.3), 1.0957979948180756},
                         {At(TS_LnGamma, 20.5), 40.8315009745308},
                         {At(TS_LnGamma, 999.5), 5901.766920694737},
                         {At(TS_LnGamma, 1e300), 6.897755278982137e+302},
                         {At(TS_Fact, 33), 8.683317618811886e+36},
                         {At(TS_Fact, 34), 2.9523279903960416e+38},
                         {At(TS_Fact, 51), 1.5511187532873822e+66},
                         {At(TS_LnFact, kMaxInt32), 43996705655.378525},
                         {At(TS_Stirling, 50), 6.082818640342675e+62},
                         {At(TS_Psi, 1), -0.5772156649015329},
                         {At(TS_Psi, 7), 1.8727843350984672},
                         {At(TS_Psi, 0.3), -3.502524222200133},
                         {At(TS_Psi, 1e12), 27.63102111592805},
                         {At(TS_Psi, -0.3), 2.113309779635399},
                         {At(TS_Psi, -1e9 - 0.25), 23.864858491286203},
                     });
}

TEST(Gamma, AtItsEdges) {
  // The poles are not answered alike: TS_Gamma gives NaN at 0, but TS_LnGamma, TS_Stirling and
  // TS_Psi give infinity there. Overflow goes to infinity, and underflow, as at −200.5, to 0. With
  // kSpecialComplete the x of TS_Gamma_85 is ignored: (5, 2) gives 4! = 24.
  ExpectClose(0, {
                     {At(TS_Gamma, 0, iDNaN), iDNaN},
                     {At(TS_Gamma, -40, iDNaN), iDNaN},
                     {At(TS_Gamma, 200, iDNaN), iDInf},
                     {At(TS_Gamma, -iDInf, iDNaN), iDNaN},
                     {At(TS_Gamma, -200.5, iDNaN), 0},
                     {At(TS_Gamma_85, kSpecialComplete, 5, 2), 24},
                     {At(TS_Gamma_85, 2, 5, 0), 0},
                     {At(TS_LnGamma, -0.5), iDNaN},
                     {At(TS_LnGamma, 0), iDInf},
                     {At(TS_Fact, -1), iDNaN},
                     {At(TS_Fact, kMaxInt32), iDInf},
                     {At(TS_LnFact, 0), 0},
                     {At(TS_LnFact, 1), 0},
                     {At(TS_LnFact, -1), iDNaN},
                     {At(TS_Stirling, 0), iDInf},
                     {At(TS_Stirling, -1), iDNaN},
                     {At(TS_Psi, -1), iDInf},
                     {At(TS_Psi, 0), iDInf},
                 });
}

TEST(IncompleteGamma, OnBothSidesOfTheSwitch) {
  // TS_GammaC is the complement of TS_Gamma: at (3, 10) it is 61e^−10 = 0.0027694, and the two add
  // up to 1. A tail such as 2.9e-257 has to be computed directly, since 1 minus the other would
  // leave 0. At a = 1e6 the spread is 1000, so x = 999000 is one deviation below the mean and
  // gives about 0.1587.
  ExpectClose(1e-13, {
                         {At(TS_Gamma, 0.5, 0.9), 0.8202875051210001},
                         {At(TS_Gamma, 3, 10), 0.9972306042844884},
                         {At(TS_Gamma, 100, 20), 3.488878669689653e-37},
                         {At(TS_Gamma, 1e6, 999000), 0.15865521357430365},
                         {At(TS_GammaC, 0.5, 0.9), 0.17971249487899985},
                         {At(TS_GammaC, 3, 10), 0.002769395715511576},
                         {At(TS_GammaC, 2.5, 600), 2.9375604806858986e-257},
                         {At(TS_GammaC, 1e6, 1003000), 0.0013617406462175915},
                     });
}

TEST(IncompleteGamma, IsAProbabilityOrNaNAtExtremes) {
  // An infinite x decides the result even when a is NaN. At a = x = 1e17 the true value is about
  // one half, but the result is NaN, so callers must be ready for NaN at finite, positive
  // arguments.
  ExpectClose(0, {
                     {At(TS_Gamma, 1e308, 0.5), 0},
                     {At(TS_Gamma, iDInf, 1), 0},
                     {At(TS_Gamma, 3, 1e160), 1},
                     {At(TS_Gamma, iDNaN, iDInf), 1},
                     {At(TS_Gamma, 1e17, 1e17), iDNaN},
                     {At(TS_Gamma, 0, 1), iDNaN},
                     {At(TS_GammaC, iDInf, 1), 1},
                     {At(TS_GammaC, 3, 1e160), 0},
                     {At(TS_GammaC, 2, 0), 1},
                     {At(TS_GammaC, 2, -1), iDNaN},
                 });
}

TEST(Beta, CompleteAndIncomplete) {
  // The incomplete rows can be checked by hand: for (2, 3) the polynomial 6x² − 8x³ + 3x⁴ at 0.39
  // is 0.50745123. For (1, 2) it is 2x − x², so 1e-20 must give 2e-20, which computing 1 − (1 −
  // x)² would round to 0. The complete function also takes negative a and b that aren't whole, but
  // −0.5 with −0.5 gives NaN, as their sum −1 is a pole of Γ.
  ExpectClose(1e-13, {
                         {At(TS_Beta, 2.5, 3, iDNaN), 0.050793650793650794},
                         {At(TS_Beta, 1e15, 2, iDNaN), 9.99999999999999e-31},
                         {At(TS_Beta, -1.5, 4, iDNaN), 10.666666666666666},
                         {At(TS_Beta, -0.5, 1e15, iDNaN), -112099824.32795854},
                         {At(TS_Beta, -1.5, -2.25, iDNaN), -15.3761330124401},
                         {At(TS_Beta, 1, 2, 1e-20), 2e-20},
                         {At(TS_Beta, 0.5, 3, 0.1), 0.5545844446520295},
                         {At(TS_Beta, 2, 3, 0.39), 0.50745123},
                         {At(TS_Beta, 30, 20, 0.7), 0.9300129066994925},
                         {At(TS_Beta, 200, 0.5, 0.1), 4.201432808808452e-202},
                         {At(TS_Beta, 0, 2, 0.5), iDNaN},
                         {At(TS_Beta, 2, 0, 0.5), iDNaN},
                         {At(TS_Beta, 2, 3, 1.5), iDNaN},
                         {At(TS_Beta, -0.5, -0.5, iDNaN), iDNaN},
                         {At(TS_Beta_85, kSpecialComplete, 1, 4, 0), 0.25},
                         {At(TS_Beta_85, 0, 3, 4, 1), 1},
                     });
  // Equal parameters make the distribution symmetric, so the value at 0.5 is exactly 0.5 however
  // large they are.
  ExpectClose(1e-11, {
                         {At(TS_Beta, 1e6, 1e6, 0.5), 0.5},
                     });
}

}  // namespace
}  // namespace quern::test
