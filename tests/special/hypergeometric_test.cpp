/*
 * Compares the hypergeometric functions of Gauss, Kummer and Tricomi, and the parabolic cylinder
 * functions related to them, with tabulated values. In the calls x comes first and the parameters
 * follow. The tables seek out the places where a plain sum of the series fails: cancelling terms,
 * arguments near 1, parameters near whole numbers and polynomials of high degree. Where too few
 * digits would be left, the expected answer is NaN and not a wrong number, so a NaN row is part of
 * the contract as much as a finite one.
 */
#include "special/values.h"

namespace quern::test {
namespace {

TEST(Gauss, ByEachMethod) {
  // Many rows have closed forms. For b = c the function is (1 − x)^−a, here 0.5^−3 = 8. A whole c
  // below 0 is allowed if the series ends first: for a = −3, b = 2, c = −4 and x = 0.7 the terms
  // are 1 + 1.05 + 0.735 + 0.343 = 3.128. TS_Gauss_2011 also takes x = 1, where the value is
  // Γ(c)Γ(c − a − b) / (Γ(c − a)Γ(c − b)); the last row is 0 because c − a = −1 is a pole in the
  // denominator.
  ExpectClose(1e-13, {
                         {At(TS_Gauss, -0.3, 1, 1, 2), 0.8745475482249702},
                         {At(TS_Gauss, -1, 0.5, -0.7, 2), 1.1644577226524264},
                         {At(TS_Gauss, 0.25, 1, 1, 30), 1.0084709912654772},
                         {At(TS_Gauss, 0.2, 0.5, 10, 100), 1.0101666421103503},
                         {At(TS_Gauss, 0.5, 0.7, 0.6, 2.3), 1.1177264536162383},
                         {At(TS_Gauss, 0.95, 0.7, 0.6, 2.3), 1.3553000513493276},
                         {At(TS_Gauss, 0.5, 3, 2.5, 2.5), 8.0},
                         {At(TS_Gauss, 0.7, -3, 2, -4), 3.1279999999999997},
                         {At(TS_Gauss, 0.99, 0.5, 3.5, 1.5), 20271.999999999956},
                         {At(TS_Gauss_2011, 0.999, 0.3, 0.4, 1.2), 1.2928686602670252},
                         {At(TS_Gauss_2011, 0.9999999, 1, 1, 2), 16.118097263294402},
                         {At(TS_Gauss_2011, 0.9999999, 0.5, 1.25, 4.75), 1.2047692298307537},
                         {At(TS_Gauss_2011, 0.9999999, 2.5, 1.25, 1.75), 76275979290826.19},
                         {At(TS_Gauss_2011, 0.9999, 1, 2, 15), 1.16664545518179},
                         {At(TS_Gauss_2011, 1, 1, 1, 3), 2.0},
                         {At(TS_Gauss_2011, 1, 0.5, 1.5, 300), 1.0025157254790045},
                         {At(TS_Gauss_2011, 1, 2.5, -3.25, 1.5), 0},
                     });
}

TEST(Gauss, AvoidsOrAdmitsCancellation) {
  // With a = 1e-20 the second term is 1e-20 · 50 · 0.9 = 4.5e-19, too small to change a sum of 1,
  // yet later terms grow until the result is 2.3e27. A sum that stops at the first negligible term
  // would return 1. A result past the range of a double is infinity, but one lost to cancellation
  // is NaN; the two must not be mixed up.
  ExpectClose(1e-10, {
                         {At(TS_Gauss, 0.91, 50, 50, 100.5), 4.125726576786226e+18},
                         {At(TS_Gauss, 0.9999, -28.5, 26.25, 18), -1.7575440985638895e-21},
                         {At(TS_Gauss, 0.9, 1e-20, 50, 1), 2.2728477089996944e+27},
                         {At(TS_Gauss, 0.5, -200.5, 200, 1), iDNaN},
                         {At(TS_Gauss, 0.5, -2000.5, 2000, 1), iDNaN},
                         {At(TS_Gauss, 0.5, 2000.5, 2000, 1), iDInf},
                         {At(TS_Gauss, -0.98, 27.625, 26.5, 1.5625), iDNaN},
                     });
  // That last value is small but has hardly a digit left. A true zero has none either, and is given all the same.
  EXPECT_NEAR(At(TS_Gauss, 0.3920638532475769, -1.5, 2.25, 1.1), 0, 1e-15);
}

// Legendre, Chebyshev and other Jacobi polynomials of high degree, whose series cancel past the range of a double.
TEST(Gauss, PolynomialsOfHighDegree) {
  // With b = 1 − a and c = 1 this is the Legendre polynomial at 1 − 2x, so the first row is that
  // of degree 1000 at 0. With b = −a and c = 0.5 it is the Chebyshev polynomial, cos(1000 · π/2) =
  // 1 in the second row. The polynomial has to be recognised whether its negative whole parameter
  // comes first or second.
  ExpectClose(1e-12, {
                         {At(TS_Gauss, 0.5, -1000, 1001, 1), 0.025225018178360802},
                         {At(TS_Gauss, 0.5, 1000, -1000, 0.5), 1.0},
                         {At(TS_Gauss, 0.2, -1000, 1001, 1), -0.027620242875968682},
                         {At(TS_Gauss_2011, 0.9, 500, -500, 0.5), 0.25968171491259803},
                         {At(TS_Gauss, 0.3, -100, 101, 1), -0.072258202125684525},
                         {At(TS_Gauss, -0.7, -300, 300.5, 1.5), 3.3869227442939349e+195},
                         {At(TS_Gauss, 0.85, -200, 230.5, 4.7), 131.78608188904552},
                         {At(TS_Gauss, 0.5, -1000, -400.5, 20), 1.2903780391251159e+254},
                         {At(TS_Gauss, 0.5, -1000, 5, 3), 7.7072953758342662e-297},
                         {At(TS_Gauss, 0.7, -1000, 2.5, 3.5), 2.5523073273964733e-7},
                     });
  // The series of this one ends late, as a is not quite whole. It cancels, and must not overflow to an infinity.
  EXPECT_FALSE(std::isinf(At(TS_Gauss, 0.5, -1000 - 1e-12, 1001, 1)));
}

TEST(Gauss, AtItsEdges) {
  // TS_Gauss accepts −1 but neither −1.5 nor 1. For c = −1 the term in x² divides by c(c + 1) = 0,
  // so the result is infinite unless the series has ended by then, as it does for a = 0, where the
  // sum is 1.
  ExpectClose(0, {
                     {At(TS_Gauss, -1.5, 1, 1, 2), iDNaN},
                     {At(TS_Gauss, 1, 1, 1, 2), iDNaN},
                     {At(TS_Gauss, 0.5, -0.5, 2, -1), iDInf},
                     {At(TS_Gauss, 0.5, 0, 2, -1), 1},
                     {At(TS_Gauss, 0.5, iDInf, 1, 2), iDNaN},
                 });
}

TEST(Kummer, ForEitherSignOfX) {
  // For negative x the series alternates. At x = −20 with a = b = 1 its terms reach 20^20/20! =
  // 4.3e7 while the sum is e^−20 = 2.1e-9, a loss of some 16 digits; M(a, b, x) = e^x M(b − a, b,
  // −x) avoids that. A negative whole b that the series reaches gives NaN here, where TS_Gauss
  // gives infinity. As in TS_Gauss, a tiny a must not end the sum early: at x = 100 the row with
  // 1e-20 still comes to 2.7e21.
  ExpectClose(1e-13, {
                         {At(TS_Kummer, 2, 0.5, 1.5), 2.3644538928052095},
                         {At(TS_Kummer, -20, 1, 1), 2.061153622438558e-09},
                         {At(TS_Kummer, -30, 1, 1), 9.357622968840175e-14},
                         {At(TS_Kummer, -50, 0.3, 2.5), 0.3704345700352316},
                         {At(TS_Kummer, -5, -3, 2), 26.208333333333332},
                         {At(TS_Kummer, 600, 1.5, -2.5), -5.233187645138565e+271},
                         {At(TS_Kummer, -1e4, 0.5, 1.25), 0.007396780265238691},
                         {At(TS_Kummer, -700, -2.5, 1), 3935822.3708314304},
                         {At(TS_Kummer, 100, 1e-20, 1), 2.7155527448538797e+21},
                         {At(TS_Kummer, 10, 1, -40.5), 0.7985615075770333},
                         {At(TS_Kummer, -40, 40, 1), 1.9518866979073216e-10},
                         {At(TS_Kummer, 1, 2, iDInf), 1},
                         {At(TS_Kummer, 1, iDInf, 2), iDInf},
                         {At(TS_Kummer, iDInf, 1, 2), iDNaN},
                         {At(TS_Kummer, 1, 1, -2), iDNaN},
                     });
}

TEST(Tricomi, BySeriesOrQuadrature) {
  // For a whole a below 0 the result is a short polynomial: a = −1 gives x − b = 3 − 0.5 = 2.5.
  // For huge x it tends to x^−a, so 1e300 with a = 0.5 gives 1e-150. Written in terms of M, U is a
  // difference of two parts that both grow without bound as b nears a whole number, which costs
  // digits; the rows at b = 2 and 2 − 1e-13 must still agree to within the looser tolerance.
  ExpectClose(1e-12, {
                         {At(TS_Tricomi, 0.5, 1.2, 0.4), 0.5513505465769701},
                         {At(TS_Tricomi, 6, 3, 1), 0.001648253125246854},
                         {At(TS_Tricomi, 6, -3, 1), -6.0},
                         {At(TS_Tricomi, 3, -1, 0.5), 2.5},
                         {At(TS_Tricomi, 5.9, 10, 3), 2.6322186797400813e-11},
                         {At(TS_Tricomi, 7, -4.3, 2.5), 22.560972028178018},
                         {At(TS_Tricomi, 100, 1.5, 2), 0.0009926366773878982},
                         {At(TS_Tricomi, 1e300, 0.5, 1), 1e-150},
                         {At(TS_Tricomi, 0, 1, 0.5), iDInf},
                         {At(TS_Tricomi, 1e-17, 1, 0.5), iDInf},
                         {At(TS_Tricomi, -1, 1, 1), iDNaN},
                         {At(TS_Tricomi, 7, -1e9, 1), iDNaN},
                     });
  // Next to a whole b.
  ExpectClose(1e-6, {
                        {At(TS_Tricomi, 1, 1.5, 2), 0.6809205902998782},
                        {At(TS_Tricomi, 1, 1.5, 2 - 1e-13), 0.6809205902998289},
                    });
  // Next to a = 0.
  ExpectClose(1e-4, {
                        {At(TS_Tricomi, 6, 1e-20, 100.5), 1.5089278631269758e+60},
                    });
}

// For a whole a <= 0, U is a polynomial in x. Negative b is where the recurrence in a goes astray, and where the
// terms cancel beyond what a double holds; b > 0 where they cancel further still.
TEST(Tricomi, AsAPolynomial) {
  // When b = a + 1 only one power is left, U = x^−a, so 0.5 with a = −20 gives 2^−20. At x = 0 the
  // value is (−1)^m b(b + 1)…(b + m − 1) with m = −a: for m = 3 and b = 2.5 that is −(2.5 · 3.5 ·
  // 4.5) = −39.375. If a factor is 0, as for b = 0, a tiny x still counts through the linear term:
  // 6 · 1e-300, not 0.
  ExpectClose(1e-14, {
                         {At(TS_Tricomi, 1, -20, -19), 1},
                         {At(TS_Tricomi, 0.5, -20, -19), 9.5367431640625e-07},
                         {At(TS_Tricomi, 0.01, -30, -11), 0.54614086369997258},
                         {At(TS_Tricomi, 0.1, -15, -8), 0.0033922437141010017},
                         {At(TS_Tricomi, 0.01, -8, -7), 1.0000000000000002e-16},
                         {At(TS_Tricomi, 0.1077, -28, -14.046), -3.0978221860271014e+19},
                         {At(TS_Tricomi, 3, -40, -25.5), 7.8547270377507452e+37},
                         {At(TS_Tricomi, 11.3, -58, -27.25), -4.3539730925172414e+71},
                         {At(TS_Tricomi, 8.5, -30, -19.25), -4.3415812084481239e+29},
                         {At(TS_Tricomi, 40, -60, 2.5), 1.9095755970151518e+89},
                         {At(TS_Tricomi, 50, -25, 10), -9.4188385809313236e+33},
                         {At(TS_Tricomi, 0, -3, 2.5), -39.375},
                         {At(TS_Tricomi, 0, 0, 5), 1},
                         {At(TS_Tricomi, 1e-20, -2, 1), 2},
                         {At(TS_Tricomi, 1e-300, -5, -2.5), 1.40625},
                         {At(TS_Tricomi, 1e-300, -3, 0), 6.0000000000000002e-300},
                         {At(TS_Tricomi, 0, -3, -2), 0},
                     });
}

// The same polynomials give M(−m, b, x), whose series can lose every digit where it is small.
TEST(Kummer, AsAPolynomial) {
  // For b = 1 this is the Laguerre polynomial of degree m, as in the row of degree 100 at 50. The
  // first two rows lie where the polynomial is some 1e-7 or less, far below its largest terms.
  ExpectClose(1e-13, {
                         {At(TS_Kummer, 52.27, -28, 27.55), 9.4530910181569285e-8},
                         {At(TS_Kummer, 29.9, -27, 20), -5.1565929218579595e-8},
                         {At(TS_Kummer, 50, -100, 1), 4847420871.2690465},
                     });
  ExpectClose(1e-11, {
                         {At(TS_Kummer, 0.5, -1000, 2.5), -0.0013564846640386438},
                     });
}

TEST(ParabolicCylinder, ThroughTricomi) {
  // The function is D_ν(x), with x first and the order ν second. For a whole order it is e^(−x²/4)
  // times a polynomial, so a negative x is harmless: D_3(−5) = e^−6.25 · (−125 + 15) = −0.21235.
  // At 1e200 x² overflows, and the result must still be 0, not NaN.
  ExpectClose(1e-12, {
                         {At(TS_ParabolicCylinder, 10, 0.5), 4.397192983117746e-11},
                         {At(TS_ParabolicCylinder, 7, -1), 6.704149649512241e-07},
                         {At(TS_ParabolicCylinder, -30, 0), 1.921947727823849e-98},
                         {At(TS_ParabolicCylinder, -5, 3), -0.21234995498504802},
                         {At(TS_ParabolicCylinder, 60, 200.5), 1.2424805047024634e-37},
                         {At(TS_ParabolicCylinder, 1.5, -100), 1.1473345401830874e-85},
                         {At(TS_ParabolicCylinder, 1e200, 3), 0},
                     });
}

TEST(ParabolicCylinder, BySeries) {
  // For x → −∞ the function grows like e^(x²/4) / Γ(−ν), so the sign of Γ(−ν) decides the limit.
  // Γ(−0.5) is negative and Γ(−1.5) positive, which gives −∞ and +∞; for ν = 2 the pole of Γ
  // removes the growing part and leaves 0. A huge order or a huge finite negative x gives NaN.
  ExpectClose(1e-7, {
                        {At(TS_ParabolicCylinder, 0, 0.3), 0.772406581872622},
                        {At(TS_ParabolicCylinder, 0.5, 2), -0.7045597971101069},
                        {At(TS_ParabolicCylinder, -1.5, -2.5), 7.188628979733674},
                        {At(TS_ParabolicCylinder, -30, 20.5), -1.058223225694432e+85},
                        {At(TS_ParabolicCylinder, -30, -400), 2.343689539154734e-151},
                        {At(TS_ParabolicCylinder, -16, 180.9), iDNaN},
                        {At(TS_ParabolicCylinder, 1, 3e16), iDNaN},
                        {At(TS_ParabolicCylinder, -1e300, 0.5), iDNaN},
                        {At(TS_ParabolicCylinder, -iDInf, 2), 0},
                        {At(TS_ParabolicCylinder, -iDInf, 0.5), -iDInf},
                        {At(TS_ParabolicCylinder, -iDInf, 1.5), iDInf},
                    });
}

}  // namespace
}  // namespace quern::test
