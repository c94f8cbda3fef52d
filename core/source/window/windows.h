// The window kernels, which multiply n samples in place. quern/window.h has their definitions and their codes. One that
// fails leaves the samples as they were.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/window.h"
#include "special/bessel.h"

namespace quern {

inline constexpr int32_t kMostCosineTerms = 7;

// The coefficients of a sum of cosines and their count, which is 0 for any other type.
ErrorCode AllCosCoefficients(int32_t type, double* coefficients, int32_t* count);

ErrorCode GenCosWin(double* x, int32_t n, const double* a, int32_t m, int32_t scaled);
ErrorCode CxGenCosWin(Complex* x, int32_t n, const double* a, int32_t m, int32_t scaled);
ErrorCode AllCosWin(double* x, int32_t n, int32_t type, int32_t scaled);
ErrorCode CxAllCosWin(Complex* x, int32_t n, int32_t type, int32_t scaled);

template <class T>
using FixedWindow = ErrorCode(T* x, int32_t n);
FixedWindow<double> TriangleWinInPlace, BartHannWin, BohmanWin, ParzenWin, WelchWin;
FixedWindow<Complex> CxTriangleWinInPlace, CxBartHannWin, CxBohmanWin, CxParzenWin, CxWelchWin;

// These write the weights themselves.
FixedWindow<double> BartHannValues, BohmanValues, ParzenValues, WelchValues;

template <class T>
using AdjustableWindow = ErrorCode(T* x, int32_t n, double parameter);
AdjustableWindow<double> KaiserWin, CosTaperedWin, ExpWin, ForceWin;
AdjustableWindow<Complex> CxKaiserWin, CxCosTaperedWin, CxExpWin, CxForceWin;

template <class T>
using TwoFormWindow = ErrorCode(T* x, int32_t n, int32_t symmetric, double parameter);
TwoFormWindow<double> DolChebyWin, GaussWin;
TwoFormWindow<Complex> CxDolChebyWin, CxGaussWin;

// Writes the symmetric window of m >= 2 points, on no particular scale, and its largest value: -∞ after a failure.
ErrorCode DolphChebyshevWin(double* w, double* peak, int32_t m, double ratio);

ErrorCode ScaledWin(double* x, int32_t n, int32_t type, WindowConstants* constants, double parameter);
ErrorCode CxScaledWin(Complex* x, int32_t n, int32_t type, WindowConstants* constants, double parameter);

// Writes the symmetric window of n >= 2 points.
ErrorCode SymmWin(int32_t type, double* w, int32_t n, double parameter);
ErrorCode SymmWinApply(int32_t type, double* x, int32_t n, double parameter);
ErrorCode CxSymmWinApply(int32_t type, Complex* x, int32_t n, double parameter);

// The constants of given weights, of a sum of cosines, and of any type. On an error they write nothing.
ErrorCode NumWinConst(const double* w, int32_t n, WindowConstants* constants);
ErrorCode WindowConstantsByType(int32_t type, WindowConstants* constants);
ErrorCode WinConstByName(int32_t n, int32_t type, WindowConstants* constants, double parameter);

inline double BesselI0(double x) { return I0(x); }
inline void CxScaleReal(Complex* out, const Complex* z, double factor) { *out = *z * factor; }

}  // namespace quern
