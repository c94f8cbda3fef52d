// Waveforms whose measurements can be read off, and the call site that measures them.

#pragma once

#include <initializer_list>
#include <vector>

#include "quern/measurement.h"
#include "support/test.h"

namespace quern::test {

struct Stretch {
  int32_t samples;
  double level;
};

inline Vector<> Steps(std::initializer_list<Stretch> stretches, int32_t repeats = 1) {
  std::vector<double> x;
  for (int32_t repeat = 0; repeat < repeats; ++repeat) {
    for (const Stretch& stretch : stretches) x.insert(x.end(), stretch.samples, stretch.level);
  }
  return x;
}

inline constexpr reference_levels kUsualPercent{90, 50, 10, kReferencePercent};
inline constexpr reference_levels kUsualAbsolute{0.9, 0.5, 0.1, kReferenceAbsolute};

// Each call returns its results in the order of the export's parameters, and keeps its status and reference levels.
struct CallSite {
  // Period, width, duty cycle, centre.
  Vector<> Pulse(const Vector<>& x, int32_t polarity, int32_t number = 1, bool single = false) {
    Vector<> out{-1, -1, -1, -1};
    status = single ? PulseMeasEx(x, polarity, 1, number, &levels, &settings, &slot, &out[0], &out[1], &out[2], &out[3],
                                  &used[0], &used[1], &used[2], flag, t0, dt)
                    : PulseMeas(x, polarity, number, &levels, &settings, &slot, &out[0], &out[1], &out[2], &out[3],
                                &used[0], &used[1], &used[2], flag, t0, dt);
    return out;
  }

  // Mean, RMS, start, end.
  Vector<> Cycle(const Vector<>& x, int32_t number = 1) {
    Vector<> out{-1, -1, -1, -1};
    status = CycleRMSAverage(x, number, &levels, &settings, &slot, &out[0], &out[1], &out[2], &out[3], &used[0],
                             &used[1], &used[2], flag, t0, dt);
    return out;
  }

  // Slew rate, duration, first time, second time.
  Vector<> Transition(const Vector<>& x, int32_t polarity, int32_t number = 1) {
    Vector<> out{-1, -1, -1, -1};
    status =
        TransMeas(x, polarity, number, &levels, &settings, &slot, &out[0], &out[1], &out[2], &out[3], &used[0],
                  &used[1], &used[2], &aberrations[0], &aberrations[1], &aberrations[2], &aberrations[3], flag, t0, dt);
    return out;
  }

  reference_levels levels = kUsualAbsolute;
  measurement_settings settings{kStateLevelsExtremes, 10};
  uint32_t flag = kStateFallbackEach;
  double t0 = 0, dt = 1;
  pulse_workspace* slot = nullptr;

  ErrorCode status = kOk;
  Vector<> used{-1, -1, -1};             // Low, mid, high.
  Vector<> aberrations{-1, -1, -1, -1};  // Below and above, before and after.
};

}  // namespace quern::test
