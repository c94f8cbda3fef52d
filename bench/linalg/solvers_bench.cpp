// Where the work is done in place, both sides start by copying the operand.

#include "bench/support/compare.h"
#include "platform/lapack.h"
#include "quern/linalg.h"

extern "C" {
void dgetrf_(const int32_t* m, const int32_t* n, double* a, const int32_t* lda, int32_t* ipiv, int32_t* info);
void dgetri_(const int32_t* n, double* a, const int32_t* lda, const int32_t* ipiv, double* work, const int32_t* lwork,
             int32_t* info);
void dpotrf_(const char* uplo, const int32_t* n, double* a, const int32_t* lda, int32_t* info, size_t);
}

namespace quern::test {
namespace {

template <int Rank>
double* Restore(const Array<double, Rank>& work, const Array<double, Rank>& original) {
  std::copy(original.begin(), original.end(), work.begin());
  return work.data();
}

void MatrixProduct(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random(1).Values(n, n), b = Random(2).Values(n, n), c(n, n);
  ErrorCode error;
  Compare(
      state, "dgemm", [&] { MatrixMul_head(a, b, c, &error); },
      [&] {
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1, a.data(), n, b.data(), n, 0, c.data(), n);
      });
}
BENCHMARK(MatrixProduct)->Arg(32)->Arg(256);

void LU(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), lu = a;
  const Vector<int32_t> pivots(n);
  int32_t parity, status;
  Compare(
      state, "dgetrf",
      [&] {
        Restore(lu, a);
        LU_head(lu, pivots, &parity, &status);
      },
      [&] { dgetrf_(&n, &n, Restore(lu, a), &n, pivots.data(), &status); });
}
BENCHMARK(LU)->Arg(32)->Arg(256);

void Inverse(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range()), work_size = 64 * n;
  const Matrix<> a = Random().Values(n, n), inverse = a;
  const Vector<int32_t> pivots(n);
  const Vector<> work(work_size);
  int32_t status;
  Compare(
      state, "dgetrf, dgetri",
      [&] {
        Restore(inverse, a);
        InvMatrixLUDri_head(inverse, &status);
      },
      [&] {
        dgetrf_(&n, &n, Restore(inverse, a), &n, pivots.data(), &status);
        dgetri_(&n, inverse.data(), &n, pivots.data(), work.data(), &work_size, &status);
      });
}
BENCHMARK(Inverse)->Arg(32)->Arg(256);

void PackedCholesky(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), factor = a;
  for (int32_t i = 0; i < n; ++i) a(i, i) += n;
  const Vector<> packed(n * (n + 1) / 2), packed_factor = packed;
  MatrixToCompact_H(a, packed);
  CompactToMatrix_H(a, packed);
  int32_t status;
  Compare(
      state, "dpotrf",
      [&] {
        Restore(packed_factor, packed);
        Cholesky_head(packed_factor, &status);
      },
      [&] { dpotrf_("L", &n, Restore(factor, a), &n, &status, 1); });
}
BENCHMARK(PackedCholesky)->Arg(32)->Arg(256);

}  // namespace
}  // namespace quern::test
