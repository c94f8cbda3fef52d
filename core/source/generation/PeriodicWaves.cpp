// The waveforms that continue from a phase in degrees.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "generation/waveforms.h"
#include "quern/generation.h"

namespace quern {
namespace {

// x modulo a whole period: the value of fmod, raised by the period if it is negative, at a fraction of the cost. Only
// that raising rounds, and it can reach the period itself.
double Wrap(double x, double period) {
  const double rest = std::abs(x) < 0x1p52 ? std::fma(-std::floor(x / period), period, x) : std::fmod(x, period);
  return rest < 0 ? rest + period : rest;
}

// Writes shape(phase of the sample). Each phase comes straight from the first, so no error builds up.
template <class Shape>
ErrorCode TraceWave(int32_t n, double* phase, double* out, double frequency, Shape shape) {
  if (n < 1) return kErrEmptyInput;
  const auto phase_at = [start = *phase, frequency](int32_t i) {
    return Wrap(std::fma(i * kDegreesPerTurn, frequency, start), kDegreesPerTurn);
  };
  for (int32_t i = 0; i < n; ++i) out[i] = shape(phase_at(i));
  *phase = phase_at(n);
  return kOk;
}

// For a finite position.
double ReadTable(const double* table, int32_t length, double position, bool interpolate) {
  const double place = Wrap(position, length);
  const auto index = static_cast<int32_t>(place);
  if (index == length) return table[0];
  if (!interpolate) return table[index];
  const double next = table[index + 1 < length ? index + 1 : 0];
  return table[index] + (next - table[index]) * (place - index);
}

}  // namespace

// A sine and a cosine leap over each other: sin(θ + ω) = sin(θ − ω) + 2·sin ω·cos θ, and the like. Unlike the
// recurrence on 2·cos ω, this holds its accuracy at low frequencies.
ErrorCode SineWave(int32_t n, double* phase, double* out, double amplitude, double frequency) {
  if (n < 1) return kErrEmptyInput;
  const double omega = kTwoPi * frequency, theta = *phase * (kPi / 180);
  const double gain = 2 * std::sin(omega), limit = std::abs(amplitude);
  double sine = amplitude * std::sin(theta), next_sine = amplitude * std::sin(theta + omega);
  double cosine = amplitude * std::cos(theta), next_cosine = amplitude * std::cos(theta + omega);
  for (int32_t i = 0; i < n; ++i) {
    out[i] = sine;
    sine = std::exchange(next_sine, std::min(std::max(std::fma(gain, next_cosine, sine), -limit), limit));
    cosine = std::exchange(next_cosine, cosine - gain * sine);
  }
  *phase = Wrap(std::fma(frequency * kDegreesPerTurn, n, *phase), kDegreesPerTurn);
  return kOk;
}

ErrorCode SquareWave(int32_t n, double* phase, double* out, double amplitude, double frequency, double duty) {
  // A full duty must cover a phase that has rounded up to a whole turn.
  const double edge = duty >= 100 ? iDInf : 3.6 * duty;
  return TraceWave(n, phase, out, frequency, [=](double degrees) { return degrees < edge ? amplitude : -amplitude; });
}

ErrorCode TriangleWave(int32_t n, double* phase, double* out, double amplitude, double frequency) {
  return TraceWave(n, phase, out, frequency, [=](double degrees) {
    const double half_turns = degrees * (2 / kDegreesPerTurn);
    return amplitude * (2 * (half_turns < 0.5 ? half_turns : half_turns < 1.5 ? 1 - half_turns : half_turns - 2));
  });
}

ErrorCode SawtoothWave(int32_t n, double* phase, double* out, double amplitude, double frequency) {
  return TraceWave(n, phase, out, frequency, [=](double degrees) {
    const double half_turns = degrees * (2 / kDegreesPerTurn);
    return amplitude * (degrees < kDegreesPerTurn / 2 ? half_turns : half_turns - 2);
  });
}

ErrorCode ArbitraryWave(int32_t n, double* phase, const double* table, int32_t length, int32_t interpolation,
                        double* out, double amplitude, double frequency) {
  if (n < 1) return kErrEmptyInput;
  if (!AreFinite(*phase, frequency)) return kErrNonFinite;
  if (length < 1) {
    std::fill_n(out, n, 0 * amplitude);
    *phase = 0;
    return kOk;
  }

  const double step = length * frequency;
  double position = *phase * (length / kDegreesPerTurn);
  for (int32_t i = 0; i < n && std::isfinite(position); ++i, position += step) {
    out[i] = ReadTable(table, length, position, interpolation == kWaveTableLinear) * amplitude;
  }
  const double end_phase = position * (kDegreesPerTurn / length);
  if (!std::isfinite(end_phase)) return kErrNonFinite;
  *phase = Wrap(end_phase, kDegreesPerTurn);
  return kOk;
}

}  // namespace quern
