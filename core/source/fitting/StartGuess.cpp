// Start values for the curves that have an offset.

#include <algorithm>

#include "fitting/bounded.h"
#include "fitting/linear.h"
#include "fitting/nonlinear.h"
#include "fitting/robust.h"
#include "frame/arrays.h"
#include "statistics/descriptive.h"
#include "statistics/histogram.h"

namespace quern {
namespace {

constexpr int32_t kBins = 10;

// The level on which a peak stands, or from which a dip hangs, and how far from it the values there may lie.
struct Baseline {
  double level, margin;
};

// The first bin of the histogram, from below or from above, that holds more than its share; else 0.
Baseline FindBaseline(const double* centres, const int32_t* counts, int32_t n, bool from_below) {
  const double margin = (centres[1] - centres[0]) / 2;
  for (int32_t step = 0; step < kBins; ++step) {
    const int32_t bin = from_below ? step : kBins - 1 - step;
    if (counts[bin] > n / kBins) return {centres[bin], margin};
  }
  return {0, margin};
}

// Half the distance from the centre to the baseline, on the side where that is farther.
double WidthAbout(const FitPoints& points, double centre, Baseline baseline) {
  double left = std::abs(points.x[0] - centre), right = std::abs(points.x[points.n - 1] - centre);
  for (int32_t i = 0; i < points.n; ++i) {
    if (!(std::abs(points.y[i] - baseline.level) < baseline.margin)) continue;
    if (points.x[i] < centre) left = std::min(left, centre - points.x[i]);
    if (points.x[i] > centre) right = std::min(right, points.x[i] - centre);
  }
  return std::max(left, right) / 2;
}

struct Candidate {
  CurveCoefficients coef;
  double mse = 0;
  ErrorCode status = kOk;
};

// A short fit of the Gaussian that has its tip at one of the points.
Candidate TryTip(const FitPoints& points, int32_t tip, Baseline baseline, double* shifted) {
  Candidate candidate{
      {points.y[tip] - baseline.level, points.x[tip], WidthAbout(points, points.x[tip], baseline), baseline.level}};
  for (int32_t i = 0; i < points.n; ++i) shifted[i] = points.y[i] - baseline.level;
  constexpr double kTolerance = 1e-4;
  int32_t limit = 20;
  double* const c = candidate.coef.data();
  candidate.status = GaussianPeakFit(points.x, shifted, points.w, points.n, nullptr, &c[0], &c[1], &c[2],
                                     &candidate.mse, c, &limit, kTolerance, kTolerance);
  return candidate;
}

// The Gaussian that has the mean and the variance of the excess of y over 0, on the side `sign`, and the factor that
// suits that shape best. One spike moves them only by its share of the excess, where a start from the most extreme
// point stands on it.
CurveCoefficients MomentsAbove(const FitPoints& points, double sign) {
  double mass = 0, first = 0, second = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double excess = points.Weight(i) * std::max(sign * points.y[i], 0.0);
    mass += excess;
    first += excess * points.x[i];
  }
  const double centre = first / mass;
  for (int32_t i = 0; i < points.n; ++i) {
    const double distance = points.x[i] - centre;
    second += points.Weight(i) * std::max(sign * points.y[i], 0.0) * distance * distance;
  }
  CurveCoefficients coef{1, centre, std::sqrt(second / mass)};
  double along = 0, across = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double shape = GaussianModelFun(points.x[i], coef.data(), 3, nullptr), weight = points.Weight(i);
    along += weight * shape * points.y[i];
    across += weight * shape * shape;
  }
  coef[0] = along / across;
  return coef;
}

// The value at the vertex of a parabola, or 0 if it has none.
double VertexValue(const double* p) {
  return std::isfinite(p[2]) && std::abs(p[2]) > kEpsilon ? p[0] - p[1] * p[1] / (4 * p[2]) : 0;
}

}  // namespace

ErrorCode ExpFitStartGuess(const double* x, const double* y, const double* w, int32_t n, double* coef) {
  const Scratch<double> copy = ScratchCopy(x, n);
  if (!copy) return kErrOutOfMemory;
  double p[3];
  QUERN_TRY(PolyFit(copy, y, w, n, 2, kLeastSquaresSvd, nullptr, nullptr, 0, nullptr, p, nullptr, kFitLeastSquares,
                    nullptr, 0, 0));
  coef[2] = VertexValue(p);
  for (int32_t i = 0; i < n; ++i) copy[i] = y[i] - coef[2];
  return ExpFit(x, copy, w, n, nullptr, &coef[0], &coef[1], nullptr, kExpFitLinearised, nullptr, nullptr, 0, 0);
}

ErrorCode ExpFitResistantStart(const double* x, const double* y, const double* w, int32_t n, double* coef) {
  constexpr int32_t kPasses = 50;
  const Scratch<double> copy = ScratchCopy(x, n);
  if (!copy) return kErrOutOfMemory;
  double p[3];
  int32_t passes = kPasses;
  QUERN_TRY(PolyFit(copy, y, w, n, 2, kLeastSquaresSvd, nullptr, nullptr, 0, nullptr, p, nullptr, kFitBisquare, &passes,
                    0, 0));
  const double offset = VertexValue(p);
  for (int32_t i = 0; i < n; ++i) copy[i] = y[i] - offset;
  CurveCoefficients curve{};
  QUERN_TRY(EstimateResistantStart({x, copy, WeightsOrNone(w, n), n}, false, curve));
  coef[0] = curve[0];
  coef[1] = curve[1];
  coef[2] = offset;
  return kOk;
}

ErrorCode GaussianFitStartGuess(const double* x, const double* y, const double* w, int32_t n, double* coef) {
  double max, min, centres[kBins];
  int32_t highest, lowest, counts[kBins];
  QUERN_TRY(ArrayMaxMinSkipNaN(y, n, &max, &highest, &min, &lowest));
  if (highest < 0) return kErrMissingInput;
  QUERN_TRY(HistogramAutoRange(y, n, centres, counts, kBins));
  Scratch<double> shifted(n);
  if (!shifted) return kErrOutOfMemory;

  const Candidate peak = TryTip({x, y, w, n}, highest, FindBaseline(centres, counts, n, true), shifted);
  const Candidate dip = TryTip({x, y, w, n}, lowest, FindBaseline(centres, counts, n, false), shifted);
  if (peak.status == kErrOutOfMemory || dip.status == kErrOutOfMemory) return kErrOutOfMemory;
  if (!AreFinite(peak.mse, dip.mse)) return kErrMissingInput;
  std::copy_n((peak.mse <= dip.mse ? peak : dip).coef.begin(), 4, coef);
  return dip.status;
}

ErrorCode GaussianFitRobustStart(const double* x, const double* y, const double* w, int32_t n, int32_t limit,
                                 double tolerance, double* coef) {
  double centres[kBins];
  int32_t counts[kBins];
  QUERN_TRY(HistogramAutoRange(y, n, centres, counts, kBins));
  Scratch<double> shifted(n);
  if (!shifted) return kErrOutOfMemory;

  // A spike adds no more than its height to this measure.
  const auto mean_absolute_residual = [&](const double* c) {
    return MeanPenalty(Penalty::kAbsolute, w, n,
                       [&](int32_t i) { return y[i] - GaussianModelFun(x[i], c, 4, nullptr); });
  };
  double least = mean_absolute_residual(coef);
  if (std::isnan(least)) least = iDInf;
  const FitPoints points{x, shifted, w, n};
  for (const bool peak : {true, false}) {
    // The centre of a bin is only as good as its width; the median of the values in it is better.
    const Baseline baseline = FindBaseline(centres, counts, n, peak);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (std::abs(y[i] - baseline.level) < baseline.margin) shifted[count++] = y[i];
    }
    const double level = count > 0 ? MedianInPlace(shifted, count) : baseline.level;
    for (int32_t i = 0; i < n; ++i) shifted[i] = y[i] - level;

    CurveCoefficients fit = MomentsAbove(points, peak ? 1 : -1);
    if (!AreFinite(fit[0], fit[1]) || !std::isnormal(fit[2])) continue;
    int32_t steps = std::max(limit, 1);
    const ErrorCode status =
        BiGaussFit(x, shifted, w, n, nullptr, &fit[0], &fit[1], &fit[2], nullptr, fit.data(), &steps, tolerance, 0);
    if (status == kErrOutOfMemory) return status;
    if (Failed(status) || !AreFinite(fit[0], fit[1]) || !std::isnormal(fit[2])) continue;
    fit[3] = level;
    if (const double size = mean_absolute_residual(fit.data()); size < least) {
      least = size;
      std::copy_n(fit.begin(), 4, coef);
    }
  }
  return kOk;
}

}  // namespace quern
