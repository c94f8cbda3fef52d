// Bessel functions of real argument and their relatives. Edge cases show in the value, as quern/special.h describes.

#pragma once

#include <cstdint>

namespace quern {

double J0(double x);
double J1(double x);
double Y0(double x);
double Y1(double x);
double I0(double x);
double I1(double x);
double K0(double x);
double K1(double x);

double qkBesselJn(int32_t n, double x);
double qkBesselYn(int32_t n, double x);
double qkBesselKn(int32_t n, double x);

double qkBesselJv(double v, double x);
double qkBesselYv(double v, double x);
double qkBesselIv(double v, double x);

// The spherical functions j_n and y_n.
double qkBesselJs(int32_t n, double x);
double qkBesselYs(int32_t n, double x);

// J_v(x) for x > 0 by its power series, and by Hankel's expansion for large x.
double qkBesselJvSeries(double v, double x);
double qkBesselHankel(double v, double x);

// J_k(x)/J_v(x) for an order k below v by a whole number. Either order may be moved by one, away from a zero of J.
double qkBesselRecur(double* v, double* k, double x);

// Ai and Bi, and their derivatives unless aip is null. A null bip is skipped.
void qkAiry(double* ai, double* bi, double* aip, double* bip, double x);

// The selectors of qkKelvin and qkKelvinK.
enum KelvinPart : int32_t { kKelvinImaginary = 0, kKelvinReal = 1 };

// A part of ber_n + i·bei_n, and of ker_n + i·kei_n.
double qkKelvin(int32_t n, int32_t selector, double x);
double qkKelvinK(int32_t n, int32_t selector, double x);

inline double qkKelvinBer(int32_t n, double x) { return qkKelvin(n, kKelvinReal, x); }
inline double qkKelvinBei(int32_t n, double x) { return qkKelvin(n, kKelvinImaginary, x); }
inline double qkKelvinKer(int32_t n, double x) { return qkKelvinK(n, kKelvinReal, x); }
inline double qkKelvinKei(int32_t n, double x) { return qkKelvinK(n, kKelvinImaginary, x); }

double qkStruve(double v, double x);

namespace special {

// Below this argument a Bessel function is the first term of its series.
inline constexpr double kTinyArgument = 1e-8;

// Orders that are not whole are served down to the negative of this, and expansions in the order from here on.
inline constexpr double kLargeOrder = 200;

// e^-x·I0(x) for x >= 0, which does not overflow.
double ScaledI0(double x);

struct Cylinder {
  double j, y;
};

// J and Y from the slowly varying P and Q of Hankel's form. The phase is x − π·lag.
Cylinder FromHankelForm(double p, double q, double x, double cos_lag, double sin_lag);

// J_v(x) and Y_v(x) for v >= 200 and x > 0.
Cylinder CylinderOfLargeOrder(double v, double x);

// The limit of J_v and I_v at x = 0 for an order that is not whole.
double FractionalOrderAtZero(double v);

}  // namespace special
}  // namespace quern
