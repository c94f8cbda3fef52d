// What the entry points of the fits share.

#pragma once

#include <cstdint>

#include "entry/entry.h"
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
