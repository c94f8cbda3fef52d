/*
 * Times single waveform measurements on a clipped, noisy cosine, with one summing pass over the
 * same samples as the yardstick.
 */
#include <algorithm>
#include <cmath>

#include "bench/support/compare.h"
#include "frame/floating.h"
#include "quern/measurement.h"

namespace quern::test {
namespace {

// Measures the last whole cycle of a noisy trapezoid, so that every sample is looked at.
void Measure(benchmark::State& state, int32_t id) {
  constexpr int32_t kPeriod = 100;
  const auto n = static_cast<int32_t>(state.range(0));
  const Vector<> x = Random().Values(n);
  // Clipping 3·cos at ±1 leaves flat tops joined by steep edges, which gives the measurements two
  // levels and clear crossings to find.
  for (int32_t i = 0; i < n; ++i) x[i] = std::clamp(3 * std::cos(kTwoPi * i / kPeriod), -1.0, 1.0) + 0.02 * x[i];

  const reference_levels levels{90, 50, 10, kReferencePercent};
  const measurement_settings settings{kStateLevelsAutomatic, 256};
  double result;
  measurement_times times;
  const auto fetch = [&] {
    // The cycle index counts from 0: 10'000 samples hold 100 cycles of 100, so cycle 99 is asked
    // for.
    return measurements_fetch(0, id, &levels, &settings, n / kPeriod - 1, x.data(), n, &result, &times, 0, 1);
  };
  // One call ahead of the timing, so that a failing measurement is reported as an error and its
  // time is not.
  if (fetch() != kOk) return state.SkipWithError("the measurement failed");
  CompareWithSum(state, x, fetch);
}
BENCHMARK_CAPTURE(Measure, StateLevels, kMeasureAutomaticAmplitude)->Arg(10'000)->Arg(1'000'000);
BENCHMARK_CAPTURE(Measure, Period, kMeasurePeriod)->Arg(10'000)->Arg(1'000'000);
BENCHMARK_CAPTURE(Measure, RiseTime, kMeasureRiseTime)->Arg(10'000)->Arg(1'000'000);

}  // namespace
}  // namespace quern::test
