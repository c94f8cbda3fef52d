// The measurements of pulses, cycles and transitions, as quern/measurement.h describes them.
//
// Each converts the reference levels in place, and leaves at 0 the results that it has not found when it fails.

#pragma once

#include <cstdint>

#include "measurement/levels.h"

namespace quern {

struct MeasuredPulse {
  double period, width, centre, duty_cycle;
};

struct MeasuredCycle {
  double mean, rms, start, end;
};

struct MeasuredTransition {
  double slew_rate, duration, first_time, second_time;
  double pre_below, pre_above, post_below, post_above;
};

ErrorCode PulseMeasCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                        int32_t polarity, bool single_pulse, reference_levels* levels, MeasuredPulse* pulse);

inline ErrorCode PulseMeasBasic(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                                int32_t polarity, reference_levels* levels, MeasuredPulse* pulse) {
  return PulseMeasCore(waveform, options, number, polarity, false, levels, pulse);
}

// Averages over one period from the start of the pulse.
ErrorCode CycleRMSAverageCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                              int32_t polarity, reference_levels* levels, MeasuredCycle* cycle);

ErrorCode TransMeasurement(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                           int32_t polarity, reference_levels* levels, MeasuredTransition* transition);

// The waveform must have passed CheckWaveform.
ErrorCode MeasurementsFetchCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t id,
                                int32_t number, const reference_levels& levels, measurement_times* times,
                                double* result);

// Over x[start] to x[end - 1], which is one sample at least.
void SpanRMSMean(int32_t start, int32_t end, const double* x, double* rms, double* mean);
void SpanRootSumSquares(int32_t start, int32_t end, const double* x, double* out);

}  // namespace quern
