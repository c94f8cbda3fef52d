// Start values for the curves that have an offset.

#include <algorithm>
#include <numeric>

#include "fitting/bounded.h"
#include "fitting/linear.h"
#include "fitting/marquardt.h"
#include "fitting/nonlinear.h"
#include "fitting/robust.h"
#include "frame/arrays.h"
#include "statistics/descriptive.h"
#include "statistics/histogram.h"

namespace quern {
namespace {

constexpr int32_t kBins = 10;
constexpr double kFirstDamping = 0.1;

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

// The Gaussian that has the mean and the variance of excess(i) ≥ 0 about x, and the factor that suits that shape
// best to target(i).
template <class Excess, class Target>
CurveCoefficients MomentsOf(const FitPoints& points, Excess excess, Target target) {
  double mass = 0, first = 0, second = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double share = points.Weight(i) * excess(i);
    mass += share;
    first += share * points.x[i];
  }
  const double centre = first / mass;
  for (int32_t i = 0; i < points.n; ++i) {
    const double distance = points.x[i] - centre;
    second += points.Weight(i) * excess(i) * distance * distance;
  }
  CurveCoefficients coef{1, centre, std::sqrt(second / mass)};
  double along = 0, across = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double shape = GaussianModelFun(points.x[i], coef.data(), 3, nullptr), weight = points.Weight(i);
    along += weight * shape * target(i);
    across += weight * shape * shape;
  }
  coef[0] = along / across;
  return coef;
}

// The moments of the excess of y over 0 on the side `sign`. One spike moves them only by its share of the excess,
// where a start from the most extreme point stands on it.
CurveCoefficients MomentsAbove(const FitPoints& points, double sign) {
  const auto excess = [&](int32_t i) { return std::max(sign * points.y[i], 0.0); };
  return MomentsOf(points, excess, [&](int32_t i) { return points.y[i]; });
}

// The same after each excess is replaced by the median of it and of those of its neighbours in x, two on each side.
// Spikes alone or in pairs drop out, however many and tall they are, and a peak that spans three points or more
// stays. Of what is left, only what exceeds a tenth of the tip counts. `order` and `filtered` have room for n values.
CurveCoefficients ResistantMomentsAbove(const FitPoints& points, double sign, int32_t* order, double* filtered) {
  constexpr int32_t kReach = 2;
  constexpr double kShareOfTip = 0.1;
  const int32_t n = points.n;
  std::iota(order, order + n, 0);
  std::stable_sort(order, order + n, [&](int32_t a, int32_t b) { return points.x[a] < points.x[b]; });
  for (int32_t k = 0; k < n; ++k) {
    double window[2 * kReach + 1];
    int32_t count = 0;
    for (int32_t j = std::max(k - kReach, 0); j <= std::min(k + kReach, n - 1); ++j) {
      window[count++] = std::max(sign * points.y[order[j]], 0.0);
    }
    // The lower of two middle values at the ends, where a spike can be one of four.
    std::nth_element(window, window + (count - 1) / 2, window + count);
    filtered[order[k]] = window[(count - 1) / 2];
  }
  // Noise about the baseline, the wider the data the more of it, would widen the peak.
  const double floor = kShareOfTip * *std::max_element(filtered, filtered + n);
  for (int32_t i = 0; i < n; ++i) filtered[i] = filtered[i] > floor ? filtered[i] : 0;
  const auto excess = [&](int32_t i) { return filtered[i]; };
  return MomentsOf(points, excess, [&](int32_t i) { return sign * filtered[i]; });
}

// A curve whose width runs far beyond the data, or whose centre lies far outside them, is no peak of theirs: huge
// coefficients that cancel can make such a curve follow the data closely enough to win on the residual.
bool IsWithinData(const double* x, int32_t n, const double* coef) {
  constexpr double kReach = 2;
  const auto [first, last] = std::minmax_element(x, x + n);
  const double span = *last - *first;
  return AreFinite(coef[0], coef[1]) && std::isnormal(coef[2]) && std::abs(coef[2]) <= kReach * span &&
         coef[1] >= *first - kReach * span && coef[1] <= *last + kReach * span;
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

ErrorCode ResistantGaussianStart(const Curve& /*curve*/, const FitPoints& points, CurveCoefficients& coef) {
  Scratch<double> filtered(points.n);
  Scratch<int32_t> order(points.n);
  if (!filtered || !order) return kErrOutOfMemory;
  double most = 0;
  for (const double sign : {1.0, -1.0}) {
    const CurveCoefficients moments = ResistantMomentsAbove(points, sign, order, filtered);
    const double mass = std::accumulate(filtered.data(), filtered.data() + points.n, 0.0);
    if (mass > most && AreFinite(moments[0], moments[1]) && std::isnormal(moments[2])) {
      most = mass;
      coef = moments;
    }
  }
  return most > 0 ? kOk : kErrMissingInput;
}

ErrorCode GaussianFitRobustStart(const double* x, const double* y, const double* w, int32_t n, int32_t limit,
                                 double tolerance, double* coef) {
  constexpr int32_t kMostCandidates = 5;
  double centres[kBins];
  int32_t counts[kBins];
  QUERN_TRY(HistogramAutoRange(y, n, centres, counts, kBins));
  Scratch<double> shifted(n), filtered(n), residuals(kMostCandidates + 1, n);
  Scratch<int32_t> order(n);
  if (!shifted || !filtered || !residuals || !order) return kErrOutOfMemory;

  CurveCoefficients candidates[kMostCandidates];
  int32_t count = 0;
  const auto consider = [&](const CurveCoefficients& fit) {
    if (!IsWithinData(x, n, fit.data())) return;
    double* const r = residuals + count * int64_t{n};
    for (int32_t i = 0; i < n; ++i) r[i] = y[i] - GaussianModelFun(x[i], fit.data(), 4, nullptr);
    if (!HasNaN(r, n)) candidates[count++] = fit;
  };
  consider({coef[0], coef[1], coef[2], coef[3]});
  const FitPoints points{x, shifted, w, n};
  for (const bool peak : {true, false}) {
    // The centre of a bin is only as good as its width; the median of the values in it is better.
    const Baseline baseline = FindBaseline(centres, counts, n, peak);
    int32_t in_band = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (std::abs(y[i] - baseline.level) < baseline.margin) shifted[in_band++] = y[i];
    }
    const double level = in_band > 0 ? MedianInPlace(shifted, in_band) : baseline.level;
    for (int32_t i = 0; i < n; ++i) shifted[i] = y[i] - level;

    const double sign = peak ? 1 : -1;
    // Least squares from the moments can still run to a spike or two beside the tip.
    CurveCoefficients fit = MomentsAbove(points, sign);
    if (AreFinite(fit[0], fit[1]) && std::isnormal(fit[2])) {
      int32_t steps = std::max(limit, 1);
      const ErrorCode status =
          BiGaussFit(x, shifted, w, n, nullptr, &fit[0], &fit[1], &fit[2], nullptr, fit.data(), &steps, tolerance, 0);
      if (status == kErrOutOfMemory) return status;
      fit[3] = level;
      if (!Failed(status)) consider(fit);
    }
    // The bisquare weights of these moments leave the spikes out from the first step.
    fit = ResistantMomentsAbove(points, sign, order, filtered);
    if (AreFinite(fit[0], fit[1]) && std::isnormal(fit[2])) {
      fit[3] = level;
      int32_t steps = std::max(limit, 1);
      double lambda = kFirstDamping;
      const ErrorCode status =
          BoundNonLinearFit(x, y, w, n, kFitBisquare, GaussianModelFun, nullptr, GaussianGradHessFun, fit.data(),
                            nullptr, nullptr, 4, &steps, &lambda, nullptr, nullptr, nullptr, tolerance);
      if (status == kErrOutOfMemory) return status;
      if (!Failed(status) || status == kErrNoConvergence) consider(fit);
    }
  }
  if (count > 0) {
    double deviations[kMostCandidates];
    const CurveCoefficients& best = candidates[LeastBisquareLoss(residuals, w, n, count, residuals + count * int64_t{n},
                                                                 deviations, LossScale::kLowerMedian)];
    std::copy_n(best.begin(), 4, coef);
  }
  return kOk;
}

}  // namespace quern
