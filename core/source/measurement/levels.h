// The state levels of a waveform, and the reference levels that derive from them.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/status.h"
#include "quern/measurement.h"

namespace quern {

// Measurements work with positions, which count samples. Only their results are turned into times, as a large t0 would
// swallow the fractions.
struct SampledWaveform {
  double TimeAt(double position) const { return std::fma(position, dt, t0); }

  const double* x;
  int32_t n;
  double t0;
  double dt;
};

// How state levels are to be found, and room for the histogram.
struct StateLevelOptions {
  uint32_t method;
  int32_t bins;
  int32_t* counts;
  uint32_t flag;
};

struct StateLevelPair {
  double amplitude() const { return high - low; }

  double high = 0;
  double low = 0;
};

struct HistogramMode {
  double value;
  int32_t count;
};

// kErrEmptyWaveform, or kErrMeasurementInterval.
ErrorCode CheckWaveform(const SampledWaveform& waveform);

// NaN is passed over, unless it is the first sample. The outputs are untouched after kErrEmptyWaveform.
ErrorCode WaveformMaxMin(const double* x, int32_t n, double* max, double* min);

// Counts every sample. NaN and whatever lies below the range go to the first bin, whatever lies above it to the last.
void BuildHistogram(const double* x, int32_t n, int32_t bins, int32_t* counts, double range, double min);

// The fullest bin in the lower or the upper 40 % of a histogram. Of equals the outermost wins.
HistogramMode HistogramLowMode(int32_t bins, const int32_t* counts, double max, double min);
HistogramMode HistogramHighMode(int32_t bins, const int32_t* counts, double max, double min);

// The two methods that need a histogram. The levels are untouched after a failure.
ErrorCode StateLevelsHistogramMode(const double* x, int32_t n, int32_t bins, int32_t* counts, StateLevelPair* states);
ErrorCode StateLevelsHistogramAuto(const double* x, int32_t n, int32_t bins, int32_t* counts, int32_t* method_used,
                                   StateLevelPair* states, uint32_t flag);

// The levels are 0 after a failure. The method used is -1 if none ran, and else the one asked for, except that the
// automatic method under kStateFallbackBoth reports kStateLevelsHistogram if it did not fall back.
ErrorCode StateLevelsCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t* method_used,
                          StateLevelPair* states);

// Converts levels in percent to the units of the waveform, and leaves `units` as it is. The second form finds the state
// levels, if it needs them.
void ConvertReferenceLevels(const StateLevelPair& states, reference_levels* levels);
ErrorCode ConvertReferenceLevels(const SampledWaveform& waveform, const StateLevelOptions& options,
                                 reference_levels* levels);

// The distance from the mid level to the nearer of the others, which is negative if they are out of order.
inline double ReferenceHysteresis(const reference_levels& levels) {
  return std::min(levels.high - levels.mid, levels.mid - levels.low);
}

}  // namespace quern
