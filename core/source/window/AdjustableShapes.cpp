// The windows with a parameter whose weights have a closed form.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/integers.h"
#include "special/bessel.h"
#include "window/weights.h"
#include "window/windows.h"

namespace quern {

using namespace window;

namespace {

// I0 overflows from 713 on, so the quotient is that of the scaled functions times the exponential of a difference.
template <class T>
ErrorCode Kaiser(T* x, int32_t n, double beta) {
  if (n < 1) return kErrEmptyInput;
  // I0 is even, so the sign of beta changes no weight. Dropping it keeps the exponent below at or
  // under 0, where the exponential cannot overflow.
  beta = std::abs(beta);
  const double at_centre = special::ScaledI0(beta);
  WeighPeriodic(x, n, [=](int32_t i) {
    // u·(2 − u) equals 1 − t² but keeps its digits near the ends, where t is close to 1. For n = 8
    // and i = 2, u = t = 0.5 and root = √0.75 ≈ 0.866.
    const double u = 2.0 * i / n, t = (n - 2.0 * i) / n, root = std::sqrt(u * (2 - u));
    // This is root − 1 without the cancellation near the centre: −0.25 / 1.866 ≈ −0.134 in the
    // same example.
    const double root_less_one = -t * t / (1 + root);
    return special::ScaledI0(beta * root) / at_centre * std::exp(beta * root_less_one);
  });
  return kOk;
}

template <class T>
ErrorCode Gaussian(T* x, int32_t n, bool symmetric, double sigma) {
  constexpr double kDefaultSigma = 0.2;
  if (n < 1) return kErrEmptyInput;
  if (n == 1) return kOk;
  // The periodic form is the first n points of a symmetric window of n + 1. For n = 4 and the
  // default sigma, centre is 2, deviation is 1 and the weights are e^−2, e^−0.5, 1, e^−0.5.
  const double points = symmetric ? n : n + 1.0;
  const double centre = (points - 1) / 2, deviation = (sigma <= 0 ? kDefaultSigma : sigma) * points;
  const auto weight = [=](int32_t i) { return std::exp(-0.5 * AbsSquared((i - centre) / deviation)); };
  symmetric ? WeighSymmetric(x, n, weight) : WeighPeriodic(x, n, weight);
  return kOk;
}

template <auto kCosineSum, class T>
ErrorCode CosineTaper(T* x, int32_t n, double fraction) {
  if (n < 1) return kErrEmptyInput;
  if (fraction >= 1) return kCosineSum(x, n, kWindowHann, /*scaled=*/0);
  // As fraction is below 1 here, the two tapers cannot overlap. For n = 20 and fraction 0.2, taper
  // is 2 and the weights from either end are 0, 0.5, 1.
  const int32_t taper = SaturateToInt32(fraction * 0.5 * n);
  if (taper < 1) return kOk;
  // A zero weight alone would turn an infinite end sample into NaN.
  x[0] = x[n - 1] = 0;
  WeighSymmetric(x, n, [=](int32_t i) { return i < taper ? AbsSquared(std::sin(kPi * i / (2.0 * taper))) : 1; });
  return kOk;
}

template <class T>
ErrorCode Exponential(T* x, int32_t n, double final_value) {
  if (n < 2) return kErrNeedTwoValues;
  // The negated test refuses NaN as well.
  if (!(final_value > 0 && final_value < iDInf)) return kErrFinalValue;
  const double rate = std::log(final_value) / (n - 1);
  // Sample 0 keeps its weight of 1. For n = 3 and final_value 0.01 the weights are 1, 0.1, 0.01.
  for (int32_t i = 1; i < n; ++i) x[i] *= std::exp(i * rate);
  return kOk;
}

template <class T>
ErrorCode Force(T* x, int32_t n, double duty) {
  if (n < 2) return kErrNeedTwoValues;
  // duty is a percentage: 50 keeps 5 of 10 values, and one below 0 or above 100 keeps none or all.
  const int32_t kept = std::clamp(SaturateToInt32(n * (duty * 0.01)), 0, n);
  std::fill(x + kept, x + n, T{});
  return kOk;
}

}  // namespace

ErrorCode KaiserWin(double* x, int32_t n, double beta) { return Kaiser(x, n, beta); }
ErrorCode CxKaiserWin(Complex* x, int32_t n, double beta) { return Kaiser(x, n, beta); }

ErrorCode GaussWin(double* x, int32_t n, int32_t symmetric, double sigma) { return Gaussian(x, n, symmetric, sigma); }
ErrorCode CxGaussWin(Complex* x, int32_t n, int32_t symmetric, double sigma) {
  return Gaussian(x, n, symmetric, sigma);
}

ErrorCode CosTaperedWin(double* x, int32_t n, double fraction) { return CosineTaper<AllCosWin>(x, n, fraction); }
ErrorCode CxCosTaperedWin(Complex* x, int32_t n, double fraction) { return CosineTaper<CxAllCosWin>(x, n, fraction); }

ErrorCode ExpWin(double* x, int32_t n, double final_value) { return Exponential(x, n, final_value); }
ErrorCode CxExpWin(Complex* x, int32_t n, double final_value) { return Exponential(x, n, final_value); }

ErrorCode ForceWin(double* x, int32_t n, double duty) { return Force(x, n, duty); }
ErrorCode CxForceWin(Complex* x, int32_t n, double duty) { return Force(x, n, duty); }

}  // namespace quern
