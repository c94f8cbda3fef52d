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

// The recurrence starts afresh from the exact phase every kSineAnchorSpacing samples. Between two starts it drifts by
// at most about 3e-13 of the amplitude, even near the frequencies of ¼ and ¾ at which it is least stable and over a
// million samples would drift by 2e-3.
constexpr int64_t kSineAnchorSpacing = 64;

double Fraction(double x) { return x - std::floor(x); }

}  // namespace

// A sine and a cosine leap over each other: sin(θ + ω) = sin(θ − ω) + 2·sin ω·cos θ, and the like. Unlike the
// recurrence on 2·cos ω, this holds its accuracy at low frequencies.
ErrorCode SineWave(int32_t n, double* phase, double* out, double amplitude, double frequency) {
  if (n < 1) return kErrEmptyInput;
  // Whole cycles a sample change nothing, and without them the product of an index and the frequency stays small.
  const double cycles = frequency - std::nearbyint(frequency);
  const double omega = kTwoPi * cycles, gain = 2 * std::sin(omega), limit = std::abs(amplitude);
  const double first = Fraction(*phase / kDegreesPerTurn);
  for (int64_t start = 0; start < n; start += kSineAnchorSpacing) {
    // The phase of sample `start` in turns, its product formed exactly.
    const auto index = static_cast<double>(start);
    const double product = index * cycles, rounding = std::fma(index, cycles, -product);
    const double theta = kTwoPi * Fraction(Fraction(product) + rounding + first);
    double sine = amplitude * std::sin(theta), next_sine = amplitude * std::sin(theta + omega);
    double cosine = amplitude * std::cos(theta), next_cosine = amplitude * std::cos(theta + omega);
    const int64_t end = std::min<int64_t>(n, start + kSineAnchorSpacing);
    for (int64_t i = start; i < end; ++i) {
      out[i] = sine;
      sine = std::exchange(next_sine, std::min(std::max(std::fma(gain, next_cosine, sine), -limit), limit));
      cosine = std::exchange(next_cosine, cosine - gain * sine);
    }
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
