#include <algorithm>

#include "fitting/nonlinear.h"
#include "frame/floating.h"

namespace quern {
namespace {

// A point of weight 0 has no say in any estimate.

struct Sample {
  double x, y;
};

// The first point of the greatest |y|.
Sample Summit(const FitPoints& points) {
  Sample summit{points.x[0], 0};
  for (int32_t i = 0; i < points.n; ++i) {
    if (points.Weight(i) != 0 && std::abs(points.y[i]) > std::abs(summit.y)) summit = {points.x[i], points.y[i]};
  }
  return summit;
}

// The nearest point of the summit's sign on its left (side −1) or right (side 1), or NaN.
Sample Neighbour(const FitPoints& points, Sample summit, double side) {
  Sample nearest{iDNaN, iDNaN};
  for (int32_t i = 0; i < points.n; ++i) {
    const double x = points.x[i], y = points.y[i];
    if (points.Weight(i) == 0 || !(std::copysign(1, summit.y) * y > 0) || side * x <= side * summit.x) continue;
    if (std::isnan(nearest.x) || side * x < side * nearest.x) nearest = {x, y};
  }
  return nearest;
}

// The Gaussian through the summit and its neighbours: a parabola through their logarithms.
ErrorCode ThroughThreePoints(const FitPoints& points, Sample summit, CurveCoefficients& coef) {
  const Sample left = Neighbour(points, summit, -1), right = Neighbour(points, summit, 1);
  const double before = summit.x - left.x, after = right.x - summit.x;
  const double rise = -std::log(left.y / summit.y) / before, fall = -std::log(right.y / summit.y) / after;
  const double variance = (before + after) / (2 * (rise + fall));
  const double shift = rise * variance - before / 2;
  coef = {summit.y * std::exp(shift * shift / (2 * variance)), summit.x + shift, std::sqrt(variance)};
  return HasNonFiniteReal(coef.data(), 3) || coef[2] == 0 ? kErrGaussianCoefficients : kOk;
}

// For a peak that is cut off, and so is somewhat higher than its plateau.
CurveCoefficients OverPlateau(const FitPoints& points, Sample summit) {
  constexpr double kOvershoot = 1.2;
  double low = summit.x, high = summit.x;
  for (int32_t i = 0; i < points.n; ++i) {
    if (points.Weight(i) == 0 || points.y[i] != summit.y) continue;
    low = std::min(low, points.x[i]);
    high = std::max(high, points.x[i]);
  }
  return {kOvershoot * summit.y, (low + high) / 2, std::sqrt(high - low)};
}

// Over the points above a tenth of the summit. On a Gaussian about it, the ratio of the two sums is σ².
struct Flanks {
  int32_t count = 0;
  double squared_distances = 0, log_ratios = 0;
};

Flanks MeasureFlanks(const FitPoints& points, Sample summit) {
  Flanks flanks;
  for (int32_t i = 0; i < points.n; ++i) {
    if (points.Weight(i) == 0 || !(std::abs(points.y[i]) > 0.1 * std::abs(summit.y))) continue;
    const double distance = points.x[i] - summit.x;
    ++flanks.count;
    flanks.squared_distances += distance * distance;
    flanks.log_ratios += 2 * std::log(std::abs(summit.y / points.y[i]));
  }
  return flanks;
}

}  // namespace

ErrorCode SolveGaussian(const FitPoints& points, const double* guess, const FitStopping& stopping, CurveFit& fit) {
  QUERN_TRY(CheckFitPoints(points, 3));
  if (HasNonFiniteReal(points.x, points.n)) return kErrNonFinite;
  if (!fit.StartFrom(guess, 3)) {
    const Sample summit = Summit(points);
    const Flanks flanks = MeasureFlanks(points, summit);
    // A lone point above a tenth of the summit is a narrow peak, or a spike that the steps must then leave.
    if (flanks.count == 1) {
      QUERN_TRY(ThroughThreePoints(points, summit, fit.coef));
    } else {
      fit.coef = flanks.log_ratios == 0
                     ? OverPlateau(points, summit)
                     : CurveCoefficients{summit.y, summit.x, std::sqrt(flanks.squared_distances / flanks.log_ratios)};
    }
  }
  if (fit.coef[2] == 0) return kErrGaussianCoefficients;
  fit.steps = 0;
  QUERN_TRY(RefineByHalving(GaussianCurve(), points, stopping, Amplitude::kStepped, fit));
  fit.coef[2] = std::abs(fit.coef[2]);
  return kOk;
}

ErrorCode GaussianPeakFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                          double* centre, double* width, double* mse, const double* guess, int32_t* max_iterations,
                          double tolerance, double min_mse) {
  const FitPoints points = PointsToFit(x, y, w, n);
  CurveFit fit;
  QUERN_TRY(SolveGaussian(points, guess, FitStopping(*max_iterations, tolerance, min_mse), fit));
  if (fit.iterated || fitted || mse) *max_iterations = fit.steps;
  FitOutputs{{amplitude, centre, width}, y, fitted, mse}.Store(GaussianCurve(), points, fit.coef);
  return kOk;
}

}  // namespace quern
