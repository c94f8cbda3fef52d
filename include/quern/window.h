// Window functions.
//
// Each multiplies the n samples of x in place by the weights w[i] of a window, and empties x on an error. Unless it
// says otherwise, it reports kErrEmptyInput for an empty x and leaves a single sample as it is. A NaN in the data or in
// a parameter is no error, and shows in the result.
//
// Windows are periodic, as spectral analysis wants them: the first n points of a symmetric window of n + 1 points, so
// that w[i] = w[n − i] and the centre lies at n/2. SymmWinH has the symmetric forms. Below, t = |2i/n − 1| is the
// distance from the centre.

#ifndef QUERN_WINDOW_H_
#define QUERN_WINDOW_H_

#include "quern/status.h"
#include "quern/types.h"

// The types of window.
enum WindowType {
  // Sums of cosines.
  kWindowRectangle = 0,
  kWindowHann = 1,
  kWindowHamming = 2,
  kWindowBlackmanHarris3 = 3,
  kWindowExactBlackman = 4,
  kWindowBlackman = 5,
  kWindowFlatTop = 6,
  kWindowBlackmanHarris4 = 7,
  kWindowBlackmanHarris7 = 8,
  kWindowLowSidelobe = 9,
  kWindowBlackmanNuttall = 11,

  // Other fixed shapes.
  kWindowTriangle = 30,
  kWindowBartlettHann = 31,
  kWindowBohman = 32,
  kWindowParzen = 33,
  kWindowWelch = 34,

  // Shapes with a parameter: beta, the ratio and sigma.
  kWindowKaiser = 60,
  kWindowDolphChebyshev = 61,
  kWindowGaussian = 62,
};

typedef struct WindowConstants {
  double enbw;          // The equivalent noise bandwidth in bins, n·Σw² / (Σw)².
  double coherentGain;  // The mean weight.
} WindowConstants;

// ---------------------------------------------------------------------------------------------------------------------
// Sums of cosines
// ---------------------------------------------------------------------------------------------------------------------

// w[i] = Σ (−1)^k·a[k]·cos(2πki/n) for the coefficients a.
// Codes: kErrEmptyInput also for no coefficients.
QUERN_API ErrorCode GenCosWinH(RealVector x, RealVector coefficients);
QUERN_API ErrorCode CxGenCosWinH(ComplexVector x, RealVector coefficients);

// The same divided by a[0], which is the mean weight if there are no more coefficients than samples.
// Codes: kErrZeroValue for a[0] = 0.
QUERN_API ErrorCode ScaledGenCosWinH(RealVector x, RealVector coefficients);
QUERN_API ErrorCode ScaledCxGenCosWinH(ComplexVector x, RealVector coefficients);

// The sum of cosines of this type, divided by its first coefficient if `scaled` is not 0.
// Codes: kErrInvalidSelector for a type that is no sum of cosines.
QUERN_API ErrorCode AllCosWinH(RealVector x, int32_t type, int32_t scaled);
QUERN_API ErrorCode CxAllCosWinH(ComplexVector x, int32_t type, int32_t scaled);

// ---------------------------------------------------------------------------------------------------------------------
// Other fixed shapes, which all start at 0
// ---------------------------------------------------------------------------------------------------------------------

// w = 1 − t, Bartlett's triangle. A single sample becomes 0.
QUERN_API ErrorCode TriangleWinH(RealVector x);
QUERN_API ErrorCode CxTriangleWinH(ComplexVector x);
QUERN_API HostStatus TriangleWin(RealVector x, ErrorCode* errorOut);

// w = 0.62 − 0.24·t + 0.38·cos πt.
QUERN_API ErrorCode BartHannWinH(RealVector x);
QUERN_API ErrorCode CxBartHannWinH(ComplexVector x);

// w = (1 − t)·cos πt + (sin πt)/π.
QUERN_API ErrorCode BohmanWinH(RealVector x);
QUERN_API ErrorCode CxBohmanWinH(ComplexVector x);

// w = 1 − 6t² + 6t³ up to t = ½, and 2(1 − t)³ beyond.
QUERN_API ErrorCode ParzenWinH(RealVector x);
QUERN_API ErrorCode CxParzenWinH(ComplexVector x);

// w = 1 − t².
QUERN_API ErrorCode WelchWinH(RealVector x);
QUERN_API ErrorCode CxWelchWinH(ComplexVector x);

// ---------------------------------------------------------------------------------------------------------------------
// Shapes with a parameter
// ---------------------------------------------------------------------------------------------------------------------

// w = I0(beta·√(1 − t²)) / I0(beta), for any finite beta. A single sample is divided by I0(beta).
QUERN_API ErrorCode KaiserH(RealVector x, double beta);
QUERN_API ErrorCode CxKaiserH(ComplexVector x, double beta);
QUERN_API HostStatus Kaiser_Bessel(RealVector x, const double* beta, ErrorCode* errorOut);

// The Dolph-Chebyshev window, whose side lobes all lie `ratio` times below the main lobe: 1000 for 60 dB. A ratio below
// 1 counts as 1, and NaN makes every weight NaN. The largest weight is 1; a long window with a low ratio has it at the
// ends.
QUERN_API ErrorCode DolChebyWinH(RealVector x, int32_t symmetric, double ratio);
QUERN_API ErrorCode CxDolChebyWinH(ComplexVector x, int32_t symmetric, double ratio);

// A Gaussian with a standard deviation of sigma·(n + 1) samples, or of sigma·n if it is symmetric. A sigma that is zero
// or negative counts as 0.2, and NaN makes every weight NaN.
QUERN_API ErrorCode GaussWinH(RealVector x, int32_t symmetric, double sigma);
QUERN_API ErrorCode CxGaussWinH(ComplexVector x, int32_t symmetric, double sigma);

// Tukey's window, which is symmetric: the k = ⌊fraction·n/2⌋ samples at each end are weighted by sin²(πi/2k). From a
// fraction of 1 up it is the periodic Hann window. A fraction that is negative or NaN changes nothing. CosTapered has
// the fraction 0.2.
QUERN_API ErrorCode CosTaperedH(RealVector x, double fraction);
QUERN_API ErrorCode CxCosTaperedH(ComplexVector x, double fraction);
QUERN_API HostStatus CosTapered(RealVector x, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Windows for transients
//
// Each reports kErrNeedTwoValues for fewer than two samples.
// ---------------------------------------------------------------------------------------------------------------------

// Weights that run exponentially from 1 at the first sample to `finalValue` at the last.
// Codes: kErrFinalValue unless that is positive and finite, which NaN is not.
QUERN_API ErrorCode ExpWinH(RealVector x, double finalValue);
QUERN_API ErrorCode CxExpWinH(ComplexVector x, double finalValue);
QUERN_API HostStatus ExpWindWBK(RealVector x, const double* finalValue, ErrorCode* errorOut);

// Keeps the first `duty` percent of the samples and sets the rest to 0. The count n·(duty·0.01) is truncated after it
// has been rounded in binary, so a duty of 29 keeps 28 of 100 samples. NaN keeps none.
QUERN_API ErrorCode ForceWinH(RealVector x, double duty);
QUERN_API ErrorCode CxForceWinH(ComplexVector x, double duty);
QUERN_API HostStatus ForceWindWBK(RealVector x, const double* duty, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Windows by type, and their constants
//
// Each reports kErrInvalidSelector for an unknown type. Types without a parameter ignore `parameter`.
// ---------------------------------------------------------------------------------------------------------------------

// The periodic window divided by its coherent gain, and the constants that WinConstByNameH gives for it. The sums of
// cosines accept an empty x.
// Codes: kErrZeroValue if the gain is 0; kErrNegativeSize. After that one, and if there was no memory for the weights,
// the constants are left as they were.
QUERN_API ErrorCode ScaledWinH(RealVector x, int32_t type, WindowConstants* constants, double parameter);
QUERN_API ErrorCode CxScaledWinH(ComplexVector x, int32_t type, WindowConstants* constants, double parameter);

// The symmetric window: the periodic one of n − 1 points and its first weight again, or the symmetric form of
// DolChebyWinH or GaussWinH. Two samples thus get the weight of a single one, which is 1 for most types. A single
// sample passes whatever the type.
QUERN_API ErrorCode SymmWinH(RealVector x, int32_t type, double parameter);
QUERN_API ErrorCode CxSymmWinH(ComplexVector x, int32_t type, double parameter);

// The constants of the periodic window of this length. For the sums of cosines they are nominal values, good to six
// digits, that do not depend on the length.
// Codes: kErrEmptyInput for a length below 1.
QUERN_API ErrorCode WinConstByNameH(int32_t length, int32_t type, WindowConstants* constants, double parameter);

// The constants of any weights, which are only read. If they sum to 0, the bandwidth is infinite or NaN.
// Codes: kErrEmptyInput.
QUERN_API ErrorCode NumWinConstH(RealVector weights, WindowConstants* constants);

#endif  // QUERN_WINDOW_H_
