/*
 * Processes signals that arrive block by block. The caller owns the state that links one block to
 * the next and must pass it back unchanged.
 */
#include "transform/streams.h"

#include "entry/entry.h"
#include "quern/transform.h"

namespace {

// The sums, the history and the position form one state and are cleared together on a reset or
// when their shapes do not fit. A refused size or a failed resize still returns kOk, with x
// unprocessed.
template <class T>
ErrorCode MovingSums(ArrayHandle<T, 1> x, int32_t stages, int32_t window, ArrayHandle<T, 1> sums,
                     ArrayHandle<T, 2> history, int32_t* position, int32_t reset) {
  // A reset lets a window of 0 or 1 through. Otherwise 2 is the least.
  if (stages < 1 || window < (reset ? 0 : 2)) return kOk;
  const bool fits =
      Length(sums) == stages && HasShape(history, stages, window) && *position >= 0 && *position <= window;
  if (reset || !fits) {
    if (ResizeToZeros(history, stages, window) != kOk || ResizeToZeros(sums, stages) != kOk) {
      // Emptying both arrays makes the next call's shape test fail, so it starts afresh instead of
      // using half of an old state.
      Empty(history);
      Empty(sums);
      return kOk;
    }
    *position = 0;
  }
  return quern::CascadedMovingAverage(Data(x), Length(x), stages, window, Data(sums), Data(history), position);
}

}  // namespace

ErrorCode ReCascadedMovingAverageH(RealVector x, int32_t stages, int32_t window, RealVector sums, RealMatrix history,
                                   int32_t* position, int32_t reset) {
  return MovingSums(x, stages, window, sums, history, position, reset);
}

ErrorCode CxCascadedMovingAverageH(ComplexVector x, int32_t stages, int32_t window, ComplexVector sums,
                                   ComplexMatrix history, int32_t* position, int32_t reset) {
  return MovingSums(x, stages, window, sums, history, position, reset);
}

ErrorCode ReDecimatedMovingAverageH(RealVector x, int32_t factor, double* accumulator, uint32_t* count, int32_t reset,
                                    int32_t* outCount) {
  return quern::ReDecimatedMovingAverage(Data(x), Count(x), factor, accumulator, count, reset, outCount);
}

ErrorCode CxDecimatedMovingAverageH(ComplexVector x, int32_t factor, Complex* accumulator, uint32_t* count,
                                    int32_t reset, int32_t* outCount) {
  return quern::CxDecimatedMovingAverage(Data(x), Count(x), factor, accumulator, count, reset, outCount);
}

ErrorCode CxComplexModulatorH(ComplexVector x, double* phase, double f, double fs) {
  return quern::CxComplexModulator(Data(x), Count(x), phase, f, fs);
}

ErrorCode ReComplexModulatorH(RealVector x, double* phase, ComplexVector out, double f, double fs) {
  // Neither `out` nor the phase is touched for an empty block, so the next block continues where
  // the last one ended.
  if (IsEmpty(x)) return kOk;
  if (ResizeLike(out, x) == kOk) return quern::ReComplexModulator(Data(x), Length(x), phase, Data(out), f, fs);
  Empty(out);
  return kOk;
}
