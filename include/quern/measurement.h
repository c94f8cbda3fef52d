// State levels, and measurements of pulses, cycles and transitions.
//
// A waveform is an array of samples, the time t0 of the first and the interval dt between them. It is taken to move
// between a low and a high state, whose difference is its amplitude. Times are interpolated linearly between samples.
//
// These functions return their code. A failure does not turn the outputs into NaN: they are untouched after
// kErrMissingRecord, kErrHistogramBinCount, kErrOutOfMemory and a bad method in the settings, and otherwise 0 as far as
// they had not been found.

#ifndef QUERN_MEASUREMENT_H_
#define QUERN_MEASUREMENT_H_

#include "quern/status.h"
#include "quern/types.h"

// The histogram that one call site keeps between calls. The caller provides a slot, which is null at first, and passes
// it on every call; the library fills it and registers its content for the host's clean-up.
typedef struct pulse_workspace pulse_workspace;

// ---------------------------------------------------------------------------------------------------------------------
// State levels
// ---------------------------------------------------------------------------------------------------------------------

enum {
  // The centres of the fullest bins in the lower and the upper 40 % of the range, so that samples of 0 and 1 in ten
  // bins give 0.05 and 0.95.
  kStateLevelsHistogram = 0,
  // The minimum and the maximum.
  kStateLevelsExtremes = 1,
  // By histogram where the bin holds more than 5 % of the samples, else the extreme.
  kStateLevelsAutomatic = 2,
};

// The `flag` of every measurement: what the automatic method does if only one of its two bins is full enough. It
// takes the extreme for the other level alone, or for both.
enum { kStateFallbackEach = 0, kStateFallbackBoth = 1 };

// The two state levels and the amplitude; t0 plays no part. Levels further apart than the largest double, about
// 1.8e308, have an amplitude of +∞, from which the other measurements do not suffer. A first sample of NaN makes them
// NaN. Later ones are passed over by the extremes, and counted in the lowest bin.
// Codes: kErrHistogramBinCount for bins < 1, whatever the method; kErrEmptyWaveform; kErrMeasurementInterval for
// dt <= 0; kErrInvalidSelector for the flag; kErrStateLevelMethod; kErrZeroAmplitude for the histogram of a constant.
QUERN_API ErrorCode StateLevels(RealVector waveform, int32_t method, int32_t bins, pulse_workspace** slot, double* high,
                                double* low, double* amplitude, uint32_t flag, double t0, double dt);

// ---------------------------------------------------------------------------------------------------------------------
// Pulses, cycles and transitions
//
// `number` counts from 1. lowLevel, midLevel and highLevel receive the reference levels in the units of the waveform.
//
// Codes of all: kErrMissingRecord; kErrHistogramBinCount and kErrStateLevelMethod for the settings; kErrPulseNumber;
// kErrInvalidSelector for the polarity; those of StateLevels, if state levels are needed; kErrReferenceLevelOrder
// unless low <= mid <= high; kErrNonFinite if NaN or an infinity hides where a reference level is crossed, anywhere up
// to the end of cycle `number`.
// ---------------------------------------------------------------------------------------------------------------------

// Any units but kReferenceAbsolute are percent of the amplitude, above the low state.
enum { kReferenceAbsolute = 0, kReferencePercent = 1 };

typedef struct reference_levels {
  double high;
  double mid;
  double low;
  uint16_t units;
} reference_levels;

// How the state levels are found.
typedef struct measurement_settings {
  uint32_t method;
  int32_t bins;
} measurement_settings;

// The direction of a transition, or of the edge with which a pulse begins. Only a pulse can be of either.
enum { kEdgeEither = -1, kEdgeFalling = 0, kEdgeRising = 1 };

// Measures a pulse between two crossings of the mid level. A crossing counts once the waveform has been as far from
// that level as the nearer of the other two is, on the side opposite to the last time.
//
// The period runs from crossing 2·number − 1 to crossing 2·number + 1, whatever the polarity, and the duty cycle is the
// fraction width / period. With `singlePulse` set both are 0, and the waveform may end after the pulse. Absolute
// reference levels need no state levels, so that dt and the flag go unchecked.
// Codes: kErrTooFewCrossings.
QUERN_API ErrorCode PulseMeasEx(RealVector waveform, int32_t polarity, int32_t singlePulse, int32_t number,
                                const reference_levels* levels, const measurement_settings* settings,
                                pulse_workspace** slot, double* period, double* width, double* dutyCycle,
                                double* centre, double* lowLevel, double* midLevel, double* highLevel, uint32_t flag,
                                double t0, double dt);

// The same without `singlePulse`.
QUERN_API ErrorCode PulseMeas(RealVector waveform, int32_t polarity, int32_t number, const reference_levels* levels,
                              const measurement_settings* settings, pulse_workspace** slot, double* period,
                              double* width, double* dutyCycle, double* centre, double* lowLevel, double* midLevel,
                              double* highLevel, uint32_t flag, double t0, double dt);

// The mean and the RMS value over the period that PulseMeas finds, rounded to whole samples.
//
// Beware: levels in percent are converted within the caller's record, whose `units` stay. Fill it anew before each
// call.
// Codes: kErrTooFewCrossings.
QUERN_API ErrorCode CycleRMSAverage(RealVector waveform, int32_t number, reference_levels* levels,
                                    const measurement_settings* settings, pulse_workspace** slot, double* mean,
                                    double* rms, double* startTime, double* endTime, double* lowLevel, double* midLevel,
                                    double* highLevel, uint32_t flag, double t0, double dt);

// Measures a transition, from its last crossing of one outer reference level to its first crossing of the other. The
// slew rate is positive in both directions. State levels are always needed.
//
// The four aberrations say how far the waveform goes below and above its state before and after the transition, in
// percent of the amplitude. They look as far as half way to the neighbouring transition, or to the end of the waveform;
// kStateFallbackBoth also limits them to three times the transition's length. Under kStateLevelsExtremes, and under
// kStateLevelsAutomatic with kStateFallbackBoth, they are always taken about the levels of the histogram, and so are
// not finite for a single bin. A NaN in their windows is passed over, and a window of nothing but NaN gives NaN.
//
// Beware: levels in percent are converted within the caller's record, whose `units` stay. Fill it anew before each
// call.
// Codes: kErrZeroAmplitude for a constant; kErrReferenceLevelOrder also for low = high; kErrTooFewEdges;
// kErrDuration if the two crossings cannot be told apart, whose times are then given as if dt were 1.
QUERN_API ErrorCode TransMeas(RealVector waveform, int32_t polarity, int32_t number, reference_levels* levels,
                              const measurement_settings* settings, pulse_workspace** slot, double* slewRate,
                              double* duration, double* firstTime, double* secondTime, double* lowLevel,
                              double* midLevel, double* highLevel, double* preBelow, double* preAbove,
                              double* postBelow, double* postAbove, uint32_t flag, double t0, double dt);

// ---------------------------------------------------------------------------------------------------------------------
// Measurement by identifier
// ---------------------------------------------------------------------------------------------------------------------

enum {
  kMeasureMinimum = 0,
  kMeasureMaximum = 1,
  kMeasurePeakToPeak = 2,
  kMeasureHistogramLow = 3,
  kMeasureHistogramHigh = 4,
  kMeasureHistogramAmplitude = 5,
  kMeasureAutomaticHigh = 6,  // Here the high level comes first.
  kMeasureAutomaticLow = 7,
  kMeasureAutomaticAmplitude = 8,
  kMeasureLowReference = 9,
  kMeasureMidReference = 10,
  kMeasureHighReference = 11,
  kMeasureHysteresis = 12,  // min(high − mid, mid − low). If negative, it is stored with kErrReferenceLevelOrder.
  kMeasureRms = 13,
  kMeasureMean = 14,
  kMeasurePeriod = 15,
  kMeasureFrequency = 16,
  kMeasureCycleRms = 17,
  kMeasureCycleMean = 18,
  kMeasureFallTime = 19,
  kMeasureRiseTime = 20,
  kMeasureRootSumSquares = 21,
  kMeasurePositiveWidth = 22,
  kMeasureNegativeWidth = 23,
  kMeasurePositiveDutyCycle = 24,
  kMeasureNegativeDutyCycle = 25,
  kMeasureRisingPreshoot = 26,    // Below the low state.
  kMeasureFallingPreshoot = 27,   // Above the high state.
  kMeasureRisingOvershoot = 28,   // Above the high state.
  kMeasureFallingOvershoot = 29,  // Below the low state.
  kMeasurePositiveCentre = 30,
  kMeasureNegativeCentre = 31,
  kMeasureRisingSlewRate = 32,
  kMeasureFallingSlewRate = 33,
};

// The times between which a cycle or a transition was measured; 0 for any other measurement.
typedef struct measurement_times {
  double start;
  double reserved;  // Never written.
  double end;
} measurement_times;

// One measurement of the n samples at x, as the functions above make it with kStateFallbackEach. It keeps nothing, and
// does not read its first parameter. The result is untouched after kErrEmptyWaveform, kErrMeasurementInterval and an
// unknown id too, and if a reference level that is asked for cannot be converted.
// Codes: kErrEmptyWaveform; kErrMeasurementInterval; kErrMissingRecord; kErrHistogramBinCount; kErrStateLevelMethod;
// kErrInvalidSelector for the id; those of the measurement.
QUERN_API ErrorCode measurements_fetch(int32_t unused, int32_t id, const reference_levels* levels,
                                       const measurement_settings* settings, int32_t number, const double* x, int32_t n,
                                       double* result, measurement_times* times, double t0, double dt);

// measurements_fetch has no state to make, release or reset, so these do nothing and return 0.
QUERN_API ErrorCode measurements_create(void);
QUERN_API ErrorCode measurements_destroy(void);
QUERN_API ErrorCode measurements_clear(void);

#endif  // QUERN_MEASUREMENT_H_
