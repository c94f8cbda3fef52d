// Pulses that are functions of time.

#include <cassert>
#include <cmath>
#include <numbers>

#include "frame/floating.h"
#include "frame/in_place.h"
#include "generation/waveforms.h"

namespace quern {
namespace {

// Writes shape(t) for the times x, or for i·dt − delay if x is null, to out, or to x if out is null.
template <class Shape>
ErrorCode TracePulse(double* x, double* out, int32_t n, double dt, double delay, Shape shape) {
  if (n < 1) return kErrEmptyInput;
  // This holds even when x supplies the times and dt is not used.
  if (dt <= 0) return kErrSampleInterval;
  assert(x || out);
  out = Destination(x, out);
  for (int32_t i = 0; i < n; ++i) out[i] = shape(x ? x[i] : i * dt - delay);
  return kOk;
}

}  // namespace

ErrorCode SincPattern(int32_t n, double* out, double amplitude, double delay, double dt) {
  return TracePulse(nullptr, out, n, dt, delay, [=](double t) {
    const double u = t * kPi;
    return u == 0 ? amplitude : amplitude * (std::sin(u) / u);
  });
}

ErrorCode TrianglePulseKernel(const double* x, double* out, int32_t n, double amplitude, double width, double skew) {
  const double apex = width * skew;
  for (int32_t i = 0; i < n; ++i) {
    const double t = x[i];
    // The test of apex avoids 0/0 at t = 0 when skew is 0. When skew is 1, t = width counts as
    // rising, which avoids the same on the falling side. With width 4 and skew 0.25 the apex is at
    // 1, and both t = 0.5 and t = 2.5 give half the amplitude.
    const bool rising = apex > 0 && t >= 0 && t <= apex, falling = t >= apex && t <= width;
    out[i] = rising ? amplitude * (t / apex) : falling ? amplitude * ((width - t) / (width - apex)) : 0;
  }
  return kOk;
}

ErrorCode AperiodTriangle(double* x, double* out, int32_t n, double amplitude, double delay, double dt, double width,
                          double skew) {
  if (n < 1) return kErrEmptyInput;
  if (width <= 0) return kErrNotPositive;
  if (dt <= 0) return kErrSampleInterval;
  if (skew < 0 || skew > 1) return kErrProbability;
  assert(x || out);
  out = Destination(x, out);
  const double centring = x ? width / 2 : 0;
  // The first pass stores times and the kernel then overwrites them in place. Given times are
  // centred, so the pulse spans ±width/2; generated ones start it at t = 0. The status can be
  // dropped because n and dt have passed the same tests above.
  TracePulse(x, out, n, dt, delay, [=](double t) { return t + centring; });
  return TrianglePulseKernel(out, out, n, amplitude, width, skew);
}

ErrorCode GaussMonopulse(double* x, double* out, int32_t n, double dt, double delay, double frequency,
                         double amplitude) {
  if (frequency <= 0) return kErrNotPositive;
  return TracePulse(x, out, n, dt, delay, [=](double t) {
    const double u = t * kPi * frequency;
    // The factor 2·√e makes the peak equal amplitude, at u = ½.
    return amplitude * (2 * std::sqrt(std::numbers::e) * u * std::exp(-2 * u * u));
  });
}

ErrorCode GaussPulse(double* x, double* out, int32_t n, double amplitude, double delay, double dt, double frequency,
                     double bandwidth, double attenuation) {
  if (frequency <= 0 || bandwidth <= 0 || attenuation <= 0) return kErrNotPositive;
  // This puts the envelope's spectrum down by attenuation decibels at bandwidth·frequency/2 from
  // its centre. With bandwidth 0.5 and attenuation 6, that is 6 dB down at 0.75 and 1.25 times the
  // frequency.
  const double decay = -5 * bandwidth * bandwidth / std::numbers::ln10 / attenuation;
  return TracePulse(x, out, n, dt, delay, [=](double t) {
    const double u = t * kPi * frequency;
    return amplitude * std::exp(u * u * decay) * std::cos(2 * u);
  });
}

// Near a multiple of π the rounding of order·x would swamp the sine, so both sines take the offset from that multiple.
double DirichletKernel(int32_t order, double x) {
  int multiple = 0;
  const double offset = std::remquo(x, kPi, &multiple);
  // An odd multiple of π flips sin x, and flips sin(order·x) only if order is odd, so the signs
  // cancel unless order is even. At x = π, order 4 gives −1 and order 3 gives 1.
  const double sign = multiple % 2 != 0 && order % 2 == 0 ? -1 : 1;
  return offset == 0 ? sign : sign * std::sin(order * offset) / (order * std::sin(offset));
}

ErrorCode PeriodicSinc(double* x, double* out, int32_t n, int32_t order, double amplitude, double dt, double delay) {
  if (order < 1) return kErrNotPositive;
  return TracePulse(x, out, n, dt, delay, [=](double t) { return amplitude * DirichletKernel(order, t / 2); });
}

}  // namespace quern
