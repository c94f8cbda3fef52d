// Polynomials, scaling and numerical integration.

#ifndef QUERN_NUMERIC_H_
#define QUERN_NUMERIC_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Polynomials
//
// A polynomial is its coefficients from the lowest power up: c[0] + c[1]·x + c[2]·x² + …
// ---------------------------------------------------------------------------------------------------------------------

// Replaces each element of x by the polynomial's value there. The terms are summed from the lowest power up, not by
// Horner's rule, so a power that overflows spoils the value even if its coefficient is zero.
// Codes: kErrEmptyInput for no x or no coefficients.
QUERN_API HostStatus PolyEv(RealVector x, RealVector coefficients, ErrorCode* errorOut);
QUERN_API HostStatus EvPoly2D(RealMatrix x, RealVector coefficients, ErrorCode* errorOut);

// Replaces n coefficients by the n − 1 roots, in no particular order. For each zero at the top of the coefficients
// there is a NaN at the end of the roots. `iterationLimit` bounds the directions that one step of the search may try
// after its first; 100 is ample.
// Codes: kErrEmptyInput; kErrInvalidPolynomial for a NaN coefficient or a constant; kErrNoConvergence for some that
// are very flat near 0, such as x⁹⁵ ± 1 and x³ + 10³⁰; kErrNaNInIteration, also for a root that is not finite.
QUERN_API HostStatus CxPolyRoots_head(ComplexVector polynomial, const int32_t* iterationLimit, ErrorCode* errorOut);

// Polishes guesses at the roots: real ones by Newton's method, and complex ones two at a time, as the roots of a real
// quadratic factor, by Bairstow's. The tolerances are on relative changes; for a factor x² - r·x - s, that of r is
// taken against the larger of |r| and √|s|, so that pairs on or near the imaginary axis converge too, and that of s
// against r² + |s|, so that pairs with a root at or near 0 do. The factor is polished on the polynomial in x/2^e, for
// 2^e the size of the guessed pair, so pairs converge at any scale of the roots and the coefficients at which the
// coefficients are doubles. `roots` has the results of the real guesses, then those of the factors with real roots,
// then the conjugate pairs with the negative imaginary part first, then an odd last guess as it was.
//
// No code reports a failure to converge. A real guess gives the best point that was met. A pair comes back as it was
// for fewer than 4 coefficients, if its first correction is 10% or more, and if the limit is passed. A pair also stops
// where the larger relative change of the two coefficients of its factor fails to shrink, which poor guesses can bring
// about short of the tolerance: one pair in 400 from guesses 2% off beside a close pair of other roots; and where the
// pair's roots lie far apart beside other roots, which then end on a factor between them, 3 in 400 from guesses 1%
// off and 15 in 392 from 2%. Check the roots that matter.
// Codes: kWarnNothingToDo for no coefficients, with no roots.
QUERN_API ErrorCode PolyRootsNtBst_head(RealVector coefficients, RealVector realGuesses, int32_t newtonLimit,
                                        ComplexVector complexGuesses, int32_t bairstowLimit, ComplexVector roots,
                                        double newtonTolerance, double bairstowTolerance);

// The distinct roots, in `estimates`, and their multiplicities. Roots count as one if changing the coefficients by
// about `tolerance` would make them so, as with 1 and 1.00001 at the default of 1e-10, which any tolerance that is not
// positive selects. The work can grow as the fourth power of the degree.
//
// If `refine` is nonzero the estimates descend in modulus, `refined` has more accurate values of them, and the
// multiplicities are those of `refined`. Should the refinement not settle, `refined` has all the roots instead, with
// only equal ones merged. A root at 0 comes last. If at most two other roots remain they are found in closed form, are
// never merged, and go into both lists whatever `refine` is.
//
// An error also empties the coefficients.
// Codes: kErrEmptyInput; kErrInvalidPolynomial for a coefficient that is not finite; kErrZeroPolynomial;
// kErrOrderTooLow for a constant; kErrNonFinite and kErrNoConvergence from the decompositions; the host's status.
QUERN_API ErrorCode MultPolyRoots_head(RealVector coefficients, int32_t refine, ComplexVector estimates,
                                       ComplexVector refined, IntVector multiplicities, double tolerance);
QUERN_API ErrorCode CxMultPolyRoots_head(ComplexVector coefficients, int32_t refine, ComplexVector estimates,
                                         ComplexVector refined, IntVector multiplicities, double tolerance);

// The approximate greatest common divisor of a and b and, if `wantCofactors` is 1, what is left of each. All three have
// the leading coefficient 1. Cofactors that are not wanted are left alone, except by an error.
//
// The tolerance, 1e-8 unless positive, is an absolute one on the coefficients of a and b made monic, and the variable
// is not scaled. So keep the roots near 1 in size: all roots near 0.001 look alike, and common ones near 100 come out
// to a few digits only. Nor does a rank-deficient fit of the divisor raise a warning.
// Codes: kErrEmptyInput; kErrInvalidPolynomial for a coefficient that is not finite; kErrZeroPolynomial;
// kErrNonFinite and kErrNoConvergence from the decompositions.
QUERN_API ErrorCode PolyGCD_H(RealVector a, RealVector b, RealVector divisor, RealVector cofactorA,
                              RealVector cofactorB, int32_t wantCofactors, double tolerance);
QUERN_API ErrorCode CxPolyGCD_H(ComplexVector a, ComplexVector b, ComplexVector divisor, ComplexVector cofactorA,
                                ComplexVector cofactorB, int32_t wantCofactors, double tolerance);

// ---------------------------------------------------------------------------------------------------------------------
// Scaling, normalisation and polar form
//
// Each works in place, and a matrix counts as one run of values. Mind that the forms for vectors and for matrices take
// their two scalars in opposite orders. An empty array gives kErrEmptyInput.
// ---------------------------------------------------------------------------------------------------------------------

// x = a·x + b.
QUERN_API HostStatus Line1(RealVector x, const double* b, const double* a, ErrorCode* errorOut);
QUERN_API HostStatus LinEv(RealMatrix x, const double* a, const double* b, ErrorCode* errorOut);

// x = (x − mean) / sdev, with the deviation of a population (divisor n). Constant data have sdev 0 and become NaN,
// with status 0.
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
