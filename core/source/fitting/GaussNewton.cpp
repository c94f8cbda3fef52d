// Björck, Numerical Methods for Least Squares Problems, 1996, section 9.2. A limit L allows L + 1 steps.

#include <algorithm>
#include <utility>

#include "fitting/nonlinear.h"
#include "frame/floating.h"

namespace quern {
namespace {

// Gauss-Newton step for the curve linearised about coef. If the solver fails, direction keeps its
// old contents.
ErrorCode Direction(const Curve& curve, const FitPoints& points, const CurveCoefficients& coef,
                    ScaledLeastSquares& solver, CurveCoefficients& direction) {
  QUERN_TRY(solver.Factor(curve, points, coef.data()));
  QUERN_TRY(solver.Invert());
  solver.Solve(direction.data());
  return kOk;
}

// Moves every entry, so those beyond the curve's size stay put only because the callers start
// direction at zeros.
CurveCoefficients Advance(CurveCoefficients coef, const CurveCoefficients& direction, double length) {
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = std::fma(direction[k], length, coef[k]);
  return coef;
}

}  // namespace

// Replaces coef[0] by the amplitude that is best for the other coefficients, Σ w·v·y / Σ w·v²,
// where v is the curve at amplitude 1. Values 1, 2 against y = 3, 6 give 15 / 5 = 3. It holds only
// for curves proportional to coef[0]. If the denominator is zero, subnormal or not finite, the old
// amplitude returns.
void ProjectAmplitude(const Curve& curve, const FitPoints& points, CurveCoefficients& coef) {
  const double amplitude = std::exchange(coef[0], 1);
  double along = 0, square = 0;
  for (int32_t i = 0; i < points.n; ++i) {
    const double value = curve(points.x[i], coef.data()), weighted = points.Weight(i) * value;
    along = std::fma(weighted, points.y[i], along);
    square = std::fma(weighted, value, square);
  }
  coef[0] = std::isnormal(square) ? along / square : amplitude;
}

// False leaves coef untouched, and tells the caller to estimate a start.
bool CurveFit::StartFrom(const double* guess, int32_t size) {
  if (!guess || HasNonFiniteReal(guess, size)) return false;
  if (guess != coef.data()) std::copy_n(guess, size, coef.begin());
  return true;
}

ErrorCode RefineByHalving(const Curve& curve, const FitPoints& points, const FitStopping& stopping, Amplitude amplitude,
                          CurveFit& fit) {
  CurveCoefficients direction{};
  double mse = curve.Measure(Penalty::kSquare, points, fit.coef.data());
  double previous = 2 * mse, length = 1;
  fit.iterated = true;
  // The steps are not reset here, so a caller's earlier steps count against the same limit, as do
  // rejected trials.
  for (; fit.steps <= stopping.limit && !stopping.Converged(previous, mse); ++fit.steps) {
    // While a step is being halved fit.coef has not moved, so its direction still holds.
    if (length == 1) {
      QUERN_TRY(Direction(curve, points, fit.coef, fit.solver, direction));
      if (!std::isfinite(mse) || HasNonFiniteReal(direction.data(), curve.size)) break;
    }
    CurveCoefficients trial = Advance(fit.coef, direction, length);
    if (amplitude == Amplitude::kProjected) ProjectAmplitude(curve, points, trial);
    const double trial_mse = curve.Measure(Penalty::kSquare, points, trial.data());
    // A NaN fails this test and is halved like any uphill trial. Lengths run 1, 1/2, 1/4 and so on
    // until one is accepted or the limit is reached.
    if (trial_mse <= mse) {
      previous = std::exchange(mse, trial_mse);
      fit.coef = trial;
      length = 1;
    } else {
      length /= 2;
    }
  }
  return kOk;
}

// The working coef may wander uphill while fit.coef keeps the best point so far.
ErrorCode RefineByWholeSteps(const Curve& curve, const FitPoints& points, const FitStopping& stopping, CurveFit& fit) {
  CurveCoefficients coef = fit.coef, direction{};
  double mse = curve.Measure(Penalty::kSquare, points, coef.data());
  double best = mse, previous = 2 * mse;
  fit.iterated = true;
  for (fit.steps = 0; fit.steps <= stopping.limit && !stopping.Converged(previous, mse);) {
    QUERN_TRY(Direction(curve, points, coef, fit.solver, direction));
    coef = Advance(coef, direction, 1);
    previous = std::exchange(mse, curve.Measure(Penalty::kSquare, points, coef.data()));
    ++fit.steps;
    // A tenth of the steps may go uphill on the way to a better valley.
    if (!std::isfinite(mse) || (fit.steps > stopping.limit / 10 && mse > previous && mse > best)) break;
    if (mse < best) {
      best = mse;
      fit.coef = coef;
    }
  }
  // Ending close to the best mse is enough. Otherwise halving resumes from the best coefficients
  // with the steps already counted, so it takes none if the limit is used up.
  if (stopping.Converged(best, mse)) return kOk;
  // The steps went astray. The valley of a·exp(b·x) is so bent that short straight steps would crawl along it.
  return RefineByHalving(curve, points, stopping, Amplitude::kProjected, fit);
}

}  // namespace quern
