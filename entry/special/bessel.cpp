/*
 * Passes real Bessel, Airy, Kelvin and Struve functions on to the core and stores each result
 * through a pointer, with no status returned.
 */
#include "special/bessel.h"
#include "quern/special.h"

void TS_BesselJr(double* out, double v, double x) { *out = quern::qkBesselJv(v, x); }

void TS_BesselYr(double* out, double v, double x) { *out = quern::qkBesselYv(v, x); }

void TS_BesselJs(int32_t n, double* out, double x) { *out = quern::qkBesselJs(n, x); }

void TS_BesselYs(int32_t n, double* out, double x) { *out = quern::qkBesselYs(n, x); }

void TS_BesselIr(double* out, double v, double x) { *out = quern::qkBesselIv(v, x); }

void TS_BesselKn(int32_t n, double* out, double x) { *out = quern::qkBesselKn(n, x); }

void TS_Airy(double* ai, double* bi, double* aip, double* bip, double x) { quern::qkAiry(ai, bi, aip, bip, x); }

// The real and imaginary parts come from separate calls with the same order and argument.
void TS_KelvinI(int32_t n, double* ber, double* bei, double x) {
  *ber = quern::qkKelvinBer(n, x);
  *bei = quern::qkKelvinBei(n, x);
}

void TS_KelvinK(int32_t n, double* ker, double* kei, double x) {
  *ker = quern::qkKelvinKer(n, x);
  *kei = quern::qkKelvinKei(n, x);
}

// The order comes last here but first in the core. Both are doubles, so a swap would compile
// unnoticed.
void TS_Struve(double* out, double x, double v) { *out = quern::qkStruve(v, x); }
