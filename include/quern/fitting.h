// Curve fitting and interpolation.

#ifndef QUERN_FITTING_H_
#define QUERN_FITTING_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Curve fits
//
// The fits of a named curve take y before x, and share these rules.
//
// Data. x and y have the same length n, and `weights` has that length or is empty, else kErrLengthMismatch. A weight
// counts by its size; weights that are all 0 count as none. A NaN or infinite weight is kErrNonFinite, and fewer
// nonzero weights than coefficients kErrZeroValue. Too few points are kErrNeedTwoValues, or kErrTooFewValues for the
// Gaussian. Unless a fit says otherwise x and y are not tested: a NaN in them can give NaN results with status 0.
//
// Results. A fit that reports an `mse`, Σ|w|·r²/n, or a `residual`, Σ|w·r|/n, replaces y by the fitted values, and
// empties y after an error. Both divide by n, not by Σw or the degrees of freedom. With `coefficientsOnly` set, y and
// the measure are left alone.
//
// Iterations. `guess` holds start values in the order of the coefficients, or is empty. Any other length gives
// kWarnGuessLength, and the first values are used if there are enough. `iterations` brings the limit and receives the
// count; running into the limit is no error, and no limit counts for more than 10000. An iteration ends when its
// measure changes by less than the fraction `tolerance` (1e-4 if not positive), or falls to `minMse` or `minResidual`
// (1e-12 if not positive). That floor is absolute: lower it for very small data.
//
// Scale. The fits hold at any scale of y. The least-squares, bisquare and least-absolute-residual fits of the
// exponential, the power law, the Gaussian and the logarithm fit data whose largest |y| lies beyond 2^±400 (about
// 1e±120) as y·2^-k, with that value near 1 and the guessed amplitude scaled alike, since the squares of their
// residuals would leave the doubles. The amplitude, the fitted values and the measure (times 2^k, or 4^k for an mse)
// are scaled back; the other coefficients are those of the scaled data, and the floor above applies to its measure. So
// beyond that range the scale of y changes the amplitude, the fitted values and the measure only, to rounding. An
// amplitude that is no double at that scale, as that of an exponential on x far from 0, is kErrNonFinite. The mse,
// of the square of that scale, itself leaves the doubles for residuals beyond about 1e±154, and is then 0 or infinite.
// Within the range y is fitted as it is, and there the absolute floor can end an iteration on small data at its start.
// ---------------------------------------------------------------------------------------------------------------------

// As the base of a logarithm, this number and not e itself selects the natural logarithm.
#define QUERN_NATURAL_BASE 2.71828

// What a fit minimises.
enum { kFitLeastSquares = 0, kFitLeastAbsolute = 1, kFitBisquare = 2 };

// ---- Least squares: named curves

// y = slope·x + intercept.
// Codes: kErrSingular if all x that have a weight are equal.
QUERN_API ErrorCode LinFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                                double* mse);
QUERN_API HostStatus LinFitCoef_head(RealVector y, RealVector x, double* slope, double* intercept, ErrorCode* errorOut);
QUERN_API HostStatus LinFitCoef80_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                                       ErrorCode* errorOut);

// The linearised fit is a line through log |y| with the weights y², over the points on the side of zero where most
// are. It is near the least-squares fit, to which Gauss-Newton steps then lead.
enum { kExpFitLinearised = 0, kExpFitIterated = 1 };

// y = a·exp(b·x). A limit L allows L + 1 steps; the linearised fit takes none, and leaves `iterations` alone. A guess
// that is not finite is ignored. Without one the steps start from the linearised fit or, if noise about 0 has misled
// that, from the best of a few trial rates.
// Codes: kErrInvalidSelector; kErrTooFewPoints for fewer than two points of the prevailing sign; kErrNonFinite if a is
// out of range, as it soon is when x is far from 0.
QUERN_API ErrorCode ExpFit80_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method,
                                  double* a, double* b, double* mse, int32_t* iterations, double tolerance,
                                  double minMse);
QUERN_API ErrorCode ExpFitCoef80_head(RealVector y, RealVector x, RealVector weights, int32_t method, RealVector guess,
                                      double* a, double* b, int32_t* iterations, double tolerance, double minMse);

// The linearised fit alone. `deviations` are standard deviations σ, which give the weights 1/σ², and 1 for σ = 0.
QUERN_API ErrorCode ExpFit_head(RealVector y, RealVector x, RealVector deviations, double* a, double* b, double* mse);
QUERN_API ErrorCode ExpFitCoef_head(RealVector y, RealVector x, double* a, double* b);

// y = a·x^b, in the manner of the iterated exponential fit.
// Codes: those of that fit; kErrNotPositive for an x at or below 0.
QUERN_API ErrorCode PowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a,
                                  double* b, double* mse, int32_t* iterations, double tolerance, double minMse);
QUERN_API ErrorCode PowerFitCoef_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a,
                                      double* b, int32_t* iterations, double tolerance, double minMse);

// y = amplitude·exp(−((x − centre)/width)²/2), with width ≥ 0. A limit L allows L + 1 trial steps. Without a usable
// guess the fit starts from the greatest |y|. If no other point reaches a tenth of that, the steps start from the
// Gaussian through it and its two neighbours.
// Codes: kErrNonFinite for x; kErrGaussianCoefficients for a start width of 0, or such a peak without two neighbours.
QUERN_API ErrorCode GaussianPeakFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess,
                                         double* amplitude, double* centre, double* width, double* mse,
                                         int32_t* iterations, double tolerance, double minMse);
QUERN_API ErrorCode GaussianPeakFitCoef_head(RealVector y, RealVector x, RealVector weights, RealVector guess,
                                             double* amplitude, double* centre, double* width, int32_t* iterations,
                                             double tolerance, double minMse);

// y = a·log(b·x) to the given base, for x all of one sign, which b shares. For a = 0, b is ±1.
// Codes: kErrNotPositive for a base that is 1 or not above 0; kErrLogarithmDomain for x; kErrSingular if all x that
// have a weight are equal; kErrNonFinite if b is out of range.
QUERN_API ErrorCode LogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* mse,
                                double base);
QUERN_API ErrorCode LogFitCoef_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double base);

// ---- Least squares: design matrices and polynomials

// How a linear least-squares problem is solved.
enum {
  // Singular values of the matrix scaled to unit columns, without those up to n·ε times the largest. For dependent
  // columns the solution has the least norm in the scaled coefficients.
  kLeastSquaresSvd = 0,
  // Householder QR; 2 and 3 mean the same. Only exactly dependent columns can give kErrSingular.
  kLeastSquaresQr = 1,
  // The normal equations, which lose twice as many digits. LU can give kErrSingular. Cholesky gives
  // kErrNotPositiveDefinite, also for columns of very different sizes.
  kLeastSquaresLu = 4,
  kLeastSquaresCholesky = 5,
  // As the first, without the scaling: the solution of least norm, in which a small column may be lost.
  kLeastSquaresUnscaledSvd = 6
};

// y ≈ H·coef for H of n rows, one a point, and m columns. `fitted` is H·coef. `covariance` is (HᵀWH)⁺, m × m and not
// multiplied by the mse, or empty if it is not wanted. The weights, or the standard deviations σ that give the weights
// 1/σ² (1 for σ = 0), are empty or have at least n values. Weights that are all 0 are taken as they are.
// Codes: kErrLengthMismatch; kErrOrderTooLow for m = 0; kErrTooFewPoints for n < m; kErrInvalidSelector; kErrNonFinite
// for H or the weights; those of the method.
QUERN_API ErrorCode GenLSFit_head(RealMatrix h, RealVector y, RealVector deviations, int32_t method,
                                  int32_t wantCovariance, RealVector coef, RealVector fitted, RealMatrix covariance,
                                  double* mse);
QUERN_API ErrorCode GenLSFit80_head(RealMatrix h, RealVector y, RealVector weights, int32_t method,
                                    int32_t wantCovariance, RealVector coef, RealVector fitted, RealMatrix covariance,
                                    double* mse);

// y = Σ coef[k]·x^k for k = 0 … order. These take x before y, and leave y alone. The coefficient of each power in
// `fixedPowers` is held at its value in `fixedValues`; a power out of range is ignored, and of repeated ones the last
// holds. Free coefficients above the 25th are 0, unless they are needed to make up two.
// Codes: kErrLengthMismatch; kErrNegativeOrder; kErrTooFewPoints; those of GenLSFit_head; kWarnOrderClamped for an
// order above 25.
QUERN_API ErrorCode PolyFit_head(RealVector x, RealVector y, int32_t order, int32_t method, RealVector fitted,
                                 RealVector coef, double* mse);
QUERN_API ErrorCode PolyFit80_head(RealVector x, RealVector y, int32_t order, int32_t method, IntVector fixedPowers,
                                   RealVector fixedValues, RealVector fitted, RealVector coef, double* mse);
QUERN_API ErrorCode PolyFit81_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                                   IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef,
                                   double* mse);

// ---- Bisquare fits
//
// From the least-squares fit, each pass weights a point by (1 − u²)² and fits again. u is its residual, adjusted for
// leverage, over 4.685 robust standard deviations; beyond that the weight is 0. Points to which the caller gave the
// weight 0 count as exact in that deviation, so leave them out if they are many. Any limit allows one pass.

// The curves and codes of the least-squares fits, and kErrNaN for a NaN residual. They end as soon as any one
// coefficient changes by less than the fraction `tolerance`, or too few points keep a weight. The mse is that of all
// points, with the caller's weights. Where the first few points alone make a curve steep, an outlier among or near
// them can get those rejected instead.
//
// Least squares can give a far point or two the whole curve, and the passes from there keep it. So the exponential,
// the power law and the logarithm also run from the line of the least absolute residual through their logarithms, and
// the Gaussian without a guess from the moments of its data after a running median of five, which spikes alone or in
// pairs do not move. Of the two fits, the one of the lesser bisquare loss, at the larger robust scale of the two, is
// reported with its passes (at the lesser, a curve through the flat tail of a steep curve on a handful of points,
// which leaves out its one or two large values, would win). Over seeded tables of 30 to 60 points with 1 to 8
// spikes 1.5 to 4 times the peak, the Gaussian still missed 5 of 360 by more than 5 % of the peak, where spikes side by
// side pass for a narrow peak.
QUERN_API ErrorCode BiLinearFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                                     double* mse, int32_t* iterations, int32_t coefficientsOnly, double tolerance);
QUERN_API ErrorCode BiExpFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method,
                                  double* a, double* b, double* mse, int32_t* iterations, int32_t coefficientsOnly,
                                  double tolerance, double minMse);
QUERN_API ErrorCode BiPowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a,
                                    double* b, double* mse, int32_t* iterations, int32_t coefficientsOnly,
                                    double tolerance, double minMse);
QUERN_API ErrorCode BiGaussFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* amplitude,
                                    double* centre, double* width, double* mse, int32_t* iterations,
                                    int32_t coefficientsOnly, double tolerance, double minMse);
QUERN_API ErrorCode BiLogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b, double* mse,
                                  int32_t* iterations, int32_t coefficientsOnly, double base, double tolerance);

// On a design matrix, as GenLSFit80_head with exactly n weights or none. It ends when all coefficients have settled, or
// when the mse, which here has the robust weights, is at most 1e-4·tolerance in absolute terms. The covariance is that
// of the least-squares start. The second form returns in `weights` those of the fit that it reports.
// Codes: also kErrNonFinite for y; kErrNaNInIteration if the mse overflows or no more than m points keep a weight.
QUERN_API ErrorCode GenBisquareFit_head(RealMatrix h, RealVector y, RealVector weights, int32_t method,
                                        int32_t wantCovariance, int32_t* iterations, RealVector coef, RealVector fitted,
                                        RealMatrix covariance, double* mse, double tolerance);
QUERN_API ErrorCode GenBisquareFit_Weight_head(RealMatrix h, RealVector y, RealVector weights, int32_t method,
                                               int32_t wantCovariance, int32_t* iterations, RealVector coef,
                                               RealVector fitted, RealMatrix covariance, double* mse, double tolerance);

// PolyFit81_head by GenBisquareFit_head. With fixed terms the mse has the caller's weights. `coefficientsOnly` only
// leaves the mse alone.
QUERN_API ErrorCode BiPolyFit_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                                   IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef,
                                   double* mse, int32_t* iterations, int32_t coefficientsOnly, double tolerance);

// ---- Least-absolute-residual fits
//
// The line reaches the least Σ|w·r|. The others reweight a least-squares fit, and come near it. They also reweight
// from the second start of the bisquare fits, and report the one of the lesser mean absolute residual. Over the same
// tables as those, the Gaussian missed 13 of 360 and the power law 2, each with less of that residual than the true
// curve has.

// The curves and codes of the least-squares fits. The limit also bounds the steps of the fits within each pass.
// Codes of the line: also kErrDegenerateLayout for more than one x = 0 among three or more points.
QUERN_API ErrorCode LARLinearFit_head(RealVector y, RealVector x, RealVector weights, double* slope, double* intercept,
                                      double* residual, int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                                      double minResidual);
QUERN_API ErrorCode LARExpFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, int32_t method,
                                   double* a, double* b, double* residual, int32_t* iterations,
                                   int32_t coefficientsOnly, double tolerance, double minResidual);
QUERN_API ErrorCode LARPowerFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess, double* a,
                                     double* b, double* residual, int32_t* iterations, int32_t coefficientsOnly,
                                     double tolerance, double minResidual);
QUERN_API ErrorCode LARGaussFit_head(RealVector y, RealVector x, RealVector weights, RealVector guess,
                                     double* amplitude, double* centre, double* width, double* residual,
                                     int32_t* iterations, int32_t coefficientsOnly, double tolerance,
                                     double minResidual);
QUERN_API ErrorCode LARLogFit_head(RealVector y, RealVector x, RealVector weights, double* a, double* b,
                                   double* residual, int32_t* iterations, int32_t coefficientsOnly, double base,
                                   double tolerance, double minResidual);

// On a design matrix, as GenLSFit80_head with exactly n weights or none. Any limit allows one pass, and `minResidual`
// has no default. The covariance belongs to the weights of the best pass.
QUERN_API ErrorCode GenLARFit_head(RealMatrix h, RealVector y, RealVector weights, int32_t method,
                                   int32_t wantCovariance, const int32_t* iterations, RealVector coef,
                                   RealVector fitted, RealMatrix covariance, double* residual, double tolerance,
                                   double minResidual);

// PolyFit81_head by GenLARFit_head. With fixed terms `residual` is the mean squared one. `coefficientsOnly` only leaves
// it alone.
QUERN_API ErrorCode LARPolyFit_head(RealVector x, RealVector y, int32_t order, RealVector weights, int32_t method,
                                    IntVector fixedPowers, RealVector fixedValues, RealVector fitted, RealVector coef,
                                    double* residual, const int32_t* iterations, int32_t coefficientsOnly,
                                    double tolerance, double minResidual);

// ---- Bounded fits
//
// `lower` and `upper` hold a bound for each coefficient, in their order. An infinite bound is none, and an empty array
// means none on that side. Equal bounds fix a coefficient, and there need only be as many points as free coefficients.
// `iterations` brings the limit, and does not receive the count.
// Codes: kErrInconsistentSizes for a bound array that is too short, or two of different lengths; kErrNaN for a bound;
// kErrUnderdetermined; kErrNonFinite for the weights, or if no finite fit is found; kErrBoundsCrossed.

// The exact least-squares line within the bounds.
// Codes: also kErrSingular if both coefficients are free and all x that have a weight are equal.
QUERN_API ErrorCode BoundLinearFit_head(RealVector y, RealVector x, RealVector weights, RealVector lower,
                                        RealVector upper, double* slope, double* intercept, double* mse);

// BiLinearFit_head and LARLinearFit_head within bounds. Bound arrays that are too short or differ in length only give
// kWarnGuessLength, and a missing value is no bound. Up to two points give the least-squares line; fewer than two also
// give a squared residual, and set `iterations` to 0.
QUERN_API ErrorCode BoundLinearFitBi_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                          RealVector lower, RealVector upper, double* slope, double* intercept,
                                          double* mse, double tolerance);
QUERN_API ErrorCode BoundLinearFitLAR_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                           RealVector lower, RealVector upper, double* slope, double* intercept,
                                           double* residual, double tolerance);

// The next four take Levenberg-Marquardt steps to a local optimum of the kFit… criterion `method`, else
// kErrInvalidSelector. `residual` is the mean absolute one for kFitLeastAbsolute, and otherwise the mean squared one.
// The first three spend up to half of their limit on a rough least-squares fit that ignores the bounds. Allow the
// robust criteria a limit of 100 or more; against a bound that the data contradict, the least absolute residual can
// still stop short. A step is taken only where it lowers the measure, and under the bisquare weights a coefficient
// that acts on no point that keeps a weight stays where it is. A call without points sets `iterations` to 0.
//
// Without a guess, the robust criteria of the first three also start from values that spikes do not pull, and take
// whichever start is better by the mean absolute residual (the exponential and the power law) or by the bisquare loss
// (the Gaussian). Over seeded tables of 30 to 60 points with 1 to 8 spikes 1.5 to 4
// times the peak, the least absolute residual and the bisquare missed, by more than 5 % of the peak, 1 and 3 of 360
// exponentials, 12 and 3 power laws, and 3 and 1 Gaussians. Most such power laws are closer to the optimum of the
// least absolute residual than the true curve is.
//
// The first three fit data whose largest |y| lies beyond 2^±400 (about 1e±120) as y·2^-k, with that value near 1 and
// the amplitude, the offset and their bounds and guesses scaled alike, since the squares of the residuals would leave
// the doubles: so the data's scale changes amplitude, offset and residual only, to rounding. An amplitude that is no
// double at the data's scale is kErrNonFinite.

// y = a·exp(b·x) + c. The start is formed on x less its mean, so that data far from 0 find the amplitude that they
// have, however large, as long as it is a double. The robust criteria also start from the vertex of the bisquare
// parabola, as the offset, and the line of the least absolute residual through the logarithms of what is left.
QUERN_API ErrorCode BoundExpFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                     RealVector guess, RealVector lower, RealVector upper, int32_t method, double* a,
                                     double* b, double* c, double* residual, double tolerance);

// y = a·x^b + c. A negative limit is none.
// Codes: also kErrNotPositive for an x at or below 0.
QUERN_API ErrorCode BoundPowerFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                       RealVector guess, RealVector lower, RealVector upper, int32_t method, double* a,
                                       double* b, double* c, double* residual, double tolerance);

// y = amplitude·exp(−((x − centre)/width)²/2) + offset, a peak or a dip. The width is returned as its size. The bound
// arrays may differ in length. A guess whose amplitude is not finite is ignored. Without a guess, least squares start
// at the most extreme point; where that is a spike taller than the peak, they can settle on the spike, which is a
// local optimum, or end on a far wider curve of huge coefficients. The robust criteria start from whichever has the
// least bisquare loss, at the lower median of their robust scales, of that, the fits of BiGaussFit_head to the data
// less their baseline from the moments of what lies beyond it, and the bisquare fits from those moments after a running
// median of five, which spikes alone or in pairs do not move. A curve whose width, or whose centre's distance from
// the data, is more than twice their span is none of these. So they pass over such spikes.
// Codes: also kErrGaussianCoefficients for a start width of 0; kErrMissingInput if the data yield no start values.
QUERN_API ErrorCode BoundGaussianFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                          RealVector guess, RealVector lower, RealVector upper, int32_t method,
                                          double* amplitude, double* centre, double* width, double* offset,
                                          double* residual, double tolerance);

// y = a·log(b·x). It starts from the fit without bounds, and does not read the guess. A negative limit is none.
// Codes: also those of LogFit_head, and kErrLogarithmDomain for any x at or below 0.
QUERN_API ErrorCode BoundLogFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations,
                                     RealVector guess, RealVector lower, RealVector upper, int32_t method, double* a,
                                     double* b, double* residual, double tolerance, double base);

// ---- Confidence and prediction bounds
//
// For a curve that has been fitted to the data, linearised at its coefficients. `upper` and `lower` receive the
// two-sided band at each x for a `level` such as 0.95. The Student quantile in it is good to 1e-4. y is left alone, and
// weights that are all 0 are taken as they are.
// Codes: kErrTooFewValues for no more points than coefficients (Gaussian: kErrNeedFourValues; polynomial:
// kErrTooFewPoints); kErrLengthMismatch; kErrNonFinite for a coefficient, a weight or a derivative; kErrProbability;
// kErrNotPositive for a base, or an x of the power law, at or below 0; kErrEmptyInput for a polynomial without
// coefficients.

// The band of the curve itself, and the interval of each coefficient with its half-width. After an error the scalar
// half-widths are 0, not NaN.
// Codes: also kErrGaussianCoefficients for a width of 0.
QUERN_API ErrorCode ConfBndLinear_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                       RealVector lower, RealVector upperCoef, RealVector lowerCoef, double* deltaSlope,
                                       double* deltaIntercept, double slope, double intercept, double level);
QUERN_API ErrorCode ConfBndExp_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                                    RealVector upperCoef, RealVector lowerCoef, double* deltaA, double* deltaB,
                                    double a, double b, double level);
QUERN_API ErrorCode ConfBndPower_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                      RealVector lower, RealVector upperCoef, RealVector lowerCoef, double* deltaA,
                                      double* deltaB, double a, double b, double level);
QUERN_API ErrorCode ConfBndGauss_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                      RealVector lower, RealVector upperCoef, RealVector lowerCoef,
                                      double* deltaAmplitude, double* deltaCentre, double* deltaWidth, double amplitude,
                                      double centre, double width, double level);
QUERN_API ErrorCode ConfBndLog_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                                    RealVector upperCoef, RealVector lowerCoef, double* deltaA, double* deltaB,
                                    double base, double a, double b, double level);
QUERN_API ErrorCode ConfBndPoly_head(RealVector y, RealVector x, RealVector weights, RealVector coef, RealVector upper,
                                     RealVector lower, RealVector upperCoef, RealVector lowerCoef, RealVector deltas,
                                     double level);

// The band for a new observation that has the weight of the point. It is infinite where that is 0.
QUERN_API ErrorCode PredBndLinear_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                       RealVector lower, double slope, double intercept, double level);
QUERN_API ErrorCode PredBndExp_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                                    double a, double b, double level);
QUERN_API ErrorCode PredBndPower_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                      RealVector lower, double a, double b, double level);
QUERN_API ErrorCode PredBndGauss_head(RealVector y, RealVector x, RealVector weights, RealVector upper,
                                      RealVector lower, double amplitude, double centre, double width, double level);
QUERN_API ErrorCode PredBndLog_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                                    double base, double a, double b, double level);
QUERN_API ErrorCode PredBndPoly_head(RealVector y, RealVector x, RealVector weights, RealVector coef, RealVector upper,
                                     RealVector lower, double level);

// ---- For a model of the caller's own

// sse = Σw·(y − fitted)², rSquare = 1 − sse/Σw·(y − ȳ)² and rmse = √(sse/dof). Here the weights keep their sign, and ȳ
// is the unweighted mean. For constant y, rSquare is 1 if sse is 0 and +∞ otherwise. A dof below 1 means n − 2, with
// which two points have no finite rmse.
// Codes: kErrEmptyInput; kErrLengthMismatch; kErrNeedTwoValues; kErrDegreesOfFreedom for dof ≥ n.
QUERN_API ErrorCode GoodnessOfFit_head(RealVector y, RealVector fitted, RealVector weights, int32_t dof, double* sse,
                                       double* rSquare, double* rmse);

// One Levenberg-Marquardt step: adds to `coef` the solution of alpha·δ = beta, where alpha = JᵀWJ has its diagonal
// multiplied by 1 + lambda and beta = JᵀW·r. It solves in the units in which the diagonal of alpha is 1, so that
// coefficients of very different sizes cost no accuracy. Only an exactly singular alpha has directions dropped, with no
// warning.
// Codes: kErrEmptyInput for sizes that do not agree; kErrNonFinite; kErrSingular for a NaN result. They empty `coef`.
QUERN_API HostStatus GetNewCoef_head(RealVector coef, RealMatrix alpha, RealVector beta, const double* lambda,
                                     ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Splines, interpolation and outlier removal
// ---------------------------------------------------------------------------------------------------------------------

// ---- Interpolation
//
// x and y have the same length, else kErrLengthMismatch, and are not empty, else kErrEmptyInput. Their values are not
// tested: one that is not finite can give NaN results with status 0.

// As an end slope, this or any number above 9.9e29 asks for a natural end, where the second derivative is 0.
#define QUERN_NATURAL_END 1e30

// The second derivatives, at each x, of the cubic spline through the points that has these slopes at its ends. x should
// ascend or descend. Any other order is accepted, but may have no such spline, or one that this method, which does not
// pivot, cannot reach, or one so ill-conditioned that no digit of it would be right: each gives NaN for every second
// derivative, with status 0.
// Codes: kErrNeedTwoValues; kErrEqualAbscissas for equal x that are one or two places apart.
QUERN_API HostStatus Spline_head(RealVector y, RealVector x, const double* firstSlope, const double* lastSlope,
                                 RealVector y2, ErrorCode* errorOut);

// The value of that spline at x0. Beyond the ends, the first or the last cubic continues. The arrays come as pointers
// to handles, and a null handle is kErrEmptyInput.
// Codes: kErrEqualAbscissas for a single point, or if the interval of x0 has no width.
QUERN_API HostStatus SpInterp_head(const RealVector* y, const RealVector* x, const RealVector* y2, const double* x0,
                                   double* y0, ErrorCode* errorOut);

// The value at x0 of the polynomial through all the points, in any order. The error estimate dy is what the last point
// to be taken in, which is the first or the last of the array, added to y0.
// Codes: kErrEqualAbscissas.
QUERN_API HostStatus PolyInterp_head(RealVector y, RealVector x, const double* x0, double* y0, double* dy,
                                     ErrorCode* errorOut);

// The same for the rational function whose denominator has the degree of its numerator, or one more. An x0 among the x
// gives the first such point's y. Elsewhere the data may be disturbed by 1e-10·min(1, max |y|), which limits the
// accuracy. Some data, such as the two values 0 and 1, have no such function: the one used then misses a point.
// Codes: kErrEqualAbscissas; kErrPole for a pole at x0. That of a run of the points can give this code too, and so can
// y above about 1e6 that a simpler function fits exactly. Where the disturbance above hides the difference, an x0 near
// a pole counts as at it: within about 1e-8 of the spacing of x, and farther for many points or where some |y| is
// small beside the largest.
QUERN_API HostStatus RatInterp_head(RealVector y, RealVector x, const double* x0, double* y0, double* dy,
                                    ErrorCode* errorOut);

// ---- Spline fits
//
// These replace the data by the fitted values, and empty them after an error. A weight counts by its size, and an empty
// array stands for ones. Time and memory are linear in the number of points.

// Smooths y by the cubic spline s that minimises p·Σ w·(y − s)² + (1 − p)·∫ λ·s″², with n `weights` w, and a
// `stiffness` λ for each of the n − 1 intervals. The `balance` p runs from 0, the least-squares line, to 1, which
// leaves the data as they are. Any other value means 8/(8 + h³) for h = (x[n − 1] − x[0])/n; that rounds to 1, and so
// does not smooth, when h is below about 2e-5. Two points are never changed or tested.
//
// `criterion` is the sum above without the weights w, taken for the natural spline through the smoothed values. Data
// that are not finite give NaN results with status 0.
// Codes: kErrLengthMismatch; kErrNeedTwoValues; kErrEqualAbscissas unless x strictly ascends; kErrZeroValue for a w or
// a λ of 0. With a balance of 1, x need only suit Spline_head, and w and λ may hold anything.
QUERN_API ErrorCode CubicSplineFit_head(RealVector y, RealVector x, RealVector weights, RealVector stiffness,
                                        double* criterion, double balance);

// How far the parameter of a curve advances from point to point: evenly, by their distance, or by its square root.
enum { kParametersUniform = 0, kParametersChordLength = 1, kParametersCentripetal = 2 };

// Fits a clamped B-spline curve to n points, one a row, by least squares. `parameters` holds the place of each point
// along the curve, or is empty, and then `method` chooses them. They are mapped onto [0, 1], and the knots give each
// span about equally many. `controlPoints` has one a row, and `mse` is Σ w·distance²/n. If the host cannot size
// `controlPoints`, its status is returned and nothing is changed.
// Codes: kErrLengthMismatch; kErrOrderTooLow for a degree below 1; kErrTooFewPoints unless there are more control
// points than the degree; kErrNeedTwoValues; kErrInvalidSelector, even with parameters; kErrZeroValue for a weight of
// 0; kErrEmptyInput for points without coordinates; kErrEqualAbscissas if the parameters decrease; kErrNonFinite, also
// when distances are asked of points that all coincide, or the last span has no width; kErrNotPositiveDefinite if the
// points do not determine the control points, as when they are fewer, and often when they are barely more.
QUERN_API ErrorCode BSplineFit_head(RealMatrix points, RealVector weights, RealVector parameters, int32_t degree,
                                    int32_t numControlPoints, int32_t method, RealMatrix controlPoints, double* mse);

// ---- Outlier removal
//
// Both give the points that remain, in their order. `weights` may be empty, and then so is `weightsKept`.
// Codes: kErrEmptyInput for no points, indices or limits; kErrLengthMismatch.

// Removes the points with these indices, which may repeat. `mask` has a 1 for each point removed and a 0 for each kept.
// Codes: kErrIndexOutOfRange.
QUERN_API ErrorCode RmvOutlierIndx_head(RealVector y, RealVector x, RealVector weights, IntVector indices,
                                        RealVector yKept, RealVector xKept, RealVector weightsKept, ByteVector mask);

// What is held against the limits. The last mode takes two limits for x and then two for y.
enum { kOutliersInY = 0, kOutliersInX = 1, kOutliersInXOrY = 2 };

// Removes the points at or beyond a pair of limits, which may come in either order and be infinite. A value equal to a
// limit goes, and a NaN stays. `removed` lists the indices in ascending order.
// Codes: kErrInvalidSelector; kErrNeedTwoValues or kErrNeedFourValues for too few limits, kErrNonFinite for NaN ones.
QUERN_API ErrorCode RmvOutlierRng_head(RealVector y, RealVector x, RealVector weights, RealVector limits, int32_t mode,
                                       RealVector yKept, RealVector xKept, RealVector weightsKept, IntVector removed);

#endif  // QUERN_FITTING_H_
