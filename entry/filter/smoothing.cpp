/*
 * Smooths signals with a median filter or a Savitzky-Golay filter, and computes the matrices of
 * the latter. The exported functions wrap helpers that check the arguments, size the outputs and
 * call the core, and they empty the outputs if any step fails.
 */
#include "filter/smoothing.h"

#include "entry/entry.h"
#include "quern/filter.h"

namespace {

// Weights are optional, but if given there must be one for each point of the frame.
ErrorCode CheckFit(int32_t order, int32_t frame, RealVector weights) {
  QUERN_TRY(quern::CheckSavitzkyGolay(order, frame));
  return IsEmpty(weights) || Length(weights) == frame ? kOk : kErrLengthMismatch;
}

// Order 2 and frame 5 give a 5 by 5 smoothing matrix and 3 by 5 coefficients. Unwanted
// coefficients are not resized, and the core gets null for them.
ErrorCode FitMatrices(int32_t order, int32_t frame, RealVector weights, bool want_coefficients, RealMatrix smoothing,
                      RealMatrix coefficients) {
  QUERN_TRY(CheckFit(order, frame, weights));
  QUERN_TRY(Resize(smoothing, frame, frame));
  if (want_coefficients) QUERN_TRY(Resize(coefficients, order + 1, frame));
  return quern::SavitzkyGolayCoefCore(order, frame, DataOrNull(weights), Data(smoothing),
                                      want_coefficients ? Data(coefficients) : nullptr);
}

ErrorCode Smooth(RealVector signal, int32_t order, int32_t frame, RealVector weights, RealVector output) {
  QUERN_TRY(CheckFit(order, frame, weights));
  // The signal has to fill at least one frame: 4 samples with a frame of 5 are refused.
  if (Length(signal) < frame) return kErrInconsistentSizes;
  QUERN_TRY(ResizeLike(output, signal));
  return quern::SavitzkyGolayFiltCore(Data(signal), Length(signal), order, frame, DataOrNull(weights), Data(output));
}

}  // namespace

HostStatus MedianFilterWBK(RealVector signal, const int32_t* rank, ErrorCode* errorOut) {
  // The same rank serves both sides. The signal is not listed here because the inner call has
  // already emptied it on an error.
  return Report(MedianFilter81_H(signal, *rank, *rank), errorOut);
}

// Works in place: the signal is input and output at once, so an error costs the caller the data as
// well.
ErrorCode MedianFilter81_H(RealVector signal, int32_t left, int32_t right) {
  return EmptyOnError(quern::MedianFilterCore(Data(signal), Length(signal), left, right, Data(signal)), signal);
}

ErrorCode SavitzkyGolayCoefH(int32_t order, int32_t frame, RealVector weights, int32_t wantCoefficients,
                             RealMatrix smoothing, RealMatrix coefficients) {
  return EmptyOnError(FitMatrices(order, frame, weights, wantCoefficients, smoothing, coefficients), smoothing,
                      coefficients);
}

ErrorCode SavitzkyGolayFiltH(RealVector signal, int32_t order, int32_t frame, RealVector weights, RealVector output) {
  return EmptyOnError(Smooth(signal, order, frame, weights, output), output);
}
