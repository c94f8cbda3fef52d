// Patterns that are laid out over a given number of samples.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/integers.h"
#include "generation/waveforms.h"
#include "quern/generation.h"

namespace quern {

// The phase is 2π·(start·i + (end − start)·i² / 2n), so the frequency at sample i is start + (end
// − start)·i/n cycles a sample. It would reach end_frequency only at i = n, one past the last
// sample.
ErrorCode Chirp(int32_t n, double* out, double amplitude, double start_frequency, double end_frequency) {
  if (n < 1) return kErrEmptyInput;
  const double sweep = (end_frequency - start_frequency) * kPi / n, omega = kTwoPi * start_frequency;
  for (int32_t i = 0; i < n; ++i) out[i] = amplitude * std::sin((i * sweep + omega) * i);
  return kOk;
}

ErrorCode SinePattern(int32_t n, double* out, double amplitude, double phase, double cycles) {
  // For n = 0 the quotient is not finite, but SineWave rejects the count before using it. The
  // phase it moves on is this function's own copy.
  return SineWave(n, &phase, out, amplitude, cycles / n);
}

ErrorCode SquarePattern(int32_t n, double* out, double duty, double cycles, double amplitude) {
  if (n < 1) return kErrEmptyInput;
  if (!(cycles > 0 && cycles <= n)) return kErrCycleCount;
  // The period is a whole number of samples: 10 samples and 3 cycles give 3, so a fourth cycle
  // begins at sample 9. As cycles ≤ n, it is at least 1.
  const double whole_period = std::trunc(n / cycles + 0.5);
  const int32_t period = SaturateToInt32(whole_period), high = SaturateToInt32(duty * 0.01 * whole_period + 0.5);
  for (int32_t i = 0, place = 0; i < n; ++i) {
    out[i] = place < high ? amplitude : 0;
    if (++place == period) place = 0;
  }
  return kOk;
}

ErrorCode ImpulsePattern(int32_t n, int32_t delay, double* out, double amplitude) {
  const ErrorCode status = PulsePattern(n, delay, 1, out, amplitude);
  return status == kErrPulseDoesNotFit ? kErrIndexOutOfRange : status;
}

ErrorCode PulsePattern(int32_t n, int32_t delay, int32_t width, double* out, double amplitude) {
  if (n < 1) return kErrEmptyInput;
  // With delay known to be non-negative, n − delay cannot overflow, as delay + width could.
  if (delay < 0 || width < 0 || width > n - delay) return kErrPulseDoesNotFit;
  std::fill_n(out, n, 0.0);
  std::fill_n(out + delay, width, amplitude);
  return kOk;
}

ErrorCode CheckRamp(int32_t n, uint32_t exclude_end, uint32_t mode, double start, double end) {
  if (exclude_end && n < 1) return kErrEmptyRamp;
  if (!exclude_end && n < (start == end ? 1 : 2)) return kErrNeedTwoValues;
  return mode == kRampLinear || mode == kRampLogarithmic ? kOk : kErrInvalidSelector;
}

ErrorCode RampPattern(int32_t n, uint32_t exclude_end, double* out, uint32_t mode, double start, double end) {
  QUERN_TRY(CheckRamp(n, exclude_end, mode, start, end));
  const bool logarithmic = mode == kRampLogarithmic;
  if (logarithmic && (start <= 0 || end <= 0)) return kErrNotPositive;
  const double first = logarithmic ? std::log10(start) : start, last = logarithmic ? std::log10(end) : end;
  // From 1 to 100 in 3 samples, a logarithmic step is 1 and gives 1, 10, 100. A single sample with
  // the end included makes this 0/0, but the loop below then never runs.
  const double step = (last - first) / (exclude_end ? n : n - 1);
  out[0] = start;
  for (int32_t i = 1; i < n; ++i) {
    const double level = std::fma(i, step, first);
    out[i] = logarithmic ? std::pow(10.0, level) : level;
  }
  // Stored directly, so that rounding in the levels cannot shift the end.
  if (!exclude_end) out[n - 1] = end;
  return kOk;
}

}  // namespace quern
