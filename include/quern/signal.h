// Convolution, correlation, resampling and other operations on sampled signals.
//
// Unless a function says otherwise, an output must not be one of its inputs.

#ifndef QUERN_SIGNAL_H_
#define QUERN_SIGNAL_H_

#include "quern/status.h"
#include "quern/transform.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Convolution and correlation
//
// `algorithm` is kConvolutionDirect or kConvolutionFft. Each reports kErrEmptyInput for an empty input and
// kErrInvalidSelector for an unknown algorithm, normalisation or mode. Those that take `errorOut` always return 0.
// The inputs of the transforms, and those of a normalised correlation, are first brought into range by powers of two,
// so that inputs anywhere in the range of doubles give a result that lies in it, by either algorithm.
// ---------------------------------------------------------------------------------------------------------------------

// What each value of a correlation is divided by.
enum {
  kCorrelationRaw = 0,       // Nothing.
  kCorrelationUnbiased = 1,  // The number of its terms.
  kCorrelationBiased = 2,    // The length of the longer input.
};

// y[k] = Σ x[j]·h[k − j]: n + m − 1 values for inputs of n and m.
QUERN_API HostStatus Convolution(RealVector x, RealVector h, RealVector y, const int32_t* algorithm,
                                 ErrorCode* errorOut);

// The cross-correlation out[n − 1 + lag] = Σ x[j]·y[j + lag], for lags from 1 − n to m − 1. If y is a delayed x, the
// peak is at a positive lag. Rxy does not normalise.
QUERN_API HostStatus Rxy80(RealVector x, RealVector y, RealVector out, const int32_t* algorithm, int32_t normalisation,
                           ErrorCode* errorOut);
QUERN_API HostStatus Rxy(RealVector x, RealVector y, RealVector out, const int32_t* algorithm, ErrorCode* errorOut);

// Replaces x by its correlation with itself, through the FFT: 2n − 1 values with lag 0 in the middle. An error does not
// empty x, which may have its new length by then. AutoCorrelation does not normalise.
QUERN_API HostStatus AutoCorrelation80(RealVector x, int32_t normalisation, ErrorCode* errorOut);
QUERN_API HostStatus AutoCorrelation(RealVector x, ErrorCode* errorOut);

// The convolution of x and h or, if `correlate` is nonzero, their correlation as above with x conjugated. Only a
// correlation reads `normalisation`. An empty input leaves y as it was.
// Codes: the host's status.
QUERN_API ErrorCode CxConvolution(ComplexVector x, ComplexVector h, ComplexVector y, int32_t algorithm,
                                  int32_t correlate, uint32_t normalisation);

// Which part of a two-dimensional convolution is delivered, for a kernel of hr × hc.
enum {
  kConvolutionFull = 0,   // All of it, which is hr − 1 rows and hc − 1 columns larger than x.
  kConvolutionSame = 1,   // As much as x, from row ⌊hr/2⌋ and column ⌊hc/2⌋ on.
  kConvolutionValid = 2,  // The values for which the whole kernel lies on x.
};

// y[i][j] = Σ x[p][q]·h[i − p][j − q]. Errors in the sizes or the mode leave y as it was.
// Codes: kErrInconsistentSizes for kConvolutionValid with a kernel that is taller or wider than x.
QUERN_API ErrorCode Convolve_2DH(RealMatrix x, RealMatrix h, RealMatrix y, uint32_t mode, int32_t algorithm);
QUERN_API ErrorCode CxConvolve_2DH(ComplexMatrix x, ComplexMatrix h, ComplexMatrix y, uint32_t mode, int32_t algorithm);

// The full convolution of h with x turned by half a turn and conjugated. Lag (0, 0) is at the indices of the last
// element of x. An empty input leaves y as it was.
QUERN_API ErrorCode Correlation_2DH(RealMatrix x, RealMatrix h, RealMatrix y, int32_t algorithm);
QUERN_API ErrorCode CxCorrelation_2DH(ComplexMatrix x, ComplexMatrix h, ComplexMatrix y, int32_t algorithm);

// Replaces x, the convolution of some q with h, by the n − m + 1 values of q. It divides the spectra or the
// polynomials, whichever it expects to make the smaller error: about 2e-16·max|H|/min|H| of q's size, over the spectrum
// H of h, or 2e-16·Σ|g[k]|·Σ|h[k]|, over the first n − m + 1 values g of the response of 1/h. So a root of h[0]·zᵐ⁻¹ +
// … + h[m − 1] near the unit circle, however near a bin, costs no accuracy where the others lie inside it. Long
// division is weighed only while (n − m + 1)·m stays below 2²⁷, except where a bin of H is below about
// n·2e-16·Σ|h[k]|: there it is taken unless its error would exceed 1 or four times that of the spectra, an error in
// which each g[k] is weighed only by the taps its rounding errors have met, |h[0]| + … + |h[n − m − k]|. The two differ
// if x is no exact multiple of h, and long division magnifies rounding errors exponentially if that polynomial has a
// root outside the unit circle. Most low-pass filters have one, and the symmetric ones of even length have a spectral
// zero too, at −1. Where long division is rejected so, the spectra are also divided half a bin away from each bin,
// where a root on a bin, as one at 1 or −1 always is, leaves them clear; the smaller of those errors is taken. If none
// would keep a digit, the call fails. So a longer x can change the method. x and h may lie anywhere in the range of
// doubles. Stores and returns the code.
// Codes: kErrLengthTooLarge above 2²³ values; kErrInconsistentSizes for m > n; kErrZeroValue if h is all zero;
// kErrSignificanceLost where every error would exceed 1.
QUERN_API ErrorCode Deconvolution(RealVector x, RealVector h, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Decimation
//
// x is replaced by the first sample of every `factor` or, if `average` is nonzero, by their mean. There is no other
// filter against aliasing.
// ---------------------------------------------------------------------------------------------------------------------

// Of a whole signal. An incomplete group at its end is dropped.
// Codes: kErrEmptyInput; kErrDecimationFactor for a factor below 1 or above the length.
QUERN_API HostStatus DecimateWBK(RealVector x, const int32_t* factor, const uint8_t* average, ErrorCode* errorOut);
QUERN_API ErrorCode CxDecimate_H(ComplexVector x, int32_t factor, int32_t average);

// Of the next block of a stream. `pending` and `sum` are the count and the sum of the samples of an unfinished mean,
// and a nonzero `reset` clears them. `nextIndex` is where in the next block the next group begins. A reset does not
// clear it: start it at 0, or at a number of samples to skip.
// Codes: kErrNotPositive for the factor; kErrNegativeIndex for a negative counter; kErrStateSize for an unfinished mean
// of another factor.
QUERN_API ErrorCode DecimateContinuous_H(RealVector x, int32_t factor, int32_t average, int32_t* nextIndex,
                                         int32_t reset, int32_t* pending, double* sum);
QUERN_API ErrorCode CxDecimateContinuous_H(ComplexVector x, int32_t factor, int32_t average, int32_t* nextIndex,
                                           int32_t reset, int32_t* pending, Complex* sum);

// ---------------------------------------------------------------------------------------------------------------------
// Resampling by a rational factor
// ---------------------------------------------------------------------------------------------------------------------

// Changes the rate of the next block of a stream by up/down, with a low-pass filter h of odd length F at `up` times the
// input's rate. The filter is centred, so there is no delay, and it is correlated, not convolved:
//
//   y[m] = up · Σ x[j]·h[j·up − (phase + m·down) + (F − 1)/2]
//
// An output is delivered once all its samples have come. The state is `phase`, `history` and `historyCount`. A nonzero
// `init` sizes and clears the history, but leaves `phase`: start it at 0. An error empties y and the history, and the
// stream must then start anew. The multichannel forms take one row a channel, and also size a history that has no rows.
// Codes: kErrNegativeIndex for a negative counter; kErrNotPositive for a factor; kErrEvenLength; kErrInconsistentSizes
// for the history of another number of channels; kErrStateSize for a count beyond the history; kErrOverflow if the
// history is too short, or the samples times `up`, each rounded up to a power of two, exceed 2³⁰.
QUERN_API ErrorCode RationalResample_H(RealVector x, int32_t up, int32_t down, int32_t init, int32_t* phase,
                                       RealVector h, RealVector history, int32_t* historyCount, RealVector y);
QUERN_API ErrorCode CxRationalResample_H(ComplexVector x, int32_t up, int32_t down, int32_t init, int32_t* phase,
                                         RealVector h, ComplexVector history, int32_t* historyCount, ComplexVector y);
QUERN_API ErrorCode RationalResampleMultiCh_H(RealMatrix x, int32_t up, int32_t down, int32_t init, int32_t* phase,
                                              RealVector h, RealMatrix history, int32_t* historyCount, RealMatrix y);
QUERN_API ErrorCode CxRationalResampleMCh_H(ComplexMatrix x, int32_t up, int32_t down, int32_t init, int32_t* phase,
                                            RealVector h, ComplexMatrix history, int32_t* historyCount,
                                            ComplexMatrix y);

// ---------------------------------------------------------------------------------------------------------------------
// Resampling at arbitrary times
//
// Times are counted in input samples. The interpolating filter is a `prototype` with `oversampling` values to an input
// sample, centred on the output's time, whose values add up to 1 for unit gain. Against aliasing it can be stretched by
// the interval between outputs, where that is above 1. Samples before the first count as 0.
//
// Codes: kErrEmptyInput for an empty prototype; kErrNotPositive for the oversampling; kErrNonFinite for a time or an
// interval; kErrLengthTooLarge for a time outside the range of int32_t.
// ---------------------------------------------------------------------------------------------------------------------

// How a tap between two values of the prototype is found. Any other mode is linear too.
enum { kResampleLinear = 0, kResampleNearest = 1 };

// Only an initialisation reads dt, mode and startTime.
typedef struct ResampleConstSpec {
  double dt;  // The interval between outputs.
  int32_t mode;
  double startTime;  // The time of the first output, which may be negative.
  RealVector prototype;
  int32_t oversampling;
} ResampleConstSpec;

// The caller supplies the two arrays, of any length, and keeps the record between calls.
typedef struct ResampleState {
  RealVector history;  // The samples that are still needed,
  int32_t historyCount;
  RealVector taps;  // and the filter of the next output, with its gain and its reach to either side.
  double gain;
  int32_t left;
  int32_t right;
  int32_t mode;
  double dt;
  double frac;  // The next output is at pos + frac, counted from the start of the history.
  int32_t pos;
} ResampleState;

// The same for complex samples.
typedef struct CxResampleState {
  ComplexVector history;
  int32_t historyCount;
  RealVector taps;
  double gain;
  int32_t left;
  int32_t right;
  int32_t mode;
  double dt;
  double frac;
  int32_t pos;
} CxResampleState;

// Resamples the next block of a stream at equal intervals; `init` is nonzero for the first. The times are startTime +
// k·dt exactly, with dt and the fraction of startTime each rounded to the nearest multiple of 2^-52 (a change of at
// most 1.1e-16 samples), so that a stream cut anywhere gives what one call gives, bit for bit. y has one value for
// each time of the grid from 0 on that lies before the end of the history's and x's samples, ceil((historyCount +
// n)/dt) with dt so rounded, or from the next time on while that is still below 0. Only the first `outCount` are
// outputs, and zeros follow them. The real form wipes its state after any error. The complex form does so only for
// want of memory, and leaves in y what it had computed before the error. Codes: kErrSampleInterval for dt;
// kErrBufferTooSmall for a state that no initialisation made; kErrOutputExhausted.
QUERN_API ErrorCode Resample_Const(RealVector x, ResampleState* state, const ResampleConstSpec* settings, int32_t init,
                                   RealVector y, int32_t* outCount, int32_t antiAlias);
QUERN_API ErrorCode CxResample_Const(ComplexVector x, CxResampleState* state, const ResampleConstSpec* settings,
                                     int32_t init, ComplexVector y, int32_t* outCount, int32_t antiAlias);

typedef struct ResampleVariableSpec {
  int32_t mode;
  uint8_t antiAlias;
  RealVector prototype;
  int32_t oversampling;
} ResampleVariableSpec;

// Resamples x at ascending `times`, up to the first that needs a sample beyond x. The real form writes its `outCount`
// outputs over their times; the complex form writes them to y, which has the length of `times` and zeros after them.
// `lastTime` is the time of the output before the first. To go on, pass the signal from sample `consumed` on, the first
// that a time which is left still needs, which may lie beyond the end of x: `lastTime` and the times that are left have
// been moved back by that much. With antiAlias, `consumed` stops at the whole part of a positive `lastTime`, so that
// the intervals are not rounded, and is kept low enough for the times that are left; a stream cut anywhere then gives
// what one call gives, as long as no time that the caller adds later needs a sample before `consumed`. With antiAlias,
// a time t that follows the one before it by r > 1 needs the samples from about t − r·(L − 1)/(2·oversampling) on, for
// a prototype of L values. After an error both counts are 0, and the times are as they were.
QUERN_API ErrorCode Resample_Variable(RealVector x, RealVector times, const ResampleVariableSpec* settings,
                                      double* lastTime, int32_t* outCount, int32_t* consumed);
QUERN_API ErrorCode CxResample_Variable(ComplexVector x, ComplexVector y, RealVector times,
                                        const ResampleVariableSpec* settings, double* lastTime, int32_t* outCount,
                                        int32_t* consumed);

// ---------------------------------------------------------------------------------------------------------------------
// Derivative and integral
//
// Each replaces x, whose samples are dt apart. `initial` has the samples before x and `final` those after it, both in
// the order of time. A method reads as many as it needs from the start of each.
//
// Codes: kErrEmptyInput for an empty x, or if one boundary value is needed and missing; kErrNeedTwoValues if two are;
// kErrSampleInterval; kErrInvalidSelector.
// ---------------------------------------------------------------------------------------------------------------------

// With the number of initial and final values that each needs.
enum {
  kDerivativeCentral2 = 0,  // 1, 1: the central difference of second order.
  kDerivativeCentral4 = 1,  // 2, 2: that of fourth order.
  kDerivativeForward = 2,   // 0, 1
  kDerivativeBackward = 3,  // 1, 0
};
enum {
  kRunningIntegralTrapezoid = 0,     // 1, 0
  kRunningIntegralSimpson = 1,       // 1, 1
  kRunningIntegralThreeEighths = 2,  // 2, 1
  kRunningIntegralBoole = 3,         // 2, 2
};

// The derivative by finite differences. Derivative uses kDerivativeCentral2, and always returns 0.
QUERN_API ErrorCode Derivative85(RealVector x, RealVector initial, RealVector final, const double* dt, int32_t method);
QUERN_API HostStatus Derivative(RealVector x, const double* initial, const double* final, const double* dt,
                                ErrorCode* errorOut);

// The running integral. Every sample, the first too, adds dt times the mean of its neighbourhood with the weights of
// the rule, so this is not the composite rule from x[0] on. Integral uses Simpson's weights, and always returns 0.
QUERN_API ErrorCode Integral90(RealVector x, RealVector initial, RealVector final, int32_t method, double dt);
QUERN_API HostStatus Integral(RealVector x, const double* initial, const double* final, const double* dt,
                              ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Phase unwrapping
// ---------------------------------------------------------------------------------------------------------------------

// The units of the input and of the result. Any other mode is kUnwrapRadians.
enum { kUnwrapRadians = 0, kUnwrapRadiansToDegrees = 1, kUnwrapDegrees = 2, kUnwrapDegreesToRadians = 3 };

// Adds whole turns to the phases in x so that every step lies in [−π, π). unWrap works in radians, and both stores and
// returns its code.
// Codes: kErrInconsistentSizes for an empty x.
QUERN_API ErrorCode unWrap85(RealVector x, int32_t mode);
QUERN_API ErrorCode unWrap(RealVector x, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Pulses and triggers
// ---------------------------------------------------------------------------------------------------------------------

// Measures the first pulse in x, with times in samples. Base and top are the centres of the fullest bins in the lower
// and the upper half of a histogram of 101 bins. Delay and width are taken at 50 % of the amplitude, and rise and fall
// from 10 % to 90 %; the slew rate is 1e30 for a rise in no time. An edge that is not complete before the last sample
// counts as missing, and the times then reach to the end of x.
//
// If x starts above 50 %, the pulse is negative: top and base change places, and the amplitude and the slew rate are
// negative. In either case the overshoot is how far x goes above the upper level, and the preshoot how far below the
// lower one, in the units of x. Always returns 0. After an error the results are 0.
// Codes: kErrEmptyInput.
QUERN_API HostStatus PulseParameters(RealVector x, double* top, double* base, double* amplitude, double* delay,
                                     double* width, double* slewRate, double* fallTime, double* riseTime,
                                     double* overshoot, double* preshoot, ErrorCode* errorOut);

// A rising channel is armed by a sample below level − |hysteresis|, and then triggers at the first one that is not
// below the level, which disarms it. A falling channel is the mirror image. Any other slope never triggers.
enum { kTriggerFalling = 0, kTriggerRising = 1 };

// Finds up to `maxTriggers` triggers in each row of `block`. The settings have one value a channel; missing levels and
// hystereses are 0, and missing slopes rising. `counts` has the number of triggers of each channel, and `found` a 1 if
// there is any. `indices` has maxTriggers × channels values, of which the unused ones are 0.
// Codes: kErrNegativeSize for a negative maxTriggers or dimension.
//
// Triggerh packs the indices channel after channel, with one 0 for a channel that has none, and stores only the first
// 50 triggers of a call. A channel starts armed only if its `previous` sample is there and would arm it; pass `last` as
// the `previous` of the next block. After a failed resize it empties the outputs up to that one and keeps the others.
QUERN_API HostStatus Triggerh(RealMatrix block, RealVector levels, RealVector previous, RealVector hysteresis,
                              IntVector slopes, int32_t maxTriggers, IntVector indices, IntVector counts,
                              IntVector found, RealVector last, ErrorCode* errorOut);

// Triggerh_86 gives each channel maxTriggers places in `indices`, and keeps in `armed` which channels are armed. It
// extends that array with zeros if it is short.
QUERN_API ErrorCode Triggerh_86(RealMatrix block, RealVector levels, IntVector armed, RealVector hysteresis,
                                IntVector slopes, int32_t maxTriggers, IntVector indices, IntVector counts,
                                IntVector found);

#endif  // QUERN_SIGNAL_H_
