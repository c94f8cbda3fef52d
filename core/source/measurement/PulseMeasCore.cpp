// Pulses and cycles, from the crossings of the mid reference level.

#include <algorithm>
#include <cmath>

#include "measurement/edges.h"
#include "measurement/measure.h"

namespace quern {
namespace {

// In samples. A single pulse has no period.
struct PulsePositions {
  // The period runs from the first crossing kept to the third, even if `start` is the second.
  double start, end, period;
};

ErrorCode LocatePulse(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                      int32_t polarity, bool single_pulse, reference_levels* levels, PulsePositions* pulse) {
  if (number < 1) return kErrPulseNumber;
  if (polarity < kEdgeEither || polarity > kEdgeRising) return kErrInvalidSelector;
  QUERN_TRY(ConvertReferenceLevels(waveform, options, levels));
  const double mid = levels->mid, hysteresis = ReferenceHysteresis(*levels);
  if (hysteresis < 0) return kErrReferenceLevelOrder;

  CycleEdges edges(number);
  // With equal low and high levels the two crossings of an edge coincide, so the first one serves
  // below. For a mid level of 2.5 and a hysteresis of 0.5, a falling edge is armed from 3 up and a
  // rising one from 2 down, and noise between 2.2 and 2.8 arms neither.
  QUERN_TRY(edges.Find(waveform, {mid - hysteresis, mid, mid, mid + hysteresis}));
  // Edges alternate in slope, so the next one ends the pulse.
  const int32_t leading = edges.OffsetOf(polarity), trailing = leading + 1;
  // Edges are kept in order, so if the last one needed is there, `position` can dereference the
  // earlier ones.
  if (!edges.At(single_pulse ? trailing : 2)) return kErrTooFewCrossings;

  const auto position = [&edges](int32_t offset) { return edges.At(offset)->first.position; };
  *pulse = {position(leading), position(trailing), single_pulse ? 0 : position(2) - position(0)};
  return kOk;
}

int32_t NearestSample(double position) { return static_cast<int32_t>(std::lround(position)); }

}  // namespace

ErrorCode PulseMeasCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                        int32_t polarity, bool single_pulse, reference_levels* levels, MeasuredPulse* pulse) {
  *pulse = {};
  PulsePositions at;
  QUERN_TRY(LocatePulse(waveform, options, number, polarity, single_pulse, levels, &at));
  const double width = at.end - at.start;
  pulse->width = width * waveform.dt;
  pulse->centre = waveform.TimeAt((at.start + at.end) / 2);
  if (!single_pulse) {
    pulse->period = at.period * waveform.dt;
    // A fraction, not a percentage: crossings at 10, 35 and 110 give 25 / 100 = 0.25.
    pulse->duty_cycle = width / at.period;
  }
  return kOk;
}

ErrorCode CycleRMSAverageCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                              int32_t polarity, reference_levels* levels, MeasuredCycle* cycle) {
  *cycle = {};
  PulsePositions at;
  QUERN_TRY(LocatePulse(waveform, options, number, polarity, false, levels, &at));
  cycle->start = waveform.TimeAt(at.start);
  cycle->end = waveform.TimeAt(at.start + at.period);

  const int32_t length = NearestSample(at.period);
  // A period below half a sample rounds to 0, and the mean would divide by that.
  if (length == 0) return kErrNoCompleteCycle;
  // A cycle that starts at the second crossing can run past the waveform, so the span is moved
  // back. With n = 100, a start of 55 and a period of 60, it covers samples 40 to 99.
  const int32_t first = std::min(NearestSample(at.start), waveform.n - length);
  SpanRMSMean(first, first + length, waveform.x, &cycle->rms, &cycle->mean);
  return kOk;
}

}  // namespace quern
