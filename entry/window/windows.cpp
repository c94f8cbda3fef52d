/*
 * Applies window functions to arrays in place and computes window constants. Most functions go
 * through Apply, which passes the data, the length and any parameters to a kernel. The array is
 * both input and output, so it is also what EmptyOnError receives, and a failed call does not
 * leave the signal to fall back on. The functions that return HostStatus wrap another function
 * here and pass its code to Report.
 */
#include "window/windows.h"

#include "entry/entry.h"
#include "quern/window.h"

namespace {

// The kernel must take data and length first, then the parameters in the order given. No test for
// an empty array is made here, so the kernel's own code decides what such a call reports.
template <class Kernel, class T, class... Parameters>
ErrorCode Apply(Kernel kernel, ArrayHandle<T, 1> x, Parameters... parameters) {
  return EmptyOnError(kernel(Data(x), Length(x), parameters...), x);
}

// Pairs the caller's constants with a value of two NaNs for EmptyOnError, as a struct cannot be
// emptied like an array.
Fallback<WindowConstants> OrNaN(WindowConstants* constants) { return {constants, {quern::iDNaN, quern::iDNaN}}; }

}  // namespace

// The plain and the scaled functions share one kernel and differ just in the flag. The number of
// cosine terms offered to the kernel is the length of `coefficients`.
ErrorCode GenCosWinH(RealVector x, RealVector coefficients) {
  return Apply(quern::GenCosWin, x, Data(coefficients), Length(coefficients), /*scaled=*/0);
}
ErrorCode CxGenCosWinH(ComplexVector x, RealVector coefficients) {
  return Apply(quern::CxGenCosWin, x, Data(coefficients), Length(coefficients), /*scaled=*/0);
}

ErrorCode ScaledGenCosWinH(RealVector x, RealVector coefficients) {
  return Apply(quern::GenCosWin, x, Data(coefficients), Length(coefficients), /*scaled=*/1);
}
ErrorCode ScaledCxGenCosWinH(ComplexVector x, RealVector coefficients) {
  return Apply(quern::CxGenCosWin, x, Data(coefficients), Length(coefficients), /*scaled=*/1);
}

// Both `type` and `scaled` reach the kernel as given, so an unknown type is for the kernel to
// report.
ErrorCode AllCosWinH(RealVector x, int32_t type, int32_t scaled) { return Apply(quern::AllCosWin, x, type, scaled); }
ErrorCode CxAllCosWinH(ComplexVector x, int32_t type, int32_t scaled) {
  return Apply(quern::CxAllCosWin, x, type, scaled);
}

ErrorCode TriangleWinH(RealVector x) { return Apply(quern::TriangleWinInPlace, x); }
ErrorCode CxTriangleWinH(ComplexVector x) { return Apply(quern::CxTriangleWinInPlace, x); }
HostStatus TriangleWin(RealVector x, ErrorCode* errorOut) { return Report(TriangleWinH(x), errorOut); }

ErrorCode BartHannWinH(RealVector x) { return Apply(quern::BartHannWin, x); }
ErrorCode CxBartHannWinH(ComplexVector x) { return Apply(quern::CxBartHannWin, x); }

ErrorCode BohmanWinH(RealVector x) { return Apply(quern::BohmanWin, x); }
ErrorCode CxBohmanWinH(ComplexVector x) { return Apply(quern::CxBohmanWin, x); }

ErrorCode ParzenWinH(RealVector x) { return Apply(quern::ParzenWin, x); }
ErrorCode CxParzenWinH(ComplexVector x) { return Apply(quern::CxParzenWin, x); }

ErrorCode WelchWinH(RealVector x) { return Apply(quern::WelchWin, x); }
ErrorCode CxWelchWinH(ComplexVector x) { return Apply(quern::CxWelchWin, x); }

ErrorCode KaiserH(RealVector x, double beta) { return Apply(quern::KaiserWin, x, beta); }
ErrorCode CxKaiserH(ComplexVector x, double beta) { return Apply(quern::CxKaiserWin, x, beta); }
// The parameter comes by pointer and is read before any check, so `beta` must not be null. The
// same holds for the pointers in ExpWindWBK and ForceWindWBK.
HostStatus Kaiser_Bessel(RealVector x, const double* beta, ErrorCode* errorOut) {
  return Report(KaiserH(x, *beta), errorOut);
}

ErrorCode DolChebyWinH(RealVector x, int32_t symmetric, double ratio) {
  return Apply(quern::DolChebyWin, x, symmetric, ratio);
}
ErrorCode CxDolChebyWinH(ComplexVector x, int32_t symmetric, double ratio) {
  return Apply(quern::CxDolChebyWin, x, symmetric, ratio);
}

ErrorCode GaussWinH(RealVector x, int32_t symmetric, double sigma) {
  return Apply(quern::GaussWin, x, symmetric, sigma);
}
ErrorCode CxGaussWinH(ComplexVector x, int32_t symmetric, double sigma) {
  return Apply(quern::CxGaussWin, x, symmetric, sigma);
}

ErrorCode CosTaperedH(RealVector x, double fraction) { return Apply(quern::CosTaperedWin, x, fraction); }
ErrorCode CxCosTaperedH(ComplexVector x, double fraction) { return Apply(quern::CxCosTaperedWin, x, fraction); }
// This form has no parameter for the fraction and fixes it at 0.2, while CosTaperedH lets the
// caller choose.
HostStatus CosTapered(RealVector x, ErrorCode* errorOut) { return Report(CosTaperedH(x, /*fraction=*/0.2), errorOut); }

ErrorCode ExpWinH(RealVector x, double finalValue) { return Apply(quern::ExpWin, x, finalValue); }
ErrorCode CxExpWinH(ComplexVector x, double finalValue) { return Apply(quern::CxExpWin, x, finalValue); }
HostStatus ExpWindWBK(RealVector x, const double* finalValue, ErrorCode* errorOut) {
  return Report(ExpWinH(x, *finalValue), errorOut);
}

ErrorCode ForceWinH(RealVector x, double duty) { return Apply(quern::ForceWin, x, duty); }
ErrorCode CxForceWinH(ComplexVector x, double duty) { return Apply(quern::CxForceWin, x, duty); }
HostStatus ForceWindWBK(RealVector x, const double* duty, ErrorCode* errorOut) {
  return Report(ForceWinH(x, *duty), errorOut);
}

// On an error x alone is handed to EmptyOnError. The constants get no NaN fallback here, unlike in
// WinConstByNameH.
ErrorCode ScaledWinH(RealVector x, int32_t type, WindowConstants* constants, double parameter) {
  return Apply(quern::ScaledWin, x, type, constants, parameter);
}
ErrorCode CxScaledWinH(ComplexVector x, int32_t type, WindowConstants* constants, double parameter) {
  return Apply(quern::CxScaledWin, x, type, constants, parameter);
}

// SymmWinApply takes the type before the data, so it cannot go through Apply, and the call is
// written out.
ErrorCode SymmWinH(RealVector x, int32_t type, double parameter) {
  return EmptyOnError(quern::SymmWinApply(type, Data(x), Length(x), parameter), x);
}

ErrorCode CxSymmWinH(ComplexVector x, int32_t type, double parameter) {
  return EmptyOnError(quern::CxSymmWinApply(type, Data(x), Length(x), parameter), x);
}

ErrorCode WinConstByNameH(int32_t length, int32_t type, WindowConstants* constants, double parameter) {
  return EmptyOnError(quern::WinConstByName(length, type, constants, parameter), OrNaN(constants));
}

// An error sets the fallback on the constants and leaves the handle of `weights` alone, since the
// weights are an input here.
ErrorCode NumWinConstH(RealVector weights, WindowConstants* constants) {
  return EmptyOnError(quern::NumWinConst(Data(weights), Length(weights), constants), OrNaN(constants));
}
