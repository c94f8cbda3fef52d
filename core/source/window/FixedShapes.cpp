// The windows without a parameter that are no sums of cosines. Each is written as a function of u = 2i/n, which rises
// from 0 at the first sample to 1 at the centre, so that the small weights near the ends keep their digits.

#include <algorithm>
#include <numbers>

#include "frame/floating.h"
#include "window/weights.h"
#include "window/windows.h"

namespace quern {

using namespace window;

namespace {

// `turn` is e^(iπu).
using Shape = double(double u, Complex turn);

double BartlettHann(double u, Complex turn) { return 0.24 * u + 0.38 * (1 - turn.re); }
double Bohman(double u, Complex turn) { return turn.im * std::numbers::inv_pi - u * turn.re; }
double Parzen(double u, Complex /*turn*/) { return u < 0.5 ? 2 * u * u * u : 1 - 6 * u * (1 - u) * (1 - u); }
double Welch(double u, Complex /*turn*/) { return u * (2 - u); }

template <Shape kShape, class T>
ErrorCode ApplyShape(T* x, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  if (n == 1) return kOk;
  Phasor turn(1, kTwoPi / n);
  WeighPeriodic(x, n, [&](int32_t i) { return kShape(2.0 * i / n, turn.Next()); });
  return kOk;
}

template <Shape kShape>
ErrorCode WriteShape(double* w, int32_t n) {
  std::fill_n(w, n, 1.0);
  return ApplyShape<kShape>(w, n);
}

template <class T>
ErrorCode Triangle(T* x, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  x[0] = 0;
  WeighPeriodic(x, n, [n](int32_t i) { return 2.0 * i / n; });
  return kOk;
}

}  // namespace

ErrorCode TriangleWinInPlace(double* x, int32_t n) { return Triangle(x, n); }
ErrorCode CxTriangleWinInPlace(Complex* x, int32_t n) { return Triangle(x, n); }

ErrorCode BartHannWin(double* x, int32_t n) { return ApplyShape<BartlettHann>(x, n); }
ErrorCode CxBartHannWin(Complex* x, int32_t n) { return ApplyShape<BartlettHann>(x, n); }
ErrorCode BartHannValues(double* w, int32_t n) { return WriteShape<BartlettHann>(w, n); }

ErrorCode BohmanWin(double* x, int32_t n) { return ApplyShape<Bohman>(x, n); }
ErrorCode CxBohmanWin(Complex* x, int32_t n) { return ApplyShape<Bohman>(x, n); }
ErrorCode BohmanValues(double* w, int32_t n) { return WriteShape<Bohman>(w, n); }

ErrorCode ParzenWin(double* x, int32_t n) { return ApplyShape<Parzen>(x, n); }
ErrorCode CxParzenWin(Complex* x, int32_t n) { return ApplyShape<Parzen>(x, n); }
ErrorCode ParzenValues(double* w, int32_t n) { return WriteShape<Parzen>(w, n); }

ErrorCode WelchWin(double* x, int32_t n) { return ApplyShape<Welch>(x, n); }
ErrorCode CxWelchWin(Complex* x, int32_t n) { return ApplyShape<Welch>(x, n); }
ErrorCode WelchValues(double* w, int32_t n) { return WriteShape<Welch>(w, n); }

}  // namespace quern
