// The singular value and eigenvalue solvers, with their vectors, against LAPACK's drivers.

#include <algorithm>
#include <cstddef>

#include "bench/support/compare.h"
#include "quern/linalg.h"

extern "C" {
void dgesdd_(const char* jobz, const int32_t* m, const int32_t* n, double* a, const int32_t* lda, double* s, double* u,
             const int32_t* ldu, double* vt, const int32_t* ldvt, double* work, const int32_t* lwork, int32_t* iwork,
             int32_t* info, size_t);
void dsyevd_(const char* jobz, const char* uplo, const int32_t* n, double* a, const int32_t* lda, double* w,
             double* work, const int32_t* lwork, int32_t* iwork, const int32_t* liwork, int32_t* info, size_t, size_t);
void dgeev_(const char* jobvl, const char* jobvr, const int32_t* n, double* a, const int32_t* lda, double* wr,
            double* wi, double* vl, const int32_t* ldvl, double* vr, const int32_t* ldvr, double* work,
            const int32_t* lwork, int32_t* info, size_t, size_t);
}

namespace quern::test {
namespace {

// A random matrix, and room enough for any of the drivers to run at its best.
struct Problem {
  explicit Problem(const benchmark::State& state) : n(static_cast<int32_t>(state.range(0))) {}

  double* FreshCopy() const { return std::copy(a.begin(), a.end(), copy.begin()) - a.size(); }

  const int32_t n, work_size = 8 * n * n + 256 * n + 8192, integers_size = 8 * n;
  Matrix<> a = Random().Values(n, n), copy = a, left = a, right = a;
  Vector<> values = Vector<>(2 * n), work = Vector<>(work_size);
  Vector<int32_t> integers = Vector<int32_t>(integers_size);
  int32_t info = 0;
};

void SingularValueDecomposition(benchmark::State& state) {
  Problem p(state);
  const Matrix<> u, v;
  const Vector<> s;
  Compare(
      state, "dgesdd", [&] { SVDEx_head(p.a, false, u, s, v); },
      [&] {
        dgesdd_("S", &p.n, &p.n, p.FreshCopy(), &p.n, p.values.data(), p.left.data(), &p.n, p.right.data(), &p.n,
                p.work.data(), &p.work_size, p.integers.data(), &p.info, 1);
      });
}
BENCHMARK(SingularValueDecomposition)->Arg(32)->Arg(256);

void SymmetricEigenvectors(benchmark::State& state) {
  Problem p(state);
  const int32_t option = kEigenVectors;
  const Vector<> values;
  Compare(
      state, "dsyevd",
      [&] {
        p.FreshCopy();
        SymEvectorEvalue_head(p.copy, &option, values, &p.info);
      },
      [&] {
        dsyevd_("V", "U", &p.n, p.FreshCopy(), &p.n, p.values.data(), p.work.data(), &p.work_size, p.integers.data(),
                &p.integers_size, &p.info, 1, 1);
      });
}
BENCHMARK(SymmetricEigenvectors)->Arg(32)->Arg(256);

void GeneralEigenvectors(benchmark::State& state) {
  Problem p(state);
  const int32_t option = kEigenVectors;
  const Vector<Complex> values;
  const Matrix<Complex> vectors;
  Compare(
      state, "dgeev", [&] { EigenValueVector_head(p.a, &option, values, vectors, &p.info); },
      [&] {
        dgeev_("N", "V", &p.n, p.FreshCopy(), &p.n, p.values.data(), p.values.data() + p.n, p.left.data(), &p.n,
               p.right.data(), &p.n, p.work.data(), &p.work_size, &p.info, 1, 1);
      });
}
BENCHMARK(GeneralEigenvectors)->Arg(32)->Arg(256);

}  // namespace
}  // namespace quern::test
