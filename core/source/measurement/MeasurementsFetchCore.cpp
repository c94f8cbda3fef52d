// Each identifier is a row of a table: a measurement, and which of its results is wanted.

#include <functional>

#include "measurement/measure.h"

namespace quern {
namespace {

// Looks up a measurement by its identifier in a constant table and calls the function of that row,
// which stores one number. The functions share one signature by taking everything in a Request,
// and the templates are instantiated with the result they pick and, where needed, a method or a
// polarity. A Request holds copies of the options and the levels, which can be changed without
// touching the caller's, and pointers through which the times and the result reach the caller.
// Functions for states, pulses, cycles and transitions store a result before they return the
// status, while OfReferenceLevels stores none on failure.
struct Request {
  SampledWaveform waveform;
  // The copy still points to the caller's histogram counts, so a method that builds a histogram
  // overwrites them.
  StateLevelOptions options;
  int32_t number;
  // Held by value, as the measurements convert percentages to absolute levels in place.
  reference_levels levels;
  measurement_times* times;
  double* result;
};

template <uint32_t kMethod, auto kWanted>
ErrorCode OfStates(Request& request) {
  // The row decides the method, while the bins, the counts and the fallback flag remain the
  // caller's.
  request.options.method = kMethod;
  int32_t method_used;
  StateLevelPair states;
  // The states are cleared before anything is checked, so a failure stores 0 and not an
  // indeterminate value.
  const ErrorCode status = StateLevelsCore(request.waveform, request.options, &method_used, &states);
  *request.result = std::invoke(kWanted, states);
  return status;
}

// kWanted is a pointer to a member or, for Hysteresis, a function of the levels, and std::invoke
// takes either.
template <auto kWanted>
ErrorCode OfReferenceLevels(Request& request) {
  QUERN_TRY(ConvertReferenceLevels(request.waveform, request.options, &request.levels));
  *request.result = std::invoke(kWanted, request.levels);
  return kOk;
}

ErrorCode Hysteresis(Request& request) {
  QUERN_TRY(OfReferenceLevels<ReferenceHysteresis>(request));
  // The negative value stays in *result beside the error.
  return *request.result < 0 ? kErrReferenceLevelOrder : kOk;
}

template <auto kWanted>
ErrorCode OfAllSamples(Request& request) {
  MeasuredCycle whole{};
  SpanRMSMean(0, request.waveform.n, request.waveform.x, &whole.rms, &whole.mean);
  *request.result = whole.*kWanted;
  return kOk;
}

ErrorCode RootSumSquares(Request& request) {
  SpanRootSumSquares(0, request.waveform.n, request.waveform.x, request.result);
  return kOk;
}

template <int32_t kPolarity, auto kWanted>
ErrorCode OfPulse(Request& request) {
  MeasuredPulse pulse;
  const ErrorCode status =
      PulseMeasBasic(request.waveform, request.options, request.number, kPolarity, &request.levels, &pulse);
  *request.result = pulse.*kWanted;
  return status;
}

ErrorCode Frequency(Request& request) {
  // A failure returns here, before the division. A period of 0.02 gives a frequency of 50.
  QUERN_TRY(OfPulse<kEdgeRising, &MeasuredPulse::period>(request));
  *request.result = 1 / *request.result;
  return kOk;
}

template <auto kWanted>
ErrorCode OfCycle(Request& request) {
  MeasuredCycle cycle;
  const ErrorCode status =
      CycleRMSAverageCore(request.waveform, request.options, request.number, kEdgeEither, &request.levels, &cycle);
  *request.result = cycle.*kWanted;
  // Stored whatever the status: a cycle too short to hold a sample gives an error and an RMS and
  // mean of 0, but its start and end are known.
  request.times->start = cycle.start;
  request.times->end = cycle.end;
  return status;
}

template <int32_t kPolarity, auto kWanted>
ErrorCode OfTransition(Request& request) {
  MeasuredTransition transition;
  // With kErrDuration the aberrations have already been found, so a preshoot or overshoot is still
  // stored beside the error.
  const ErrorCode status =
      TransMeasurement(request.waveform, request.options, request.number, kPolarity, &request.levels, &transition);
  *request.result = transition.*kWanted;
  request.times->start = transition.first_time;
  request.times->end = transition.second_time;
  return status;
}

// The side on which an aberration lies depends on the slope. A rising edge leaves the low state
// and reaches the high one, so its preshoot lies below and its overshoot above, and for a falling
// edge it is the other way round.
constexpr struct {
  int32_t id;
  ErrorCode (*measure)(Request&);
} kMeasurements[] = {
    {kMeasureMinimum, OfStates<kStateLevelsExtremes, &StateLevelPair::low>},
    {kMeasureMaximum, OfStates<kStateLevelsExtremes, &StateLevelPair::high>},
    {kMeasurePeakToPeak, OfStates<kStateLevelsExtremes, &StateLevelPair::amplitude>},
    {kMeasureHistogramLow, OfStates<kStateLevelsHistogram, &StateLevelPair::low>},
    {kMeasureHistogramHigh, OfStates<kStateLevelsHistogram, &StateLevelPair::high>},
    {kMeasureHistogramAmplitude, OfStates<kStateLevelsHistogram, &StateLevelPair::amplitude>},
    {kMeasureAutomaticHigh, OfStates<kStateLevelsAutomatic, &StateLevelPair::high>},
    {kMeasureAutomaticLow, OfStates<kStateLevelsAutomatic, &StateLevelPair::low>},
    {kMeasureAutomaticAmplitude, OfStates<kStateLevelsAutomatic, &StateLevelPair::amplitude>},
    {kMeasureLowReference, OfReferenceLevels<&reference_levels::low>},
    {kMeasureMidReference, OfReferenceLevels<&reference_levels::mid>},
    {kMeasureHighReference, OfReferenceLevels<&reference_levels::high>},
    {kMeasureHysteresis, Hysteresis},
    {kMeasureRms, OfAllSamples<&MeasuredCycle::rms>},
    {kMeasureMean, OfAllSamples<&MeasuredCycle::mean>},
    {kMeasurePeriod, OfPulse<kEdgeRising, &MeasuredPulse::period>},
    {kMeasureFrequency, Frequency},
    {kMeasureCycleRms, OfCycle<&MeasuredCycle::rms>},
    {kMeasureCycleMean, OfCycle<&MeasuredCycle::mean>},
    {kMeasureFallTime, OfTransition<kEdgeFalling, &MeasuredTransition::duration>},
    {kMeasureRiseTime, OfTransition<kEdgeRising, &MeasuredTransition::duration>},
    {kMeasureRootSumSquares, RootSumSquares},
    {kMeasurePositiveWidth, OfPulse<kEdgeRising, &MeasuredPulse::width>},
    {kMeasureNegativeWidth, OfPulse<kEdgeFalling, &MeasuredPulse::width>},
    {kMeasurePositiveDutyCycle, OfPulse<kEdgeRising, &MeasuredPulse::duty_cycle>},
    {kMeasureNegativeDutyCycle, OfPulse<kEdgeFalling, &MeasuredPulse::duty_cycle>},
    {kMeasureRisingPreshoot, OfTransition<kEdgeRising, &MeasuredTransition::pre_below>},
    {kMeasureFallingPreshoot, OfTransition<kEdgeFalling, &MeasuredTransition::pre_above>},
    {kMeasureRisingOvershoot, OfTransition<kEdgeRising, &MeasuredTransition::post_above>},
    {kMeasureFallingOvershoot, OfTransition<kEdgeFalling, &MeasuredTransition::post_below>},
    {kMeasurePositiveCentre, OfPulse<kEdgeRising, &MeasuredPulse::centre>},
    {kMeasureNegativeCentre, OfPulse<kEdgeFalling, &MeasuredPulse::centre>},
    {kMeasureRisingSlewRate, OfTransition<kEdgeRising, &MeasuredTransition::slew_rate>},
    {kMeasureFallingSlewRate, OfTransition<kEdgeFalling, &MeasuredTransition::slew_rate>},
};

}  // namespace

ErrorCode MeasurementsFetchCore(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t id,
                                int32_t number, const reference_levels& levels, measurement_times* times,
                                double* result) {
  // Only cycles and transitions have times. For the other measurements, and for an unknown
  // identifier, these zeros are what the caller gets.
  times->start = times->end = 0;
  Request request{waveform, options, number, levels, times, result};
  for (const auto& row : kMeasurements) {
    if (row.id == id) return row.measure(request);
  }
  // *result is left as it was.
  return kErrInvalidSelector;
}

}  // namespace quern
