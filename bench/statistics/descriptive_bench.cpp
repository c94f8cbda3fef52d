/*
 * Times the mean, variance and median of a million random values against GSL, both sides reading
 * the same array.
 */
#include <gsl/gsl_statistics_double.h>

#include "bench/support/compare.h"
#include "quern/statistics.h"

namespace quern::test {
namespace {

constexpr int32_t kSamples = 1'000'000;

void Mean(benchmark::State& state) {
  const Vector<> x = Random().Values(kSamples);
  double mean;
  ErrorCode error;
  Compare(
      state, "gsl_stats_mean", [&] { Mean_head(x, &mean, &error); },
      [&] { mean = gsl_stats_mean(x.data(), 1, kSamples); });
}
BENCHMARK(Mean);

void Variance(benchmark::State& state) {
  const Vector<> x = Random().Values(kSamples);
  // Order 2 asks the general moment routine for the second moment, the counterpart of the
  // variance.
  const int32_t order = 2;
  double variance;
  ErrorCode error;
  Compare(
      state, "gsl_stats_variance", [&] { Moment_head(x, &order, &variance, &error); },
      [&] { variance = gsl_stats_variance(x.data(), 1, kSamples); });
}
BENCHMARK(Variance);

void Median(benchmark::State& state) {
  const Vector<> x = Random().Values(kSamples), copy(kSamples);
  double median;
  ErrorCode error;
  Compare(
      state, "gsl_stats_median of a copy", [&] { Median_head(x, &median, &error); },
      [&] {
        // gsl_stats_median rearranges its input, so each call needs a fresh copy; without it,
        // later calls would find the data partly ordered. The copy counts in the peer's time.
        std::copy(x.begin(), x.end(), copy.begin());
        median = gsl_stats_median(copy.data(), 1, kSamples);
      });
}
BENCHMARK(Median);

}  // namespace
}  // namespace quern::test
