/*
 * Times two peak searches on a slightly noisy sine, against one summing pass over the same
 * samples.
 */
#include <cmath>

#include "bench/support/compare.h"
#include "quern/peak.h"

namespace quern::test {
namespace {

// At 0.05 radians a sample, a period is about 126 samples, so 10'000 samples hold some 80 maxima.
Vector<> NoisySine(int64_t n) {
  Vector<> x = Random().Values(n);
  for (int32_t i = 0; i < n; ++i) x[i] = std::sin(0.05 * i) + 0.01 * x[i];
  return x;
}

// Samples, width.
void ParabolicPeaks(benchmark::State& state) {
  const Vector<> x = NoisySine(state.range(0)), locations, amplitudes, second_derivatives, buffer;
  const auto width = static_cast<int32_t>(state.range(1));
  PeakDetectCluster record{
      x, 0.5, width, kPeakMaxima, locations, amplitudes, second_derivatives, 0, kPeakFirstBlock | kPeakLastBlock};
  // The stream state and the buffer handle outlive the single call, but the flags in the record
  // present x as first and last block at once.
  PeakDetectState stream{};
  RealVector handle = buffer;
  ErrorCode error;
  CompareWithSum(state, x, [&] { PeakD(&record, &stream, &handle, &error); });
}
BENCHMARK(ParabolicPeaks)->ArgsProduct({{10'000, 1'000'000}, {3, 21}});

void RunsAboveThreshold(benchmark::State& state) {
  const Vector<> x = NoisySine(1'000'000);
  const Vector<int32_t> indices;
  // The sine exceeds 0.5 for a third of its period, about 42 samples, well beyond the width of 5.
  const double threshold = 0.5;
  const int32_t width = 5;
  int32_t count;
  ErrorCode error;
  CompareWithSum(state, x, [&] { PeakDetector(x, &threshold, &width, indices, &count, &error); });
}
BENCHMARK(RunsAboveThreshold);

}  // namespace
}  // namespace quern::test
