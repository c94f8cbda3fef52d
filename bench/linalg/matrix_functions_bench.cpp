#include <gsl/gsl_linalg.h>

#include "bench/support/compare.h"
#include "quern/linalg.h"

namespace quern::test {
namespace {

// The peer is asked for single precision, which is about what the library delivers.
void MatrixExponential(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), result(n, n);
  const gsl_matrix_view input = gsl_matrix_view_array(a.data(), n, n);
  gsl_matrix_view output = gsl_matrix_view_array(result.data(), n, n);
  ErrorCode error;
  Compare(
      state, "gsl_linalg_exponential_ss", [&] { MatrixExp_head(Matrix<>(a), &error); },
      [&] { gsl_linalg_exponential_ss(&input.matrix, &output.matrix, GSL_PREC_SINGLE); });
}
BENCHMARK(MatrixExponential)->Arg(32)->Arg(256);

}  // namespace
}  // namespace quern::test
