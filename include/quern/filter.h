// Design and application of digital filters. Frequencies are in the unit of the sampling frequency fs.

#ifndef QUERN_FILTER_H_
#define QUERN_FILTER_H_

#include "quern/status.h"
#include "quern/types.h"

enum { kFilterLowpass = 0, kFilterHighpass = 1, kFilterBandpass = 2, kFilterBandstop = 3 };

// ---------------------------------------------------------------------------------------------------------------------
// IIR design
//
// A design is a cascade of sections of order q = 2 or 4, each of which is
//
//   (b0 + b1·z⁻¹ + … + bq·z^−q) / (1 + a1·z⁻¹ + … + aq·z^−q).
//
// `reverse` has a1 … aq of each section in turn, and `forward` b0 … bq. A section of lower order ends in zeros. A
// lowpass or highpass has the edge fLow, and fHigh is not read. A bandpass or bandstop has both edges, and twice as
// many poles as its order says.
//
// The plain functions give second-order sections for one edge and fourth-order ones for two; those that end in 90 give
// either. A band whose upper edge is fs/2 is the highpass (bandpass) or lowpass (bandstop) of its lower edge, which it
// comes to as that edge nears fs/2, laid out as the band: each section's second half is then zeros, and in
// second-order sections every second section is 1.
//
// Rounding the coefficients moves the response most where poles crowd near z = 1 or z = -1: at low edges, at upper
// edges next to fs/2, in narrow bands, and in fourth-order sections far more than in second-order ones. A design comes
// with status 0 only if every pole as stored is inside the unit circle by more than a few units of the last place, and
// its gain is within 0.01 of its family's at every frequency, which is tested on a dense grid, at the edges and around
// each resonance with a margin, so that one off by 0.009 may be refused too. The 0.01 is absolute: a stopband below
// -40 dB is not held to its level. A Butterworth highpass of order 4 at 0.1 Hz, fs = 1000, in fourth-order sections, is
// 0.041 at 0.043 Hz for 0.035, and far more off, relative to its gain, further down. Above an order of a few thousand
// only the sharpest resonances are tested, and above about 100000 fewer frequencies.
//
// Where the format ends, at fs = 1000: fourth-order sections from order 4 up are refused for edges of 0.05 Hz and
// below, and for most of orders 8 and up at 0.1 Hz. They refuse lowpass designs that second-order sections hold too:
// at 0.5 Hz elliptic ones (1 dB, 60 dB) from order 11 and Chebyshev ones (1 dB) from order 20, the elliptic one at
// 100 Hz of order 30, and at fs = 1e6 elliptic ones at 1 kHz from order 14. A band from f to 2f is refused in either
// form for f up to 0.05 Hz, and mostly at 0.1 Hz; second-order sections for one edge are mostly delivered down to 1e-4
// Hz. An upper edge just below fs/2 is mostly refused: of bands from 1000 Hz at fs = 48000 of orders 1 to 12 in the
// five families and both forms, 135 of 240 are delivered up to fs/2 - 1 mHz, and 26 of 240 up to fs/2 - 0.1 mHz; of
// bands from 100 Hz to 499.999998 at fs = 1000, orders 1 to 30, 20 of 600. A band of 59.9 to 60.1 at fs = 10000 is off
// by up to 8.7e-3 (44 of the 529 delivered of orders 1 to 30, five families, both types and both forms, above 2e-3, and
// 71 refused), and one of 59 to 61 at fs = 100000 is refused in most families. A wide band with a low edge can be had
// as a highpass and a lowpass in second-order sections.
//
// Codes: kErrOrderTooLow; kErrCutoffFrequencies unless 0 < fLow < fHigh, or for one edge 0 < fLow < fs/2, with fs
// finite; kErrAboveNyquist for fHigh > fs/2; kErrRipple and kErrAttenuation for a level in dB that is not positive, or
// too small or too large to compute with; kErrInvalidSelector; kErrInvalidPolynomial, kErrNonFinite or
// kErrNoConvergence if the coefficients cannot be computed, the first also for a design that rounding has spoilt as
// above.
// ---------------------------------------------------------------------------------------------------------------------

enum { kSectionsSecondOrder = 0, kSectionsFourthOrder = 1 };

// Butterworth: maximally flat, and 3 dB down at the edges.
QUERN_API HostStatus BWCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                             const int32_t* type, RealVector reverse, RealVector forward, ErrorCode* errorOut);
QUERN_API HostStatus BWCoefs90(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                               const int32_t* type, int32_t structure, RealVector reverse, RealVector forward,
                               ErrorCode* errorOut);

// Chebyshev: the passband ripples between 0 dB and −ripple, and ends at the edges. A bandpass or bandstop of order 1
// ignores the ripple and is the Butterworth one.
QUERN_API HostStatus ChebyshevCoefs(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                                    const int32_t* order, const int32_t* type, RealVector reverse, RealVector forward,
                                    ErrorCode* errorOut);
QUERN_API HostStatus ChebyshevCoefs90(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                                      const int32_t* order, const int32_t* type, int32_t structure, RealVector reverse,
                                      RealVector forward, ErrorCode* errorOut);

// Inverse Chebyshev: the stopband ripples up to −attenuation. The edges are those of the stopband.
QUERN_API HostStatus InvChebyshevCoefs(const double* fs, const double* fLow, const double* fHigh,
                                       const double* attenuation, const int32_t* order, const int32_t* type,
                                       RealVector reverse, RealVector forward, ErrorCode* errorOut);
QUERN_API HostStatus InvChebyshevCoefs90(const double* fs, const double* fLow, const double* fHigh,
                                         const double* attenuation, const int32_t* order, const int32_t* type,
                                         int32_t structure, RealVector reverse, RealVector forward,
                                         ErrorCode* errorOut);

// Elliptic: both bands ripple, and the edges are those of the passband. The order decides where the stopband begins;
// one far beyond need puts poles on the unit circle to within rounding, or crowds its last ripples into its edges
// closer than its coefficients can follow, and is refused (a lowpass at 110 Hz of 1000 in
// second-order sections: 3 dB and 10 dB from order 18, 3 dB and 20 dB from order 26).
// Codes: kErrAttenuationBelowRipple.
QUERN_API HostStatus EllipticCoefs(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                                   const double* attenuation, const int32_t* order, const int32_t* type,
                                   RealVector reverse, RealVector forward, ErrorCode* errorOut);
QUERN_API HostStatus EllipticCoefs90(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                                     const double* attenuation, const int32_t* order, const int32_t* type,
                                     int32_t structure, RealVector reverse, RealVector forward, ErrorCode* errorOut);

// Bessel: the analog prototype has a maximally flat delay, and the response is 3 dB down at the edges.
// Codes: kErrInvalidPolynomial for an order above 150.
QUERN_API HostStatus BesselCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                                 const int32_t* type, RealVector reverse, RealVector forward, ErrorCode* errorOut);
QUERN_API HostStatus BesselCoefs90(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                                   const int32_t* type, int32_t structure, RealVector reverse, RealVector forward,
                                   ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// IIR filtering
//
// The caller holds the state arrays, which may be empty at first. If *keepState is exactly 1 a call continues from
// them, and a signal fed in blocks gives what one call gives. Any other value, or a state of the wrong length, starts
// from zeros. With no coefficients at all a call succeeds and changes nothing.
//
// Codes: kErrEmptyInput; kErrInconsistentSizes, which empties the signal, if only one of the coefficient arrays is
// empty. A state that cannot be resized is emptied, and the signal is left alone.
// ---------------------------------------------------------------------------------------------------------------------

// Filters the signal in place by a cascade as the designs give it. Each section runs in direct form II, and has its
// last q inner values in `state`, the latest first.
// Codes: kErrInvalidSelector; kErrFilterArrays, which empties the signal, if the arrays do not hold the same whole
// number of sections.
QUERN_API HostStatus IIR_Filter2(RealVector signal, const int32_t* structure, RealVector reverse, RealVector forward,
                                 RealVector state, const uint8_t* keepState, ErrorCode* errorOut);
QUERN_API HostStatus CxSigIIR_Filter2(ComplexVector signal, const int32_t* structure, RealVector reverse,
                                      RealVector forward, ComplexVector state, const uint8_t* keepState,
                                      ErrorCode* errorOut);

// Filters the signal in place by Σ reverse[k]·y[i − k] = Σ forward[k]·x[i − k], in direct form I. The states are the
// last inputs and the last outputs, oldest first. An empty `reverse` is allowed, and makes an FIR filter; otherwise
// subnormal outputs become 0. reverse[0] = 0 gives infinities or NaN, and no error.
QUERN_API HostStatus IIR_Filter(RealVector signal, RealVector reverse, RealVector forward, RealVector forwardState,
                                RealVector reverseState, const uint8_t* keepState, ErrorCode* errorOut);
QUERN_API HostStatus CxSigIIR_Filter(ComplexVector signal, RealVector reverse, RealVector forward,
                                     ComplexVector forwardState, ComplexVector reverseState, const uint8_t* keepState,
                                     ErrorCode* errorOut);
QUERN_API HostStatus CxIIR_Filter_H(ComplexVector signal, ComplexVector reverse, ComplexVector forward,
                                    ComplexVector forwardState, ComplexVector reverseState, const uint8_t* keepState,
                                    ErrorCode* errorOut);

// The same for a real signal and complex coefficients. Every error empties `output`, and none the signal.
QUERN_API ErrorCode CxIIRReSig_Filter_H(RealVector signal, ComplexVector output, ComplexVector reverse,
                                        ComplexVector forward, RealVector forwardState, ComplexVector reverseState,
                                        const uint8_t* keepState);

// ---------------------------------------------------------------------------------------------------------------------
// Zero-phase filtering
//
// Filters the signal in place, forwards and then backwards, which squares the gain and cancels the phase. It is padded
// at both ends with one zero more than the filter's order, and with nothing else, so the ends show transients.
//
// States 1 belong to the first pass and states 2 to the second. Any nonzero `keepState` keeps them, but blocks do not
// add up to one call. With no coefficients at all a call succeeds and changes nothing. No error changes the signal.
//
// Codes: kErrEmptyInput; kErrInconsistentSizes if only one of the coefficient arrays is empty; the host's status.
// ---------------------------------------------------------------------------------------------------------------------

// With the coefficients of IIR_Filter, so `reverse` may be empty. A lack of memory empties the states.
QUERN_API ErrorCode zeroPhaseFiltH(RealVector signal, RealVector reverse, RealVector forward, RealVector forwardState1,
                                   RealVector forwardState2, RealVector reverseState1, RealVector reverseState2,
                                   uint8_t keepState);

// With the coefficients of IIR_Filter2.
// Codes: kErrInvalidSelector, kErrFilterArrays.
QUERN_API ErrorCode zeroPhaseCascadeFiltH(RealVector signal, const int32_t* structure, RealVector reverse,
                                          RealVector forward, RealVector state1, RealVector state2, uint8_t keepState);

// ---------------------------------------------------------------------------------------------------------------------
// FIR design
// ---------------------------------------------------------------------------------------------------------------------

// The central `taps` values of the ideal filter's impulse response, with no window and no correction of the gain. A
// type out of range is taken as the nearest one, which is written back. fHigh counts only for a bandpass or bandstop.
// Codes: kErrOrderTooLow for no taps; kErrAboveNyquist; kErrCutoffFrequencies unless 0 < fLow < fHigh with fs finite;
// kErrEvenLength for a highpass or bandstop.
QUERN_API HostStatus FIRCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* taps,
                              RealVector coefficients, int32_t* type, ErrorCode* errorOut);

// What each type of equiripple design asks of its bands:
//
//   multiband       Symmetric taps. The bands run from 0 to fs/2; for an even length the last has the gain 0.
//   differentiator  Antisymmetric taps. The bands start at 0. A gain is the slope against f/fs.
//   Hilbert         Antisymmetric taps. The bands start above 0.
//
// The last two reach fs/2 for an even length, and end below it for an odd one. Any other type gives antisymmetric taps
// with no such conditions. A differentiator's errors are relative, except in a band with a gain below 1e-4.
enum { kParksMultiband = 0, kParksDifferentiator = 1, kParksHilbert = 2 };

typedef struct ParksBand {
  double gain;
  double lower;
  double upper;
  double weight;
} ParksBand;

#ifdef __cplusplus
template <>
inline constexpr unsigned kElementAlignment<ParksBand> = 8;
#endif
QUERN_ARRAY_TYPE(ParksBandVector, ParksBand, 1, 8);

// The linear-phase filter whose largest weighted error over the bands is least, and that error. Errors are measured on
// a grid of about 8·taps frequencies up to fs/2, and a band narrower than its step counts as its upper edge alone. An
// iteration limit below 1 stands for 100, and one above 1001 for 1001: an exchange that has not settled by then only
// goes round in rounding errors.
//
// Codes: kErrOrderTooLow for no taps; kErrCutoffFrequencies for no bands, edges that do not ascend, a negative edge or
// gain, or a weight or fs that is not positive; kErrAboveNyquist; kErrEvenLength; kErrOutOfMemory, for which the result
// is kHostOutOfMemory, also for more than about 4090 taps; kErrFirDesign for fewer than 3 taps, a value that is not
// finite, bands that do not suit the type, and an exchange that fails. It may fail on bands that leave wide gaps, or
// that could be met to within rounding.
//
// If the iterations run out, the deviation is the last one reached. An infinite band value leaves the coefficients as
// they were, and an infinite fs both outputs.
QUERN_API HostStatus Parks(const int32_t* taps, const double* fs, ParksBandVector bands, const int32_t* type,
                           RealVector coefficients, double* deviation, const int32_t* iterationLimit,
                           ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Narrowband FIR filters
//
// A narrow band costs far fewer taps as two filters in series: a model whose taps lie `interpFactor` samples apart, and
// an interpolator that removes the images of its band.
// ---------------------------------------------------------------------------------------------------------------------

// For the last three kinds the two filters give what is to be taken away, negated, and the delayed input is added.
enum {
  kNarrowLowpass = 0,
  kNarrowHighpass = 1,
  kNarrowBandpass = 2,
  kNarrowBandstop = 3,
  kNarrowWideLowpass = 4,
  kNarrowWideHighpass = 5,
};

// The caller supplies the two arrays.
typedef struct NarrowFIRRecord {
  int32_t kind;
  int32_t interpFactor;  // 1 if there is no interpolator, and 0 after a failed design.
  RealVector model;
  RealVector interp;
} NarrowFIRRecord;

// Designs a filter of one of the kFilter types. For a lowpass or highpass, fPass and fStop are the edges of the
// passband and the stopband, and fCentre is not read. For the others they are the distances between the two passband
// edges and between the two stopband edges, around fCentre. The ripple is linear, as 0.01 for ±1%; the attenuation is
// in dB.
//
// Each of the two filters is checked against the request, but not their product, which on rare occasions falls short of
// the attenuation by up to 10 dB.
// Codes: kErrFirDesign for an invalid request or a failed design; kErrCutoffFrequencies or kErrAboveNyquist for a band
// that does not lie between 0 and fs/2; kErrOutOfMemory, also if either filter would need more than 4090 taps.
QUERN_API HostStatus FIRNarrowCoef_head(const double* fs, const double* fPass, const double* fStop,
                                        const double* fCentre, const double* ripple, const double* attenuation,
                                        const int32_t* type, NarrowFIRRecord* record, ErrorCode* errorOut);

// The whole convolution of x with the filter. With M model and J interpolator taps it is longer than x by
// (M − 1)·interpFactor + J − 1, or without an interpolator by M − 1. The delay is half of that.
// Codes: kErrEmptyInput, with y as it was; kErrFirDesign for a record that holds no design.
QUERN_API HostStatus FIRnarrowFilter_head(RealVector x, const NarrowFIRRecord* record, RealVector y,
                                          ErrorCode* errorOut);
QUERN_API HostStatus CxSigFIRnarrowFilter_head(ComplexVector x, const NarrowFIRRecord* record, ComplexVector y,
                                               ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Multirate FIR filtering
// ---------------------------------------------------------------------------------------------------------------------

enum { kMultiRateFilter = 0, kMultiRateInterpolate = 1, kMultiRateDecimate = 2, kMultiRateResample = 3 };

// Filters the next block of a stream. Interpolating and resampling put up − 1 zeros after each sample first, and
// multiply by `up` to make up for them; decimating and resampling keep every down-th result. Every output is multiplied
// by the gain. Blocks of any lengths give exactly what one call gives.
//
// The caller holds `state` and the two counters, and keeps the mode, the factors and the coefficients the same. A
// stream starts if *reset is nonzero or the state is empty. *removeDelay then moves its outputs earlier by (taps − 1)/2
// instants of the upsampled stream, which takes an odd number of taps. An error empties the state and zeroes the
// counters.
//
// Codes: kWarnNothingToDo for an empty block; kErrOrderTooLow for no coefficients; kErrNotPositive for a factor outside
// 1 … 2³¹ − 1, even one that the mode does not use; kErrInvalidSelector; kErrEvenLength; kErrStateSize,
// kErrNegativeIndex or kErrIndexOutOfRange for a state or counters that the stream cannot have left.
QUERN_API ErrorCode ppMultiRateFIRH_DBL(RealVector input, RealVector output, RealVector state, int32_t mode,
                                        uint32_t up, uint32_t down, RealVector coefficients, const uint8_t* reset,
                                        const uint8_t* removeDelay, uint32_t* skipCounter, uint32_t* phaseCounter,
                                        double gain);
QUERN_API ErrorCode ppMultiRateFIRH_SGL(SingleVector input, SingleVector output, SingleVector state, int32_t mode,
                                        uint32_t up, uint32_t down, SingleVector coefficients, const uint8_t* reset,
                                        const uint8_t* removeDelay, uint32_t* skipCounter, uint32_t* phaseCounter,
                                        double gain);
QUERN_API ErrorCode ppMultiRateFIRH_CDB(ComplexVector input, ComplexVector output, ComplexVector state, int32_t mode,
                                        uint32_t up, uint32_t down, RealVector coefficients, const uint8_t* reset,
                                        const uint8_t* removeDelay, uint32_t* skipCounter, uint32_t* phaseCounter,
                                        double gain);
QUERN_API ErrorCode ppMultiRateFIRH_CSG(ComplexSingleVector input, ComplexSingleVector output,
                                        ComplexSingleVector state, int32_t mode, uint32_t up, uint32_t down,
                                        SingleVector coefficients, const uint8_t* reset, const uint8_t* removeDelay,
                                        uint32_t* skipCounter, uint32_t* phaseCounter, double gain);

// ---------------------------------------------------------------------------------------------------------------------
// Smoothing
// ---------------------------------------------------------------------------------------------------------------------

// Replaces each sample by the median of itself, `left` samples before it and `right` after it, with zeros beyond the
// ends. A window of even length gives the mean of its two middle values, and NaN ranks below every number. A negative
// `right` stands for `left`, and `rank` for both.
// Codes: kErrMedianRank for a negative `left`; kErrInconsistentSizes for a signal of 1 to `right` samples.
QUERN_API HostStatus MedianFilterWBK(RealVector signal, const int32_t* rank, ErrorCode* errorOut);
QUERN_API ErrorCode MedianFilter81_H(RealVector signal, int32_t left, int32_t right);

// The least-squares fit of a polynomial to a frame of samples at the abscissae −(frame − 1)/2 … (frame − 1)/2. Row r of
// `smoothing` (frame × frame) takes the samples to the fitted value at sample r. Row c of `coefficients`
// ((order + 1) × frame) takes them to the coefficient of the power c; it is left alone if it is not wanted,
// except by an error. The weights count by their magnitudes, and may be empty.
// Codes: kErrInvalidPolynomial for an order below 1; kErrTooFewPoints for frame ≤ order; kErrLengthMismatch for the
// weights; kErrEvenLength; kErrNonFinite; kErrSingular for too few nonzero weights, or an order too high to compute;
// the host's status.
QUERN_API ErrorCode SavitzkyGolayCoefH(int32_t order, int32_t frame, RealVector weights, int32_t wantCoefficients,
                                       RealMatrix smoothing, RealMatrix coefficients);

// Each output is the value of the fit to the frame around it, or near the ends to the first or the last frame.
// Codes: those above; kErrInconsistentSizes for a signal shorter than the frame.
QUERN_API ErrorCode SavitzkyGolayFiltH(RealVector signal, int32_t order, int32_t frame, RealVector weights,
                                       RealVector output);

#endif  // QUERN_FILTER_H_
