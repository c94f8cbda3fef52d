// Polynomials, scaling and numerical integration.

#ifndef QUERN_NUMERIC_H_
#define QUERN_NUMERIC_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Polynomials
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// Scaling, normalisation and polar form
//
// Each works in place, and a matrix counts as one run of values. Mind that the forms for vectors and for matrices take
// their two scalars in opposite orders. An empty array gives kErrEmptyInput.
// ---------------------------------------------------------------------------------------------------------------------

// x = a·x + b.
QUERN_API HostStatus Line1(RealVector x, const double* b, const double* a, ErrorCode* errorOut);
QUERN_API HostStatus LinEv(RealMatrix x, const double* a, const double* b, ErrorCode* errorOut);

// x = (x − mean) / sdev, with the deviation of a population (divisor n). Constant data give NaN or infinities, with
// status 0.
QUERN_API HostStatus Norm1(RealVector x, double* sdev, double* mean, ErrorCode* errorOut);
QUERN_API HostStatus Norm2(RealMatrix x, double* mean, double* sdev, ErrorCode* errorOut);

// x = x / scale, where scale is the largest |x|, NaN aside. If that is 0, x stays.
QUERN_API HostStatus QS1D(RealVector x, double* scale, ErrorCode* errorOut);
QUERN_API HostStatus QScale(RealMatrix x, double* scale, ErrorCode* errorOut);

// x = (x − offset) / scale, which maps the range of x, NaN aside, to [−1, 1]. Constant data are only shifted, with
// scale 1. If every value is NaN, so are the scale and the offset.
QUERN_API HostStatus Scale1DWBK(RealVector x, double* offset, double* scale, ErrorCode* errorOut);
QUERN_API HostStatus Scale(RealMatrix x, double* scale, double* offset, ErrorCode* errorOut);

// Divides x by its p-norm, unless that is 0. p may be ±∞, and is 2 for the forms that take none.
// Codes: kErrZeroValue for p = 0; kErrNonFinite for a NaN p.
QUERN_API HostStatus unitVector_head(RealVector x, double* norm, ErrorCode* errorOut);
QUERN_API HostStatus unitVector80_head(RealVector x, double* norm, double p, ErrorCode* errorOut);
QUERN_API ErrorCode CxUnitVector_head(ComplexVector x, double* norm);
QUERN_API ErrorCode CxUnitVector80_head(ComplexVector x, double* norm, double p);

// Turns magnitudes and phases in radians into x and y, and the other way round. The origin has phase 0.
// Codes: kErrLengthMismatch.
QUERN_API HostStatus PolarToRect1D_head(RealVector magnitudes, RealVector phases, ErrorCode* errorOut);
QUERN_API HostStatus RectToPolar1D_head(RealVector x, RealVector y, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Integration of sampled data
//
// Samples are evenly spaced, and the sign of a spacing is ignored. Intervals that do not fill a panel of the rule lie
// at the end, and are integrated by the lower rule that fits them.
//
// Codes: kErrInvalidSelector for an unknown method; kErrInconsistentSizes for an axis with less than one panel or, in
// two and three dimensions, with fewer than 3 samples.
// ---------------------------------------------------------------------------------------------------------------------

// The closed Newton-Cotes rules, whose panels span 1, 2, 3 and 4 intervals.
enum { kQuadratureTrapezoid = 0, kQuadratureSimpson = 1, kQuadratureThreeEighths = 2, kQuadratureBoole = 3 };

// The integral of x with spacing dt.
// Codes: kErrEmptyInput.
QUERN_API HostStatus NumerIntegration_head(RealVector x, const double* dt, const int32_t* method, double* integral,
                                           ErrorCode* errorOut);

// The integral over a grid. spacings[0] lies along a row, spacings[1] between the rows.
// Codes: kErrNeedTwoValues for fewer than 2 spacings.
QUERN_API ErrorCode NumerIntegration2D_head(RealMatrix x, RealVector spacings, uint32_t method, double* integral);

// The integral over a volume. spacings[0] lies along its last dimension, spacings[2] along its first.
// Codes: kErrTooFewValues for fewer than 3 spacings.
QUERN_API ErrorCode NumerIntegration3D_head(RealVolume x, RealVector spacings, uint32_t method, double* integral);

#endif  // QUERN_NUMERIC_H_
