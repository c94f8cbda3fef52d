// The bounded exponential, power, Gaussian and logarithmic fits.

#include <algorithm>

#include "fitting/bounded.h"
#include "fitting/nonlinear.h"
#include "fitting/robust.h"
#include "frame/range_scaling.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

struct BoundedModel {
  ModelFunction value;
  GradHessFunction sums;
  int32_t size;
  ModelForm form = ModelForm::kGeneral;
  void* data = nullptr;
};

// What the caller asks for.
struct Request {
  FitPoints points;
  const double* upper;
  const double* lower;
  int32_t method;
  int32_t* iterations;
  double tolerance;
};

// Room for the copies of fewer points than there are coefficients.
struct PaddedPoints {
  static constexpr int32_t kMost = 6;
  double x[kMost], y[kMost], w[kMost];
};

// Running out of steps is no error here.
ErrorCode Refine(const BoundedModel& model, const Request& request, int32_t limit, double lambda,
                 CurveCoefficients& coef, double* residual) {
  const FitPoints& p = request.points;
  const ErrorCode status = BoundNonLinearFit(p.x, p.y, p.w, p.n, request.method, model.value, nullptr, model.sums,
                                             coef.data(), request.upper, request.lower, model.size, &limit, &lambda,
                                             nullptr, residual, model.data, request.tolerance, model.form);
  return status == kErrNoConvergence ? kOk : status;
}

void StoreFit(const BoundedModel& model, const double* x, int32_t n, const CurveCoefficients& coef,
              const FitOutputs& outputs) {
  outputs.StoreCoefficients(coef);
  double* const fitted = outputs.Destination();
  for (int32_t i = 0; fitted && i < n; ++i) fitted[i] = model.value(x[i], coef.data(), model.size, model.data);
}

// Without points all coefficients are fixed.
ErrorCode FitNoPoints(const Request& request, int32_t m, const FitOutputs& outputs) {
  CurveCoefficients coef{};
  std::copy_n(request.upper, m, coef.begin());
  outputs.StoreCoefficients(coef);
  if (outputs.measure) *outputs.measure = 0;
  *request.iterations = 0;
  return kOk;
}

// The curves with an offset

constexpr BoundedModel kExponential{ExpModelFun, ExpGradHessFun, 3, ModelForm::kSeparable};
constexpr BoundedModel kPower{PowerModelFun, PowerGradHessFun, 3, ModelForm::kSeparable};
constexpr BoundedModel kGaussian{GaussianModelFun, GaussianGradHessFun, 4};
constexpr int32_t kWidth = 2;
constexpr double kFirstDamping = 0.1;

// A rough least-squares fit without bounds.
ErrorCode WarmUp(const BoundedModel& model, const FitPoints& points, int32_t limit, double tolerance,
                 CurveCoefficients& coef) {
  const Request rough{points, nullptr, nullptr, kFitLeastSquares, nullptr, std::sqrt(tolerance)};
  return Refine(model, rough, std::max(limit, 1), kFirstDamping, coef, nullptr);
}

double MeanAbsoluteResidual(const BoundedModel& model, const FitPoints& points, CurveCoefficients coef) {
  return MeanPenalty(Penalty::kAbsolute, points.w, points.n, [&](int32_t i) {
    return points.y[i] - model.value(points.x[i], coef.data(), model.size, model.data);
  });
}

// Least squares can give a far point or two the curve to themselves, and a robust fit from there stays with them. The
// robust fit from a start that such points do not pull replaces the warm-up if its mean absolute residual is less.
ErrorCode RestartResistantly(const Request& request, const FitPoints& points, int32_t limit, CurveCoefficients& coef) {
  CurveCoefficients other{};
  ErrorCode status = ExpFitResistantStart(points.x, points.y, points.w, points.n, other.data());
  if (!Failed(status)) {
    const Request robust{points, nullptr, nullptr, request.method, nullptr, std::sqrt(request.tolerance)};
    status = Refine(kExponential, robust, std::max(limit, 1), kFirstDamping, other, nullptr);
  }
  if (status == kErrOutOfMemory) return status;
  const double current = MeanAbsoluteResidual(kExponential, points, coef);
  if (!Failed(status) && (MeanAbsoluteResidual(kExponential, points, other) < current || std::isnan(current))) {
    coef = other;
  }
  return kOk;
}

// The power law is an exponential in log x. The start and the warm-up measure that abscissa from the middle of the
// data, where the normal equations are best conditioned and where an amplitude exists that the raw abscissa may put
// beyond the range of doubles.
ErrorCode StartGrowth(const Request& request, bool in_log_x, bool estimate, int32_t limit, CurveCoefficients& coef) {
  const FitPoints& p = request.points;
  Scratch<double> t(p.n);
  if (!t) return kErrOutOfMemory;
  for (int32_t i = 0; i < p.n; ++i) t[i] = in_log_x ? std::log(p.x[i]) : p.x[i];
  double middle;
  QUERN_TRY(Mean(t, p.n, &middle));
  for (int32_t i = 0; i < p.n; ++i) t[i] -= middle;

  CurveCoefficients centred{coef[0] * std::exp(coef[1] * middle), coef[1], coef[2]};
  if (estimate) {
    QUERN_TRY(ExpFitStartGuess(t, p.y, p.w, p.n, centred.data()));
    coef = {centred[0] * std::exp(-centred[1] * middle), centred[1], centred[2]};
  }
  QUERN_TRY(WarmUp(kExponential, {t, p.y, p.w, p.n}, limit, request.tolerance, centred));
  if (estimate && request.method != kFitLeastSquares) {
    QUERN_TRY(RestartResistantly(request, {t, p.y, p.w, p.n}, limit, centred));
  }
  centred[0] *= std::exp(-centred[1] * middle);
  if (std::isnormal(centred[0])) coef = centred;
  return kOk;
}

ErrorCode StartGaussian(const Request& request, bool estimate, int32_t limit, CurveCoefficients& coef) {
  const FitPoints& p = request.points;
  if (estimate) QUERN_TRY(GaussianFitStartGuess(p.x, p.y, p.w, p.n, coef.data()));
  if (coef[kWidth] == 0) return kErrGaussianCoefficients;
  QUERN_TRY(WarmUp(kGaussian, p, limit, request.tolerance, coef));
  // When the most extreme point is a spike, least squares from the start values can fit the spike alone, and the
  // robust weights then reject every point that shapes the peak.
  if (estimate && request.method != kFitLeastSquares) {
    QUERN_TRY(GaussianFitRobustStart(p.x, p.y, p.w, p.n, limit, request.tolerance, coef.data()));
  }
  // The curve does not care for the sign of the width, but its bounds do.
  coef[kWidth] = std::copysign(coef[kWidth], request.upper[kWidth] >= -request.lower[kWidth] ? 1 : -1);
  return kOk;
}

// Too few points for an estimate: each coefficient starts on a bound, or at 0 if it has none.
CurveCoefficients StartOnBounds(const Request& request, int32_t m) {
  CurveCoefficients coef{};
  for (int32_t k = 0; k < m; ++k) {
    coef[k] = request.upper[k] != iDInf ? request.upper[k] : request.lower[k] != -iDInf ? request.lower[k] : 0;
  }
  return coef;
}

// Shares the caller's limit between the warm-up and the fit that was asked for.
ErrorCode StartAndRefine(const BoundedModel& model, const Request& request, bool estimate, CurveCoefficients& coef,
                         double* residual) {
  const bool power = &model == &kPower, gaussian = &model == &kGaussian;
  const int32_t warm_up = std::min(*request.iterations / 2, power ? 30 : 20), rest = *request.iterations - warm_up;
  QUERN_TRY(gaussian ? StartGaussian(request, estimate, warm_up, coef)
                     : StartGrowth(request, power, estimate, warm_up, coef));
  QUERN_TRY(Refine(model, request, power ? rest : std::max(rest, 1), kFirstDamping, coef, residual));
  if (gaussian) coef[kWidth] = std::abs(coef[kWidth]);
  return kOk;
}

ErrorCode FitWithOffset(const BoundedModel& model, Request request, const double* guess, const FitOutputs& outputs) {
  const FitPoints given = request.points;
  const int32_t m = model.size;
  QUERN_TRY(CheckFreeCount(given.n, request.upper, request.lower, m));
  if (given.n == 0) return FitNoPoints(request, m, outputs);
  if (!IsFitCriterion(request.method)) return kErrInvalidSelector;
  if (&model == &kPower) QUERN_TRY(CheckPositiveAbscissas(given));
  request.tolerance = PositiveOr(request.tolerance, kDefaultFitTolerance);

  // The amplitude comes first and the offset last.
  const int32_t shift = ShiftOfData(given.y, given.n);
  Scratch<double> y;
  CurveCoefficients upper{}, lower{}, scaled_guess{};
  if (shift != 0) {
    y = ScratchCopy(given.y, given.n);
    if (!y) return kErrOutOfMemory;
    ScaleByPowerOfTwo(y.data(), given.n, -shift);
    request.points.y = y;
    std::copy_n(request.upper, m, upper.begin());
    std::copy_n(request.lower, m, lower.begin());
    if (guess) std::copy_n(guess, m, scaled_guess.begin());
    for (const int32_t k : {0, m - 1}) {
      upper[k] = std::ldexp(upper[k], -shift);
      lower[k] = std::ldexp(lower[k], -shift);
      scaled_guess[k] = std::ldexp(scaled_guess[k], -shift);
    }
    request.upper = upper.data();
    request.lower = lower.data();
    if (guess) guess = scaled_guess.data();
  }

  CurveCoefficients coef{};
  PaddedPoints padded;
  const FitPoints points = request.points;
  if (given.n < m) {
    request.points = {padded.x, padded.y, given.w ? padded.w : nullptr, given.n};
    ReplicateFitData(given.x, points.y, given.w, &request.points.n, padded.x, padded.y, padded.w, m);
    coef = StartOnBounds(request, m);
  } else if (guess) {
    std::copy_n(guess, m, coef.begin());
  }
  QUERN_TRY(CheckBoundedFitWeights(request.points, m));
  double measure = 0;
  QUERN_TRY(StartAndRefine(model, request, given.n >= m && !guess, coef, &measure));
  if (shift != 0) {
    QUERN_TRY(ScaleAmplitudeBack(&coef[0], shift));
    coef[m - 1] = std::ldexp(coef[m - 1], shift);
    measure = std::ldexp(measure, request.method == kFitLeastAbsolute ? shift : 2 * shift);
  }
  if (outputs.measure) *outputs.measure = measure;
  StoreFit(model, given.x, given.n, coef, outputs);
  return kOk;
}

// The logarithm

// A second point, at twice the x of the only one, on a curve that has the fixed coefficients.
ErrorCode AddSecondPoint(Request& request, double base, PaddedPoints& padded) {
  const double x = request.points.x[0], y = request.points.y[0], a = request.upper[0], b = request.upper[1];
  // In the logarithm of the curve itself, which is the natural one for the base that stands for e.
  const double ln_base = LogarithmCurve(base).logarithm.ln_base;
  double second;
  if (request.lower[0] == a) {
    second = request.lower[1] == b ? a * LogBase(2 * x * b, base, ln_base) : y + a * LogBase(2, base, ln_base);
  } else {
    if (x * b <= 0) return kErrNonFinite;
    second = x * b == 1 ? y + 1 : y * (std::log(2) / std::log(x * b) + 1);
  }
  const double weight = request.points.Weight(0);
  padded = {{x, 2 * x}, {y, second}, {weight, weight}};
  request.points = {padded.x, padded.y, padded.w, 2};
  return kOk;
}

ErrorCode FitLogarithmFreely(const Request& request, double base, CurveCoefficients& coef, double* residual) {
  const FitPoints& p = request.points;
  const Scratch<double> y = ScratchCopy(p.y, p.n);
  if (!y) return kErrOutOfMemory;
  double *const a = &coef[0], *const b = &coef[1];
  int32_t limit = *request.iterations;
  switch (request.method) {
    case kFitLeastAbsolute:
      return LARLogFit(p.x, y, p.w, p.n, nullptr, a, b, residual, &limit, base, request.tolerance, 0);
    case kFitBisquare: return BiLogFit(p.x, y, p.w, p.n, nullptr, a, b, residual, &limit, base, request.tolerance);
    default: return LogFit(p.x, y, p.w, p.n, nullptr, a, b, residual, base);
  }
}

}  // namespace

void ReplicateFitData(const double* x, const double* y, const double* w, int32_t* count, double* x_out, double* y_out,
                      double* w_out, int32_t m) {
  const int32_t n = *count;
  if (n < 1 || n > 3) return;
  *count = n == 1 ? m : 2 * n;
  for (int32_t i = 0; i < *count; ++i) {
    x_out[i] = x[i % n];
    y_out[i] = y[i % n];
    if (w) w_out[i] = w[i % n];
  }
}

ErrorCode BoundExpFit(const double* x, double* y, const double* w, int32_t n, const double* upper, const double* lower,
                      int32_t method, const double* guess, int32_t* iterations, double* fitted, double* a, double* b,
                      double* c, double* residual, double tolerance) {
  return FitWithOffset(kExponential, {PointsToFit(x, y, w, n), upper, lower, method, iterations, tolerance}, guess,
                       {{a, b, c}, y, fitted, residual});
}

ErrorCode BoundPowerFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                        const double* lower, int32_t method, const double* guess, int32_t* iterations, double* fitted,
                        double* a, double* b, double* c, double* residual, double tolerance) {
  return FitWithOffset(kPower, {PointsToFit(x, y, w, n), upper, lower, method, iterations, tolerance}, guess,
                       {{a, b, c}, y, fitted, residual});
}

ErrorCode BoundGaussianFit(const double* x, double* y, const double* w, int32_t n, const double* upper,
                           const double* lower, int32_t method, const double* guess, int32_t* iterations,
                           double* fitted, double* amplitude, double* centre, double* width, double* offset,
                           double* residual, double tolerance) {
  return FitWithOffset(kGaussian, {PointsToFit(x, y, w, n), upper, lower, method, iterations, tolerance}, guess,
                       {{amplitude, centre, width, offset}, y, fitted, residual});
}

ErrorCode BoundLogFit(const double* x, double* y, const double* w, int32_t n, const double* upper, const double* lower,
                      int32_t method, const double* /*guess*/, int32_t* iterations, double* fitted, double* a,
                      double* b, double* residual, double base, double tolerance) {
  Request request{
      PointsToFit(x, y, w, n), upper, lower, method, iterations, PositiveOr(tolerance, kDefaultFitTolerance)};
  const FitOutputs outputs{{a, b}, y, fitted, residual};
  QUERN_TRY(CheckFreeCount(n, upper, lower, 2));
  if (n == 0) return FitNoPoints(request, 2, outputs);
  PaddedPoints padded;
  if (n == 1) QUERN_TRY(AddSecondPoint(request, base, padded));
  if (!IsFitCriterion(method)) return kErrInvalidSelector;
  QUERN_TRY(CheckPositiveAbscissas(request.points, kErrLogarithmDomain));
  QUERN_TRY(CheckBoundedFitWeights(request.points, 2));

  CurveCoefficients coef{};
  QUERN_TRY(FitLogarithmFreely(request, base, coef, residual));
  LogModelData data = LogarithmCurve(base).logarithm;
  const BoundedModel model{LogModelFun, LogGradHessFun, 2, ModelForm::kGeneral, &data};
  if (!InsideBounds(coef.data(), upper, lower, 2)) QUERN_TRY(Refine(model, request, *iterations, 1, coef, residual));
  StoreFit(model, x, n, coef, outputs);
  return kOk;
}

}  // namespace quern
