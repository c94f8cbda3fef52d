/*
 * Compares elliptic integrals and Jacobi functions with tabulated values: the integrals within a
 * relative tolerance, their edge results exactly, and the functions within an absolute one. The
 * two meet where the amplitude of a computed integral has to give back the angle it came from. For
 * TS_Elliptic1 and TS_Elliptic2, a NaN angle asks for the complete integral.
 */
#include "special/values.h"

namespace quern::test {
namespace {

TEST(EllipticIntegrals, CompleteAndIncomplete) {
  // The first argument is the parameter m, not the modulus. An angle gains two complete integrals
  // K for each π: −100 is 0.531 − 32π, so with K(0.999) = 4.84113 the result is 0.5575 − 64K =
  // −309.27.
  ExpectClose(3e-15, {
                         {At(TS_Elliptic1, 0, iDNaN), 1.5707963267948966},
                         {At(TS_Elliptic1, 0.9, iDNaN), 2.5780921133481733},
                         {At(TS_Elliptic1, 0.5, -kPi / 2), -1.8540746773013719},
                         {At(TS_Elliptic1, 0.5, 3 * kPi / 2), 5.562224031904115},
                         {At(TS_Elliptic1, 0.9375, 1.1071487177940904), 1.400603042332602},
                         {At(TS_Elliptic1, 0.5, 0.8716111622538728), 0.9270373386506859},
                         {At(TS_Elliptic1, 0.999, -100), -309.2746846109295},
                         {At(TS_Elliptic1, 1, 1e-9), 1e-09},
                         {At(TS_Elliptic1, 1, -1.5), -3.340677542798311},
                         {At(TS_Elliptic2, 0.9, iDNaN), 1.1047747327040733},
                         {At(TS_Elliptic2, 0.5, 0.8716111622538728), 0.8217685499305639},
                         {At(TS_Elliptic2, 0.5, kPi), 2.701287762095351},
                         {At(TS_Elliptic2, 0.999, -100), -63.63253924135599},
                         {At(TS_Elliptic2, 1, 2), 1.0907025731743183},
                     });
  // The two-term form.
  ExpectClose(1.8e-6, {
                          {At(TS_Elliptic1, 1 - 6.9e-6, iDNaN), 7.328299850637776},
                      });
}

TEST(EllipticIntegrals, AtTheirEdges) {
  // In the _85 exports the first argument selects the complete integral, not a NaN angle: E(1) = 1
  // comes out although the angle is 0, and without the flag a NaN angle gives NaN.
  ExpectClose(0, {
                     {At(TS_Elliptic1, 1, iDNaN), iDInf},
                     {At(TS_Elliptic1, 1, -2), -iDInf},
                     {At(TS_Elliptic1, -0.1, iDNaN), iDNaN},
                     {At(TS_Elliptic1, 0.5, iDInf), iDNaN},
                     {At(TS_Elliptic1_85, kSpecialComplete, 1, 0), iDInf},
                     {At(TS_Elliptic1_85, 0, 0, 0.25), 0.25},
                     {At(TS_Elliptic2, 1.1, 1), iDNaN},
                     {At(TS_Elliptic2_85, kSpecialComplete, 1, 0), 1},
                     {At(TS_Elliptic2_85, 0, 0.5, iDNaN), iDNaN},
                 });
}

TEST(JacobiFunctions, UpToTheLastParameter) {
  // The expected values stand in the order cn, sn, dn. At m = 1 both cn and dn are sech u; at 1 −
  // 5e-10 their sizes still differ by 1.5e-10, which the tolerance of 1e-13 tells apart.
  const std::tuple<double, double, std::array<double, 3>> kCases[] = {
      {2, 1e-10, {-0.41614683649307554, 0.9092974268504258, 0.999999999958659}},
      {-7.5, 0.5, {0.996503169430879, -0.08355497181025649, 0.9982531158693638}},
      {25, 1 - 5e-10, {-0.7422341564216828, -0.670140624825113, 0.7422341565729451}},
      {1, 1, {0.6480542736638853, 0.7615941559557649, 0.6480542736638853}},
      {0, 1, {1.0, 0.0, 1.0}},
  };
  double v[3], phi;
  for (const auto& [u, m, expected] : kCases) {
    TS_EllipticJ(v, v + 1, v + 2, nullptr, u, m);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], expected[i], 1e-13) << u;
  }
  // The amplitude inverts the first integral, so the angle 10 must return whole, not reduced by a
  // period.
  TS_EllipticJ(nullptr, nullptr, nullptr, &phi, At(TS_Elliptic1, 0.7, 10), 0.7);
  EXPECT_NEAR(phi, 10, 1e-14);
  TS_EllipticJ(v, v + 1, v + 2, &phi, 1, 1.5);
  EXPECT_TRUE(std::isnan(phi));
  EXPECT_EQ(v[0], 1);
}

}  // namespace
}  // namespace quern::test
