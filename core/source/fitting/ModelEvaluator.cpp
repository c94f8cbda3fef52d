/*
 * Supplies a damped least-squares minimiser with the normal sums and the loss of a model under one
 * of three criteria: least squares, least absolute residual or bisquare. Prepare must come first,
 * as it chooses the criterion and allocates the work space. Evaluate then derives the robust
 * weights at the given coefficients, if the criterion has any, and accumulates the sums under
 * them. Those weights stay in weights_, where Judge and SolveFactorAndOffset use them until the
 * next Evaluate.
 */
#include <algorithm>
#include <utility>

#include "fitting/bounded.h"
#include "fitting/marquardt.h"

namespace quern {

// Without a derivative from the caller, central differences are taken. Each coefficient is moved
// in place and put back from its saved value, so coef must be writable though it ends unchanged.
void ModelDerivative(ModelFunction model, ModelDerivativeFunction derivative, double* coef, double* derivatives,
                     int32_t m, void* data, double x) {
  if (derivative) return derivative(x, coef, m, derivatives);
  constexpr double kRelativeStep = 3e-6, kRootEpsilon = 0x1p-26;
  for (int32_t k = 0; k < m; ++k) {
    // The step is relative, 6e-6 for a coefficient of 2. The floor of 2^-26 keeps it from
    // vanishing at 0, where it is about 4.5e-14.
    const double centre = coef[k], step = kRelativeStep * std::max(std::abs(centre), kRootEpsilon);
    coef[k] = centre + step;
    const double above = model(x, coef, m, data);
    coef[k] = centre - step;
    derivatives[k] = (above - model(x, coef, m, data)) / (2 * step);
    coef[k] = centre;
  }
}

ErrorCode ModelEvaluator::Prepare(int32_t criterion, ModelForm form) {
  criterion_ = criterion;
  weights_ = points_.w;
  // Bisquare keeps an n by m Jacobian in work_; least absolute keeps the weights in one column and
  // scratch in the other.
  const int32_t columns = criterion == kFitBisquare ? m_ : criterion == kFitLeastAbsolute ? 2 : 0;
  row_ = Scratch<double>(m_);
  work_ = Scratch<double>(points_.n, columns);
  if (form == ModelForm::kSeparable) QUERN_TRY(shape_.Resize(points_.n));
  if (criterion == kFitBisquare && (!bisquare_.emplace(points_.w, points_.n, m_) || !(bound_ = Scratch<double>(m_)))) {
    return kErrOutOfMemory;
  }
  return row_ && work_ ? kOk : kErrOutOfMemory;
}

double ModelEvaluator::Measure(Penalty penalty, const double* coef) const {
  return MeanPenalty(penalty, points_.w, points_.n, [&](int32_t i) { return Residual(i, coef); });
}

// Outside the least absolute criterion, the weights of the last Evaluate are held fixed, so that
// trial coefficients are compared by the same measure.
double ModelEvaluator::Judge(const double* coef) const {
  if (criterion_ == kFitLeastAbsolute) return Measure(Penalty::kAbsolute, coef);
  return MeanPenalty(Penalty::kSquare, weights_, points_.n, [&](int32_t i) { return Residual(i, coef); });
}

// With factor 1 and offset 0 the model yields its bare shape, against which y is a line. If that
// line cannot be solved, the old factor and offset return. It needs the kSeparable form, for which
// Prepare sizes shape_.
void ModelEvaluator::SolveFactorAndOffset(double* coef, const double* upper, const double* lower) {
  const int32_t last = m_ - 1;
  CurveCoefficients line{std::exchange(coef[0], 1), std::exchange(coef[last], 0)}, best{};
  for (int32_t i = 0; i < points_.n; ++i) shape_[i] = Value(i, coef);
  const bool bounded = upper && lower;
  const double high[] = {bounded ? upper[0] : iDInf, bounded ? upper[last] : iDInf};
  const double low[] = {bounded ? lower[0] : -iDInf, bounded ? lower[last] : -iDInf};
  if (SolveBoundedLine({shape_, points_.y, weights_, points_.n}, high, low, best) == kOk) line = best;
  coef[0] = line[0];
  coef[last] = line[1];
}

ErrorCode ModelEvaluator::Evaluate(double* coef, const NormalSums& sums) {
  if (criterion_ == kFitBisquare) return BoundNonLinearBisquareFit(coef, sums);
  criterion_ == kFitLeastAbsolute ? BoundNonLinearLARFit(coef, sums) : BoundNonLinearLSFit(coef, points_.w, sums);
  return kOk;
}

void ModelEvaluator::BoundNonLinearLSFit(double* coef, const double* w, const NormalSums& sums) {
  std::fill_n(sums.jtj, m_ * m_, 0.0);
  if (sums.grad) std::fill_n(sums.grad, m_, 0.0);
  if (sums.mse) *sums.mse = 0;
  if (grad_hess_) {
    return grad_hess_(points_.x, points_.y, w, points_.n, coef, m_, sums.mse, sums.jtj, sums.jac, sums.grad, data_);
  }
  AccumulateNormalSums(points_.WithWeights(w), m_, row_, sums, [&](double x, double* row) {
    ModelDerivative(model_, derivative_, coef, row, m_, data_, x);
    return model_(x, coef, m_, data_);
  });
}

// One sweep gives the mean absolute residual for sums.mse and leaves the residuals to be made into
// weights. The inner call gets no mse, which would otherwise replace that mean with a squared one.
void ModelEvaluator::BoundNonLinearLARFit(double* coef, const NormalSums& sums) {
  double* const weights = work_;
  *sums.mse =
      MeanPenalty(Penalty::kAbsolute, points_.w, points_.n, [&](int32_t i) { return weights[i] = Residual(i, coef); });
  ToLeastAbsoluteWeights(weights, points_.w, points_.n, weights + points_.n);
  weights_ = weights;
  BoundNonLinearLSFit(coef, weights, {sums.jtj, nullptr, sums.grad, nullptr});
}

// Where there are no robust weights to be had, the caller's serve.
//
// A coefficient that acts only on points that the robust weights reject has no curvature left, and the step in it
// would be as large as it is meaningless. Since no weight exceeds the caller's, the curvature under the caller's
// weights bounds it; below ε of that bound, which is the rounding of the bound itself, the coefficient stays.
ErrorCode ModelEvaluator::BoundNonLinearBisquareFit(double* coef, const NormalSums& sums) {
  double* const jacobian = work_;
  BoundNonLinearLSFit(coef, points_.w, {sums.jtj, jacobian, nullptr, nullptr});
  // The diagonal is copied now because the second accumulation overwrites jtj.
  for (int32_t k = 0; k < m_; ++k) bound_[k] = sums.jtj[k * m_ + k];
  QUERN_TRY(bisquare_->SetLeverages(solver_, jacobian, m_));
  BisquareWeights::Outcome outcome;
  QUERN_TRY(bisquare_->Update([&](int32_t i) { return Residual(i, coef); }, &outcome));
  weights_ = outcome == BisquareWeights::Outcome::kWeighted ? bisquare_->weights() : points_.w;
  BoundNonLinearLSFit(coef, weights_, sums);
  for (int32_t k = 0; k < m_; ++k) {
    // Negated, the test also holds a coefficient whose curvature is NaN, or zero along with its
    // bound.
    if (!(sums.jtj[k * m_ + k] > kEpsilon * bound_[k])) HoldCoefficient(k, m_, sums.jtj, sums.grad);
  }
  return kOk;
}

}  // namespace quern
