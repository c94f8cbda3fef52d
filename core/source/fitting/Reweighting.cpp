/*
 * Computes weights from the residuals of a fit, so that outliers count less, and compares rival
 * fits. SetLeverages stores a factor for each point in Adjustments(); Weigh takes Residuals(),
 * gets their spread from DeviationAbout and lets WeighFor fill weights(). Every median taken here
 * overwrites its work array, so nothing kept there outlives the next one. LeastBisquareLoss,
 * ToLeastAbsoluteWeights and WeightedMedian need no BisquareWeights object and work in the
 * caller's arrays.
 */
#include "fitting/reweighting.h"

#include <algorithm>

#include "frame/floating.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

constexpr double kTuning = 4.685;           // 95 % efficiency for normal errors,
constexpr double kNormalQuartile = 0.6745;  // whose median absolute deviation is this many σ.

// The median of value(i), or NaN if one of them is NaN. The values stay in `work`, in some order.
template <class Value>
double MedianOf(int32_t n, double* work, Value value) {
  for (int32_t i = 0; i < n; ++i) work[i] = value(i);
  return HasNaN(work, n) ? iDNaN : MedianInPlace(work, n);
}

constexpr auto kKeyOrder = [](const WeightedKey& a, const WeightedKey& b) {
  // NaN keys go after all numbers and tie with each other. With < alone a NaN would tie with every
  // number, which is not the strict weak order that std::sort and std::nth_element require.
  return a.key < b.key || (std::isnan(b.key) && !std::isnan(a.key));
};

double TotalWeight(const WeightedKey* first, const WeightedKey* last) {
  double total = 0;
  for (; first != last; ++first) total += first->weight;
  return total;
}

}  // namespace

void BisquareWeights::SetLeverage(int32_t i, double variance) {
  constexpr double kMostLeverage = 0.9999;
  const double weight = WeightAt(w_, i);
  // The product of weight and variance is the leverage, the pull of the point on its own fitted
  // value. With weight 1 and variance 0.75 the factor is sqrt(1 / 0.25) = 2. The cap keeps the
  // divisor at 1e-4 or more, so the factor stays within 100 times the root of the weight.
  Adjustments()[i] = std::sqrt(weight / (1 - std::min(weight * variance, kMostLeverage)));
}

ErrorCode BisquareWeights::SetLeverages(ScaledLeastSquares& solver, const double* h, int32_t m) {
  QUERN_TRY(solver.Factor(h, n_, m, nullptr, w_));
  QUERN_TRY(solver.Invert());
  for (int32_t i = 0; i < n_; ++i) SetLeverage(i, solver.Variance(h + i * m));
  return kOk;
}

ErrorCode BisquareWeights::SetLeverages(ScaledLeastSquares& solver, const Curve& curve, const double* x,
                                        const double* coef) {
  // The value of the curve lands in the column for y, which neither Invert nor Variance reads;
  // only the row matters here.
  QUERN_TRY(solver.Factor(n_, curve.size, w_, [&](int32_t i, double* row) { return curve(x[i], coef, row); }));
  QUERN_TRY(solver.Invert());
  CurveCoefficients row;
  for (int32_t i = 0; i < n_; ++i) {
    curve(x[i], coef, row.data());
    SetLeverage(i, solver.Variance(row.data()));
  }
  return kOk;
}

// The median distance of the residuals from `centre`; their mean distance if that is 0.
double BisquareWeights::DeviationAbout(double centre) {
  double deviation = MedianOf(n_, Work(), [&](int32_t i) { return std::abs(Residuals()[i] - centre); });
  // Work() still holds the distances. For 0, 0, 0, 4 the median is 0 but the mean is 1, so a
  // spread of 0 is left only if all residuals equal the centre.
  if (deviation == 0) Mean(Work(), n_, &deviation);
  return deviation;
}

// Returns the number of points that keep a weight.
int32_t BisquareWeights::WeighFor(double deviation) {
  const double cutoff = kTuning / kNormalQuartile * deviation;
  int32_t kept = 0;
  for (int32_t i = 0; i < n_; ++i) {
    // The cutoff is about 6.95 deviations. Halfway to it u is 0.5 and the factor 0.75² = 0.5625;
    // from the cutoff on it is 0. Weigh handles a deviation of 0 first, so the division never
    // meets a zero cutoff from there.
    const double u = Residuals()[i] / cutoff, root = std::abs(u) < 1 ? 1 - u * u : 0;
    weights()[i] = root * root * WeightAt(w_, i);
    kept += weights()[i] != 0;
  }
  return kept;
}

ErrorCode BisquareWeights::Weigh(Outcome* outcome) {
  const double* const r = Residuals();
  const double median = MedianOf(n_, Work(), [r](int32_t i) { return r[i]; });
  // True if every residual lies between 0 and twice the median, as 2, 3, 5 do. They are then
  // measured from 0, since a centre of 3 would hide their common offset.
  const bool one_sided =
      std::all_of(r, r + n_, [median](double v) { return std::abs(v - median) <= std::abs(median); });

  // One wild point shifts all other residuals alike. Their scatter about the median can then be so small that each
  // looks wild itself; the second attempt measures them from zero.
  for (const double centre : {one_sided ? 0 : median, 0.0}) {
    const double deviation = DeviationAbout(centre);
    if (std::isnan(deviation)) return kErrNaN;
    *outcome = deviation == 0                  ? Outcome::kExactFit
               : WeighFor(deviation) < needed_ ? Outcome::kTooFewKept
                                               : Outcome::kWeighted;
    if (*outcome != Outcome::kTooFewKept) break;
  }
  return kOk;
}

int32_t LeastBisquareLoss(const double* residuals, const double* w, int32_t n, int32_t count, double* work,
                          double* deviations, LossScale common) {
  for (int32_t k = 0; k < count; ++k) {
    const double* const r = residuals + k * int64_t{n};
    deviations[k] = MedianOf(n, work, [r](int32_t i) { return std::abs(r[i]); });
  }
  std::sort(deviations, deviations + count);
  // All candidates share one scale; with its own, a poor fit would get a wide cutoff and a small
  // loss. Sorting loses which deviation belongs to which candidate, but only the scale is needed.
  const double scale = deviations[common == LossScale::kLowerMedian ? (count - 1) / 2 : count - 1];
  const double cutoff = kTuning / kNormalQuartile * scale;
  int32_t best = 0;
  double lowest = iDInf;
  for (int32_t k = 0; k < count; ++k) {
    const double* const r = residuals + k * int64_t{n};
    double loss = 0;
    for (int32_t i = 0; i < n; ++i) {
      // A scale of 0 makes the cutoff 0. The test then spares exact points a 0 / 0, while the
      // others get an infinite u and cost their full weight.
      const double u = r[i] == 0 ? 0 : r[i] / cutoff, root = std::abs(u) < 1 ? 1 - u * u : 0;
      loss += WeightAt(w, i) * (1 - root * root * root);
    }
    if (loss < lowest) {
      lowest = loss;
      best = k;
    }
  }
  return best;
}

void ToLeastAbsoluteWeights(double* residuals, const double* w, int32_t n, double* work) {
  constexpr double kShareOfMedian = 0.01, kFloorOfExactFit = 1e-7;
  const double median = MedianOf(n, work, [residuals](int32_t i) { return std::abs(residuals[i]); });
  // Dividing by |r| turns a weighted sum of squares into one of absolute values. The floor bounds
  // the weight of points on the curve: with a median of 2 it is 0.02, so a residual of 0 gives 50
  // times the point's weight.
  const double floor = PositiveOr(kShareOfMedian * median, kFloorOfExactFit);
  for (int32_t i = 0; i < n; ++i) residuals[i] = WeightAt(w, i) / std::max(std::abs(residuals[i]), floor);
}

void QuickSortTandem(WeightedKey* keys, int32_t count) { std::sort(keys, keys + count, kKeyOrder); }

WeightedKey WeightedMedian(WeightedKey* keys, int32_t count) {
  constexpr int kShortRange = 16;
  WeightedKey *first = keys, *last = keys + count;
  // The weight still to be gathered from `first` on to reach half the total; it shrinks whenever
  // `first` moves up. At least one key is required.
  double missing = TotalWeight(first, last) / 2;
  while (last - first > kShortRange) {
    WeightedKey* const middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, kKeyOrder);
    if (const double below = TotalWeight(first, middle); below >= missing) {
      last = middle;
    } else {
      missing -= below;
      first = middle;
    }
  }
  QuickSortTandem(first, static_cast<int32_t>(last - first));
  // For weights 1, 2, 5 in key order, 4 is missing, then 3, then 1, and the third key is returned.
  // The first test keeps rounding in the sums from running past the last key.
  for (; first + 1 != last && first->weight < missing; ++first) missing -= first->weight;
  return *first;
}

}  // namespace quern
