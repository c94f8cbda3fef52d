// Every status code that the library reports.
//
// An entry point delivers its code in one of two ways, which its declaration shows:
//
//   ErrorCode F(...)                         returns the code. Where its documentation says so, it returns the host's
//                                            own status after a failed resize.
//   HostStatus F(..., ErrorCode* errorOut)   stores the code. It returns 0, or the host's status after a failed
//                                            resize, for which it stores kErrOutOfMemory.
//
// After an error the output arrays are empty and scalar outputs are NaN, unless the entry point says otherwise. After
// a warning the results stand. Whatever sizes an output or needs scratch memory can report kErrOutOfMemory.

#ifndef QUERN_STATUS_H_
#define QUERN_STATUS_H_

#include "quern/types.h"

enum {
  kOk = 0,

  // The heap or the host had no memory left, or a size does not fit 32 bits.
  kErrOutOfMemory = -20001,
  // Two inputs whose lengths must agree do not.
  kErrLengthMismatch = -20002,
  // A count or a dimension is below 1.
  kErrEmptyInput = -20003,
  // A count or a dimension is negative.
  kErrNegativeSize = -20004,
  // A ramp that excludes its end is asked for no samples.
  kErrEmptyRamp = -20005,
  // Fewer than two values where at least two are needed.
  kErrNeedTwoValues = -20006,
  // Too few values for the chosen method.
  kErrTooFewValues = -20007,
  // Array sizes do not suit each other or the operation.
  kErrInconsistentSizes = -20008,
  // A length or an index lies beyond the supported range.
  kErrLengthTooLarge = -20010,
  // The duty cycle of a square wave is not positive.
  kErrDutyCycle = -20011,
  // The cycles of a square wave are not positive, or exceed half the samples.
  kErrCycleCount = -20012,
  // The width of the peak detector is out of range.
  kErrPeakWidth = -20013,
  // The pulse of a pattern does not fit the array.
  kErrPulseDoesNotFit = -20014,
  // The sample interval is not positive.
  kErrSampleInterval = -20016,
  // An index lies outside its array or its range.
  kErrIndexOutOfRange = -20017,
  // A lower bound of a fit lies above its upper bound.
  kErrBoundsCrossed = -20019,
  // A cutoff or a band edge lies above half the sampling frequency.
  kErrAboveNyquist = -20020,
  // An order, or a count of taps or terms, is below 1.
  kErrOrderTooLow = -20021,
  // The decimation factor is below 1 or above the length.
  kErrDecimationFactor = -20022,
  // Filter frequencies are not positive, or out of order.
  kErrCutoffFrequencies = -20023,
  // The passband ripple is not positive.
  kErrRipple = -20024,
  // The stopband attenuation is not positive.
  kErrAttenuation = -20025,
  // A Gaussian peak has zero width or non-finite coefficients.
  kErrGaussianCoefficients = -20026,
  // The final value of an exponential window is not positive.
  kErrFinalValue = -20027,
  // The stopband attenuation is not above the passband ripple.
  kErrAttenuationBelowRipple = -20028,
  // The bands, weights or taps asked of an FIR design are invalid.
  kErrFirDesign = -20031,
  // The left rank of a median filter is negative.
  kErrMedianRank = -20032,
  // A length that must be odd is even.
  kErrEvenLength = -20033,
  // A fit would take the logarithm of a value at or below 0.
  kErrLogarithmDomain = -20036,
  // Too few points for the order, lag or coefficients asked for.
  kErrTooFewPoints = -20037,
  // The inner dimensions of a product differ.
  kErrInnerDimensions = -20039,
  // A matrix is not square, or a packed length is not a triangular number.
  kErrNotSquare = -20040,
  // A matrix is singular, or not positive definite where it must be.
  kErrSingular = -20041,
  // An ANOVA factor has fewer than 2 levels.
  kErrTooFewLevels = -20042,
  // An ANOVA level index lies outside the declared levels.
  kErrLevelIndex = -20043,
  // An ANOVA level or cell has too few observations.
  kErrTooFewObservations = -20044,
  // The ANOVA data and their level arrays differ in length.
  kErrLevelArrayLength = -20045,
  // A result overflows, an output is too small, or factors are too large.
  kErrOverflow = -20046,
  // ANOVA cells hold unequal numbers of observations.
  kErrUnbalancedCells = -20047,
  // A random effect (negative level count) with one observation a cell.
  kErrRandomEffect = -20048,
  // Two x values of an interpolation or a spline are equal.
  kErrEqualAbscissas = -20049,
  // The point of a rational interpolation is a pole.
  kErrPole = -20050,
  // The degrees of freedom are out of range.
  kErrDegreesOfFreedom = -20052,
  // A probability, a confidence level or a skew is out of range.
  kErrProbability = -20053,
  // Too few categories, or data laid out so that there is no answer.
  kErrDegenerateLayout = -20055,
  // A contingency table has a negative count or dimension.
  kErrNegativeCount = -20056,
  // Caller-held state has the wrong size, and no reset was asked for.
  kErrStateSize = -20058,
  // A lag or a counter in caller-held state is negative.
  kErrNegativeIndex = -20059,
  // A complex logarithm, reciprocal or power is undefined.
  kErrComplexDomain = -20060,
  // An option, method or mode is outside its range.
  kErrInvalidSelector = -20061,
  // An iteration reached its limit.
  kErrNoConvergence = -20062,
  // A polynomial has non-finite coefficients or a degree below 1.
  kErrInvalidPolynomial = -20063,
  // An input that another one calls for is missing.
  kErrMissingInput = -20064,
  // Filter arrays do not fit the design or its sections.
  kErrFilterArrays = -20066,
  // The input holds NaN, an infinity or a value at the very end of the range.
  kErrNonFinite = -20068,
  // Fewer than four values where four are needed.
  kErrNeedFourValues = -20069,
  // A matrix does not have the size that its partner or its band parameters require.
  kErrMatrixSizes = -20070,
  // A pivot of the packed Cholesky factorisation is not above 0.
  kErrNotPositiveDefinite = -20071,
  // Eigenvalues are too close to be reordered or separated.
  kErrEigenvaluesTooClose = -20073,
  // Rounding changed reordered eigenvalues so that their order no longer holds.
  kErrOrderingLost = -20074,
  // A work buffer or a stack is too small.
  kErrBufferTooSmall = -20075,
  // The resampler's output ran out before its input.
  kErrOutputExhausted = -20076,
  // The operation is not available.
  kErrNotAvailable = -20078,
  // The minimum of a histogram lies above its maximum.
  kErrHistogramRange = -20101,
  // The order of a polynomial fit is negative.
  kErrNegativeOrder = -20103,
  // NaN where a number is required.
  kErrNaN = -20104,
  // Every coefficient of a polynomial is zero.
  kErrZeroPolynomial = -20111,
  // The length of a transform is not positive.
  kErrTransformLength = -20115,
  // An iteration met a NaN.
  kErrNaNInIteration = -20116,
  // No digit of the result would be right: the argument of a Bessel function is too large for any precision, or a
  // deconvolution is too ill-conditioned for either of its methods.
  kErrSignificanceLost = -20117,
  // A bounded fit has fewer points than free coefficients.
  kErrUnderdetermined = -20127,
  // A parameter that must be positive is not.
  kErrNotPositive = -20140,
  // A value that must not be zero is zero.
  kErrZeroValue = -20141,
  // The waveform crosses the reference levels too seldom.
  kErrTooFewCrossings = -20308,
  // State levels by histogram of a waveform that is constant.
  kErrZeroAmplitude = -20309,
  // The waveform has too few edges of the required polarity.
  kErrTooFewEdges = -20310,
  // A measurement found no scratch memory.
  kErrMeasurementMemory = -20311,
  // The waveform to measure is empty.
  kErrEmptyWaveform = -20312,
  // The high, middle and low reference levels do not descend.
  kErrReferenceLevelOrder = -20313,
  // The sample interval of a measurement is not positive.
  kErrMeasurementInterval = -20315,
  // The method for the state levels is unknown.
  kErrStateLevelMethod = -20316,
  // The histogram of a measurement has fewer than 1 bin.
  kErrHistogramBinCount = -20317,
  // The waveform holds no complete cycle.
  kErrNoCompleteCycle = -20319,
  // The number of the pulse or edge to measure is below 1.
  kErrPulseNumber = -20323,
  // A measured duration is not positive.
  kErrDuration = -20326,
  // The record of reference levels or of settings is null.
  kErrMissingRecord = -20331,
  // Unexpected state, within the library or held by the caller.
  kErrInternal = -20999,
  // The order or argument of a complex Bessel or Airy function is invalid.
  kErrBesselInput = -23039,
  // A complex FFT was given the plan table of another length.
  kErrPlanLength = -1,

  // Singular values below the tolerance were dropped.
  kWarnRankDeficient = 20001,
  // The input is empty.
  kWarnNothingToDo = 20002,
  // An LU decomposition met a column of zeros, and its factors are delivered; or the matrix logarithm met a zero
  // eigenvalue, and its fallback delivered the logarithm.
  kWarnSingular = 20003,
  // Two arrays differ in length; the shorter length was used.
  kWarnLengthMismatch = 20004,
  // A generalized Schur form was left unordered, as an eigenvalue is 0/0.
  kWarnNotReordered = 20005,
  // The result may be inaccurate.
  kWarnInaccurate = 20006,
  // An initial guess of the wrong length was ignored.
  kWarnGuessLength = 20010,
  // An initial guess with NaN or an infinity was ignored.
  kWarnGuessNonFinite = 20030,
  // A polynomial order above 25 was lowered to 25.
  kWarnOrderClamped = 20031,

  // The bounds of the family of warnings. Any other positive status is the host's, and a failure.
  kFirstWarning = kWarnRankDeficient,
  kLastWarning = kWarnOrderClamped,

  // The host's status for want of memory, which the library also gives for a size that no array can have.
  kHostOutOfMemory = 2,
};

#endif  // QUERN_STATUS_H_
