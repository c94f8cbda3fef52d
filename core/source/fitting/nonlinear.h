// Least-squares fits of the exponential, the power law, the logarithm and the Gaussian peak.

#pragma once

#include <cstdint>

#include "fitting/curves.h"
#include "fitting/least_squares.h"
#include "frame/memory.h"

namespace quern {

// The outputs are as FitOutputs describes. `w` and `guess` may be null, and a guess that is not finite is ignored.
// `max_iterations` is read as the limit and receives the steps taken.

ErrorCode ExpFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                 double* mse, int32_t method, const double* guess, int32_t* max_iterations, double tolerance,
                 double min_mse);

ErrorCode PowerFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                   double* mse, const double* guess, int32_t* max_iterations, double tolerance, double min_mse);

ErrorCode GaussianPeakFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* amplitude,
                          double* centre, double* width, double* mse, const double* guess, int32_t* max_iterations,
                          double tolerance, double min_mse);

ErrorCode LogFit(const double* x, double* y, const double* w, int32_t n, double* fitted, double* a, double* b,
                 double* mse, double base);

// What lies beneath them, for the robust fits, which solve the same points again and again with other weights.

// The result of a fit, and the memory that the next fit of as many points will use again.
struct CurveFit {
  // Room for `columns` transformed copies of the n points, or null.
  double* Transformed(int32_t columns, int32_t n) {
    if (!transformed) transformed = Scratch<double>(columns, n);
    return transformed;
  }

  // The caller's guess if it can be used.
  bool StartFrom(const double* guess, int32_t size);

  CurveCoefficients coef{};
  int32_t steps = 0;
  bool iterated = false;
  ScaledLeastSquares solver;
  Scratch<double> transformed;
};

// Each makes all checks of its fit. `guess` may point to the coefficients of `fit`.
ErrorCode SolveExponential(const FitPoints& points, int32_t method, const double* guess, const FitStopping& stopping,
                           CurveFit& fit);
ErrorCode SolvePower(const FitPoints& points, const double* guess, const FitStopping& stopping, CurveFit& fit);
ErrorCode SolveGaussian(const FitPoints& points, const double* guess, const FitStopping& stopping, CurveFit& fit);
ErrorCode SolveLogarithm(const FitPoints& points, double base, CurveFit& fit);

// The first coefficient of every curve here is a factor, whose best value for the others is a projection. It stays as
// it is if the shape of the curve is out of range.
void ProjectAmplitude(const Curve& curve, const FitPoints& points, CurveCoefficients& coef);

// Gauss-Newton iterations from the coefficients of `fit`, which never end on worse ones.

// Halves each step until it leads down. It counts on from the steps of `fit`.
enum class Amplitude { kStepped, kProjected };
ErrorCode RefineByHalving(const Curve& curve, const FitPoints& points, const FitStopping& stopping, Amplitude amplitude,
                          CurveFit& fit);

// Takes whole steps, also uphill, and falls back on halving if they do not settle at the best point seen.
ErrorCode RefineByWholeSteps(const Curve& curve, const FitPoints& points, const FitStopping& stopping, CurveFit& fit);

}  // namespace quern
