// Splines and interpolation.

#include "fitting/splines.h"

#include "entry/fitting/fit_entry.h"

namespace {

// Prepares the table y2 that SplineValue needs, so a caller runs this once per curve and then
// evaluates at as many points as it likes. A failed resize passes the host's own code on.
ErrorCode SecondDerivatives(RealVector y, RealVector x, double first_slope, double last_slope, RealVector y2) {
  if (Length(y) != Length(x)) return kErrLengthMismatch;
  QUERN_TRY(Resize(y2, Count(x)));
  return quern::Spline(Data(x), Data(y), Length(x), Data(y2), first_slope, last_slope);
}

ErrorCode SplineValue(RealVector y, RealVector x, RealVector y2, double x0, double* y0) {
  // Null handles are refused first. After that y2 must have one entry per point, as
  // SecondDerivatives makes it.
  if (!y || !x || !y2) return kErrEmptyInput;
  if (Length(y) != Length(x) || Length(y2) != Length(x)) return kErrLengthMismatch;
  return quern::SpInterp(Data(x), Data(y), Data(y2), Length(x), y0, x0);
}

// Works for both interpolators because they share one signature, with x0 last, after the two
// result pointers.
template <class Core>
ErrorCode Interpolate(Core core, RealVector y, RealVector x, double x0, double* y0, double* dy) {
  if (Length(y) != Length(x)) return kErrLengthMismatch;
  return core(Data(x), Data(y), Length(x), y0, dy, x0);
}

ErrorCode Smooth(RealVector y, RealVector x, RealVector weights, RealVector stiffness, double* criterion,
                 double balance) {
  // Stiffness belongs to the intervals between points and not to the points themselves: 5 points
  // take 4 values.
  if (!WeightsSuit(stiffness, Count(y) - 1)) return kErrLengthMismatch;
  return RunFit(y, x, weights, {}, [=](FitArrays data) {
    return quern::CubicSplineFit(data.y, data.n, data.x, data.w, DataOrNull(stiffness), criterion, balance);
  });
}

ErrorCode FitCurve(RealMatrix points, RealVector weights, RealVector parameters, int32_t degree, int32_t num_control,
                   int32_t method, RealMatrix control, double* mse) {
  const int32_t n = Rows(points), d = Cols(points);
  if (!WeightsSuit(parameters, n) || !WeightsSuit(weights, n)) return kErrLengthMismatch;
  // The shape is checked before num_control sizes the result, so a bad count does not reach
  // Resize.
  QUERN_TRY(quern::CheckBSplineShape(degree, num_control));
  QUERN_TRY(Resize(control, num_control, d));
  // Each row of `points` is one point and each column one dimension. The core takes the last
  // control index and not the count, so 6 control points are passed as 5.
  return quern::BSplineFit(DataOrNull(parameters), Data(points), DataOrNull(weights), n, d, degree, num_control - 1,
                           method, Data(control), mse);
}

}  // namespace

HostStatus Spline_head(RealVector y, RealVector x, const double* firstSlope, const double* lastSlope, RealVector y2,
                       ErrorCode* errorOut) {
  return Report(SecondDerivatives(y, x, *firstSlope, *lastSlope, y2), errorOut, y2);
}

HostStatus SpInterp_head(const RealVector* y, const RealVector* x, const RealVector* y2, const double* x0, double* y0,
                         ErrorCode* errorOut) {
  return Report(SplineValue(*y, *x, *y2, *x0, y0), errorOut, y0);
}

HostStatus PolyInterp_head(RealVector y, RealVector x, const double* x0, double* y0, double* dy, ErrorCode* errorOut) {
  return Report(Interpolate(quern::PolyInterp, y, x, *x0, y0, dy), errorOut, y0, dy);
}

HostStatus RatInterp_head(RealVector y, RealVector x, const double* x0, double* y0, double* dy, ErrorCode* errorOut) {
  return Report(Interpolate(quern::RatInterp, y, x, *x0, y0, dy), errorOut, y0, dy);
}

ErrorCode CubicSplineFit_head(RealVector y, RealVector x, RealVector weights, RealVector stiffness, double* criterion,
                              double balance) {
  return EmptyOnError(Smooth(y, x, weights, stiffness, criterion, balance), y, criterion);
}

ErrorCode BSplineFit_head(RealMatrix points, RealVector weights, RealVector parameters, int32_t degree,
                          int32_t numControlPoints, int32_t method, RealMatrix controlPoints, double* mse) {
  // A positive status is a host code and returns with the arrays as they are. A negative one
  // empties the results, and `points` with them.
  const ErrorCode status = FitCurve(points, weights, parameters, degree, numControlPoints, method, controlPoints, mse);
  // The host's refusal to resize costs the caller nothing.
  return status > 0 ? status : EmptyOnError(status, points, controlPoints, mse);
}
