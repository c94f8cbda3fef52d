/*
 * Both filters replace a block of a stream in place by sums, not divided by window or factor, and
 * carry their state from call to call in the caller's variables.
 */
#include "frame/complex.h"
#include "transform/streams.h"

namespace quern {

template <class T>
ErrorCode CascadedMovingAverage(T* x, int32_t n, int32_t stages, int32_t window, T* sums, T* history,
                                int32_t* position) {
  if (stages < 1 || n < 1 || window < 1 || *position < 0 || *position > window) return kOk;
  // A position equal to `window` is accepted and wraps to 0.
  const int32_t start = *position % window;
  // Each stage filters the output of the one before, with its own stretch of history but the same
  // start.
  for (int32_t stage = 0; stage < stages; ++stage, history += window) {
    T sum = sums[stage];
    int32_t oldest = start;
    for (int32_t i = 0; i < n; ++i) {
      sum += x[i] - history[oldest];
      history[oldest] = x[i];
      x[i] = sum;
      if (++oldest == window) oldest = 0;
    }
    sums[stage] = sum;
    *position = oldest;
  }
  return kOk;
}

template <class T>
ErrorCode DecimatedMovingAverage(T* x, int32_t n, int32_t factor, T* accumulator, uint32_t* count, int32_t reset,
                                 int32_t* out_count) {
  const auto group = static_cast<uint32_t>(factor);
  // A count already at the factor, as after a switch to a smaller one, drops the partial sum.
  if (reset || (factor >= 2 && *count >= group)) {
    *accumulator = T{};
    *count = 0;
  }
  *out_count = n;
  if (factor < 2) return kOk;

  T sum = *accumulator;
  uint32_t summed = *count;
  int32_t written = 0;
  for (int32_t i = 0; i < n; ++i) {
    sum += x[i];
    if (++summed < group) continue;
    // With factor 3, count 2 and n = 5, this runs at i = 0 and 3 and leaves count 1.
    x[written++] = sum;
    sum = T{};
    summed = 0;
  }
  *accumulator = sum;
  *count = summed;
  *out_count = written;
  return kOk;
}

template decltype(CascadedMovingAverage<double>) CascadedMovingAverage;
template decltype(CascadedMovingAverage<Complex>) CascadedMovingAverage;
template decltype(DecimatedMovingAverage<double>) DecimatedMovingAverage;
template decltype(DecimatedMovingAverage<Complex>) DecimatedMovingAverage;

}  // namespace quern
