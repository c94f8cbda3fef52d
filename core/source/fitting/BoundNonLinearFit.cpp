// Levenberg-Marquardt steps that are projected into a box, with the coefficients on its faces held there for as long
// as the gradient presses them outwards.
//
// The valley of a separable model can be so narrow and bent that such steps crawl along it: far from the origin, a
// slight change in the rate of an exponential changes its factor many times over. Solving for factor and offset after
// each step puts the trial back on the floor of the valley (Golub and Pereyra, SIAM J. Numer. Anal. 10, 1973).

#include <algorithm>
#include <utility>

#include "fitting/marquardt.h"
#include "frame/floating.h"

namespace quern {
namespace {

constexpr double kDefaultTolerance = 1e-8;
constexpr double kDampingOnGain = 0.4, kDampingOnLoss = 10, kMostDamping = 1e4;

class BoxSearch {
 public:
  BoxSearch(ModelEvaluator& evaluator, double* coef, const double* upper, const double* lower, int32_t m,
            ModelForm form)
      : evaluator_(evaluator),
        separable_(form == ModelForm::kSeparable),
        coef_(coef),
        upper_(upper),
        lower_(lower),
        m_(m),
        trial_(m),
        rival_(m),
        grad_(m),
        jtj_(m, m),
        work_(DampedStepWork(m)),
        status_(m) {}

  double measure() const { return measure_; }

  ErrorCode Start() {
    if (!trial_ || !rival_ || !grad_ || !jtj_ || !work_ || !status_) return kErrOutOfMemory;
    std::fill_n(status_.data(), m_, BoundStatus::kFree);
    // Factor and offset are solved under the weights of the last evaluation. Under a robust criterion those of the
    // start, not the caller's alone, must keep the points that it rejects from pulling them.
    if (separable_) QUERN_TRY(Linearise());
    Project(coef_);
    return Linearise();
  }

  ErrorCode Run(int32_t limit, double tolerance, double* lambda, int32_t* last_trial) {
    for (int32_t& k = *last_trial = 0; k <= limit; ++k) {
      QUERN_TRY(Propose(*lambda, trial_));
      Project(trial_);
      const double before = measure_;
      double after = evaluator_.Judge(trial_);
      if (separable_) TryAlongValley(*lambda, &after);
      if (!std::isfinite(before) && !std::isfinite(after)) return kErrNonFinite;
      // A step that does not lower the measure is no gain, however far it goes.
      if (after < before) {
        std::copy_n(trial_.data(), m_, coef_);
        QUERN_TRY(Linearise());
        if (before - after < before * tolerance && !PromisesGain(tolerance)) return kOk;
        *lambda *= kDampingOnGain;
        if (k == limit) return kErrNoConvergence;
      } else {
        *lambda *= kDampingOnLoss;
        if (*lambda > kMostDamping) return kOk;
      }
    }
    return kOk;
  }

 private:
  // Into the box, and for a separable model onto the floor of the valley.
  void Project(double* coef) {
    ClampToBounds(coef, upper_, lower_, m_, nullptr);
    if (separable_) evaluator_.SolveFactorAndOffset(coef, upper_, lower_);
  }

  ErrorCode Linearise() {
    ClampToBounds(coef_, upper_, lower_, m_, status_);
    QUERN_TRY(evaluator_.Evaluate(coef_, {jtj_, nullptr, grad_, &measure_}));
    MaskActiveBounds(status_, m_, jtj_, grad_);
    return kOk;
  }

  // Normal equations that have overflowed propose to stay.
  ErrorCode Propose(double lambda, double* trial) {
    std::copy_n(coef_, m_, trial);
    const ErrorCode status = GetNewCoefBound(jtj_, grad_, m_, trial, lambda, work_);
    return status == kErrNonFinite ? kOk : status;
  }

  // Damping turns a step across the valley. The undamped step, merely shortened, becomes the trial if it does better.
  void TryAlongValley(double lambda, double* trial_measure) {
    if (Failed(Propose(0, rival_))) return;
    for (int32_t k = 0; k < m_; ++k) rival_[k] = coef_[k] + (rival_[k] - coef_[k]) / (1 + lambda);
    Project(rival_);
    if (const double measure = evaluator_.Judge(rival_); measure < *trial_measure) {
      *trial_measure = measure;
      std::swap(trial_, rival_);
    }
  }

  // In a narrow valley the damping alone makes a gain small, so an all but undamped step must not promise more.
  bool PromisesGain(double tolerance) {
    constexpr double kSlightDamping = 1e-12;
    if (Failed(Propose(kSlightDamping, trial_))) return false;
    double gain = 0;
    for (int32_t k = 0; k < m_; ++k) gain += grad_[k] * (trial_[k] - coef_[k]);
    return gain > evaluator_.count() * measure_ * tolerance;
  }

  ModelEvaluator& evaluator_;
  bool separable_;
  double* coef_;
  const double *upper_, *lower_;
  int32_t m_;
  Scratch<double> trial_, rival_, grad_, jtj_, work_;
  Scratch<BoundStatus> status_;
  double measure_ = 0;
};

}  // namespace

void ClampToBounds(double* coef, const double* upper, const double* lower, int32_t m, BoundStatus* status) {
  if (!upper || !lower) return;
  for (int32_t k = 0; k < m; ++k) {
    coef[k] = std::min(std::max(coef[k], lower[k]), upper[k]);
    if (!status) continue;
    const bool at_lower = coef[k] == lower[k], at_upper = coef[k] == upper[k];
    status[k] = at_lower ? (at_upper ? BoundStatus::kFixed : BoundStatus::kAtLower)
                         : (at_upper ? BoundStatus::kAtUpper : BoundStatus::kFree);
  }
}

void HoldCoefficient(int32_t k, int32_t m, double* jtj, double* grad) {
  for (int32_t j = 0; j < m; ++j) jtj[k * m + j] = jtj[j * m + k] = j == k ? 1 : 0;
  if (grad) grad[k] = 0;
}

void MaskActiveBounds(const BoundStatus* status, int32_t m, double* jtj, double* grad) {
  for (int32_t k = 0; k < m; ++k) {
    const bool drawn_inwards =
        (status[k] == BoundStatus::kAtLower && grad[k] > 0) || (status[k] == BoundStatus::kAtUpper && grad[k] < 0);
    if (status[k] != BoundStatus::kFree && !drawn_inwards) HoldCoefficient(k, m, jtj, grad);
  }
}

ErrorCode BoundNonLinearFit(const double* x, const double* y, const double* w, int32_t n, int32_t method,
                            ModelFunction model, ModelDerivativeFunction derivative, GradHessFunction grad_hess,
                            double* coef, const double* upper, const double* lower, int32_t m, int32_t* iterations,
                            double* lambda, double* fitted, double* residual, void* data, double tolerance,
                            ModelForm form) {
  if (n < 1) return kErrEmptyInput;
  if (n < m) return kErrTooFewPoints;
  if (!IsFitCriterion(method)) return kErrInvalidSelector;
  if (!coef || m < 1) return kErrEmptyInput;
  if (upper && lower) QUERN_TRY(CheckBoundOrder(upper, lower, m));

  ModelEvaluator evaluator({x, y, w, n}, m, model, derivative, grad_hess, data);
  BoxSearch search(evaluator, coef, upper, lower, m, form);
  QUERN_TRY(evaluator.Prepare(method, form));
  QUERN_TRY(search.Start());
  *lambda = PositiveOr(*lambda, 1);
  const ErrorCode status =
      search.Run(StepsAllowed(*iterations), PositiveOr(tolerance, kDefaultTolerance), lambda, iterations);
  if (Failed(status) && status != kErrNoConvergence) return status;
  if (!std::isfinite(search.measure())) return kErrNonFinite;

  if (residual) *residual = method == kFitBisquare ? evaluator.Measure(Penalty::kSquare, coef) : search.measure();
  for (int32_t i = 0; fitted && i < n; ++i) fitted[i] = evaluator.Value(i, coef);
  return status;
}

}  // namespace quern
