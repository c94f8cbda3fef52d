// State levels as the modes of a histogram or as the extremes. IEEE Std 181, on transitions and pulses, has the terms.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "frame/arrays.h"
#include "measurement/levels.h"

namespace quern {
namespace {

// The parts of the range in which the low mode ends and the high one begins.
constexpr double kLowModeEnd = 0.4;
// The bins in between belong to neither mode. Of 10 bins, 0 to 4 are searched for the low mode and
// 6 to 9 for the high one.
constexpr double kHighModeStart = 0.6;

// The automatic method trusts a mode that holds more than this share of the samples.
constexpr double kTrustedShare = 0.05;

// Widths from 2^-1022 up are normal, and so are their reciprocals. An amplitude below that per bin is lifted well
// clear, which the extremes allow: with at most 2^31 bins, they differ by less than 2^-991, and so lie below 2^-937.
constexpr double kLifted = 0x1p600;

HistogramMode ModeAt(const int32_t* bin, const HistogramGeometry& geometry, const int32_t* counts) {
  return {geometry.CentreOf(static_cast<int32_t>(bin - counts)), *bin};
}

ErrorCode HistogramBetweenExtremes(const double* x, int32_t n, int32_t bins, int32_t* counts, double* max,
                                   double* min) {
  if (bins < 1) return kErrHistogramBinCount;
  QUERN_TRY(WaveformMaxMin(x, n, max, min));
  if (*max - *min <= 0) return kErrZeroAmplitude;
  BuildHistogram(x, n, HistogramGeometry(*max, *min, bins), counts);
  return kOk;
}

// The binary exponent of the largest magnitude, such as 2 for 5.0. It is 0 if all terms are zero
// or one is infinite, which no scaling would help. NaN is passed over, as std::max keeps its first
// argument when the comparison fails.
int32_t LargestExponent(std::initializer_list<double> terms) {
  double largest = 0;
  for (const double term : terms) largest = std::max(largest, std::abs(term));
  return largest > 0 && std::isfinite(largest) ? std::ilogb(largest) : 0;
}

}  // namespace

// Scaled terms lie below 2^1014, so the difference of two of them can be multiplied by 100 without
// overflow.
RangeScale RangeScale::For(std::initializer_list<double> terms) {
  constexpr int32_t kHighest = 1013;
  const int32_t excess = LargestExponent(terms) - kHighest;
  if (excess <= 0) return {};
  return {std::ldexp(1.0, -excess), std::ldexp(1.0, excess)};
}

double LevelAtPercent(double percent, const StateLevelPair& states) {
  const double level = percent * states.amplitude() / 100 + states.low;
  // A level that is not finite although everything it came from is must have overflowed on the
  // way, and only then is it worth computing again.
  if (std::isfinite(level) || !std::isfinite(percent) || !std::isfinite(states.high) || !std::isfinite(states.low)) {
    return level;
  }
  // The amplitude or its product with the percentage overflowed. The levels go down by more than the percentage, and
  // their difference, can raise them.
  const int32_t exponent = std::max(LargestExponent({percent}), 0) + 3;
  // For 50 % between -1e308 and 1e308 the exponent is 5 + 3, so both states are divided by 256.
  // Their difference is then about 7.8e305, and the level comes out as 0 where the direct way gave
  // infinity.
  const double high = std::ldexp(states.high, -exponent), low = std::ldexp(states.low, -exponent);
  return std::ldexp(percent * (high - low) / 100 + low, exponent);
}

// The signed distance from b to a: 5.5 against 5 is 10 % for states of 0 and 5. The scale cancels
// in the quotient and need not be undone.
double PercentOfAmplitude(double a, double b, const StateLevelPair& states) {
  const RangeScale scale = RangeScale::For({a, b, states.high, states.low});
  return (scale.In(a) - scale.In(b)) * 100 / (scale.In(states.high) - scale.In(states.low));
}

HistogramGeometry::HistogramGeometry(double max, double min, int32_t bin_count) : bins(bin_count) {
  // Extremes of ±1e308 are finite but their difference is not. Halved first, they differ by 1e308.
  if (const double unscaled = (max - min) / bins; std::isinf(unscaled)) {
    scale = 0.5;
  } else if (unscaled == 0 || std::abs(unscaled) < std::numeric_limits<double>::min()) {
    scale = kLifted;
  }
  low = min * scale;
  width = (max * scale - low) / bins;
  bins_per_unit = 1 / width;
}

ErrorCode CheckWaveform(const SampledWaveform& waveform) {
  if (waveform.n < 1) return kErrEmptyWaveform;
  if (waveform.dt <= 0) return kErrMeasurementInterval;
  return waveform.x ? kOk : kErrEmptyWaveform;
}

ErrorCode WaveformMaxMin(const double* x, int32_t n, double* max, double* min) {
  if (n < 1) return kErrEmptyWaveform;
  const ValueRange range = RangeOfValues(x, n);
  *max = range.max;
  *min = range.min;
  return kOk;
}

void BuildHistogram(const double* x, int32_t n, const HistogramGeometry& geometry, int32_t* counts) {
  // Kept as a double so that a position is limited before the cast to an integer, which is
  // undefined for values out of range.
  const double last_bin = geometry.bins - 1;
  std::fill_n(counts, geometry.bins, 0);
  for (int32_t i = 0; i < n; ++i) {
    const double position = geometry.PositionOf(x[i]);
    // The maximum lies on the upper edge of the last bin: from 0 to 10 in 5 bins it has position 5
    // and is counted in bin 4. NaN fails the comparison and goes to bin 0, so the index stays
    // within the counts.
    ++counts[static_cast<int32_t>(position > 0 ? std::min(position, last_bin) : 0)];
  }
}

HistogramMode HistogramLowMode(const HistogramGeometry& geometry, const int32_t* counts) {
  // This bin is searched too, so the range holds at least one bin even if there is only one in
  // all.
  const int32_t* innermost = counts + static_cast<int32_t>(kLowModeEnd * geometry.bins);
  return ModeAt(std::max_element(counts, innermost + 1), geometry, counts);
}

HistogramMode HistogramHighMode(const HistogramGeometry& geometry, const int32_t* counts) {
  const int32_t bins = geometry.bins;
  const int32_t* innermost = counts + static_cast<int32_t>(kHighModeStart * bins);
  // Searches from the top down, as std::max_element returns the first of equal counts. A tie thus
  // goes to the outermost bin, as it does for the low mode.
  const auto fullest = std::max_element(std::reverse_iterator(counts + bins), std::reverse_iterator(innermost));
  return ModeAt(&*fullest, geometry, counts);
}

ErrorCode StateLevelsHistogramMode(const double* x, int32_t n, int32_t bins, int32_t* counts, StateLevelPair* states) {
  double max, min;
  QUERN_TRY(HistogramBetweenExtremes(x, n, bins, counts, &max, &min));
  // Must have the same arguments as the geometry the counts were built with, or the bin centres
  // would not fit them.
  const HistogramGeometry geometry(max, min, bins);
  *states = {HistogramHighMode(geometry, counts).value, HistogramLowMode(geometry, counts).value};
  return kOk;
}

ErrorCode StateLevelsHistogramAuto(const double* x, int32_t n, int32_t bins, int32_t* counts, int32_t* method_used,
                                   StateLevelPair* states, uint32_t flag) {
  *method_used = kStateLevelsAutomatic;
  double max, min;
  QUERN_TRY(HistogramBetweenExtremes(x, n, bins, counts, &max, &min));

  const HistogramGeometry geometry(max, min, bins);
  const HistogramMode high = HistogramHighMode(geometry, counts), low = HistogramLowMode(geometry, counts);
  // Of 1000 samples, a mode needs at least 51.
  bool trust_high = high.count > kTrustedShare * n, trust_low = low.count > kTrustedShare * n;
  // With this flag one weak mode discards both, so that a mode is never paired with an extreme.
  // *method_used then tells the outcome, and TransMeasurement relies on it to see that the
  // extremes were used. Without the flag each state is chosen by itself and *method_used stays
  // automatic.
  if (flag == kStateFallbackBoth) {
    trust_high = trust_low = trust_high && trust_low;
    if (trust_high) *method_used = kStateLevelsHistogram;
  }
  *states = {trust_high ? high.value : max, trust_low ? low.value : min};
  return kOk;
}

ErrorCode StateLevelsCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t* method_used,
                          StateLevelPair* states) {
  *states = {};
  *method_used = -1;
  QUERN_TRY(CheckWaveform(waveform));
  if (options.flag > kStateFallbackBoth) return kErrInvalidSelector;
  if (options.method > kStateLevelsAutomatic) return kErrStateLevelMethod;

  *method_used = static_cast<int32_t>(options.method);
  // Needs neither bins nor counts, and accepts a constant waveform, for which the histogram
  // methods return kErrZeroAmplitude.
  if (options.method == kStateLevelsExtremes) {
    return WaveformMaxMin(waveform.x, waveform.n, &states->high, &states->low);
  }
  if (options.method == kStateLevelsHistogram) {
    return StateLevelsHistogramMode(waveform.x, waveform.n, options.bins, options.counts, states);
  }
  return StateLevelsHistogramAuto(waveform.x, waveform.n, options.bins, options.counts, method_used, states,
                                  options.flag);
}

// The units are left as they are, so percentages may pass through only once. With states of 0 and
// 5, a level of 50 becomes 2.5, and a second pass would make it 0.125.
void ConvertReferenceLevels(const StateLevelPair& states, reference_levels* levels) {
  if (levels->units == kReferenceAbsolute) return;
  for (double* level : {&levels->high, &levels->mid, &levels->low}) {
    *level = LevelAtPercent(*level, states);
  }
}

ErrorCode ConvertReferenceLevels(const SampledWaveform& waveform, const StateLevelOptions& options,
                                 reference_levels* levels) {
  // Absolute levels need no states, so the waveform and the options are not looked at.
  if (levels->units == kReferenceAbsolute) return kOk;
  int32_t method_used;
  StateLevelPair states;
  QUERN_TRY(StateLevelsCore(waveform, options, &method_used, &states));
  ConvertReferenceLevels(states, levels);
  return kOk;
}

}  // namespace quern
