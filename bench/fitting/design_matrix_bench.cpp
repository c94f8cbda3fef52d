/*
 * Times a linear least-squares fit of 12 coefficients to 5000 observations, with the library's
 * method chosen by the benchmark's argument. The peer is LAPACK's dgelsd, which works by SVD in
 * both cases.
 */
#include "bench/support/compare.h"
#include "linalg/lapack_support.h"
#include "quern/fitting.h"

namespace quern::test {
namespace {

void DesignMatrix(benchmark::State& state) {
  const int32_t n = 5000, m = 12, one = 1;
  Random random;
  const Matrix<> h = random.Values(n, m), covariance;
  const Vector<> y = random.Values(n), none, coef, fitted, columns(n * m), rhs(n), values(m), work(20000);
  const Vector<int32_t> integer_work(1000);
  double mse;
  const auto method = static_cast<int32_t>(state.range(0));
  Compare(
      state, "dgelsd", [&] { GenLSFit80_head(h, y, none, method, 0, coef, fitted, covariance, &mse); },
      [&] {
        // dgelsd overwrites the matrix and the right-hand side, so both are filled again in each
        // run, within the measured time.
        ToColumnMajor(h.data(), n, m, columns.data());
        std::copy(y.begin(), y.end(), rhs.begin());
        // A negative cutoff makes LAPACK use machine precision.
        const double cutoff = -1;
        const int32_t size = work.size();
        int32_t rank, info;
        dgelsd_(&n, &m, &one, columns.data(), &n, rhs.data(), &n, values.data(), &cutoff, &rank, work.data(), &size,
                integer_work.data(), &info);
      });
}
BENCHMARK(DesignMatrix)->Arg(kLeastSquaresSvd)->Arg(kLeastSquaresQr);

}  // namespace
}  // namespace quern::test
