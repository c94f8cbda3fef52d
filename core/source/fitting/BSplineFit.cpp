// Least-squares approximation by a clamped B-spline curve on [0, 1]. Piegl and Tiller, The NURBS Book, 2nd ed.,
// sections 9.2.1 (parameters) and 9.4.1 (knots).

#include <algorithm>
#include <cmath>
#include <functional>

#include "fitting/band_least_squares.h"
#include "fitting/points.h"
#include "fitting/splines.h"
#include "frame/floating.h"
#include "linalg/orthogonal.h"
#include "linalg/products.h"
#include "quern/fitting.h"

namespace quern {
namespace {

// Maps the given parameters linearly onto [0, 1], so {2, 3, 6} becomes {0, 0.25, 1}. A step down
// is refused but equal neighbours are allowed. A NaN passes that comparison, hence the finite
// check after it.
ErrorCode RescaleParameters(const double* given, int32_t n, double* t) {
  if (std::adjacent_find(given, given + n, std::greater<>()) != given + n) return kErrEqualAbscissas;
  if (HasNonFiniteReal(given, n)) return kErrNonFinite;
  const double range = given[n - 1] - given[0];
  // A range of 0 means that all parameters are equal. They all become 0, only one column of the
  // matrix is filled, and CheckDetermined refuses the fit.
  for (int32_t i = 0; i < n; ++i) t[i] = range == 0 ? 0 : (given[i] - given[0]) / range;
  return kOk;
}

// From (0, 0) to (3, 4) the step is 1 if uniform, 5 by chord length and √5 if centripetal. Any
// other selector would count as chord length, so the caller checks it first.
double ParameterStep(const double* from, const double* to, int32_t d, int32_t method) {
  if (method == kParametersUniform) return 1;
  double distance = std::abs(to[0] - from[0]);
  for (int32_t j = 1; j < d; ++j) distance = Pythag(distance, to[j] - from[j]);
  return method == kParametersCentripetal ? std::sqrt(distance) : distance;
}

ErrorCode ChooseParameters(const double* points, int32_t n, int32_t d, int32_t method, double* t) {
  t[0] = 0;
  for (int32_t i = 1; i < n; ++i) t[i] = t[i - 1] + ParameterStep(points + (i - 1) * d, points + i * d, d, method);
  // No step is negative, so an infinity or a NaN anywhere in the running sums is still there in
  // the last one.
  if (!std::isfinite(t[n - 1])) return kErrNonFinite;
  for (int32_t i = 1; i < n - 1; ++i) t[i] /= t[n - 1];
  t[n - 1] = 1;
  return kOk;
}

// Gives each span about the same number of parameters. There are fewer spans than parameters.
void PlaceKnots(const double* t, int32_t n, int32_t degree, int32_t num_control, double* knots) {
  const int32_t spans = num_control - degree;
  std::fill_n(knots, degree + 1, 0.0);
  for (int32_t j = 1; j < spans; ++j) {
    // With 10 parameters, degree 3 and 6 control points there are 3 spans. For j = 1 the position
    // is 10, so i = 3 with remainder 1, and the knot lies a third of the way from t[2] to t[3]. As
    // n exceeds spans, i is at least 1 and t[i - 1] exists.
    const int64_t position = int64_t{j} * n, i = position / spans;
    knots[degree + j] = std::lerp(t[i - 1], t[i], static_cast<double>(position % spans) / spans);
  }
  std::fill_n(knots + num_control, degree + 1, 1.0);
}

// The degree + 1 B-splines that are not zero between span[0] and span[1], by the recurrence of Cox and de Boor.
void EvaluateBasis(const double* span, int32_t degree, double t, double* values) {
  // Reads span[1 - degree] to span[degree] and needs span[0] < span[1], which keeps the divisors
  // above zero. For degree 1 on [0, 1], t = 0.25 gives 0.75 and 0.25. The values sum to 1 but for
  // rounding.
  values[0] = 1;
  for (int32_t raised = 1; raised <= degree; ++raised) {
    double rising = 0;
    for (int32_t r = 0; r < raised; ++r) {
      const double low = span[r + 1 - raised], high = span[r + 1], share = values[r] / (high - low);
      values[r] = std::fma(high - t, share, rising);
      rising = (t - low) * share;
    }
    values[raised] = rising;
  }
}

// The matrix that takes control points to curve points. Row i is zero but for `order` values from column first[i] on.
struct Collocation {
  Collocation(int32_t num_points, int32_t num_control, int32_t degree)
      : rows(num_points), cols(num_control), order(degree + 1), first(rows), values(rows, order) {}

  double* Row(int32_t i) const { return values + i * order; }

  // Declared before the arrays, because their initialisers use rows and order.
  int32_t rows, cols, order;
  Scratch<int32_t> first;
  Scratch<double> values;
};

// The parameters are sorted, so one walk along the knots finds all their spans.
ErrorCode Collocate(const double* t, const Collocation& basis) {
  const int32_t degree = basis.order - 1;
  const Scratch<double> knots(int64_t{basis.cols} + basis.order);
  if (!knots) return kErrOutOfMemory;
  PlaceKnots(t, basis.rows, degree, basis.cols, knots);
  // The bound of cols - 1 in the walk keeps t = 1 in the last span. The knots from index cols on
  // are also 1 and would otherwise draw it past the end.
  int32_t span = degree;
  for (int32_t i = 0; i < basis.rows; ++i) {
    while (span < basis.cols - 1 && knots[span + 1] <= t[i]) ++span;
    basis.first[i] = span - degree;
    EvaluateBasis(knots + span, degree, t[i], basis.Row(i));
  }
  return kOk;
}

ErrorCode SolveControlPoints(const Collocation& basis, const double* points, const double* w, int32_t d,
                             double* control) {
  BandLeastSquares problem(basis.cols, basis.order, d, control);
  const Scratch<double> row(basis.order), right(d);
  if (!problem || !row || !right) return kErrOutOfMemory;
  for (int32_t i = 0; i < basis.rows; ++i) {
    // Scaling both sides by √w makes a squared residual count w times: a weight of 4 doubles the
    // row and the point. They are scaled into copies because Add destroys its arguments, while
    // MoveOntoCurve still needs the matrix and the points.
    const auto weigh = [root = std::sqrt(WeightAt(w, i))](double value) { return root * value; };
    std::transform(basis.Row(i), basis.Row(i + 1), row.data(), weigh);
    std::transform(points + i * d, points + (i + 1) * d, right.data(), weigh);
    problem.Add(basis.first[i], row, basis.order, right);
  }
  QUERN_TRY(problem.CheckDetermined());
  problem.Solve();
  return kOk;
}

// Returns the mean weighted square of the moves.
double MoveOntoCurve(const Collocation& basis, const double* control, const double* w, int32_t d, double* points) {
  double sum = 0;
  for (int32_t i = 0; i < basis.rows; ++i) {
    const double *const row = basis.Row(i), *const active = control + basis.first[i] * d;
    for (int32_t j = 0; j < d; ++j) {
      const double fitted = DotConj(basis.order, row, 1, active + j, d);
      const double move = fitted - points[i * d + j];
      sum += WeightAt(w, i) * move * move;
      points[i * d + j] = fitted;
    }
  }
  return sum / basis.rows;
}

}  // namespace

ErrorCode CheckBSplineShape(int32_t degree, int64_t num_control) {
  if (degree < 1) return kErrOrderTooLow;
  return num_control <= degree ? kErrTooFewPoints : kOk;
}

// The points are replaced by their places on the curve, but only after everything else has
// succeeded. The solver works in control itself, so a failure can leave that array changed.
ErrorCode BSplineFit(const double* parameters, double* points, const double* w, int32_t n, int32_t d, int32_t degree,
                     int32_t last_control, int32_t method, double* control, double* mse) {
  if (n < 2) return kErrNeedTwoValues;
  QUERN_TRY(CheckBSplineShape(degree, int64_t{last_control} + 1));
  if (method < kParametersUniform || method > kParametersCentripetal) return kErrInvalidSelector;
  if (w && HasNonFiniteReal(w, n)) return kErrNonFinite;
  if (HasZeroWeight(w, n)) return kErrZeroValue;
  // As many control points as points are allowed, but not more. This also gives PlaceKnots fewer
  // spans than parameters, and keeps last_control + 1 from overflowing below.
  if (last_control >= n) return kErrNotPositiveDefinite;
  if (d < 1) return kErrEmptyInput;

  const Scratch<double> t(n);
  const Collocation basis(n, last_control + 1, degree);
  if (!t || !basis.first || !basis.values) return kErrOutOfMemory;
  QUERN_TRY(parameters ? RescaleParameters(parameters, n, t) : ChooseParameters(points, n, d, method, t));
  QUERN_TRY(Collocate(t, basis));
  QUERN_TRY(SolveControlPoints(basis, points, w, d, control));
  *mse = MoveOntoCurve(basis, control, w, d, points);
  return kOk;
}

}  // namespace quern
