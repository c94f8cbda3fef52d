/*
 * Fits a straight line whose slope and intercept must stay inside a box, by least squares,
 * bisquare or least absolute residuals. SolveBoundedLine takes the free line if the box holds it
 * and otherwise compares the best points of the edges. The three entry points share one wrapper,
 * which solves first, then lets a robust criterion improve the result, and stores last.
 */
#include <algorithm>

#include "fitting/bounded.h"
#include "fitting/linear.h"
#include "fitting/robust.h"

namespace quern {
namespace {

// The squared residual is convex, so if its least value lies outside the box the least within lies on an edge. Along
// each edge it is a parabola.
CurveCoefficients BestOnEdges(const LineMoments& line, const double* upper, const double* lower) {
  CurveCoefficients best{iDNaN, iDNaN};
  double least_excess = iDInf;
  const auto consider = [&](CurveCoefficients coef) {
    ClampToBounds(coef.data(), upper, lower, 2, nullptr);
    // The root of what the mean squared residual gains over the free line: one leg for the change
    // of slope about the mean abscissa, one for the shift there.
    const double excess = std::hypot(line.spread * (coef[0] - line.slope), line.InterceptFor(coef[0]) - coef[1]);
    // An infinite bound makes the excess infinite or NaN, which fails this test, so such an edge
    // is never chosen.
    if (excess < least_excess) {
      least_excess = excess;
      best = coef;
    }
  };
  const double rms_x = PositiveOr(std::hypot(line.spread, line.mean_x), 1);
  for (const double* bounds : {lower, upper}) {
    consider({bounds[0], line.InterceptFor(bounds[0])});
    const double lift = line.InterceptFor(line.slope) - bounds[1];
    // The vertex of the parabola for a fixed intercept. With mean_x 3, spread 4 and lift 10, rms_x
    // is 5 and the slope moves by 3/5 * 10/5 = 1.2. Dividing twice avoids the square of rms_x,
    // which could overflow.
    consider({line.slope + line.mean_x / rms_x * (lift / rms_x), bounds[1]});
  }
  return best;
}

// The least-squares line, which improve(coef) makes robust if there are more than two points.
template <class Improve>
ErrorCode FitBoundedLine(const FitPoints& points, const double* upper, const double* lower, const FitOutputs& outputs,
                         Penalty penalty, int32_t* iterations, Improve improve) {
  CurveCoefficients coef{};
  QUERN_TRY(SolveBoundedLine(points, upper, lower, coef));
  if (points.n > 2) QUERN_TRY(improve(coef));
  outputs.Store(LineCurve(), points, coef, points.n < 2 ? Penalty::kSquare : penalty);
  if (points.n == 0 && outputs.measure) *outputs.measure = 0;
  if (points.n < 2 && iterations) *iterations = 0;
  return kOk;
}

}  // namespace

ErrorCode SolveBoundedLine(const FitPoints& points, const double* upper, const double* lower, CurveCoefficients& coef) {
  QUERN_TRY(CheckFreeCount(points.n, upper, lower, 2));
  coef = {upper[0], upper[1]};
  if (points.n == 0) return kOk;
  QUERN_TRY(CheckBoundedFitWeights(points, std::min(points.n, 2)));
  QUERN_TRY(CheckBoundOrder(upper, lower, 2));

  LineMoments line = MomentsOfLine(points);
  // At a single abscissa, all lines through the mean point do equally well, so one coefficient
  // must be fixed to settle the other.
  if (line.spread == 0 && lower[0] != upper[0] && lower[1] != upper[1]) return kErrSingular;
  // A lone point at x = 0 says nothing of the slope; the line then aims one above it at x = 1.
  if (points.n == 1 && line.mean_x == 0 && lower[0] != upper[0]) line.slope = line.mean_y + 1 - upper[1];
  coef = {line.slope, line.InterceptFor(line.slope)};
  // A lone point (2, 6) with the intercept fixed at 1 and a free slope shows the edge at work:
  // from slope 0, lift is 5, rms_x is 2, and the slope becomes 2/2 * 5/2 = 2.5.
  if (!InsideBounds(coef.data(), upper, lower, 2)) coef = BestOnEdges(line, upper, lower);
  return AreFinite(coef[0], coef[1]) ? kOk : kErrNonFinite;
}

ErrorCode BoundLinearFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                         const double* lower, double* fitted, double* slope, double* intercept, double* mse) {
  return FitBoundedLine(PointsToFit(x, y, w, n), upper, lower, {{slope, intercept}, y, fitted, mse}, Penalty::kSquare,
                        nullptr, [](CurveCoefficients& /*coef*/) { return kOk; });
}

ErrorCode BoundLinearFitBi(const double* x, double* y, const double* w, int32_t n, const double* upper,
                           const double* lower, double* fitted, double* slope, double* intercept, double* mse,
                           int32_t* iterations, double tol) {
  const FitPoints points = PointsToFit(x, y, w, n);
  const auto improve = [&](CurveCoefficients& coef) {
    int32_t passes;
    // Each reweighted solve gets the same box, so a pass cannot carry the line out of bounds.
    return IterateBisquare(LineCurve(), points, FitStopping(*iterations, tol), coef, &passes,
                           [&](const FitPoints& weighted) { return SolveBoundedLine(weighted, upper, lower, coef); });
  };
  // The stored mean square is taken under the caller's weights, not those of the last pass.
  return FitBoundedLine(points, upper, lower, {{slope, intercept}, y, fitted, mse}, Penalty::kSquare, iterations,
                        improve);
}

ErrorCode BoundLinearFitLAR(const double* x, double* y, const double* w, int32_t n, const double* upper,
                            const double* lower, double* fitted, double* slope, double* intercept, double* residual,
                            int32_t* iterations, double tol, double tol2) {
  const FitPoints points = PointsToFit(x, y, w, n);
  const auto improve = [&](CurveCoefficients& coef) {
    int32_t passes;
    return DescendToMedianLine(points, upper, lower, FitStopping(*iterations, tol, tol2), coef, &passes);
  };
  return FitBoundedLine(points, upper, lower, {{slope, intercept}, y, fitted, residual}, Penalty::kAbsolute, iterations,
                        improve);
}

}  // namespace quern
