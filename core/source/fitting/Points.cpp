/*
 * Checks the points and weights of a fit before it is solved, turns deviations into weights, and
 * measures the mean squared or absolute difference of two arrays.
 */
#include "fitting/points.h"

#include "frame/floating.h"

namespace quern {
namespace {

ErrorCode MeanResidual(Penalty penalty, const double* a, const double* b, const double* w, int32_t n, double* out) {
  if (n < 1) return kErrEmptyInput;
  *out = MeanPenalty(penalty, w, n, [a, b](int32_t i) { return a[i] - b[i]; });
  return kOk;
}

}  // namespace

ErrorCode CheckFitPoints(const FitPoints& points, int32_t num_coefficients) {
  if (points.n < num_coefficients) return num_coefficients == 2 ? kErrNeedTwoValues : kErrTooFewValues;
  return CheckFitWeights(points, num_coefficients);
}

ErrorCode CheckFitWeights(const FitPoints& points, int32_t needed) {
  if (!points.w) return kOk;
  if (HasNaN(points.w, points.n)) return kErrNonFinite;
  // Points of weight zero do not count: five points with four zero weights leave one, too few for
  // a line.
  return points.n - std::count(points.w, points.w + points.n, 0.0) < needed ? kErrZeroValue : kOk;
}

void WeightsFromDeviations(const double* deviations, int32_t n, double* w) {
  // A deviation of 0.5 gives the weight 4. Zero would give an infinite one, so it takes 1 instead.
  for (int32_t i = 0; i < n; ++i) w[i] = deviations[i] == 0 ? 1 : 1 / (deviations[i] * deviations[i]);
}

ErrorCode MeanSqResidual(const double* a, const double* b, const double* w, int32_t n, double* out) {
  return MeanResidual(Penalty::kSquare, a, b, w, n, out);
}

ErrorCode MeanAbsResidual(const double* a, const double* b, const double* w, int32_t n, double* out) {
  return MeanResidual(Penalty::kAbsolute, a, b, w, n, out);
}

}  // namespace quern
