// Waveforms, patterns, noise and shuffles.
//
// A generator sizes `out` to `samples` values and fills it. Unless it says otherwise, it reports kErrEmptyInput for
// fewer than one sample, and a real parameter that is NaN is no error.

#ifndef QUERN_GENERATION_H_
#define QUERN_GENERATION_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Periodic waveforms
//
// `frequency` is in cycles a sample. `phase` is in degrees: on entry that of the first sample, and on return that of
// the sample after the last, in [0, 360]. Pass it back to continue the wave, which then agrees with one long call to
// rounding. An error leaves it as it was.
// ---------------------------------------------------------------------------------------------------------------------

// amplitude·sin(phase), by a recurrence that starts afresh from the exact phase every 64 samples. It drifts most near a
// frequency of ¼ or ¾, and there by about 3e-13 of the amplitude.
QUERN_API HostStatus SineWaveWBK(RealVector out, const int32_t* samples, const double* amplitude,
                                 const double* frequency, double* phase, ErrorCode* errorOut);

// +amplitude for the first `duty` percent of each period, and −amplitude for the rest.
QUERN_API HostStatus SquareWaveWBK(RealVector out, const int32_t* samples, const double* amplitude,
                                   const double* frequency, double* phase, const double* duty, ErrorCode* errorOut);

// 0 at 0°, +amplitude at 90° and −amplitude at 270°.
QUERN_API HostStatus TriangleWaveWBK(RealVector out, const int32_t* samples, const double* amplitude,
                                     const double* frequency, double* phase, ErrorCode* errorOut);

// Rises through 0 at 0°, and jumps from +amplitude to −amplitude at 180°.
QUERN_API HostStatus SawtoothWaveWBK(RealVector out, const int32_t* samples, const double* amplitude,
                                     const double* frequency, double* phase, ErrorCode* errorOut);

// How a wave is read between the entries of its table. Any other value counts as kWaveTableHold.
enum { kWaveTableHold = 0, kWaveTableLinear = 1 };

// `amplitude` times the wave of which `table` holds one period. The position in the table is accumulated from sample to
// sample, so with kWaveTableHold rounding can leave it just short of an entry and give the one before. An empty table
// gives zeros and the phase 0.
// Codes: kErrNonFinite if the phase or the frequency is not finite, or so large that the position overflows.
QUERN_API HostStatus ArbitraryWaveWBK(RealVector out, const int32_t* samples, const double* amplitude,
                                      const double* frequency, double* phase, RealVector table,
                                      const int32_t* interpolation, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Patterns
// ---------------------------------------------------------------------------------------------------------------------

// A sine whose frequency, in cycles a sample, moves linearly from `startFrequency` at the first sample to
// `endFrequency` just after the last.
QUERN_API HostStatus ChirpWBK(RealVector out, const int32_t* samples, const double* amplitude,
                              const double* startFrequency, const double* endFrequency, ErrorCode* errorOut);

// `cycles` periods of the wave of SineWaveWBK, from `phase` degrees.
QUERN_API HostStatus SinePtrn(RealVector out, const int32_t* samples, const double* amplitude, const double* phase,
                              const double* cycles, ErrorCode* errorOut);

// `amplitude` for the first `duty` percent of each period, and 0 for the rest. The period samples/cycles and its high
// part are each rounded to whole samples, so the number of periods is only near `cycles`.
// Codes: kErrCycleCount unless 0 < cycles <= ⌊samples/2⌋; then kErrDutyCycle unless duty > 0.
QUERN_API HostStatus Square(RealVector out, const int32_t* samples, const double* amplitude, const double* duty,
                            const double* cycles, ErrorCode* errorOut);

// Zeros, but for `amplitude` at the index `delay`.
// Codes: kErrIndexOutOfRange.
QUERN_API HostStatus ImpulsePtrn(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* delay,
                                 ErrorCode* errorOut);

// Zeros, but for `width` samples of `amplitude` from the index `delay` on.
// Codes: kErrPulseDoesNotFit.
QUERN_API HostStatus PulsePtrn(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* delay,
                               const int32_t* width, ErrorCode* errorOut);

// amplitude·sin(πt)/(πt) at t = i·dt − delay.
// Codes: kErrSampleInterval for dt <= 0.
QUERN_API HostStatus SincWave(RealVector out, const int32_t* samples, const double* amplitude, const double* delay,
                              const double* dt, ErrorCode* errorOut);

// Whether the steps of a ramp have equal differences or equal ratios.
enum { kRampLinear = 0, kRampLogarithmic = 1 };

// From `start` to exactly `end`, or to one step before it if `excludeEnd` is not 0.
// Codes: kErrEmptyRamp for no samples with the end excluded; kErrNeedTwoValues for fewer than two with the end
// included, unless there is one and start = end; kErrInvalidSelector; kErrNotPositive for an end of a logarithmic ramp.
QUERN_API ErrorCode RampPtrn85(RealVector out, int32_t samples, uint32_t excludeEnd, uint32_t mode, double start,
                               double end);

// The linear ramp, and the linear ramp that includes its end. RampPtrn returns 0 even after a failed resize.
QUERN_API ErrorCode RampPtrn80(RealVector out, int32_t samples, uint32_t excludeEnd, double start, double end);
QUERN_API HostStatus RampPtrn(RealVector out, const int32_t* samples, const double* start, const double* end,
                              ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Pulse shapes
//
// An empty x receives the pulse at the times t = i·dt − delay. An x that is not empty holds the times itself, which the
// pulse replaces; `samples`, `dt` and `delay` are then ignored. So empty an array before you use it again as an output.
// Codes: kErrSampleInterval for dt <= 0.
// ---------------------------------------------------------------------------------------------------------------------

// A triangle on a base of `width`, with its apex at the fraction `skew` of the base. It starts at t = 0, except that on
// the caller's own times its base is centred on 0.
// Codes: kErrNotPositive for the width; kErrProbability for a skew outside [0, 1].
QUERN_API ErrorCode AperiodTriangleH(RealVector x, int32_t samples, double amplitude, double delay, double dt,
                                     double width, double skew);

// The derivative of a Gaussian, rising through t = 0, with the extremes ±amplitude and its spectrum's peak at
// `centreFrequency`.
// Codes: kErrNotPositive for the frequency.
QUERN_API ErrorCode GaussMonopulseH(RealVector x, int32_t samples, double dt, double delay, double centreFrequency,
                                    double amplitude);

// A cosine under a Gaussian envelope, whose spectrum is `attenuation` decibels down at the edges of a band of the width
// bandwidth·centreFrequency.
// Codes: kErrNotPositive for any of those three.
QUERN_API ErrorCode GaussPulseH(RealVector x, int32_t samples, double amplitude, double delay, double dt,
                                double centreFrequency, double bandwidth, double attenuation);

// amplitude·sin(order·t/2) / (order·sin(t/2)), and its limit ±amplitude at the multiples of 2π.
// Codes: kErrNotPositive for the order.
QUERN_API ErrorCode PeriodicSincH(RealVector x, int32_t samples, int32_t order, double amplitude, double dt,
                                  double delay);

// ---------------------------------------------------------------------------------------------------------------------
// Modulators
//
// Each replaces the n deviations in `data` by a modulated sine of amplitude 1, sampled every `dt`, and returns 0.
//
//   state   The carrier's angle in radians, divided by dt. Start with 0 and pass it back. It advances before each
//           sample, so the first is already one step on.
//   peak    The deviation of the largest magnitude so far, with its sign. Start with 0 and pass it back.
//   phase   Receives the phase of the last sample in degrees. It is right modulo 360, but often lies above 360.
// ---------------------------------------------------------------------------------------------------------------------

// The deviations are frequencies, in the unit of the carrier's.
QUERN_API ErrorCode FreqMod(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                            double carrierFrequency);

// The deviations are phases in degrees.
QUERN_API ErrorCode PhasMod(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                            double carrierFrequency);

// ---------------------------------------------------------------------------------------------------------------------
// Noise
//
// All randomness comes from the Wichmann-Hill generator, whose state the caller keeps. A positive `seed` starts a
// sequence, and any other continues from the state. Seeded sequences are the same draw for draw on every platform,
// apart from the rounding of the maths library's logarithms, exponentials and trigonometric functions.
//
// A state of zeros never leaves zero: seed it once. Its every draw is 0, which makes constant "noise" with status 0
// where no code is listed below. The seeding is weak, too: a multiple of 16384 sets only one of the three words, for a
// period of 30268, and a few of those, such as 47333376, lead to the state of zeros. A seed above 12,558,383 overflows
// the generator's first 32-bit product, and its sequence goes on from the wrapped value.
// ---------------------------------------------------------------------------------------------------------------------

// Laid out like an array of three words.
typedef struct RandomState {
  int32_t s1;
  int32_t s2;
  int32_t s3;
} RandomState;

// Uniform in [−amplitude, amplitude).
QUERN_API HostStatus white(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* seed,
                           ErrorCode* errorOut, RandomState* state);

// Normal deviates come in pairs; this keeps the second for the next call. A positive seed clears it.
typedef struct GaussSpare {
  int32_t haveSpare;
  double spare;
} GaussSpare;

// Normal, with mean 0 and the standard deviation `sigma`.
// Codes: kErrInternal for a state of zeros.
QUERN_API HostStatus Gauss(RealVector out, const int32_t* samples, const double* sigma, const int32_t* seed,
                           ErrorCode* errorOut, RandomState* state, GaussSpare* spare);

// One period of a sum of cosines with random phases: every harmonic below the Nyquist frequency, each with the given
// amplitude. Each phase is a whole number of radians, less than 32768 in size. If it finds no scratch memory, it
// returns kErrOutOfMemory besides storing it.
QUERN_API HostStatus PeriodNoise(const int32_t* samples, const double* amplitude, const int32_t* seed, RealVector out,
                                 ErrorCode* errorOut, RandomState* state);

// Gamma deviates of unit scale: the time to wait for `order` events that come at a rate of 1.
// Codes: kErrInvalidSelector for an order below 1; kErrInternal for a state of zeros.
QUERN_API ErrorCode GammaNoiseH(RealVector out, int32_t samples, int32_t order, int32_t seed, RandomState* state);

// Poisson deviates.
// Codes: kErrInvalidSelector for a mean that is negative or not finite.
QUERN_API ErrorCode PoissonNoiseH(RealVector out, int32_t samples, int32_t seed, RandomState* state, double mean);

// The constants of the last call that drew by rejection. What it holds on entry does not matter.
typedef struct BinomialCache {
  double p;  // The lesser of the two probabilities.
  double q;
  double logP;
  double logQ;
  double n;
  double lnGammaN1;  // ln n!
  int32_t nOld;
} BinomialCache;

// The successes in `trials` trials of the probability p. From 25 trials on, if less than one success or less than one
// failure is to be expected, their number is drawn from the Poisson approximation.
// Codes: kErrInvalidSelector for negative trials, or unless 0 <= p <= 1.
QUERN_API ErrorCode BinomialNoiseH(UnsignedVector out, int32_t samples, int32_t trials, int32_t seed,
                                   RandomState* state, BinomialCache* cache, double p);

// ---------------------------------------------------------------------------------------------------------------------
// Shuffles
//
// `seed` and `state` are as for noise. Pass a nonzero `fisherYates` for an unbiased shuffle. With 0, and in the forms
// without that parameter, each element in turn is swapped with any of the n, which favours some orders.
// ---------------------------------------------------------------------------------------------------------------------

// Shuffles `data` in place, so that data[k] is the element that was at indices[k].
// Codes: kErrEmptyInput. Every error empties `data` too.
QUERN_API ErrorCode RiffleArrayDBL2012_head(RealVector data, IntVector indices, int32_t seed, RandomState* state,
                                            uint32_t fisherYates);
QUERN_API ErrorCode RiffleArrayCDB2012_head(ComplexVector data, IntVector indices, int32_t seed, RandomState* state,
                                            uint32_t fisherYates);
QUERN_API ErrorCode RiffleArrayInt2012_head(IntVector data, IntVector indices, int32_t seed, RandomState* state,
                                            uint32_t fisherYates);
QUERN_API ErrorCode RiffleArrayDBL_head(RealVector data, IntVector indices, int32_t seed, RandomState* state);
QUERN_API ErrorCode RiffleArrayCDB_head(ComplexVector data, IntVector indices, int32_t seed, RandomState* state);
QUERN_API ErrorCode RiffleArrayInt_head(IntVector data, IntVector indices, int32_t seed, RandomState* state);

// The numbers 0 to n − 1 in random order.
QUERN_API ErrorCode RiffleIntNum2012_head(IntVector out, int32_t n, int32_t seed, RandomState* state,
                                          uint32_t fisherYates);
QUERN_API ErrorCode RiffleIntNum_head(IntVector out, int32_t n, int32_t seed, RandomState* state);

#endif  // QUERN_GENERATION_H_
