// The Levenberg-Marquardt method for a model given by callbacks, with or without bounds on its coefficients.
// Marquardt, J. Soc. Indust. Appl. Math. 11, 1963.

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "fitting/least_squares.h"
#include "fitting/points.h"
#include "fitting/reweighting.h"
#include "frame/memory.h"

namespace quern {

// Models

using ModelFunction = double (*)(double x, const double* coef, int32_t m, void* data);
using ModelDerivativeFunction = void (*)(double x, const double* coef, int32_t m, double* derivatives);

// Adds the sums of NormalSums into outputs that the caller has cleared.
using GradHessFunction = void (*)(const double* x, const double* y, const double* w, int32_t n, const double* coef,
                                  int32_t m, double* mse, double* jtj, double* jac, double* grad, void* data);

// By the callback, or without one by central differences, for which `coef` is moved and put back.
void ModelDerivative(ModelFunction model, ModelDerivativeFunction derivative, double* coef, double* derivatives,
                     int32_t m, void* data, double x);

// With J the Jacobian and r the residuals: JᵀWJ, J itself, JᵀWr and rᵀWr/n. Each but the first may be null.
struct NormalSums {
  double* jtj;
  double* jac;
  double* grad;
  double* mse;
};

// model(x, row) returns the value at x and stores its m derivatives in `row`.
template <class Model>
void AccumulateNormalSums(const FitPoints& points, int32_t m, double* row, const NormalSums& sums, Model model) {
  for (int32_t i = 0; i < points.n; ++i) {
    const double residual = points.y[i] - model(points.x[i], row), weight = points.Weight(i);
    for (int32_t k = 0; k < m; ++k) {
      const double weighted = weight * row[k];
      for (int32_t j = 0; j <= k; ++j) sums.jtj[k * m + j] += weighted * row[j];
      if (sums.grad) sums.grad[k] += weighted * residual;
      if (sums.jac) sums.jac[i * m + k] = row[k];
    }
    if (sums.mse) *sums.mse += weight * residual * residual;
  }
  for (int32_t k = 0; k < m; ++k) {
    for (int32_t j = 0; j < k; ++j) sums.jtj[j * m + k] = sums.jtj[k * m + j];
  }
  if (sums.mse) *sums.mse /= points.n;
}

// A separable model is coef[0]·shape(x) + coef[m − 1], where the shape depends on the coefficients between these.
enum class ModelForm { kGeneral, kSeparable };

// Judges coefficients by one of the three criteria, and gives the normal equations of the next step towards it.
class ModelEvaluator {
 public:
  // Either of `derivative` and `grad_hess` may be null.
  ModelEvaluator(const FitPoints& points, int32_t m, ModelFunction model, ModelDerivativeFunction derivative,
                 GradHessFunction grad_hess, void* data)
      : points_(points), m_(m), model_(model), derivative_(derivative), grad_hess_(grad_hess), data_(data) {}

  // Takes all the memory that the criterion needs.
  ErrorCode Prepare(int32_t criterion, ModelForm form = ModelForm::kGeneral);

  // sums.mse receives the measure of that criterion.
  ErrorCode Evaluate(double* coef, const NormalSums& sums);

  // That measure at other coefficients. The bisquare weights stay those of the last evaluation, since sums under
  // different weights do not compare.
  double Judge(const double* coef) const;

  // Gives a separable model the factor and the offset that suit its shape best, within the bounds unless one is null,
  // under the weights of the last evaluation. Where they are not determined they stay.
  void SolveFactorAndOffset(double* coef, const double* upper, const double* lower);

  int32_t count() const { return points_.n; }
  double Value(int32_t i, const double* coef) const { return model_(points_.x[i], coef, m_, data_); }
  double Residual(int32_t i, const double* coef) const { return points_.y[i] - Value(i, coef); }
  double Measure(Penalty penalty, const double* coef) const;

 private:
  void BoundNonLinearLSFit(double* coef, const double* w, const NormalSums& sums);
  void BoundNonLinearLARFit(double* coef, const NormalSums& sums);
  ErrorCode BoundNonLinearBisquareFit(double* coef, const NormalSums& sums);

  FitPoints points_;
  int32_t m_;
  ModelFunction model_;
  ModelDerivativeFunction derivative_;
  GradHessFunction grad_hess_;
  void* data_;

  int32_t criterion_ = kFitLeastSquares;
  const double* weights_ = nullptr;  // Those of the last normal equations.
  Scratch<double> row_, work_, shape_;
  Scratch<double> bound_;  // Of the diagonal of the robust curvature.
  ScaledLeastSquares solver_;
  std::optional<BisquareWeights> bisquare_;
};

// Steps

// The room that a step of m coefficients works in.
inline Scratch<double> DampedStepWork(int32_t m) { return Scratch<double>(m, 2 * int64_t{m} + 3); }

// Adds to `coef` the solution of α·δ = β, with the diagonal of α multiplied by 1 + λ, solved for in the units in which
// that diagonal is 1. Unless α is exactly singular no direction is dropped, however weak. After an error `coef` is as
// it was.
// Codes: kErrNonFinite, kErrNoConvergence.
ErrorCode GetNewCoef(const double* alpha, const double* beta, int32_t m, double* coef, double lambda);

// The same, with room for the work.
ErrorCode GetNewCoefBound(const double* jtj, const double* grad, int32_t m, double* coef, double lambda, double* work);

// Bounds

enum class BoundStatus : int32_t { kFree, kAtLower, kAtUpper, kFixed };

inline ErrorCode CheckBoundOrder(const double* upper, const double* lower, int32_t m) {
  return std::equal(lower, lower + m, upper, std::not_fn(std::greater())) ? kOk : kErrBoundsCrossed;
}

inline bool InsideBounds(const double* coef, const double* upper, const double* lower, int32_t m) {
  return std::equal(lower, lower + m, coef, std::less_equal()) && std::equal(coef, coef + m, upper, std::less_equal());
}

// Does nothing if a bound array is null. NaN stays, and counts as free. `status` may be null.
void ClampToBounds(double* coef, const double* upper, const double* lower, int32_t m, BoundStatus* status);

// Takes coefficient k out of the normal equations, so that a step leaves it where it is. `grad` may be null.
void HoldCoefficient(int32_t k, int32_t m, double* jtj, double* grad);

// Takes out of the normal equations each coefficient that is fixed, or on a bound and not drawn into the box.
void MaskActiveBounds(const BoundStatus* status, int32_t m, double* jtj, double* grad);

// Fits

inline bool IsFitCriterion(int32_t method) { return method >= kFitLeastSquares && method <= kFitBisquare; }

// Here a negative limit means none.
inline int32_t StepsAllowed(int32_t limit) { return limit < 0 ? kMostFitSteps : std::min(limit, kMostFitSteps); }

// Refines `coef` within [lower, upper], or freely if either is null, by the criterion `method`. `iterations` brings
// the limit K, which allows K + 1 trials and is none if negative, and receives the index of the last trial; `lambda`
// brings and receives the damping. With kErrNoConvergence, for a last trial that was still a gain, the results stand.
ErrorCode BoundNonLinearFit(const double* x, const double* y, const double* w, int32_t n, int32_t method,
                            ModelFunction model, ModelDerivativeFunction derivative, GradHessFunction grad_hess,
                            double* coef, const double* upper, const double* lower, int32_t m, int32_t* iterations,
                            double* lambda, double* fitted, double* residual, void* data, double tolerance,
                            ModelForm form = ModelForm::kGeneral);

// Minimises χ² for data with the standard deviations `deviations`, of which 0 means 1. The limit is none if negative.
// Each of `deviations`, `derivative` and the last four outputs may be null. With kErrNoConvergence the results stand.
ErrorCode NonLinearFitWithMaxIters(const double* x, const double* y, const double* deviations, int32_t n,
                                   ModelFunction model, ModelDerivativeFunction derivative, double* coef, int32_t m,
                                   int32_t max_iterations, int32_t* iterations, double* fitted, double* mse,
                                   double* covariance);

}  // namespace quern
