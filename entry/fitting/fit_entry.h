// What the entry points of the fits share.

#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "entry/entry.h"
#include "fitting/points.h"
#include "frame/memory.h"
#include "quern/fitting.h"

// Weights are one for each of n points, or none.
inline bool WeightsSuit(RealVector weights, int32_t n) { return Length(weights) == 0 || Length(weights) == n; }

// The arrays of a call, as the cores take them.
struct FitArrays {
  const double* x;
  double* y;
  const double* w;
  int32_t n;
  const double* guess;
};

// The caller's start values for a curve of `size` coefficients. A longer array is used, a shorter one is not.
struct InitialGuess {
  RealVector values = nullptr;
  int32_t size = 0;
};

// Checks the lengths and calls core(FitArrays). `weights` is null for an entry point that has none.
template <class Core>
ErrorCode RunFit(RealVector y, RealVector x, RealVector weights, InitialGuess guess, Core core) {
  const int32_t n = Length(y);
  if (Length(x) != n || (weights && !WeightsSuit(weights, n))) return kErrLengthMismatch;
  const int32_t guessed = guess.values ? Length(guess.values) : 0;
  const double* start = guess.values && guessed >= guess.size ? Data(guess.values) : nullptr;
  const ErrorCode status = core(FitArrays{Data(x), Data(y), DataOrNull(weights), n, start});
  return quern::MergeErrorCode(status, guessed == 0 || guessed == guess.size ? kOk : kWarnGuessLength);
}

// What of a fit scales with y: the amplitude, which the curve's coefficients and a guess hold first, and the measure
// of the residuals, as the `degree`-th power of the scale (2 for a mean square, 1 for a mean absolute residual).
struct ScaledResults {
  double* amplitude;
  double* measure;
  int32_t degree;
};

// Calls core(FitArrays) on the points as they are, or, for data beyond 2^±400, on y·2^-shift with the guessed
// amplitude scaled alike (see ShiftOfData), and scales the amplitude, the measure and the fitted values back. The
// fitted values replace y when the measure is asked for, as in every fit called here.
// Codes: also kErrNonFinite for an amplitude that is no double at the scale of the data.
template <class Core>
ErrorCode FitAtAnyScale(const FitArrays& p, int32_t size, const ScaledResults& results, Core core) {
  const int32_t shift = quern::ShiftOfData(p.y, p.n);
  if (shift == 0) return core(p);
  quern::Scratch<double> y = quern::ScratchCopy(p.y, p.n);
  if (!y) return kErrOutOfMemory;
  quern::ScaleByPowerOfTwo(y.data(), p.n, -shift);
  std::array<double, 3> guess{};
  if (p.guess) {
    std::copy_n(p.guess, size, guess.begin());
    guess[0] = std::ldexp(guess[0], -shift);
  }
  const ErrorCode status = core(FitArrays{p.x, y.data(), p.w, p.n, p.guess ? guess.data() : nullptr});
  if (quern::Failed(status)) return status;
  QUERN_TRY(quern::ScaleAmplitudeBack(results.amplitude, shift));
  if (results.measure) {
    *results.measure = std::ldexp(*results.measure, results.degree * shift);
    std::copy_n(y.data(), p.n, p.y);
    quern::ScaleByPowerOfTwo(p.y, p.n, shift);
  }
  return status;
}

// FitAtAnyScale as a core for RunFit.
template <class Core>
auto AtAnyScale(int32_t size, ScaledResults results, Core core) {
  return [=](const FitArrays& p) { return FitAtAnyScale(p, size, results, core); };
}

// The fitted values in place of the data, and their measure: outputs unless only the coefficients are wanted.
struct FitInPlace {
  double* Measure() const { return coefficients_only ? nullptr : measure; }

  RealVector y;
  double* measure;
  int32_t coefficients_only;
};

inline void Empty(const FitInPlace& outputs) {
  Empty(outputs.measure);
  if (!outputs.coefficients_only) Empty(outputs.y);
}
