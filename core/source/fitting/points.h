// What every fit is given, and the measures by which it is judged.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/range_scaling.h"
#include "frame/status.h"

namespace quern {

// Weights count by their size, and null stands for ones.
inline double WeightAt(const double* w, int32_t i) { return w ? std::abs(w[i]) : 1; }

inline bool HasZeroWeight(const double* w, int32_t n) { return w && std::find(w, w + n, 0.0) != w + n; }

// Null for weights that are all zero, which the fits of a named curve read as none.
inline const double* WeightsOrNone(const double* w, int32_t n) {
  return w && n > 0 && std::any_of(w, w + n, [](double weight) { return weight != 0; }) ? w : nullptr;
}

struct FitPoints {
  const double* x;
  const double* y;
  const double* w;
  int32_t n;

  double Weight(int32_t i) const { return WeightAt(w, i); }
  FitPoints WithWeights(const double* weights) const { return {x, y, weights, n}; }
};

inline FitPoints PointsToFit(const double* x, const double* y, const double* w, int32_t n) {
  return {x, y, WeightsOrNone(w, n), n};
}

// Whether the points can carry a curve of two or three coefficients.
// Codes: kErrNeedTwoValues or kErrTooFewValues, then those of CheckFitWeights.
ErrorCode CheckFitPoints(const FitPoints& points, int32_t num_coefficients);

// Codes: kErrNonFinite for a NaN weight, kErrZeroValue if fewer than `needed` are nonzero.
ErrorCode CheckFitWeights(const FitPoints& points, int32_t needed);

// Gives `code` if an x is at or below 0.
inline ErrorCode CheckPositiveAbscissas(const FitPoints& points, ErrorCode code = kErrNotPositive) {
  return std::any_of(points.x, points.x + points.n, [](double x) { return x <= 0; }) ? code : kOk;
}

// The squares of residuals of data beyond about 1e±120 leave the doubles, and with them the measure by which a fit
// steps and stops. Such data are fitted as y·2^-shift, with their largest |y| near 1, and what scales with y scaled
// alike. 0 for data in range, all zero or not finite.
inline int32_t ShiftOfData(const double* y, int32_t n) {
  constexpr double kInRange = 0x1p400;
  const double largest = LargestMagnitude(y, n);
  if (!std::isfinite(largest) || largest == 0 || (largest <= kInRange && largest >= 1 / kInRange)) return 0;
  return std::ilogb(largest);
}

// The amplitude of a fit of y·2^-shift, times 2^shift. One far beyond the data, as that of an exponential on x far
// from 0, may leave the doubles there.
// Codes: kErrNonFinite for an amplitude that overflows, or that vanishes where it was not 0.
inline ErrorCode ScaleAmplitudeBack(double* amplitude, int32_t shift) {
  const double scaled = std::ldexp(*amplitude, shift);
  if (!std::isfinite(scaled) || (scaled == 0 && *amplitude != 0)) return kErrNonFinite;
  *amplitude = scaled;
  return kOk;
}

// 1/σ², and 1 for σ = 0.
void WeightsFromDeviations(const double* deviations, int32_t n, double* w);

// No iteration of a fit runs longer, whatever its limit: by then it is going round in circles.
inline constexpr int32_t kMostFitSteps = 10000;
inline constexpr double kDefaultFitTolerance = 1e-4;
inline constexpr double kDefaultResidualFloor = 1e-12;

inline double PositiveOr(double value, double fallback) { return value > 0 ? value : fallback; }

// When an iteration on a measure of the residuals ends.
struct FitStopping {
  explicit FitStopping(int64_t most_steps, double relative_change = 0, double residual_floor = 0)
      : limit(static_cast<int32_t>(std::clamp<int64_t>(most_steps, -1, kMostFitSteps))),
        tolerance(PositiveOr(relative_change, kDefaultFitTolerance)),
        floor(PositiveOr(residual_floor, kDefaultResidualFloor)) {}

  bool Settled(double previous, double current) const { return std::abs(previous - current) <= previous * tolerance; }
  bool Converged(double previous, double current) const { return Settled(previous, current) || current <= floor; }

  int32_t limit;
  double tolerance;
  double floor;
};

enum class Penalty { kSquare, kAbsolute };

// Σ |w|·penalty(residual(i)) / n.
template <class Residual>
double MeanPenalty(Penalty penalty, const double* w, int32_t n, Residual residual) {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double r = residual(i);
    sum += WeightAt(w, i) * (penalty == Penalty::kSquare ? r * r : std::abs(r));
  }
  return sum / n;
}

// The same for the residuals a − b.
// Codes: kErrEmptyInput.
ErrorCode MeanSqResidual(const double* a, const double* b, const double* w, int32_t n, double* out);
ErrorCode MeanAbsResidual(const double* a, const double* b, const double* w, int32_t n, double* out);

// Here alone the weights keep their sign.
// Codes: kErrNeedTwoValues, kErrDegreesOfFreedom.
ErrorCode GoodnessOfFit(const double* y, int32_t n, const double* f, const double* w, int32_t dof, double* sse,
                        double* r_square, double* rmse);

}  // namespace quern
