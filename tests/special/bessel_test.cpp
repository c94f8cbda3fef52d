/*
 * Checks the real-valued Bessel, modified Bessel, Airy, Kelvin and Struve functions against known
 * values. Apart from the Airy test, a table pairs a computed value with its expected one, and
 * ExpectClose compares the whole table under a single tolerance, so rows are grouped by the
 * accuracy they can reach. At takes the function first, then the arguments in that function's own
 * order. For orders near a million, a recurrence between neighbouring orders stands in for a
 * table. The tests share no state and can run in any order.
 */
#include "special/values.h"

namespace quern::test {
namespace {

TEST(BesselJY, OfWholeOrder) {
  // Order comes before x. Whole orders allow a negative x or order, at the price of a sign when
  // the order is odd: J_1(-20) = -J_1(20) and J_-3(1.5) = -J_3(1.5). Tiny arguments leave only the
  // leading term, so J_2(1e-30) = x * x / 8 = 1.25e-61. The last two Y rows sit a few roundings
  // away from order 2, where the textbook formula divides by sin(pi * order), which is almost zero
  // there.
  ExpectClose(1e-14, {
                         {At(TS_BesselJr, 0, 1e-6), 0.99999999999975},
                         {At(TS_BesselJr, 0, 5), -0.1775967713143383},
                         {At(TS_BesselJr, 0, -5.1), -0.14433474706050065},
                         {At(TS_BesselJr, 0, 1e15), 6.156638646885021e-09},
                         {At(TS_BesselJr, 1, 3), 0.3390589585259365},
                         {At(TS_BesselJr, 1, -20), -0.06683312417585005},
                         {At(TS_BesselJr, -3, 1.5), -0.06096395114113963},
                         {At(TS_BesselJr, 3, -10), -0.058379379305186815},
                         {At(TS_BesselJr, 10, 5), 0.0014678026473104741},
                         {At(TS_BesselJr, 300, 290), 0.007677034256141253},
                         {At(TS_BesselJr, 2, 1e-30), 1.2500000000000001e-61},
                         {At(TS_BesselJr, 20, 1e-7), 3.919904349624787e-165},
                         {At(TS_BesselJr, 15, 1e-15), 2.333729166204781e-242},
                         {At(TS_BesselYr, 0, 0.5), -0.44451873350670656},
                         {At(TS_BesselYr, 0, 12), -0.22523731263436145},
                         {At(TS_BesselYr, 1, 0.5), -1.471472392670243},
                         {At(TS_BesselYr, -1, 12), 0.05709921826089652},
                         {At(TS_BesselYr, 7, 3), -19.839935408986417},
                         {At(TS_BesselYr, 2 + 2 * kEpsilon, 20), -0.07919175824563586},
                         {At(TS_BesselYr, 2 - kEpsilon, 20), -0.07919175824563601},
                     });
}

TEST(BesselJY, OfFractionalOrder) {
  // Fractional orders have no simple reflection: J_10.3(5) is about 0.001 but J_-10.3(5) is about
  // 29.7. Orders close to a whole number must not be rounded to it. J_-9(0.3) is only about
  // -1e-13, yet moving the order by 1e-13 gives 0.105, because the small offset multiplies a term
  // that grows like (x / 2)^-9. At order -16.5 the opposite happens: the huge part of Y drops out
  // exactly and J_16.5(0.1), about 4e-36, is left.
  ExpectClose(1e-11, {
                         {At(TS_BesselJr, 0.3, 5), -0.29682911012576074},
                         {At(TS_BesselJr, 0.3, 50), 0.005310039107847735},
                         {At(TS_BesselJr, 10.3, 5), 0.0009656933711836044},
                         {At(TS_BesselJr, -10.3, 5), 29.699224681852375},
                         {At(TS_BesselJr, 20.5, 10), 5.824328368524615e-06},
                         {At(TS_BesselJr, 20.5, 1000), 0.023365398724454423},
                         {At(TS_BesselJr, 80.7, 90), -0.0552051419665325},
                         {At(TS_BesselJr, -80.7, 90), -0.05912034061834069},
                         {At(TS_BesselJr, 0.01, 1e-17), 0.6752443661702666},
                         {At(TS_BesselJr, -0.5, 1e-17), 252313252.202016},
                         {At(TS_BesselJr, 5.5, 1e-15), 2.4272559134393086e-87},
                         {At(TS_BesselJr, -199.5, 30), -6.493819605201777e+136},
                         {At(TS_BesselJr, -9 + 1e-13, 0.3), 0.10462588152706574},
                         {At(TS_BesselYr, 0.3, 2), 0.3634828078260922},
                         {At(TS_BesselYr, -7.6, 20), 0.17217114042888557},
                         {At(TS_BesselYr, -16.5, 0.1), 3.9837479832414186e-36},
                         {At(TS_BesselYr, 2 + 1e-7, 12.5), 0.14660021034965612},
                         {At(TS_BesselJs, 0, 1e-17), 1.0},
                         {At(TS_BesselJs, 3, 2.5), 0.10392046970240394},
                         {At(TS_BesselYs, 3, 2.5), -0.7966031232532494},
                     });
}

// Between x = 8 and the reach of Hankel's expansion, where the series cancels and the expansion has not converged.
TEST(BesselJY, OfFractionalOrderBetweenTheExpansions) {
  ExpectClose(1e-13, {
                         {At(TS_BesselJr, 14.76, 13.1), 0.081312498648117097},
                         {At(TS_BesselJr, 1.63, 12.06), -0.18896686251131658},
                         {At(TS_BesselJr, 5.25, 12.01), -0.13355644557853877},
                         {At(TS_BesselJr, -14.081268717857398, 12.817547170512443), 0.22827629591059973},
                         {At(TS_BesselYr, 13.24, 12.76), -0.39325053285315142},
                         {At(TS_BesselYr, -6.62, 11.52), -0.22838458307197051},
                     });
  // The bound here is absolute. For a value of 0.0164, 1e-14 amounts to about 6e-13 of its size,
  // looser than the 1e-13 given to the table above.
  EXPECT_NEAR(At(TS_BesselJr, -4.82, 12.8), -0.016401975896033552, 1e-14);
}

TEST(BesselJY, OfLargeOrder) {
  // With the order held at 250.5, x goes from well below it, where J decays to 3e-73, through the
  // turning point at x near the order, to far above it, where J oscillates. The last row is tiny
  // but still within the normal range of a double, so it must not be flushed to zero.
  ExpectClose(1e-9, {
                        {At(TS_BesselJr, 250.5, 250), 0.06582283059311782},
                        {At(TS_BesselJr, 250.5, 100), 2.991992025114815e-73},
                        {At(TS_BesselJr, 250.5, 400), 0.029322202510227397},
                        {At(TS_BesselJr, 250.5, 30000), 0.004230737441049137},
                        {At(TS_BesselJr, 1000.5, 450), 5.081178076024254e-239},
                    });
  // Either side of where the recurrences hand over to the expansions, which must continue them.
  for (const auto function : {TS_BesselJr, TS_BesselYr}) {
    // One x is 300 below the order of a million, one 20 above it and one far above. The turning
    // region is about cbrt(1e6) = 100 wide, so the second lies inside it and the others outside.
    for (const double x : {999'700.0, 1'000'020.0, 3e6}) {
      // J and Y both obey f(n + 1) = 2n / x * f(n) - f(n - 1), here with n = 1e6. At x = 3e6 the
      // factor is 2/3. The check needs no reference value, but it does need all three orders to
      // agree in scale and sign.
      EXPECT_TRUE(Close(At(function, 1e6 + 1, x), 2e6 / x * At(function, 1e6, x) - At(function, 1e6 - 1, x), 1e-8))
          << x;
    }
  }
}

TEST(BesselJY, AtTheirEdges) {
  // Zero tolerance pins exact results. At x = 0 a negative fractional order gives an infinity with
  // the sign of Gamma(order + 1), so -0.5 is positive and -1.5 negative. A fractional order with
  // negative x has no real value and gives NaN. Overflow keeps its sign: Y_200(1) is -infinity,
  // and the odd order -201 flips it. kMinInt32 matters because its negation does not fit in an
  // int32. The spherical forms have their own edges: TS_BesselYs gives -infinity at 0 where
  // TS_BesselYr gives NaN.
  ExpectClose(0, {
                     {At(TS_BesselJr, 2, 0), 0},
                     {At(TS_BesselJr, 0.5, 0), 0},
                     {At(TS_BesselJr, -0.5, 0), iDInf},
                     {At(TS_BesselJr, -1.5, 0), -iDInf},
                     {At(TS_BesselJr, 0.5, -1), iDNaN},
                     {At(TS_BesselJr, -200.5, 1), iDNaN},
                     {At(TS_BesselJr, 0, iDInf), iDNaN},
                     {At(TS_BesselJr, 1000.5, 250), 0},
                     {At(TS_BesselJr, kMinInt32, 1), 0},
                     {At(TS_BesselJr, 1e300, 1), 0},
                     {At(TS_BesselYr, 200, 1), -iDInf},
                     {At(TS_BesselYr, -201, 1), iDInf},
                     {At(TS_BesselYr, kMaxInt32, 1), -iDInf},
                     {At(TS_BesselYr, -3e9, 1), iDNaN},
                     {At(TS_BesselYr, 200.5, 300), iDNaN},
                     {At(TS_BesselYr, 0, 0), iDNaN},
                     {At(TS_BesselJs, 0, 0), 1},
                     {At(TS_BesselJs, 2, 0), 0},
                     {At(TS_BesselJs, 2, iDInf), 0},
                     {At(TS_BesselJs, 2, -1), iDNaN},
                     {At(TS_BesselYs, 0, 0), -iDInf},
                 });
}

TEST(BesselIK, AcrossTheirRanges) {
  ExpectClose(2e-15, {
                         {At(TS_BesselIr, 0, -3), 4.8807925858650245},
                         {At(TS_BesselIr, 0, 712), 2.4684110577627523e+307},
                         {At(TS_BesselIr, 1, -3), -3.9533702174026093},
                         {At(TS_BesselIr, 1, 30), 768532038938.957},
                         {At(TS_BesselKn, 0, 1.9), 0.1288459792760475},
                         {At(TS_BesselKn, 0, 30), 2.1324774964630563e-14},
                         {At(TS_BesselKn, 1, 0.5), 1.656441120003301},
                         {At(TS_BesselKn, -1, 30), 2.1677320018915495e-14},
                         {At(TS_BesselKn, -5, 3), 0.9377736023868081},
                     });
  // Other orders get 1e-12. I_5(1e-15) is just (x / 2)^5 / 120 = 2.604e-79, and I_-0.5(1) is
  // sqrt(2 / pi) * cosh(1) = 1.2312.
  ExpectClose(1e-12, {
                         {At(TS_BesselIr, 3, -1), -0.022168424924331902},
                         {At(TS_BesselIr, 3, 300), 4.409100609587602e+128},
                         {At(TS_BesselIr, -3, 700), 1.5197848119270448e+302},
                         {At(TS_BesselIr, 5, 1e-15), 2.6041666666666677e-79},
                         {At(TS_BesselIr, 1000, 720), 6.319782547243572e+41},
                         {At(TS_BesselIr, -0.5, 1), 1.2312002145929675},
                         {At(TS_BesselIr, -1.5, 20), 41115758.95880748},
                         {At(TS_BesselIr, -2.3, 0.1), 294.65098439155224},
                         {At(TS_BesselIr, 0.5, 400), 1.0415325125407343e+172},
                         {At(TS_BesselIr, 180.5, 199), 1.7781668149669545e+51},
                         {At(TS_BesselKn, 1000, 800), 2.1873066580240859e-103},
                     });
}

TEST(BesselIK, AtTheirEdges) {
  // Growth and decay must end in a signed infinity or a plain zero. I_3(-1e10) is -infinity
  // because odd orders are odd in x, and I_-199.5(0.01) is -infinity because Gamma(-198.5) is
  // negative. An infinite order gives 0, while an infinite x gives NaN.
  ExpectClose(0, {
                     {At(TS_BesselIr, 0, 0), 1},
                     {At(TS_BesselIr, -0.5, 0), iDInf},
                     {At(TS_BesselIr, -1.5, 0), -iDInf},
                     {At(TS_BesselIr, 0.5, -1), iDNaN},
                     {At(TS_BesselIr, 0.5, 800), iDInf},
                     {At(TS_BesselIr, 3, -1e10), -iDInf},
                     {At(TS_BesselIr, iDInf, 1), 0},
                     {At(TS_BesselIr, 1e300, 1), 0},
                     {At(TS_BesselIr, -199.5, 0.01), -iDInf},
                     {At(TS_BesselIr, 0, -iDInf), iDNaN},
                     {At(TS_BesselKn, 3, 0), iDInf},
                     {At(TS_BesselKn, 3, -1), iDNaN},
                     {At(TS_BesselKn, kMinInt32, 1), iDInf},
                     {At(TS_BesselKn, kMaxInt32, 1e10), 0},
                 });
}

TEST(Airy, InEachOfItsRanges) {
  // The four values are Ai, Bi, Ai', Bi', in the order of the output pointers. The row for 104
  // pins the fixed results used for large x, where Bi is infinity but Bi' is kMaxDouble.
  const std::pair<double, std::array<double, 4>> kCases[] = {
      {-1000.5, {-0.04689546151561413, 0.08868000107825552, -2.8050205709318075, -1.483313239296481}},
      {-2.1, {0.16348451299929267, -0.43590234823072677, 0.6583406928143435, 0.19168563232842978}},
      {0.7, {0.18916240039815008, 0.9733286558781659, -0.19985119158228049, 0.65440591917214}},
      {2.5, {0.01572592338047049, 6.481660738460579, -0.026250881035903232, 9.421423317334302}},
      {9, {2.47116843087249e-09, 21472868.891435347, -7.480641389658946e-09, 63807489.78090821}},
      {100, {2.6344821520881846e-291, 6.041223996670201e+288, -2.6351403616044097e-290, 6.039712745310603e+289}},
      {104, {0, iDInf, 0, kMaxDouble}},
  };
  double v[4];
  for (const auto& [x, expected] : kCases) {
    TS_Airy(v, v + 1, v + 2, v + 3, x);
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(Close(v[i], expected[i], 1e-14)) << x;
  }
  // Output pointers may be null, but the two derivatives are not independent. Without a place for
  // Ai', v[3] ends as kMaxDouble and not as Bi'(0), about 0.448.
  TS_Airy(v, v + 1, nullptr, v + 3, 0);
  EXPECT_EQ(v[3], kMaxDouble);
  // Leaving out Bi' does not disturb Ai', which is still Ai'(0) = -0.2588.
  TS_Airy(v, v + 1, v + 2, nullptr, 0);
  EXPECT_DOUBLE_EQ(v[2], -0.2588194037928068);
}

// Packs the two outputs into one Complex, real part first, so that Kelvin results fit the same
// tables. The parameter type decays to a function pointer, and TS_KelvinK can be passed only
// because its signature matches that of TS_KelvinI.
Complex Pair(decltype(TS_KelvinI) function, int32_t n, double x) {
  Complex pair;
  function(n, &pair.re, &pair.im, x);
  return pair;
}

TEST(Kelvin, OnBothSidesOfEight) {
  // Arguments fall on both sides of 8, such as 7.5 and 9, so each function is tried on either
  // side. An odd order changes the sign of both parts with x, as the rows with x = -2 and x = -9
  // require. At x = 0 the K form has no finite value and both parts are NaN.
  ExpectClose<Complex>(1e-13, {
                                  {Pair(TS_KelvinI, 0, 0), {1.0, 0.0}},
                                  {Pair(TS_KelvinI, 1, -2), {0.9970776519264285, -0.2997754370020335}},
                                  {Pair(TS_KelvinI, -3, 7.5), {15.389573490439503, 11.657376177349555}},
                                  {Pair(TS_KelvinI, 40, 6), {1.4551444710321482e-29, 3.2464736034456596e-30}},
                                  {Pair(TS_KelvinI, 0, 200), {-6.965727972432332e+59, 2.491152163279802e+59}},
                                  {Pair(TS_KelvinI, 5, -9), {18.618869774184162, -21.383903432027278}},
                                  {Pair(TS_KelvinK, 0, 0.1), {2.4204739810381715, -0.776850646536661}},
                                  {Pair(TS_KelvinK, 2, 1), {0.41803361794402505, 1.884202418720101}},
                                  {Pair(TS_KelvinK, -5, 3), {-1.4679122136052347, -0.35311103465912835}},
                                  {Pair(TS_KelvinK, 0, 20), {-7.715233109860961e-08, -1.8589415111194372e-07}},
                                  {Pair(TS_KelvinK, 3, 50), {-7.912167275792797e-17, -2.6157417592178353e-17}},
                                  {Pair(TS_KelvinI, kMinInt32, 3), {0, 0}},
                                  {Pair(TS_KelvinK, 0, 0), {iDNaN, iDNaN}},
                              });
}

TEST(Struve, ByEitherSeries) {
  // Here the argument comes first and the order second, the reverse of the Bessel calls: the first
  // row is order 0 at x = 2. Near zero, order 0 is 2x / pi, so 1e-200 gives 6.366e-201 and must
  // not underflow. Order 0 is odd in x and order 1 even, while a fractional order with negative x
  // gives NaN. At order -1.5 the function equals -J_1.5(x), which gives -0.4777 at 3.
  ExpectClose(1e-11, {
                         {At(TS_Struve, 2, 0), 0.7908588495080959},
                         {At(TS_Struve, 1e-200, 0), 6.3661977236758134e-201},
                         {At(TS_Struve, 40, 0), 0.14184201928766454},
                         {At(TS_Struve, 31, 0.5), 0.01221778652350201},
                         {At(TS_Struve, -31, 0), 0.11331771317777575},
                         {At(TS_Struve, -2, 1), 0.6467637282835621},
                         {At(TS_Struve, 3, -1.5), -0.4777182150870918},
                         {At(TS_Struve, 3, -2.2), 0.11664886282504278},
                         {At(TS_Struve, 35, 40), 14.31305886073446},
                         {At(TS_Struve, 0, 0), 0},
                         {At(TS_Struve, 0, -1), iDNaN},
                         {At(TS_Struve, -2, 0.5), iDNaN},
                         {At(TS_Struve, 1, 1e300), iDNaN},
                     });
  // Y is far larger than H here.
  ExpectClose(1e-6, {
                        {At(TS_Struve, 107, 157), 2.608807252030844e-08},
                    });
}

}  // namespace
}  // namespace quern::test
