// Fourier transforms and their relatives, spectra, and the stream operations of a down-converter.
//
// A transform of any length needs a plan table, which its call site keeps from call to call; see fft.h. The plain forms
// take a `slot` for each dimension. The `_IDP` forms take `instanceData` in their place, and are the same otherwise.
//
// Unless it says otherwise, a transform reports kErrEmptyInput for an empty input, and returns the host's status after
// a failed resize. An output must not be one of the inputs.
//
// Near the top of the range the sums inside a transform can overflow on the way to a result that does not. Where they
// would, the transforms lower their input by a power of two and raise the result after, which changes no rounding but
// that of parts lowered below the normal range. The FFTs find that out from a result that is not finite and run again,
// so a result that overflows all the same takes twice as long; the others look at their input first. Measured up to
// results of 1.7e308.

#ifndef QUERN_TRANSFORM_H_
#define QUERN_TRANSFORM_H_

#include "quern/fft.h"
#include "quern/status.h"
#include "quern/types.h"

// How a convolution or a correlation is computed. The direct sums take n·m operations, and each value is as accurate
// as its own terms allow. Through the FFT, every value has an error in proportion to the largest ones; a sequence much
// longer than the other goes through it in blocks (overlap-add), so that the work grows as n·log m, and the error with
// the largest values near each one.
enum { kConvolutionDirect = 0, kConvolutionFft = 1 };

// ---------------------------------------------------------------------------------------------------------------------
// The FFT
//
// X[k] = Σ x[j]·e^(−2πijk/n); the inverse divides by n. If `shift` is nonzero the spectrum is centred: it is rotated so
// that X[0] lies at index ⌊n/2⌋, after the negative frequencies.
// ---------------------------------------------------------------------------------------------------------------------

// The whole spectrum of the `length` samples from x[start] on, with zeros for those beyond the end of x. The short
// forms transform all of x and do not centre.
// Codes: kErrIndexOutOfRange for the start; kErrTransformLength.
QUERN_API ErrorCode CxQXFFTH80(ComplexVector x, ComplexVector out, PlanCell** slot, int32_t start, int32_t length,
                               int32_t shift);
QUERN_API ErrorCode CxQXFFTH80_IDP(ComplexVector x, ComplexVector out, InstanceHolder** instanceData, int32_t start,
                                   int32_t length, int32_t shift);
QUERN_API ErrorCode CxQXFFTH(ComplexVector x, ComplexVector out, PlanCell** slot);
QUERN_API ErrorCode ReQXFFTH80(RealVector x, ComplexVector out, PlanCell** slot, int32_t start, int32_t length,
                               int32_t shift);
QUERN_API ErrorCode ReQXFFTH80_IDP(RealVector x, ComplexVector out, InstanceHolder** instanceData, int32_t start,
                                   int32_t length, int32_t shift);
QUERN_API ErrorCode ReQXFFTH(RealVector x, ComplexVector out, PlanCell** slot);

// The inverse.
QUERN_API ErrorCode InvCxQXFFTH80(ComplexVector spectrum, ComplexVector out, PlanCell** slot, int32_t shift);
QUERN_API ErrorCode InvCxQXFFTH80_IDP(ComplexVector spectrum, ComplexVector out, InstanceHolder** instanceData,
                                      int32_t shift);
QUERN_API ErrorCode InvCxQXFFTH(ComplexVector spectrum, ComplexVector out, PlanCell** slot);

// The inverse for a real signal. Of the n values it reads only X[0] to X[n/2], and takes on trust that the others are
// their conjugates.
QUERN_API ErrorCode InvReQXFFTH80(ComplexVector spectrum, RealVector out, PlanCell** slot, int32_t shift);
QUERN_API ErrorCode InvReQXFFTH80_IDP(ComplexVector spectrum, RealVector out, InstanceHolder** instanceData,
                                      int32_t shift);
QUERN_API ErrorCode InvReQXFFTH(ComplexVector spectrum, RealVector out, PlanCell** slot);

// To and from the half-complex spectrum of n reals: Re X[k] at k for k ≤ n/2, and Im X[k] at n − k for 0 < k < n/2.
QUERN_API ErrorCode ReQXFFTHCH(RealVector x, RealVector out, PlanCell** slot);
QUERN_API ErrorCode ReQXFFTHCH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData);
QUERN_API ErrorCode InvReQXFFTHCH(RealVector spectrum, RealVector out, PlanCell** slot);
QUERN_API ErrorCode InvReQXFFTHCH_IDP(RealVector spectrum, RealVector out, InstanceHolder** instanceData);

// The spectrum of the outRows × outCols block of x from (startRow, startCol) on, with zeros for what lies outside x.
// `shift` centres both dimensions.
// Codes: kErrIndexOutOfRange for the start; kErrInconsistentSizes for a size below 1.
QUERN_API ErrorCode CxFFT2D_H(ComplexMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                              int32_t shift, ComplexMatrix out, PlanCell** slotCols, PlanCell** slotRows);
QUERN_API ErrorCode CxFFT2D_H_IDP(ComplexMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                                  int32_t shift, ComplexMatrix out, InstanceHolder** instanceData);
QUERN_API ErrorCode ReFFT2D_H(RealMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                              int32_t shift, ComplexMatrix out, PlanCell** slotCols, PlanCell** slotRows);
QUERN_API ErrorCode ReFFT2D_H_IDP(RealMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                                  int32_t shift, ComplexMatrix out, InstanceHolder** instanceData);

// The inverses. The real one reads only the rows, not the columns, of the frequencies 0 to rows/2, and takes the
// symmetry on trust.
QUERN_API ErrorCode CxInvFFT2D_H(ComplexMatrix spectrum, int32_t shift, ComplexMatrix out, PlanCell** slotCols,
                                 PlanCell** slotRows);
QUERN_API ErrorCode CxInvFFT2D_H_IDP(ComplexMatrix spectrum, int32_t shift, ComplexMatrix out,
                                     InstanceHolder** instanceData);
QUERN_API ErrorCode ReInvFFT2D_H(ComplexMatrix spectrum, int32_t shift, RealMatrix out, PlanCell** slotCols,
                                 PlanCell** slotRows);
QUERN_API ErrorCode ReInvFFT2D_H_IDP(ComplexMatrix spectrum, int32_t shift, RealMatrix out,
                                     InstanceHolder** instanceData);

// ---------------------------------------------------------------------------------------------------------------------
// Spectra
//
// They are two-sided, with n values in the order of the FFT. The complex forms report a failed resize as
// kErrOutOfMemory.
// ---------------------------------------------------------------------------------------------------------------------

// The power spectrum |X[k]|²/n², whose sum is the mean of |x|². The real form replaces x.
QUERN_API ErrorCode SpectrumH(RealVector x, PlanCell** slot);
QUERN_API ErrorCode SpectrumH_IDP(RealVector x, InstanceHolder** instanceData);
QUERN_API ErrorCode CxSpectrumH(ComplexVector x, RealVector out, PlanCell** slot);
QUERN_API ErrorCode CxSpectrumH_IDP(ComplexVector x, RealVector out, InstanceHolder** instanceData);

// The cross spectrum conj(X[k])·Y[k]/n². With the host's status, the real form leaves `out` as it was.
// Codes: kErrLengthMismatch.
QUERN_API ErrorCode CrossSpectrumH(RealVector x, RealVector y, ComplexVector out, PlanCell** slot);
QUERN_API ErrorCode CrossSpectrumH_IDP(RealVector x, RealVector y, ComplexVector out, InstanceHolder** instanceData);
QUERN_API ErrorCode CxCrossSpectrumH(ComplexVector x, ComplexVector y, ComplexVector out, PlanCell** slot);
QUERN_API ErrorCode CxCrossSpectrumH_IDP(ComplexVector x, ComplexVector y, ComplexVector out,
                                         InstanceHolder** instanceData);

// ---------------------------------------------------------------------------------------------------------------------
// Cosine and sine transforms
//
// The forward transforms cut x to the given size or pad it with zeros; a size below 1 stands for that of x. In two
// dimensions they transform every row and every column. Their slots come in the other order than those of the FFT.
// ---------------------------------------------------------------------------------------------------------------------

// The orthonormal DCT of type II, C[k] = c·Σ x[j]·cos(πk(2j + 1)/2N) with c = √(1/N) for k = 0 and √(2/N) otherwise,
// and its inverse.
QUERN_API ErrorCode DCT_1DH(RealVector x, RealVector out, int32_t length, PlanCell** slot);
QUERN_API ErrorCode DCT_1DH_IDP(RealVector x, RealVector out, int32_t length, InstanceHolder** instanceData);
QUERN_API ErrorCode InvDCT_1DH(RealVector x, RealVector out, PlanCell** slot);
QUERN_API ErrorCode InvDCT_1DH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData);
QUERN_API ErrorCode DCT_2DH(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, PlanCell** slotRows,
                            PlanCell** slotCols);
QUERN_API ErrorCode DCT_2DH_IDP(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols,
                                InstanceHolder** instanceData);
QUERN_API ErrorCode InvDCT_2DH(RealMatrix x, RealMatrix out, PlanCell** slotRows, PlanCell** slotCols);
QUERN_API ErrorCode InvDCT_2DH_IDP(RealMatrix x, RealMatrix out, InstanceHolder** instanceData);

// The DST of type I without any factor, S[k] = Σ x[j]·sin(π(j + 1)(k + 1)/(N + 1)), and its inverse, which is the same
// times 2/(N + 1). It is fastest if N + 1 has small factors only.
QUERN_API ErrorCode DST_1DH(RealVector x, RealVector out, int32_t length, PlanCell** slot);
QUERN_API ErrorCode DST_1DH_IDP(RealVector x, RealVector out, int32_t length, InstanceHolder** instanceData);
QUERN_API ErrorCode InvDST_1DH(RealVector x, RealVector out, PlanCell** slot);
QUERN_API ErrorCode InvDST_1DH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData);
QUERN_API ErrorCode DST_2DH(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, PlanCell** slotRows,
                            PlanCell** slotCols);
QUERN_API ErrorCode DST_2DH_IDP(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols,
                                InstanceHolder** instanceData);
QUERN_API ErrorCode InvDST_2DH(RealMatrix x, RealMatrix out, PlanCell** slotRows, PlanCell** slotCols);
QUERN_API ErrorCode InvDST_2DH_IDP(RealMatrix x, RealMatrix out, InstanceHolder** instanceData);

// ---------------------------------------------------------------------------------------------------------------------
// Hartley and Hilbert transforms, which replace x
// ---------------------------------------------------------------------------------------------------------------------

// H[k] = Re X[k] − Im X[k]. The inverse is the same divided by n.
QUERN_API ErrorCode FHTH(RealVector x, PlanCell** slot);
QUERN_API ErrorCode FHTH_IDP(RealVector x, InstanceHolder** instanceData);
QUERN_API ErrorCode InvFHTH(RealVector x, PlanCell** slot);
QUERN_API ErrorCode InvFHTH_IDP(RealVector x, InstanceHolder** instanceData);

// The imaginary part of the analytic signal of a periodic x: every cosine becomes a sine. The inverse is the negative,
// and cannot restore the mean or the frequency n/2.
QUERN_API ErrorCode FastHilbertTransformH(RealVector x, PlanCell** slot);
QUERN_API ErrorCode FastHilbertTransformH_IDP(RealVector x, InstanceHolder** instanceData);
QUERN_API ErrorCode InvFastHilbertTransformH(RealVector x, PlanCell** slot);
QUERN_API ErrorCode InvFastHilbertTransformH_IDP(RealVector x, InstanceHolder** instanceData);

// ---------------------------------------------------------------------------------------------------------------------
// Chirp-Z and Zak transforms
// ---------------------------------------------------------------------------------------------------------------------

// The convolution is much faster, but loses all accuracy, without a warning, where |w|^(n²/2) is far from 1.
// Either algorithm magnifies the rounding of w some n·count times: a DFT of 50000 values is good to 1e-7.
enum { kChirpZDirect = 0, kChirpZConvolution = 1 };

// The z-transform of x at the points a·w⁻ᵏ: X[k] = Σ x[j]·a⁻ʲ·wʲᵏ for k < count, or for k < n if count < 1. A failed
// resize is kErrOutOfMemory.
// Codes: kErrInvalidSelector; kErrNonFinite and kErrZeroValue for a or w.
QUERN_API ErrorCode ChirpZT_head(RealVector x, const Complex* a, const Complex* w, int32_t count, uint32_t algorithm,
                                 ComplexVector out);
QUERN_API ErrorCode CxChirpZT_head(ComplexVector x, const Complex* a, const Complex* w, int32_t count,
                                   uint32_t algorithm, ComplexVector out);

// The `count` samples, or n if count < 1, whose chirp-Z transform is given, in count² operations. Of more values than
// that it uses those nearest the unit circle. The problem is ill-conditioned unless the points go round that circle
// about evenly: on a short arc or a spiral the result is worthless, without a warning.
// Points d apart coincide where w^d = 1, and are taken to coincide where |d·log|w|| / 2π and the distance of
// d·arg(w)/2π from the nearest whole number are both within 8·d·2^-52. A root of unity in double, such as
// exp(2πi·p/q) or cos θ + i·sin θ with θ = 2π·p/q, is not within an ulp of the root in its parts: its angle keeps
// the rounding of θ, which leaves q·arg(w)/2π up to 1.0·q·2^-52 from its whole number (measured for every p/q with q
// up to 129), and the test allows eight times that. Codes: as above; kErrInconsistentSizes for count > n;
// kErrComplexDomain if two points coincide.
QUERN_API ErrorCode InvChirpZT_head(ComplexVector transform, const Complex* a, const Complex* w, int32_t count,
                                    ComplexVector out);

// The discrete Zak transform: the `count` bins from `shift` on, modulo the period, of the DFT with the period
// decimation × length, computed from `decimation` transforms of `length`. A longer x is summed over the periods, and a
// shorter one padded with zeros. An empty x gives an empty `out` and 0. The host's status leaves `out` as it was.
// Codes: kErrOrderTooLow for the decimation; kErrTransformLength for the length or the count; kErrLengthTooLarge for a
// period from 2³¹ up.
QUERN_API ErrorCode ReDZTH(RealVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count,
                           ComplexVector out, PlanCell** slot);
QUERN_API ErrorCode ReDZTH_IDP(RealVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count,
                               ComplexVector out, InstanceHolder** instanceData);
QUERN_API ErrorCode CxDZTH(ComplexVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count,
                           ComplexVector out, PlanCell** slot);
QUERN_API ErrorCode CxDZTH_IDP(ComplexVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count,
                               ComplexVector out, InstanceHolder** instanceData);

// ---------------------------------------------------------------------------------------------------------------------
// Stream operations
//
// Each takes the next block of a stream, with state that the caller keeps, and always returns 0. If an array cannot be
// sized, it is emptied and nothing is computed. The "averages" are sums, which nothing divides.
// ---------------------------------------------------------------------------------------------------------------------

// Replaces each sample by the sum of the last `window`, `stages` times over. The state is `sums`, `history` and
// `position`; it starts anew on a nonzero `reset`, or if it does not fit the other arguments. The sums are running
// ones, so a NaN stays until then. Nothing happens without stages, nor for a window below 2 without a reset.
QUERN_API ErrorCode ReCascadedMovingAverageH(RealVector x, int32_t stages, int32_t window, RealVector sums,
                                             RealMatrix history, int32_t* position, int32_t reset);
QUERN_API ErrorCode CxCascadedMovingAverageH(ComplexVector x, int32_t stages, int32_t window, ComplexVector sums,
                                             ComplexMatrix history, int32_t* position, int32_t reset);

// Writes the sums of groups of `factor` samples over the first `outCount` values of x, which keeps its length. The sum
// and the size of the unfinished group are in `accumulator` and `count`; a nonzero `reset` clears them, as does a count
// that is not below the factor. A factor below 2 leaves x as it is.
QUERN_API ErrorCode ReDecimatedMovingAverageH(RealVector x, int32_t factor, double* accumulator, uint32_t* count,
                                              int32_t reset, int32_t* outCount);
QUERN_API ErrorCode CxDecimatedMovingAverageH(ComplexVector x, int32_t factor, Complex* accumulator, uint32_t* count,
                                              int32_t reset, int32_t* outCount);

// Multiplies x[k] by e^(i(phase + 2πk·f/fs)), and advances `phase` to the next block, within [0, 2π). For f = 0 the
// phase is neither applied nor changed. The factor comes from a recurrence that drifts by some 4e-11 in a million
// samples of one block. The complex form replaces x; for an empty x the real form leaves `out` as it was.
QUERN_API ErrorCode CxComplexModulatorH(ComplexVector x, double* phase, double f, double fs);
QUERN_API ErrorCode ReComplexModulatorH(RealVector x, double* phase, ComplexVector out, double f, double fs);

#endif  // QUERN_TRANSFORM_H_
