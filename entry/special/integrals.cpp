/*
 * Passes error functions, exponential and trigonometric integrals and their relatives on to the
 * core, one call for each function.
 */
#include "special/integrals.h"
#include "quern/special.h"

void TS_Erf(double* out, double x) { *out = quern::qkErf(x); }

void TS_ErfC(double* out, double x) { *out = quern::qkErfC(x); }

void TS_Dawson(double* out, double x) { *out = quern::qkDawsonI(x); }

// Both integrals come from a single call, with the sine integral first; swapping the two pointers
// would still compile.
void TS_FresnelIntegrals(double* s, double* c, double x) { quern::qkFresnelIntegrals(s, c, x); }

void TS_ExpI(int32_t n, double* out, double x) { *out = quern::qkExpI(n, x); }

void TS_SinI(double* out, double x) { *out = quern::qkSinI(x); }

void TS_CosI(double* out, double x) { *out = quern::qkCosI(x); }

void TS_SinhI(double* out, double x) { *out = quern::qkSinhI(x); }

void TS_CoshI(double* out, double x) { *out = quern::qkCoshI(x); }

void TS_Diln(double* out, double x) { *out = quern::qkDiln(x); }

void TS_Zeta(double* out, double x) { *out = quern::qkZeta(x); }
