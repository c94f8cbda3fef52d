/*
 * Times window functions applied in place to a million samples, against a loop that evaluates one
 * cosine for each sample.
 */
#include <cmath>

#include "bench/support/compare.h"
#include "frame/floating.h"
#include "quern/window.h"

namespace quern::test {
namespace {

constexpr int32_t kSamples = 1'000'000;

// Both sides start from fresh data, which repeated windowing would turn into slow subnormal numbers.
template <class Window>
void CompareWithCosines(benchmark::State& state, Window window) {
  const Vector<> data = Random().Values(kSamples), x(kSamples);
  Compare(
      state, "one std::cos a sample",
      [&] {
        // The window overwrites x, so data stays untouched as the source for the next call. This
        // copy counts in our time.
        std::copy(data.begin(), data.end(), x.begin());
        window(x);
      },
      [&] {
        // Reads data and writes x in a single pass. The bracketed step is a constant, so a sample
        // costs two products and one cosine.
        for (int32_t i = 0; i < kSamples; ++i) x[i] = data[i] * std::cos(i * (kTwoPi / kSamples));
      });
}

void CosineSum(benchmark::State& state) {
  // The window type is read from the state once, when the lambda is made, and not in the timed
  // calls.
  CompareWithCosines(state, [type = static_cast<int32_t>(state.range(0))](RealVector x) { AllCosWinH(x, type, 0); });
}
BENCHMARK(CosineSum)->Arg(kWindowHann)->Arg(kWindowFlatTop)->Arg(kWindowBlackmanHarris7);

void Bohman(benchmark::State& state) { CompareWithCosines(state, BohmanWinH); }
BENCHMARK(Bohman);

// The lambda fixes the second argument at 9, which leaves the one-argument shape that the
// comparison calls.
void Kaiser(benchmark::State& state) {
  CompareWithCosines(state, [](RealVector x) { KaiserH(x, 9); });
}
BENCHMARK(Kaiser);

}  // namespace
}  // namespace quern::test
