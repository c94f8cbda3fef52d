// Frequency and phase modulation of a sine. The state is the carrier's angle divided by dt: a sum of angular
// frequencies.

#include <cmath>

#include "frame/floating.h"
#include "generation/waveforms.h"

namespace quern {
namespace {

// Moves the state on and returns the new angle. Every step also adds or takes a turn, which holds it below two turns.
double Advance(double* state, double angular_frequency, double dt) {
  const double turn = kTwoPi / dt, sum = *state + angular_frequency;
  *state = sum >= turn ? sum - turn : sum + turn;
  return *state * dt;
}

void TrackPeak(double deviation, double* peak) {
  if (std::abs(deviation) > std::abs(*peak)) *peak = deviation;
}

}  // namespace

ErrorCode ModulateFrequency(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                            double carrier_frequency) {
  for (int32_t i = 0; i < n; ++i) {
    TrackPeak(data[i], peak);
    data[i] = std::sin(Advance(state, std::fma(data[i], kTwoPi, carrier_frequency * kTwoPi), dt));
  }
  *phase = ToDegrees(*state * dt);
  return kOk;
}

ErrorCode ModulatePhase(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                        double carrier_frequency) {
  double deviation = 0;
  for (int32_t i = 0; i < n; ++i) {
    deviation = data[i];
    TrackPeak(deviation, peak);
    data[i] = std::sin(Advance(state, carrier_frequency * kTwoPi, dt) + ToRadians(deviation));
  }
  *phase = ToDegrees(*state * dt) + deviation;
  return kOk;
}

}  // namespace quern
