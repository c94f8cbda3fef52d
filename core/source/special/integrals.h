// Error functions, exponential and trigonometric integrals, the dilogarithm and the zeta function. Edge cases show in
// the value, as quern/special.h describes.

#pragma once

#include <cstdint>

namespace quern {

double qkErf(double x);
double qkErfC(double x);
double qkDawsonI(double x);

// S(x) and C(x). A null output is skipped.
void qkFresnelIntegrals(double* s, double* c, double x);

// E_n(x).
double qkExpI(int32_t n, double x);

// Si(x) and Ci(x). A null output is skipped.
void CoSineIntegrals(double x, double* si, double* ci);
double qkSinI(double x);
double qkCosI(double x);

// Shi(x) and Chi(x).
double qkSinhI(double x);
double qkCoshI(double x);

// Li₂(1 − x).
double qkDiln(double x);

double qkZeta(double x);

}  // namespace quern
