// The smoothing spline s minimises p·Σ w·(y − s)² + (1 − p)·∫ λ·s″².
// De Boor, A Practical Guide to Splines, chapter XIV.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fitting/band_least_squares.h"
#include "fitting/linear.h"
#include "fitting/splines.h"
#include "frame/floating.h"
#include "quern/fitting.h"

namespace quern {
namespace {

ErrorCode CheckSmoothable(const FitPoints& points, const double* stiffness) {
  const int32_t n = points.n;
  for (int32_t i = 1; i < n; ++i) {
    if (points.x[i] <= points.x[i - 1]) return kErrEqualAbscissas;
  }
  return HasZeroWeight(points.w, n) || HasZeroWeight(stiffness, n - 1) ? kErrZeroValue : kOk;
}

double DefaultBalance(const double* x, int32_t n) {
  const double spacing = (x[n - 1] - x[0]) / n;
  return 8 / (spacing * spacing * spacing + 8);
}

// An infinite weight becomes one that no other can rival.
double RootOfWeight(const double* w, int32_t i) { return std::sqrt(std::min(WeightAt(w, i), kMaxDouble)); }

void SmoothToLine(const FitPoints& points, double* smooth) {
  const LineMoments line = MomentsOfLine(points);
  for (int32_t i = 0; i < points.n; ++i) smooth[i] = std::fma(line.slope, points.x[i] - line.mean_x, line.mean_y);
}

// The unknowns are the value s and the slope m at each point. Over an interval of width h the cubic that they fix has
//
//   ∫ s″² = (m₁ − m₀)²/h + 12·((s₁ − s₀)/h − (m₀ + m₁)/2)²/h,
//
// so the whole criterion is a sum of squares. The usual five-diagonal system for s″ has the same solution, but a
// condition of up to n⁴: it loses every digit when it smooths over some ten thousand points, or when two x lie close.
ErrorCode SmoothToSpline(const FitPoints& points, const double* stiffness, double balance, double* smooth) {
  const Scratch<double> unknowns(points.n, 2);
  if (!unknowns) return kErrOutOfMemory;
  BandLeastSquares problem(2 * points.n, 4, 1, unknowns);
  if (!problem) return kErrOutOfMemory;

  const double closeness = std::sqrt(balance), smoothness = std::sqrt(1 - balance);
  for (int32_t i = 0; i < points.n; ++i) {
    if (i > 0) {
      const double h = points.x[i] - points.x[i - 1];
      const double a = smoothness * RootOfWeight(stiffness, i - 1) / std::sqrt(h), b = std::numbers::sqrt3 * a;
      double turn[] = {-a, 0, a}, twist[] = {2 * b / h, b, -2 * b / h, b}, zeros[] = {0, 0};
      problem.Add(2 * i - 1, turn, 3, zeros);
      problem.Add(2 * i - 2, twist, 4, zeros + 1);
    }
    const double pull = closeness * RootOfWeight(points.w, i);
    double value[] = {pull, 0}, target = pull * points.y[i];
    problem.Add(2 * i, value, 2, &target);
  }
  problem.Solve();
  for (int32_t i = 0; i < points.n; ++i) smooth[i] = unknowns[2 * i];
  return kOk;
}

// ∫ λ·s″² for the natural spline through the points.
ErrorCode Roughness(const double* x, const double* y, int32_t n, const double* stiffness, double* roughness) {
  const Scratch<double> y2(n);
  if (!y2) return kErrOutOfMemory;
  QUERN_TRY(Spline(x, y, n, y2, QUERN_NATURAL_END, QUERN_NATURAL_END));
  double sum = 0;
  for (int32_t i = 0; i < n - 1; ++i) {
    const double left = y2[i], right = y2[i + 1];
    sum += WeightAt(stiffness, i) * (x[i + 1] - x[i]) * (left * left + left * right + right * right);
  }
  *roughness = sum / 3;
  return kOk;
}

}  // namespace

ErrorCode CubicSplineFit(double* y, int32_t n, const double* x, const double* w, const double* stiffness,
                         double* criterion, double balance) {
  if (n < 2) return kErrNeedTwoValues;
  *criterion = 0;
  if (n == 2) return kOk;

  // Nothing is smoothed, but the spline must exist.
  double roughness;
  if (balance == 1) return Roughness(x, y, n, stiffness, &roughness);

  const FitPoints points{x, y, w, n};
  QUERN_TRY(CheckSmoothable(points, stiffness));
  if (!(balance >= 0 && balance < 1)) balance = DefaultBalance(x, n);
  if (balance == 1) return kOk;

  const Scratch<double> smooth(n);
  if (!smooth) return kErrOutOfMemory;
  if (balance == 0) {
    SmoothToLine(points, smooth);
  } else {
    QUERN_TRY(SmoothToSpline(points, stiffness, balance, smooth));
  }

  double mean_square;
  QUERN_TRY(MeanSqResidual(y, smooth, nullptr, n, &mean_square));
  QUERN_TRY(Roughness(x, smooth, n, stiffness, &roughness));
  *criterion = balance * n * mean_square + (1 - balance) * roughness;
  std::copy_n(smooth.data(), n, y);
  return kOk;
}

}  // namespace quern
