#include <algorithm>

#include "fitting/curves.h"
#include "fitting/linear.h"

namespace quern {

// The sums are taken about the means (Chan, Golub and LeVeque, Amer. Statist. 37, 1983), and those from the heaviest
// point, so that neither a large offset nor one dominant weight costs digits.
LineMoments MomentsOfLine(const FitPoints& points) {
  int32_t heaviest = 0;
  for (int32_t i = 1; i < points.n; ++i) {
    if (points.Weight(i) > points.Weight(heaviest)) heaviest = i;
  }
  const double x0 = points.x[heaviest], y0 = points.y[heaviest], w0 = points.Weight(heaviest);

  double total = 0, shift_x = 0, shift_y = 0, reach = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double weight = points.Weight(i) / w0;
    total += weight;
    shift_x = std::fma(weight, points.x[i] - x0, shift_x);
    shift_y = std::fma(weight, points.y[i] - y0, shift_y);
    if (weight != 0) reach = std::max(reach, std::abs(points.x[i] - x0));
  }
  shift_x /= total;
  shift_y /= total;

  // In units of the reach, the squares of x stay in range.
  const double unit = PositiveOr(reach, 1);
  double sxx = 0, sxy = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double dx = ((points.x[i] - x0) - shift_x) / unit, weighted = points.Weight(i) / w0 * dx;
    sxx = std::fma(weighted, dx, sxx);
    sxy = std::fma(weighted, (points.y[i] - y0) - shift_y, sxy);
  }
  return {x0 + shift_x, y0 + shift_y, unit * std::sqrt(sxx / total), sxx == 0 ? 0 : sxy / sxx / unit};
}

ErrorCode SolveLine(const FitPoints& points, double* coef) {
  QUERN_TRY(CheckFitPoints(points, 2));
  // Beside an infinite weight the others count for nothing, and their ratios are NaN.
  if (points.w && std::any_of(points.w, points.w + points.n, [](double w) { return std::isinf(w); })) {
    return kErrNonFinite;
  }
  const LineMoments moments = MomentsOfLine(points);
  if (moments.spread == 0) return kErrSingular;
  coef[0] = moments.slope;
  coef[1] = moments.InterceptFor(moments.slope);
  return kOk;
}

ErrorCode LinFit(const double* x, double* y, int32_t n, const double* w, double* fitted, double* slope,
                 double* intercept, double* mse) {
  const FitPoints points = PointsToFit(x, y, w, n);
  CurveCoefficients coef{};
  QUERN_TRY(SolveLine(points, coef.data()));
  FitOutputs{{slope, intercept}, y, fitted, mse}.Store(LineCurve(), points, coef);
  return kOk;
}

}  // namespace quern
