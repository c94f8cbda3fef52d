/*
 * Evaluates hypergeometric and related functions, moving x from the first input to the last
 * argument that the core expects; all are doubles, so the compiler would not notice a wrong order.
 */
#include "special/hypergeometric.h"
#include "quern/special.h"

void TS_Gauss_2011(double* out, double x, double a, double b, double c) { *out = quern::qkGauss2011(a, b, c, x); }

void TS_Gauss(double* out, double x, double a, double b, double c) { *out = quern::qkGauss(a, b, c, x); }

void TS_Kummer(double* out, double x, double a, double b) { *out = quern::qkKummer(a, b, x); }

void TS_Tricomi(double* out, double x, double a, double b) { *out = quern::qkTricomi(a, b, x); }

void TS_ParabolicCylinder(double* out, double x, double v) { *out = quern::qkParabolicCylinder(v, x); }
