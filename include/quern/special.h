// Special functions of real and complex argument. docs/accuracy.md has their measured errors.
//
// The real functions report no status. They give NaN for a NaN, outside their domain and where their method fails, and
// otherwise ±∞ for a pole or an overflow and 0 for an underflow, unless said below.

#ifndef QUERN_SPECIAL_H_
#define QUERN_SPECIAL_H_

#include "quern/status.h"
#include "quern/types.h"

// The flag of the _85 forms: this value selects the complete function, and every other the incomplete one. The older
// forms select the complete function by a NaN as their last argument.
enum { kSpecialComplete = 1 };

// ---------------------------------------------------------------------------------------------------------------------
// Gamma and beta functions
// ---------------------------------------------------------------------------------------------------------------------

// Γ(a), which is NaN at its poles; or the regularised lower incomplete gamma function P(a, x) for a > 0 and x >= 0.
// For a above 1e12 and x close to a, P and Q can be NaN.
QUERN_API void TS_Gamma_85(double* out, int32_t complete, double a, double x);
QUERN_API void TS_Gamma(double* out, double a, double x);

// Q(a, x) = 1 − P(a, x).
QUERN_API void TS_GammaC(double* out, double a, double x);

// ln Γ(x) for x >= 0 only.
QUERN_API void TS_LnGamma(double* out, double x);

// n! and ln n! for n >= 0.
QUERN_API void TS_Fact(int32_t n, double* out);
QUERN_API void TS_LnFact(int32_t n, double* out);

// Stirling's formula for Γ(x) as it stands: accurate from x = 33 on, off by 2e-4 at 1, and meaningless below 0.5.
QUERN_API void TS_Stirling(double* out, double x);

// The digamma function Γ′(x)/Γ(x), which is +∞ at its poles.
QUERN_API void TS_Psi(double* out, double x);

// B(a, b), which is NaN if a, b or a + b is a pole of Γ; or the regularised incomplete beta function I_x(a, b) for
// a, b > 0 and 0 <= x <= 1. For a or b below 1e-5, I_x can be NaN next to the ends.
QUERN_API void TS_Beta_85(double* out, int32_t complete, double a, double b, double x);
QUERN_API void TS_Beta(double* out, double a, double b, double x);

// ---------------------------------------------------------------------------------------------------------------------
// Hypergeometric functions
//
// These take x before the parameters. With large parameters their series can cancel, which gives NaN once fewer than
// about four digits are left. Where 2F1 is a polynomial, or M is one and x > 0, and no method keeps four digits of it,
// digits are counted against its value 1 at x = 0.
//
// A parameter a (or b of 2F1) within 1e-6 of a whole −n <= 0 is taken as that polynomial and what its offset adds, so
// that a = −3·0.1·100 is as good as −30. The figures below are the largest errors found with the other parameters
// within ±30 and n up to 300 (2F1) or 200 (U).
// ---------------------------------------------------------------------------------------------------------------------

// 2F1(a, b; c; x) for −1 <= x <= 1; at x = 1 only for c > a + b, unless the series ends. +∞ where c is a pole. The two
// are the same. Where a or b is a whole −n <= 0, the polynomial keeps 10 digits or more up to n = 1000 with the other
// parameters within ±30, and is NaN where it overflows or, rarely, where no method keeps four digits; at x = 1 it is
// (c − b)_n/(c)_n, good to 1e-13. An a an ulp or two, 1e-12 or 1e-8 from −n is good to 2e-11 in 99 cases of 100, but
// where the polynomial cancels far only to 1e-8 an ulp or two away and to 1e-6 1e-8 away. Out to 1e-2 from −n that
// way and the usual one are weighed by their estimated errors: 1e-6 to 1e-4 away gives 2e-10 in 99 cases of 100 and
// 5e-7 at worst, 1e-4 to 1e-2 away 5e-9 and 1e-4, and NaN in under 1 case of 100. At x = 1 such an a is good to 1e-11.
QUERN_API void TS_Gauss_2011(double* out, double x, double a, double b, double c);
QUERN_API void TS_Gauss(double* out, double x, double a, double b, double c);

// Kummer's M(a, b, x) = 1F1(a; b; x). It is NaN where it overflows. For a whole a = −m <= 0 and x < 0, including
// b < −m, where the terms of the polynomial alternate and cancel, it is given through Kummer's transformation where
// that does not cancel: to 1e-10 for m <= 100, |b| <= 150 and x >= −1000, and NaN where neither keeps four digits.
// Far out on the negative axis, where neither has digits left, an a within 1e-6 of a whole −m is taken as that
// polynomial and what its offset adds, through the expansion for large |x|: 1e-13 was found next to such an a.
// Where b is next to a whole number <= 0 and b − a next to a whole number above it, the transformation is interpolated
// between the doubles beside b − a; where both are whole it does not hold, and a polynomial that cancels gives NaN
// (0.5 % of draws with both a and b next to whole numbers, which were otherwise good to 7e-8).
QUERN_API void TS_Kummer(double* out, double x, double a, double b);

// Tricomi's U(a, b, x) for x >= 0. It is +∞ below x = 2.2e-16 whatever b is, and only good to 1e-7 to 1e-4 for a whole
// b and x < 6. For a whole a <= 0 neither holds: it is a polynomial, also at x = 0, and +∞ where its value overflows.
// It is good to 1e-14 up to a = −30 with |b| <= 30; up to a = −200 to 1e-12 for 0 <= b <= 30, and for −30 <= b < 0 to
// 6e-13 in 99 cases of 100 but only to 6e-6 at worst (5e-10 is passed by about 1 case in 300). An a an ulp or two,
// 1e-12 or 1e-8 from a whole −n <= 0 is good to 1e-10 in 99 cases of 100 and to 1e-8 at worst, as far as the
// polynomial is, and to 6e-9 with a whole b. Where b < 1 is next to a whole number too, U is x^(1 − b)·U(a − b + 1,
// 2 − b, x), of the lower degree, and a whole a takes that where its own polynomial loses digits: to 5e-9 for offsets
// up to 1e-8, and to 6e-7 at worst for offsets up to 1e-6.
QUERN_API void TS_Tricomi(double* out, double x, double a, double b);

// The parabolic cylinder function D_v(x) for |v| <= 1e6. Up to x = 2 it is only good to between 1e-8 and 1e-4.
QUERN_API void TS_ParabolicCylinder(double* out, double x, double v);

// ---------------------------------------------------------------------------------------------------------------------
// Bessel functions of real argument, and their relatives
//
// An order that is not whole needs x >= 0, and must not be below −200.
// ---------------------------------------------------------------------------------------------------------------------

// J_v(x). NaN for an infinite x.
QUERN_API void TS_BesselJr(double* out, double v, double x);

// Y_v(x) for a finite x > 0. An order within 1e-8 of a whole number counts as that number, which must fit 32 bits. Any
// other order gives NaN above 200, and where Y overflows.
QUERN_API void TS_BesselYr(double* out, double v, double x);

// The spherical functions j_n(x) and y_n(x) for x >= 0. Their order as cylinder functions is n + ½.
QUERN_API void TS_BesselJs(int32_t n, double* out, double x);
QUERN_API void TS_BesselYs(int32_t n, double* out, double x);

// The modified functions I_v(x), and K_n(x) for x >= 0.
QUERN_API void TS_BesselIr(double* out, double v, double x);
QUERN_API void TS_BesselKn(int32_t n, double* out, double x);

// Ai(x), Bi(x) and, unless aip is null, their derivatives; bip may be null by itself. Above x = 103.892 Bi is +∞ and
// Bi′ the largest double.
QUERN_API void TS_Airy(double* ai, double* bi, double* aip, double* bip, double x);

// The Kelvin functions ber_n(x) and bei_n(x), and ker_n(x) and kei_n(x) for x > 0. An overflow can give NaN.
QUERN_API void TS_KelvinI(int32_t n, double* ber, double* bei, double x);
QUERN_API void TS_KelvinK(int32_t n, double* ker, double* kei, double x);

// Struve's H_v(x); note that x comes first. NaN at x = 0 for every v < 0, for v above 170, and where x^v overflows.
QUERN_API void TS_Struve(double* out, double x, double v);

// ---------------------------------------------------------------------------------------------------------------------
// Elliptic integrals and functions
//
// The parameter is m = k², in [0, 1]. For 1 − m <= 7e-6, K(m) has a relative error of up to 1.5e-6, which it passes on
// to the incomplete integrals.
// ---------------------------------------------------------------------------------------------------------------------

// Of the first kind: K(m), or F(φ|m).
QUERN_API void TS_Elliptic1_85(double* out, int32_t complete, double m, double phi);
QUERN_API void TS_Elliptic1(double* out, double m, double phi);

// Of the second kind: E(m), or E(φ|m).
QUERN_API void TS_Elliptic2_85(double* out, int32_t complete, double m, double phi);
QUERN_API void TS_Elliptic2(double* out, double m, double phi);

// Jacobi's cn(u|m), sn(u|m) and dn(u|m), in that order, and the amplitude. Null outputs are skipped. For a bad argument
// phi is NaN, and the others are not written.
QUERN_API void TS_EllipticJ(double* cn, double* sn, double* dn, double* phi, double u, double m);

// ---------------------------------------------------------------------------------------------------------------------
// Error functions, integrals and the zeta function
// ---------------------------------------------------------------------------------------------------------------------

// erf x, and 1 − erf x.
QUERN_API void TS_Erf(double* out, double x);
QUERN_API void TS_ErfC(double* out, double x);

// Dawson's integral e^(−x²)·∫ e^(t²) dt from 0 to x. NaN for an infinite x.
QUERN_API void TS_Dawson(double* out, double x);

// ∫ sin(πt²/2) dt and ∫ cos(πt²/2) dt from 0 to x, which are exactly ±0.5 beyond |x| = 36974. Null outputs are skipped.
QUERN_API void TS_FresnelIntegrals(double* s, double* c, double x);

// The exponential integral E_n(x) for n >= 0 and a finite x >= 0.
QUERN_API void TS_ExpI(int32_t n, double* out, double x);

// Si, Ci, Shi and Chi. For x < 0, Ci and Chi give their real parts.
QUERN_API void TS_SinI(double* out, double x);
QUERN_API void TS_CosI(double* out, double x);
QUERN_API void TS_SinhI(double* out, double x);
QUERN_API void TS_CoshI(double* out, double x);

// Spence's integral Li₂(1 − x), and not Li₂(x), for a finite x >= 0.
QUERN_API void TS_Diln(double* out, double x);

// Riemann's ζ(x) for x >= −30.8148.
QUERN_API void TS_Zeta(double* out, double x);

// ---------------------------------------------------------------------------------------------------------------------
// Bessel and Airy functions of complex argument
//
// The cut is the negative real axis, which belongs to the upper half-plane. A result that underflows is 0. After an
// error `out` is not NaN but unspecified, so look at the status.
// Codes: kErrBesselInput for NaN, a negative order, a bad scaling or kind, or z = 0 at a singularity; kErrOverflow;
// kWarnInaccurate if the order or |z| is above 32767 (Airy: 1023); kErrSignificanceLost above 1.07e9 (Airy: 1048575).
// ---------------------------------------------------------------------------------------------------------------------

// A scaled function is multiplied by the factor that takes away its exponential growth or decay:
//   J, Y: e^−|Im z|    H1: e^(−iz)    H2: e^(iz)    I: e^−|Re z|    K: e^z    Ai: e^ζ    Bi: e^−|Re ζ|,  ζ = ⅔·z·√z
enum { kBesselUnscaled = 0, kBesselScaled = 1 };

enum { kHankelFirstKind = 1, kHankelSecondKind = 2 };

// J, Y, I, K and the Hankel functions, of a real order.
QUERN_API ErrorCode TS_CxBesselJr(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselYr(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselIr(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselKr(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselHr(const double* order, const Complex* z, const int32_t* kind, const int32_t* scaling,
                                  Complex* out);

// The spherical j, y and h: √(π/2z) times the function of order + ½. All refuse z = 0, j too.
QUERN_API ErrorCode TS_CxBesselJs(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselYs(const double* order, const Complex* z, const int32_t* scaling, Complex* out);
QUERN_API ErrorCode TS_CxBesselHs(const double* order, const Complex* z, const int32_t* kind, const int32_t* scaling,
                                  Complex* out);

enum { kAiryAi = 1, kAiryAiPrime = 2, kAiryBi = 3, kAiryBiPrime = 4 };

// One of the Airy functions or their derivatives.
// Codes: kErrInvalidSelector.
QUERN_API ErrorCode TS_CxAiry(const Complex* z, const int32_t* selector, const int32_t* scaling, Complex* out);

#endif  // QUERN_SPECIAL_H_
