// The weights that turn a least-squares fit into a robust one, and the weighted median.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fitting/curves.h"
#include "fitting/least_squares.h"
#include "frame/memory.h"

namespace quern {

// Tukey's bisquare of residuals that are adjusted for leverage and scaled by their median absolute deviation
// (DuMouchel and O'Brien, Computing Science and Statistics 21, 1989).
class BisquareWeights {
 public:
  enum class Outcome { kWeighted, kExactFit, kTooFewKept };

  // For n points with the caller's weights w, or null, of which `needed` must keep a weight.
  BisquareWeights(const double* w, int32_t n, int32_t needed) : w_(w), n_(n), needed_(needed), block_(4, n) {}
  explicit operator bool() const { return block_.data() != nullptr; }

  // Takes the leverages from a row-major n × m design matrix, or from the Jacobian of a curve.
  ErrorCode SetLeverages(ScaledLeastSquares& solver, const double* h, int32_t m);
  ErrorCode SetLeverages(ScaledLeastSquares& solver, const Curve& curve, const double* x, const double* coef);

  // New weights from residual(i), with the caller's multiplied in. An exact fit leaves the old ones.
  // Codes: kErrNaN.
  template <class Residual>
  ErrorCode Update(Residual residual, Outcome* outcome) {
    for (int32_t i = 0; i < n_; ++i) Residuals()[i] = residual(i) * Adjustments()[i];
    return Weigh(outcome);
  }

  double* weights() const { return block_; }

 private:
  double* Adjustments() const { return block_ + n_; }
  double* Residuals() const { return block_ + 2 * n_; }
  double* Work() const { return block_ + 3 * n_; }

  void SetLeverage(int32_t i, double variance);
  double DeviationAbout(double centre);
  int32_t WeighFor(double deviation);
  ErrorCode Weigh(Outcome* outcome);

  const double* w_;
  int32_t n_, needed_;
  Scratch<double> block_;
};

// The common scale at which LeastBisquareLoss weighs its sets of residuals: the lower median or the largest of their
// robust standard deviations.
enum class LossScale { kLowerMedian, kLargest };

// Which of `count` sets of n residuals each, one after another in `residuals`, the bisquare fits best: Tukey's loss
// of each, with the caller's weights, at one common scale. Unlike a mean residual it counts a point that a curve
// misses by far as one, however far, so a narrow curve through spikes side by side does not win over the peak that
// they stand beside. The scale must not be that of a curve which follows a few points closely and leaves out the rest:
// at it every other curve misses nearly every point, and on a handful of points, or of a steep curve, the points left
// out are the curve's largest values, not outliers. `work` has room for n values and `deviations` for `count`.
int32_t LeastBisquareLoss(const double* residuals, const double* w, int32_t n, int32_t count, double* work,
                          double* deviations, LossScale common);

// Replaces n residuals by the weights |w/r|, under which their squares are their sizes. Residuals below a hundredth
// of the median count as that much. `work` has room for n values.
void ToLeastAbsoluteWeights(double* residuals, const double* w, int32_t n, double* work);

struct WeightedKey {
  double key;
  double weight;
  int32_t index;  // Of the point that it comes from.
};

// Sorts by ascending key, NaN last.
void QuickSortTandem(WeightedKey* keys, int32_t count);

// The least of count ≥ 1 keys up to which lies half of all weight. It reorders them, in linear time.
WeightedKey WeightedMedian(WeightedKey* keys, int32_t count);

}  // namespace quern
