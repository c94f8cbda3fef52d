// State levels as the modes of a histogram or as the extremes. IEEE Std 181, on transitions and pulses, has the terms.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frame/arrays.h"
#include "measurement/levels.h"

namespace quern {
namespace {

// The parts of the range in which the low mode ends and the high one begins.
constexpr double kLowModeEnd = 0.4;
constexpr double kHighModeStart = 0.6;

// The automatic method trusts a mode that holds more than this share of the samples.
constexpr double kTrustedShare = 0.05;

HistogramMode ModeAt(const int32_t* bin, int32_t bins, const int32_t* counts, double max, double min) {
  const double width = (max - min) / bins;
  return {std::fma(static_cast<double>(bin - counts), width, width * 0.5 + min), *bin};
}

ErrorCode HistogramBetweenExtremes(const double* x, int32_t n, int32_t bins, int32_t* counts, double* max,
                                   double* min) {
  if (bins < 1) return kErrHistogramBinCount;
  QUERN_TRY(WaveformMaxMin(x, n, max, min));
  if (*max - *min <= 0) return kErrZeroAmplitude;
  BuildHistogram(x, n, bins, counts, *max - *min, *min);
  return kOk;
}

}  // namespace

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

void BuildHistogram(const double* x, int32_t n, int32_t bins, int32_t* counts, double range, double min) {
  const double bins_per_unit = 1 / (range / bins), last_bin = bins - 1;
  std::fill_n(counts, bins, 0);
  for (int32_t i = 0; i < n; ++i) {
    const double position = (x[i] - min) * bins_per_unit;
    ++counts[static_cast<int32_t>(position > 0 ? std::min(position, last_bin) : 0)];
  }
}

HistogramMode HistogramLowMode(int32_t bins, const int32_t* counts, double max, double min) {
  const int32_t* innermost = counts + static_cast<int32_t>(kLowModeEnd * bins);
  return ModeAt(std::max_element(counts, innermost + 1), bins, counts, max, min);
}

HistogramMode HistogramHighMode(int32_t bins, const int32_t* counts, double max, double min) {
  const int32_t* innermost = counts + static_cast<int32_t>(kHighModeStart * bins);
  const auto fullest = std::max_element(std::reverse_iterator(counts + bins), std::reverse_iterator(innermost));
  return ModeAt(&*fullest, bins, counts, max, min);
}

ErrorCode StateLevelsHistogramMode(const double* x, int32_t n, int32_t bins, int32_t* counts, StateLevelPair* states) {
  double max, min;
  QUERN_TRY(HistogramBetweenExtremes(x, n, bins, counts, &max, &min));
  *states = {HistogramHighMode(bins, counts, max, min).value, HistogramLowMode(bins, counts, max, min).value};
  return kOk;
}

ErrorCode StateLevelsHistogramAuto(const double* x, int32_t n, int32_t bins, int32_t* counts, int32_t* method_used,
                                   StateLevelPair* states, uint32_t flag) {
  *method_used = kStateLevelsAutomatic;
  double max, min;
  QUERN_TRY(HistogramBetweenExtremes(x, n, bins, counts, &max, &min));

  const HistogramMode high = HistogramHighMode(bins, counts, max, min), low = HistogramLowMode(bins, counts, max, min);
  bool trust_high = high.count > kTrustedShare * n, trust_low = low.count > kTrustedShare * n;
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
  if (options.method == kStateLevelsExtremes) {
    return WaveformMaxMin(waveform.x, waveform.n, &states->high, &states->low);
  }
  if (options.method == kStateLevelsHistogram) {
    return StateLevelsHistogramMode(waveform.x, waveform.n, options.bins, options.counts, states);
  }
  return StateLevelsHistogramAuto(waveform.x, waveform.n, options.bins, options.counts, method_used, states,
                                  options.flag);
}

void ConvertReferenceLevels(const StateLevelPair& states, reference_levels* levels) {
  if (levels->units == kReferenceAbsolute) return;
  for (double* level : {&levels->high, &levels->mid, &levels->low}) {
    *level = *level * states.amplitude() / 100 + states.low;
  }
}

ErrorCode ConvertReferenceLevels(const SampledWaveform& waveform, const StateLevelOptions& options,
                                 reference_levels* levels) {
  if (levels->units == kReferenceAbsolute) return kOk;
  int32_t method_used;
  StateLevelPair states;
  QUERN_TRY(StateLevelsCore(waveform, options, &method_used, &states));
  ConvertReferenceLevels(states, levels);
  return kOk;
}

}  // namespace quern
