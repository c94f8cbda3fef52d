// The scaled and the symmetric form of a window that is chosen by its type, and the constants of a window.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "window/weights.h"
#include "window/windows.h"

namespace quern {
namespace {

// Writes the weights themselves by applying the window in place to an array of ones. `parameter`
// matters only to the Kaiser, Dolph-Chebyshev and Gaussian windows.
ErrorCode WritePeriodic(int32_t type, double* w, int32_t n, double parameter) {
  std::fill_n(w, n, 1.0);
  switch (type) {
    case kWindowTriangle: return TriangleWinInPlace(w, n);
    case kWindowBartlettHann: return BartHannValues(w, n);
    case kWindowBohman: return BohmanValues(w, n);
    case kWindowParzen: return ParzenValues(w, n);
    case kWindowWelch: return WelchValues(w, n);
    case kWindowKaiser: return KaiserWin(w, n, parameter);
    case kWindowDolphChebyshev: return DolChebyWin(w, n, /*symmetric=*/0, parameter);
    case kWindowGaussian: return GaussWin(w, n, /*symmetric=*/0, parameter);
    // Scaled comes here with n = 0 only for a type in neither this switch nor the table of cosine
    // sums, so the selector is the error to report.
    default: return n < 1 ? kErrInvalidSelector : AllCosWin(w, n, type, /*scaled=*/0);
  }
}

template <class T>
ErrorCode ApplyOverGain(T* x, int32_t n, int32_t type, double parameter, double* w, WindowConstants* constants) {
  // x is not touched until the weights are written and measured, so a failure up to there leaves
  // the signal intact.
  QUERN_TRY(WritePeriodic(type, w, n, parameter));
  QUERN_TRY(NumWinConst(w, n, constants));
  // A triangle of one point, for example, has the single weight 0 and no gain to divide by.
  if (constants->coherentGain == 0) return kErrZeroValue;
  window::WeighByTable(x, n, w, constants->coherentGain);
  return kOk;
}

// A sum of cosines has its gain in its first coefficient, and needs no table of weights.
template <auto kCosineSum, class T>
ErrorCode Scaled(T* x, int32_t n, int32_t type, WindowConstants* constants, double parameter) {
  if (n < 0) return kErrNegativeSize;
  ErrorCode status = kOk;
  // This call also fills in the nominal constants, so the branch for cosine sums has only x left
  // to weigh, and with n = 0 nothing at all.
  if (WindowConstantsByType(type, constants) != kOk) {
    const Scratch<double> w(n);
    if (!w) return kErrOutOfMemory;
    status = ApplyOverGain(x, n, type, parameter, w, constants);
  } else if (n > 0) {
    status = kCosineSum(x, n, type, /*scaled=*/1);
  }
  // Without this, a failed call could leave plausible nominal or measured constants behind.
  if (Failed(status)) *constants = {iDNaN, iDNaN};
  return status;
}

template <class T>
ErrorCode Symmetric(int32_t type, T* x, int32_t n, double parameter) {
  if (n < 1) return kErrEmptyInput;
  // SymmWin builds most types from n − 1 periodic weights, which would be none here.
  if (n == 1) return kOk;
  const Scratch<double> w(n);
  if (!w) return kErrOutOfMemory;
  QUERN_TRY(SymmWin(type, w, n, parameter));
  window::WeighByTable(x, n, w);
  return kOk;
}

// A power of two that brings the largest weight near 1.
double UnitScale(const double* w, int32_t n) {
  constexpr int kLargestExponent = 1022;
  // The largest weight lands in [1, 2): 0.3 has the binary exponent −2, so the scale is 4 and the
  // weight becomes 1.2. Clamping comes before the negation because ilogb returns an extreme
  // integer for 0, and it also keeps the scale finite and nonzero.
  return std::ldexp(1.0, -std::clamp(std::ilogb(LargestModulus(w, n)), -kLargestExponent, kLargestExponent));
}

}  // namespace

ErrorCode ScaledWin(double* x, int32_t n, int32_t type, WindowConstants* constants, double parameter) {
  return Scaled<AllCosWin>(x, n, type, constants, parameter);
}

ErrorCode CxScaledWin(Complex* x, int32_t n, int32_t type, WindowConstants* constants, double parameter) {
  return Scaled<CxAllCosWin>(x, n, type, constants, parameter);
}

ErrorCode SymmWin(int32_t type, double* w, int32_t n, double parameter) {
  // These two shapes depend on the number of points, so they compute their own symmetric form.
  if (type == kWindowDolphChebyshev || type == kWindowGaussian) {
    std::fill_n(w, n, 1.0);
    return (type == kWindowGaussian ? GaussWin : DolChebyWin)(w, n, /*symmetric=*/1, parameter);
  }
  // A symmetric window is the periodic one of n − 1 points with its first weight repeated at the
  // end. A triangle with n = 5 takes 0, 0.5, 1, 0.5 and adds 0.
  QUERN_TRY(WritePeriodic(type, w, n - 1, parameter));
  w[n - 1] = w[0];
  return kOk;
}

ErrorCode SymmWinApply(int32_t type, double* x, int32_t n, double parameter) {
  return Symmetric(type, x, n, parameter);
}

ErrorCode CxSymmWinApply(int32_t type, Complex* x, int32_t n, double parameter) {
  return Symmetric(type, x, n, parameter);
}

// The scaling is exact, and keeps the squares of a steep window's tiny weights in range.
ErrorCode NumWinConst(const double* w, int32_t n, WindowConstants* constants) {
  if (n < 1) return kErrEmptyInput;
  const double scale = UnitScale(w, n);
  // The scale cancels in the bandwidth and is divided out of the gain. Weights 0, 0.5, 1, 0.5 have
  // sum 2 and squares 1.5, hence a bandwidth of 4·1.5/2² = 1.5 and a gain of 0.5.
  double sum = 0, squares = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double weight = w[i] * scale;
    sum += weight;
    squares = std::fma(weight, weight, squares);
  }
  *constants = {.enbw = n * squares / (sum * sum), .coherentGain = sum / n / scale};
  return kOk;
}

ErrorCode WinConstByName(int32_t n, int32_t type, WindowConstants* constants, double parameter) {
  if (n < 1) return kErrEmptyInput;
  // Cosine sums get their nominal constants whatever n is. For Hann with n = 2 that is a bandwidth
  // of 1.5, while measuring the weights 0 and 1 would give 2.
  if (WindowConstantsByType(type, constants) == kOk) return kOk;
  const Scratch<double> w(n);
  if (!w) return kErrOutOfMemory;
  QUERN_TRY(WritePeriodic(type, w, n, parameter));
  return NumWinConst(w, n, constants);
}

}  // namespace quern
