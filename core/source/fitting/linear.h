// Least-squares fits of models that are linear in their coefficients.

#pragma once

#include <cstdint>

#include "fitting/least_squares.h"
#include "fitting/points.h"

namespace quern {

// y ≈ H·coef for a row-major n × m matrix H, by one of the kLeastSquares… methods. The fitted values and the mean
// squared error come together or not at all. Each of w, fitted, mse and covariance may be null.
ErrorCode GenLSFit(const double* h, int32_t n, int32_t m, const double* y, const double* w, double* coef,
                   double* fitted, double* mse, double* covariance, int32_t method);

// The same in the caller's solver, for those who fit repeatedly.
ErrorCode GenLSFit(ScaledLeastSquares& solver, const double* h, int32_t n, int32_t m, const double* y, const double* w,
                   double* coef, double* fitted, double* mse, double* covariance, int32_t method);

// All that a least-squares line depends on. The means and the standard deviation of x are weighted.
struct LineMoments {
  double mean_x, mean_y;
  double spread;  // Exactly 0 if all x that have a weight are equal. The slope is then 0.
  double slope;

  double InterceptFor(double line_slope) const { return std::fma(-line_slope, mean_x, mean_y); }
};

// For at least one point that has a weight.
LineMoments MomentsOfLine(const FitPoints& points);

// Stores slope and intercept.
// Codes: those of CheckFitPoints, kErrNonFinite for an infinite weight, and kErrSingular if all x that have a weight
// are equal.
ErrorCode SolveLine(const FitPoints& points, double* coef);

// The outputs are as FitOutputs describes.
ErrorCode LinFit(const double* x, double* y, int32_t n, const double* w, double* fitted, double* slope,
                 double* intercept, double* mse);

// A polynomial, some of whose coefficients may be fixed, by one of the kFit… criteria; any other means least squares.
// The robust ones need `max_iterations`. With `mse` given and `fitted` null the fitted values go over x.
ErrorCode PolyFit(double* x, const double* y, const double* w, int32_t n, int32_t order, int32_t ls_method,
                  const int32_t* fixed_powers, const double* fixed_values, int32_t num_fixed, double* fitted,
                  double* coef, double* mse, int32_t fit_type, int32_t* max_iterations, double tolerance1,
                  double tolerance2);

// The first checks of PolyFit.
// Codes: kErrNegativeOrder, kErrTooFewPoints.
ErrorCode CheckPolynomialOrder(int32_t n, int32_t order, int32_t num_fixed);

}  // namespace quern
