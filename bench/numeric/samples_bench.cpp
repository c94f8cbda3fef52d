/*
 * Times library calls that reduce a million random samples to one or two numbers, against one
 * summing pass over the same samples.
 */
#include "bench/support/compare.h"
#include "quern/numeric.h"

namespace quern::test {
namespace {

constexpr int32_t kSamples = 1'000'000;

void Integration(benchmark::State& state) {
  const Vector<> x = Random().Values(kSamples);
  const auto method = static_cast<int32_t>(state.range());
  const double dt = 1;
  double integral;
  ErrorCode error;
  CompareWithSum(state, x, [&] { NumerIntegration_head(x, &dt, &method, &integral, &error); });
}
// One row for each integer from the first constant to the last, both included.
BENCHMARK(Integration)->DenseRange(kQuadratureTrapezoid, kQuadratureBoole);

// The parameter decays to a function pointer, so whatever is passed must have exactly the
// signature of Norm1.
void Scaling(benchmark::State& state, decltype(Norm1) scale) {
  const Vector<> x = Random().Values(kSamples);
  double first, second;
  ErrorCode error;
  CompareWithSum(state, x, [&] { scale(x, &first, &second, &error); });
}
BENCHMARK_CAPTURE(Scaling, Norm1, Norm1);
BENCHMARK_CAPTURE(Scaling, Scale1DWBK, Scale1DWBK);
// QS1D has no second output; the lambda drops that argument and, capturing nothing, still converts
// to the pointer type.
BENCHMARK_CAPTURE(Scaling, QS1D,
                  [](RealVector x, double* scale, double*, ErrorCode* error) { return QS1D(x, scale, error); });

}  // namespace
}  // namespace quern::test
