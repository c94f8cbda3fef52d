// Where the work is done in place, both sides start by copying the operand.

#include "bench/support/compare.h"
#include "platform/lapack.h"
#include "quern/linalg.h"

extern "C" {
// Fortran takes every argument by address. A routine with a character argument has its hidden
// length as a trailing size_t, which is 1 for a single letter.
void dgetrf_(const int32_t* m, const int32_t* n, double* a, const int32_t* lda, int32_t* ipiv, int32_t* info);
void dgetri_(const int32_t* n, double* a, const int32_t* lda, const int32_t* ipiv, double* work, const int32_t* lwork,
             int32_t* info);
void dgetrs_(const char* trans, const int32_t* n, const int32_t* nrhs, const double* a, const int32_t* lda,
             const int32_t* ipiv, double* b, const int32_t* ldb, int32_t* info, size_t);
void dpotrf_(const char* uplo, const int32_t* n, double* a, const int32_t* lda, int32_t* info, size_t);
void zgetrf_(const int32_t* m, const int32_t* n, Complex* a, const int32_t* lda, int32_t* ipiv, int32_t* info);
void zpotrf_(const char* uplo, const int32_t* n, Complex* a, const int32_t* lda, int32_t* info, size_t);
}

namespace quern::test {
namespace {

// The orders of the factorisations: small ones, and those at which a blocked method pays.
void FactorOrders(benchmark::internal::Benchmark* benchmark) {
  for (const int64_t n : {32, 100, 256, 500, 1000, 2000}) benchmark->Arg(n);
}

// Refills work without allocating and returns its data, so that the copy can stand inside a LAPACK
// argument list and be timed with the call. The array work must be at least as large as original.
template <class T, int Rank>
T* Restore(const Array<T, Rank>& work, const Array<T, Rank>& original) {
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
        // The factor 0 for C makes the product ignore what the last run left there.
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1, a.data(), n, b.data(), n, 0, c.data(), n);
      });
}
BENCHMARK(MatrixProduct)->Arg(32)->Arg(256);

template <class T>
void FactorByLU(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  // The copy in lu only provides the size, since both sides refill it before they factor.
  const Matrix<T> a = Random().Values<T>(n, n), lu = a;
  const Vector<int32_t> pivots(n);
  int32_t parity, status;
  Compare(
      state, kIsComplex<T> ? "zgetrf" : "dgetrf",
      [&] {
        Restore(lu, a);
        // Twin picks the real or the complex routine to match T, so one body serves both
        // benchmarks.
        Twin<T>(LU_head, CxLU_head)(lu, pivots, &parity, &status);
      },
      [&] { Twin<T>(dgetrf_, zgetrf_)(&n, &n, Restore(lu, a), &n, pivots.data(), &status); });
}

void LU(benchmark::State& state) { FactorByLU<double>(state); }
BENCHMARK(LU)->Apply(FactorOrders);

void ComplexLU(benchmark::State& state) { FactorByLU<Complex>(state); }
BENCHMARK(ComplexLU)->Apply(FactorOrders);

void Solve(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range()), one = 1;
  const Matrix<> a = Random().Values(n, n), lu = a;
  const Vector<> b = Random(2).Values(n), x(n);
  const Vector<int32_t> pivots(n);
  int32_t status;
  Compare(
      state, "dgetrf, dgetrs", [&] { EqsByLUDri_head(a, b, x, &status); },
      [&] {
        // LAPACK reads the rows as columns and so factors the transpose of A, which is the same
        // amount of work.
        dgetrf_(&n, &n, Restore(lu, a), &n, pivots.data(), &status);
        // The "T" undoes that transposition, so this solves A·x = b; with "N" it would solve the
        // system of Aᵀ. It needs the factors and pivots of the call above, and overwrites the
        // right-hand side, hence the copy of b into x.
        dgetrs_("T", &n, &one, lu.data(), &n, pivots.data(), Restore(x, b), &n, &status, 1);
      });
}
BENCHMARK(Solve)->Apply(FactorOrders);

void Determinant(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), lu = a;
  const Vector<int32_t> pivots(n);
  const int32_t type = kDeterminantGeneral;
  double determinant;
  int32_t status;
  Compare(
      state, "dgetrf", [&] { Determinant_head(a, &type, &determinant, &status); },
      [&] { dgetrf_(&n, &n, Restore(lu, a), &n, pivots.data(), &status); });
}
BENCHMARK(Determinant)->Apply(FactorOrders);

void Inverse(benchmark::State& state) {
  // dgetri can do with n elements, but its blocked method needs n for each column of a block; this
  // leaves room for 64 columns.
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
        // This turns the factors from dgetrf into the inverse, in place. The inverse of a
        // transpose is the transpose of the inverse, so the result is also right when read by
        // rows.
        dgetri_(&n, inverse.data(), &n, pivots.data(), work.data(), &work_size, &status);
      });
}
BENCHMARK(Inverse)->Apply(FactorOrders);

// Mirrors the upper triangle into the lower one, conjugated, and puts n on the diagonal. If no
// element exceeds 1 in magnitude, the other n - 1 of a row add up to less than n, and this
// dominance makes the matrix positive definite.
template <class T>
Matrix<T> PositiveDefinite(int32_t n) {
  Matrix<T> a = Random().Values<T>(n, n);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < i; ++j) a(i, j) = Conj(a(j, i));
    a(i, i) = n;
  }
  return a;
}

// To LAPACK "L" is the lower triangle by columns, which is the upper one by rows. Both triangles
// are filled, so either can be read. The factor overwrites its input, so both sides restore it
// first.
template <class T>
void FactorFull(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<T> a = PositiveDefinite<T>(n), factor = a;
  int32_t status;
  Compare(
      state, kIsComplex<T> ? "zpotrf" : "dpotrf",
      [&] {
        Restore(factor, a);
        Twin<T>(FullCholesky_head, CxFullCholesky_head)(factor, &status);
      },
      [&] { Twin<T>(dpotrf_, zpotrf_)("L", &n, Restore(factor, a), &n, &status, 1); });
}

void FullCholesky(benchmark::State& state) { FactorFull<double>(state); }
BENCHMARK(FullCholesky)->Apply(FactorOrders);

void ComplexFullCholesky(benchmark::State& state) { FactorFull<Complex>(state); }
BENCHMARK(ComplexFullCholesky)->Apply(FactorOrders);

void PackedCholesky(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), factor = a;
  // The raised diagonal is there to make the matrix positive definite, without which a Cholesky
  // factorisation breaks down.
  for (int32_t i = 0; i < n; ++i) a(i, i) += n;
  // One triangle with its diagonal takes n(n + 1)/2 elements, 528 for n = 32.
  const Vector<> packed(n * (n + 1) / 2), packed_factor = packed;
  // Packing and unpacking again leaves a and packed with the same symmetric matrix, so that both
  // sides factor the same one. It has to be done before the timing, as both lambdas restore from
  // these two.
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
BENCHMARK(PackedCholesky)->Apply(FactorOrders);

}  // namespace
}  // namespace quern::test
