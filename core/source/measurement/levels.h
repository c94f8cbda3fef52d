// The state levels of a waveform, and the reference levels that derive from them.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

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

// The amplitude overflows where the levels lie further apart than the largest double; what derives from it does not.
struct StateLevelPair {
  double amplitude() const { return high - low; }

  double high = 0;
  double low = 0;
};

// For a formula that is homogeneous in its terms: a power of two that brings them below 2^1014, so that their
// differences stay in range when multiplied by 100. It is 1, which changes no rounding, where they already lie there.
struct RangeScale {
  static RangeScale For(std::initializer_list<double> terms);

  double In(double value) const { return value * down; }
  double Out(double value) const { return value * up; }

  double down = 1, up = 1;
};

// p·(high − low)/100 + low, the level at p percent of the amplitude.
double LevelAtPercent(double percent, const StateLevelPair& states);

// 100·(a − b)/(high − low), the part of the amplitude that lies between a and b.
double PercentOfAmplitude(double a, double b, const StateLevelPair& states);

struct HistogramMode {
  double value;
  int32_t count;
};

// kErrEmptyWaveform, or kErrMeasurementInterval.
ErrorCode CheckWaveform(const SampledWaveform& waveform);

// NaN is passed over, unless it is the first sample. The outputs are untouched after kErrEmptyWaveform.
ErrorCode WaveformMaxMin(const double* x, int32_t n, double* max, double* min);

// The bins from min to max. Each is (max − min)/bins wide, which is formed at a scale, a power of two, that keeps it
// and its reciprocal normal numbers: 1 unless the extremes lie further apart than the largest double, or closer than
// some bins·2^-1022. Without a range, as for NaN extremes, every sample falls in the first bin.
struct HistogramGeometry {
  HistogramGeometry(double max, double min, int32_t bin_count);

  // Counted in bins from min: the integer part is the bin of the sample.
  double PositionOf(double x) const { return (x * scale - low) * bins_per_unit; }
  double CentreOf(int32_t bin) const { return std::fma(static_cast<double>(bin), width, width * 0.5 + low) / scale; }

  int32_t bins;
  double scale = 1;
  double low;
  double width;
  double bins_per_unit;
};

// Counts every sample. NaN and whatever lies below the range go to the first bin, whatever lies above it to the last.
void BuildHistogram(const double* x, int32_t n, const HistogramGeometry& geometry, int32_t* counts);

// The fullest bin in the lower or the upper 40 % of a histogram. Of equals the outermost wins.
HistogramMode HistogramLowMode(const HistogramGeometry& geometry, const int32_t* counts);
HistogramMode HistogramHighMode(const HistogramGeometry& geometry, const int32_t* counts);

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
