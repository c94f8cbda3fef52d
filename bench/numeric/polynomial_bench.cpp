/*
 * Times the search for all roots of a random polynomial against GSL's solver, with the same real
 * coefficients on both sides.
 */
#include <gsl/gsl_poly.h>

#include "bench/support/compare.h"
#include "quern/numeric.h"

namespace quern::test {
namespace {

void PolynomialRoots(benchmark::State& state) {
  // The argument is the degree: degree 10 has 11 coefficients.
  const auto n = static_cast<int32_t>(state.range(0)) + 1;
  const Vector<> real = Random().Values(n), packed(2 * n);
  const Vector<Complex> complex(std::vector<Complex>(real.begin(), real.end()));
  const int32_t limit = 100;
  ErrorCode error;
  gsl_poly_complex_workspace* workspace = gsl_poly_complex_workspace_alloc(n);
  // Each of our calls gets a newly built array, whose cost counts in our time.
  Compare(
      state, "gsl_poly_complex_solve", [&] { CxPolyRoots_head(Vector<Complex>(complex), &limit, &error); },
      [&] { gsl_poly_complex_solve(real.data(), n, workspace, packed.data()); });
  gsl_poly_complex_workspace_free(workspace);
  // Holds the status of the last call only, as every call overwrites it.
  if (error != kOk) state.SkipWithError("no roots");
}
BENCHMARK(PolynomialRoots)->Arg(10)->Arg(50);

}  // namespace
}  // namespace quern::test
