/*
 * Evaluates gamma, beta and related functions, storing each result through a pointer without a
 * status. The functions ending in _85 take a flag to choose the complete form, and ignore x when
 * it is set.
 */
#include "special/gamma.h"
#include "frame/floating.h"
#include "quern/special.h"

void TS_Gamma_85(double* out, int32_t complete, double a, double x) {
  *out = complete == kSpecialComplete ? quern::qkGamma(a) : quern::qkIncompleteGammaP(a, x);
}

// A NaN x asks for the complete function, so a NaN that arises in the data gives gamma of a.
void TS_Gamma(double* out, double a, double x) { TS_Gamma_85(out, quern::qkIsNaN(x), a, x); }

void TS_GammaC(double* out, double a, double x) { *out = quern::qkIncompleteGammaQ(a, x); }

void TS_LnGamma(double* out, double x) { *out = quern::qkLnGamma(x); }

void TS_Fact(int32_t n, double* out) { *out = quern::qkFact(n); }

void TS_LnFact(int32_t n, double* out) { *out = quern::qkLnFact(n); }

void TS_Stirling(double* out, double x) { *out = quern::qkStirling(x); }

void TS_Psi(double* out, double x) { *out = quern::qkPsi(x); }

void TS_Beta_85(double* out, int32_t complete, double a, double b, double x) {
  *out = complete == kSpecialComplete ? quern::qkBeta(a, b) : quern::qkIncompleteBeta(a, b, x);
}

void TS_Beta(double* out, double a, double b, double x) { TS_Beta_85(out, quern::qkIsNaN(x), a, b, x); }
