/*
 * Measures state levels, pulses, cycles and transitions of a sampled waveform. The waveform and
 * its t0 and dt are packed into a SampledWaveform, the settings into StateLevelOptions, and the
 * core's result record is then spread over the caller's output pointers. The histogram counts live
 * in a workspace that the caller keeps between calls through slot, except in measurements_fetch,
 * which allocates its own for the call. Validation and workspace setup come first, and a failure
 * there returns before any measurement output is written.
 */
#include "measurement/measure.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "measurement/workspace.h"
#include "quern/measurement.h"

namespace {

using quern::SampledWaveform;
using quern::StateLevelOptions;

SampledWaveform Sampled(RealVector waveform, double t0, double dt) { return {Data(waveform), Count(waveform), t0, dt}; }

// Null records are ruled out first because the later tests read through settings. At least one bin
// is required, and bins also sets the size of the counts buffer.
ErrorCode CheckRecords(const reference_levels* levels, const measurement_settings* settings) {
  if (!levels || !settings) return kErrMissingRecord;
  if (settings->bins < 1) return kErrHistogramBinCount;
  return settings->method > kStateLevelsAutomatic ? kErrStateLevelMethod : kOk;
}

// What every measurement with reference levels and a slot begins with.
ErrorCode Prepare(const reference_levels* levels, const measurement_settings* settings, pulse_workspace** slot,
                  uint32_t flag, StateLevelOptions* options) {
  // The records must pass before the next step, which reads settings->bins to size the workspace.
  QUERN_TRY(CheckRecords(levels, settings));
  // The counts pointer is read from the slot after this call, since reserving may put a different
  // workspace or buffer there.
  QUERN_TRY(quern::ReservePulseWorkspace(slot, settings->bins));
  *options = {settings->method, settings->bins, (*slot)->counts, flag};
  return kOk;
}

// Callers list their outputs in the order low, mid, high; all three are doubles, so a swapped pair
// would compile unnoticed.
void StoreLevels(reference_levels levels, double* low, double* mid, double* high) {
  *low = levels.low;
  *mid = levels.mid;
  *high = levels.high;
}

}  // namespace

// Takes method and bins directly instead of a settings record, so it can't go through Prepare and
// does its own bin check and reservation. The outputs run high, then low, the reverse of the order
// in StoreLevels.
ErrorCode StateLevels(RealVector waveform, int32_t method, int32_t bins, pulse_workspace** slot, double* high,
                      double* low, double* amplitude, uint32_t flag, double t0, double dt) {
  if (bins < 1) return kErrHistogramBinCount;
  QUERN_TRY(quern::ReservePulseWorkspace(slot, bins));
  // The braces don't allow a narrowing conversion, so the signed method needs an explicit cast.
  const StateLevelOptions options{static_cast<uint32_t>(method), bins, (*slot)->counts, flag};
  int32_t method_used;
  quern::StateLevelPair states;
  // The core's status is held back until the outputs are stored, so they are written after a
  // failed measurement too. method_used receives the method the core reports and isn't passed on
  // to the caller.
  const ErrorCode status = quern::StateLevelsCore(Sampled(waveform, t0, dt), options, &method_used, &states);
  *high = states.high;
  *low = states.low;
  *amplitude = states.amplitude();
  return status;
}

ErrorCode PulseMeasEx(RealVector waveform, int32_t polarity, int32_t singlePulse, int32_t number,
                      const reference_levels* levels, const measurement_settings* settings, pulse_workspace** slot,
                      double* period, double* width, double* dutyCycle, double* centre, double* lowLevel,
                      double* midLevel, double* highLevel, uint32_t flag, double t0, double dt) {
  StateLevelOptions options;
  QUERN_TRY(Prepare(levels, settings, slot, flag, &options));
  // levels is const here but the core takes a record it can modify, so it works on a copy. The
  // caller's record keeps its values, and the levels in the copy are returned through the three
  // level outputs.
  reference_levels converted = *levels;
  quern::MeasuredPulse pulse;
  const ErrorCode status =
      quern::PulseMeasCore(Sampled(waveform, t0, dt), options, number, polarity, singlePulse != 0, &converted, &pulse);
  *period = pulse.period;
  *width = pulse.width;
  *dutyCycle = pulse.duty_cycle;
  *centre = pulse.centre;
  StoreLevels(converted, lowLevel, midLevel, highLevel);
  return status;
}

ErrorCode PulseMeas(RealVector waveform, int32_t polarity, int32_t number, const reference_levels* levels,
                    const measurement_settings* settings, pulse_workspace** slot, double* period, double* width,
                    double* dutyCycle, double* centre, double* lowLevel, double* midLevel, double* highLevel,
                    uint32_t flag, double t0, double dt) {
  // The 0 is singlePulse, which PulseMeasEx turns into false.
  return PulseMeasEx(waveform, polarity, 0, number, levels, settings, slot, period, width, dutyCycle, centre, lowLevel,
                     midLevel, highLevel, flag, t0, dt);
}

ErrorCode CycleRMSAverage(RealVector waveform, int32_t number, reference_levels* levels,
                          const measurement_settings* settings, pulse_workspace** slot, double* mean, double* rms,
                          double* startTime, double* endTime, double* lowLevel, double* midLevel, double* highLevel,
                          uint32_t flag, double t0, double dt) {
  StateLevelOptions options;
  QUERN_TRY(Prepare(levels, settings, slot, flag, &options));
  quern::MeasuredCycle cycle;
  // There is no polarity parameter, so kEdgeEither is fixed here. levels is the caller's own
  // record, not a copy as in PulseMeasEx, so changes the core makes to it remain visible after the
  // call.
  const ErrorCode status =
      quern::CycleRMSAverageCore(Sampled(waveform, t0, dt), options, number, kEdgeEither, levels, &cycle);
  *mean = cycle.mean;
  *rms = cycle.rms;
  *startTime = cycle.start;
  *endTime = cycle.end;
  StoreLevels(*levels, lowLevel, midLevel, highLevel);
  return status;
}

ErrorCode TransMeas(RealVector waveform, int32_t polarity, int32_t number, reference_levels* levels,
                    const measurement_settings* settings, pulse_workspace** slot, double* slewRate, double* duration,
                    double* firstTime, double* secondTime, double* lowLevel, double* midLevel, double* highLevel,
                    double* preBelow, double* preAbove, double* postBelow, double* postAbove, uint32_t flag, double t0,
                    double dt) {
  StateLevelOptions options;
  QUERN_TRY(Prepare(levels, settings, slot, flag, &options));
  quern::MeasuredTransition transition;
  // As in CycleRMSAverage, the core gets the caller's own levels record, and StoreLevels reads it
  // afterwards. That order matters: reading it earlier would return the levels as they were passed
  // in.
  const ErrorCode status =
      quern::TransMeasurement(Sampled(waveform, t0, dt), options, number, polarity, levels, &transition);
  *slewRate = transition.slew_rate;
  *duration = transition.duration;
  *firstTime = transition.first_time;
  *secondTime = transition.second_time;
  *preBelow = transition.pre_below;
  *preAbove = transition.pre_above;
  *postBelow = transition.post_below;
  *postAbove = transition.post_above;
  StoreLevels(*levels, lowLevel, midLevel, highLevel);
  return status;
}

ErrorCode measurements_fetch(int32_t /*unused*/, int32_t id, const reference_levels* levels,
                             const measurement_settings* settings, int32_t number, const double* x, int32_t n,
                             double* result, measurement_times* times, double t0, double dt) {
  const SampledWaveform waveform{x, n, t0, dt};
  // The waveform is checked before the records, so a bad waveform together with a null record
  // reports the waveform's error.
  QUERN_TRY(quern::CheckWaveform(waveform));
  QUERN_TRY(CheckRecords(levels, settings));
  // CheckRecords has already ensured that bins is at least 1. The buffer belongs to this call, so
  // there is no slot for the caller to keep.
  const quern::Scratch<int32_t> counts(settings->bins);
  if (!counts) return kErrOutOfMemory;
  // The fallback flag is fixed here, whereas the other measurements take theirs from the caller.
  const StateLevelOptions options{settings->method, settings->bins, counts, kStateFallbackEach};
  return quern::MeasurementsFetchCore(waveform, options, id, number, *levels, times, result);
}

// Nothing is kept between calls to measurements_fetch, so creating, destroying and clearing have
// no work to do and report success.
ErrorCode measurements_create() { return kOk; }
ErrorCode measurements_destroy() { return kOk; }
ErrorCode measurements_clear() { return kOk; }
