// The line of the least absolute residual, by weighted medians. Of all lines through a point, the best has as its slope
// a weighted median of the slopes to the other points; the point that supplies it is the next to turn about
// (Wesolowsky, Comm. Statist. Simulation Comput. 10, 1981).

#include <algorithm>
#include <numeric>

#include "fitting/linear.h"
#include "fitting/robust.h"
#include "frame/arrays.h"
#include "frame/floating.h"

namespace quern {
namespace {

class MedianLineSearch {
 public:
  MedianLineSearch(const FitPoints& points, const double* upper, const double* lower, WeightedKey* keys)
      : points_(points), upper_(upper), lower_(lower), keys_(keys) {}

  // Turns the line about its intercept, then about one point after another for as long as that helps.
  void Pass(CurveCoefficients& coef) {
    Line line = WithBestIntercept(SlopeThrough(0, coef[1]).key);
    for (int32_t turns = 0; turns < kMostFitSteps && Improve(line);) ++turns;
    coef = line.coef;
  }

 private:
  struct Line {
    CurveCoefficients coef;
    double residual;
    int32_t pivot;  // A point on the line, or the nearest if the intercept is on a bound.
  };

  double Clamp(double value, int32_t k) const { return std::clamp(value, lower_[k], upper_[k]); }

  // The best slope of a line through (x, y); the key is NaN if no other point determines one.
  WeightedKey SlopeThrough(double x, double y) {
    int32_t count = 0;
    for (int32_t i = 0; i < points_.n; ++i) {
      const double run = points_.x[i] - x, weight = points_.Weight(i) * std::abs(run);
      if (weight != 0) keys_[count++] = {(points_.y[i] - y) / run, weight, i};
    }
    return count > 0 ? WeightedMedian(keys_, count) : WeightedKey{iDNaN, 0, 0};
  }

  // The best height above (x, y) for a line of this slope.
  WeightedKey HeightOver(double x, double y, double slope) {
    for (int32_t i = 0; i < points_.n; ++i) {
      keys_[i] = {std::fma(-slope, points_.x[i] - x, points_.y[i] - y), points_.Weight(i), i};
    }
    return WeightedMedian(keys_, points_.n);
  }

  Line WithBestIntercept(double slope) {
    slope = Clamp(slope, 0);
    const WeightedKey intercept = HeightOver(0, 0, slope);
    const CurveCoefficients coef{slope, Clamp(intercept.key, 1)};
    return {coef, LineCurve().Measure(Penalty::kAbsolute, points_, coef.data()), intercept.index};
  }

  // Replaces the line by the best one through a point, if that is better.
  bool TurnAbout(int32_t pivot, Line& line) {
    const double x = points_.x[pivot], y = points_.y[pivot];
    WeightedKey slope = SlopeThrough(x, y);
    // The turn ends where the intercept meets a bound.
    const double intercept = std::fma(-slope.key, x, y);
    if (x != 0 && Clamp(intercept, 1) != intercept) slope.key = (y - Clamp(intercept, 1)) / x;
    return Accept(WithBestIntercept(slope.key), line);
  }

  static bool Accept(const Line& candidate, Line& line) {
    if (!(candidate.residual < line.residual)) return false;
    line = candidate;
    return true;
  }

  // The line may hold many points. The one to turn about, either way, is the median under a slight tilt that way.
  bool Improve(Line& line) {
    if (TurnAbout(line.pivot, line)) return true;
    const double slope = line.coef[0], tilt = 0x1p-32 * std::abs(slope) + 0x1p-600;
    for (const double tilted : {slope - tilt, slope + tilt}) {
      const int32_t pivot = HeightOver(points_.x[line.pivot], points_.y[line.pivot], tilted).index;
      if (pivot != line.pivot && TurnAbout(pivot, line)) return true;
    }
    const bool intercept_held = line.coef[1] == lower_[1] || line.coef[1] == upper_[1];
    return intercept_held && Accept(WithBestIntercept(SlopeThrough(0, line.coef[1]).key), line);
  }

  FitPoints points_;
  const double *upper_, *lower_;
  WeightedKey* keys_;
};

}  // namespace

ErrorCode DescendToMedianLine(const FitPoints& points, const double* upper, const double* lower,
                              const FitStopping& stopping, CurveCoefficients& coef, int32_t* passes) {
  if (std::count(points.x, points.x + points.n, 0.0) > 1) return kErrDegenerateLayout;
  Scratch<WeightedKey> keys(points.n);
  if (!keys) return kErrOutOfMemory;
  MedianLineSearch search(points, upper, lower, keys);
  return DescendAbsoluteResidual(LineCurve(), points, stopping, coef, passes, [&] {
    search.Pass(coef);
    return kOk;
  });
}

ErrorCode EstimateResistantStart(const FitPoints& points, bool in_log_x, CurveCoefficients& coef) {
  constexpr int32_t kPasses = 50;
  constexpr double kUpper[] = {iDInf, iDInf}, kLower[] = {-iDInf, -iDInf};
  const int32_t n = points.n;
  Scratch<double> block(3, n);
  if (!block) return kErrOutOfMemory;
  double *const t = block, *const log_y = t + n, *const weights = log_y + n;

  const int32_t sign = MajoritySign(points.y, n);
  int32_t count = 0;
  double middle = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double size = sign * points.y[i];
    if (!(size > 0) || points.Weight(i) == 0) continue;
    t[count] = in_log_x ? std::log(points.x[i]) : points.x[i];
    middle += t[count];
    log_y[count] = std::log(size);
    weights[count++] = points.Weight(i);
  }
  if (count < 2) return kErrTooFewPoints;
  // From the middle, where at most a point or two can share the abscissa 0 that the median line sets apart.
  middle /= count;
  for (int32_t i = 0; i < count; ++i) t[i] -= middle;
  const FitPoints line{t, log_y, weights, count};
  CurveCoefficients c{};
  int32_t passes;
  QUERN_TRY(SolveLine(line, c.data()));
  QUERN_TRY(DescendToMedianLine(line, kUpper, kLower, FitStopping(kPasses), c, &passes));
  coef = {sign * std::exp(std::fma(-c[0], middle, c[1])), c[0]};
  return std::isfinite(coef[0]) && coef[0] != 0 ? kOk : kErrNonFinite;
}

ErrorCode ResistantLogarithmStart(const Curve& curve, const FitPoints& points, CurveCoefficients& coef) {
  constexpr int32_t kPasses = 50;
  constexpr double kUpper[] = {iDInf, iDInf}, kLower[] = {-iDInf, -iDInf};
  const int32_t n = points.n, sign = UniformSign(points.x, n);
  if (sign == 0) return kErrLogarithmDomain;
  Scratch<double> t(n);
  if (!t) return kErrOutOfMemory;
  const LogModelData& logarithm = curve.logarithm;
  for (int32_t i = 0; i < n; ++i) t[i] = LogBase(sign * points.x[i], logarithm.base, logarithm.ln_base);
  const double middle = std::accumulate(t.data(), t.data() + n, 0.0) / n;
  for (int32_t i = 0; i < n; ++i) t[i] -= middle;
  const FitPoints line{t, points.y, points.w, n};
  CurveCoefficients c{};
  int32_t passes;
  QUERN_TRY(SolveLine(line, c.data()));
  QUERN_TRY(DescendToMedianLine(line, kUpper, kLower, FitStopping(kPasses), c, &passes));
  const double intercept = std::fma(-c[0], middle, c[1]);
  const double scale = c[0] == 0 ? 1 : PowBase(logarithm.base, intercept / c[0]);
  if (scale == 0 || !std::isfinite(scale)) return kErrNonFinite;
  coef = {c[0], sign * scale};
  return kOk;
}

ErrorCode LineThroughTwoPoints(const FitPoints& points, const FitOutputs& outputs, int32_t* passes) {
  CurveCoefficients coef{};
  QUERN_TRY(SolveLine(points.WithWeights(nullptr), coef.data()));
  outputs.Store(LineCurve(), points, coef);
  // What rounding leaves of the residual is no property of the data.
  if (outputs.measure && std::isfinite(*outputs.measure)) *outputs.measure = 0;
  *passes = 0;
  return kOk;
}

ErrorCode LARLinearFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* slope,
                       double* intercept, double* residual, int32_t* iterations, double tol, double tol2) {
  constexpr double kUpper[] = {iDInf, iDInf}, kLower[] = {-iDInf, -iDInf};
  const FitPoints points = PointsToFit(x, y, w, n);
  const FitOutputs outputs{{slope, intercept}, y, fitted, residual};
  if (n == 2) return LineThroughTwoPoints(points, outputs, iterations);
  CurveCoefficients coef{};
  QUERN_TRY(SolveLine(points, coef.data()));
  QUERN_TRY(DescendToMedianLine(points, kUpper, kLower, FitStopping(*iterations, tol, tol2), coef, iterations));
  outputs.Store(LineCurve(), points, coef, Penalty::kAbsolute);
  return kOk;
}

}  // namespace quern
