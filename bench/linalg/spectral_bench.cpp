// The singular value and eigenvalue solvers, with their vectors, and the solvers that rest on them, against LAPACK's
// drivers.

#include <algorithm>
#include <cstddef>

#include "bench/support/compare.h"
#include "platform/lapack.h"
#include "quern/linalg.h"

extern "C" {
// Each trailing size_t is the hidden length of one character argument: dsyevr has three, dgeev
// two, and dgelsd none.
void dgesdd_(const char* jobz, const int32_t* m, const int32_t* n, double* a, const int32_t* lda, double* s, double* u,
             const int32_t* ldu, double* vt, const int32_t* ldvt, double* work, const int32_t* lwork, int32_t* iwork,
             int32_t* info, size_t);
void zgesdd_(const char* jobz, const int32_t* m, const int32_t* n, Complex* a, const int32_t* lda, double* s,
             Complex* u, const int32_t* ldu, Complex* vt, const int32_t* ldvt, Complex* work, const int32_t* lwork,
             double* rwork, int32_t* iwork, int32_t* info, size_t);
void dsyevr_(const char* jobz, const char* range, const char* uplo, const int32_t* n, double* a, const int32_t* lda,
             const double* vl, const double* vu, const int32_t* il, const int32_t* iu, const double* abstol, int32_t* m,
             double* w, double* z, const int32_t* ldz, int32_t* isuppz, double* work, const int32_t* lwork,
             int32_t* iwork, const int32_t* liwork, int32_t* info, size_t, size_t, size_t);
void zheevr_(const char* jobz, const char* range, const char* uplo, const int32_t* n, Complex* a, const int32_t* lda,
             const double* vl, const double* vu, const int32_t* il, const int32_t* iu, const double* abstol, int32_t* m,
             double* w, Complex* z, const int32_t* ldz, int32_t* isuppz, Complex* work, const int32_t* lwork,
             double* rwork, const int32_t* lrwork, int32_t* iwork, const int32_t* liwork, int32_t* info, size_t, size_t,
             size_t);
void zgeev_(const char* jobvl, const char* jobvr, const int32_t* n, Complex* a, const int32_t* lda, Complex* w,
            Complex* vl, const int32_t* ldvl, Complex* vr, const int32_t* ldvr, Complex* work, const int32_t* lwork,
            double* rwork, int32_t* info, size_t, size_t);
void dgeev_(const char* jobvl, const char* jobvr, const int32_t* n, double* a, const int32_t* lda, double* wr,
            double* wi, double* vl, const int32_t* ldvl, double* vr, const int32_t* ldvr, double* work,
            const int32_t* lwork, int32_t* info, size_t, size_t);
void dgelsd_(const int32_t* m, const int32_t* n, const int32_t* nrhs, double* a, const int32_t* lda, double* b,
             const int32_t* ldb, double* s, const double* rcond, int32_t* rank, double* work, const int32_t* lwork,
             int32_t* iwork, int32_t* info);
}

namespace quern::test {
namespace {

// A random m × n matrix (square unless the second argument says otherwise), and room enough for any of the drivers to
// run at its best.
struct Problem {
  // A second argument of 0 stands for a square matrix: {32, 0} gives 32 × 32, and {5000, 50} gives
  // 5000 × 50.
  explicit Problem(const benchmark::State& state)
      : m(static_cast<int32_t>(state.range(0))), n(state.range(1) ? static_cast<int32_t>(state.range(1)) : m) {}

  // Overwrites copy with the original and returns its start: std::copy returns the end, and
  // a.size() elements before that is the beginning. This relies on copy having the size of a.
  // Callers that work on copy itself ignore the result.
  double* FreshCopy() const { return std::copy(a.begin(), a.end(), copy.begin()) - a.size(); }

  // Members are initialised in the order of declaration, so the sizes have to stay ahead of the
  // arrays that use them. For 50000 × 50 the workspace is 10,000,000 + 12,800,000 + 8192 elements,
  // which still fits in an int32_t.
  const int32_t m, n, work_size = 4 * m * n + 256 * m + 8192, integers_size = 16 * m;
  Matrix<> a = Random().Values(m, n), copy = a, left = a, right = Random().Values(n, n);
  // There is room for two sets of values because dgeev returns the real and imaginary parts
  // separately.
  Vector<> values = Vector<>(2 * m), work = Vector<>(work_size);
  Vector<int32_t> integers = Vector<int32_t>(integers_size);
  int32_t info = 0;
};

// The same for a complex matrix.
struct ComplexProblem {
  // Only the first argument is read, so the matrix is always square.
  explicit ComplexProblem(const benchmark::State& state) : n(static_cast<int32_t>(state.range(0))) {}

  Complex* FreshCopy() const { return std::copy(a.begin(), a.end(), copy.begin()) - a.size(); }

  // zheevr needs at least 24n elements of real workspace, which real_size covers for any n.
  const int32_t n, work_size = 4 * n * n + 256 * n + 8192, real_size = 24 * n + 8192, integers_size = 16 * n;
  Matrix<Complex> a = Random().Values<Complex>(n, n), copy = a, left = a, right = a;
  Vector<Complex> values = Vector<Complex>(n), work = Vector<Complex>(work_size);
  Vector<> real_values = Vector<>(n), real_work = Vector<>(real_size);
  Vector<int32_t> integers = Vector<int32_t>(integers_size);
  int32_t info = 0;
};

// dgesdd for U·diag(s)·Vᵀ of a square matrix.
void SquareSvd(Problem& p) {
  // dgesdd destroys its input, so each run takes a fresh copy. For a square matrix "S" yields all
  // n singular vectors on each side. They are stored by columns, and right receives Vᵀ, not V.
  dgesdd_("S", &p.n, &p.n, p.FreshCopy(), &p.n, p.values.data(), p.left.data(), &p.n, p.right.data(), &p.n,
          p.work.data(), &p.work_size, p.integers.data(), &p.info, 1);
}

void SingularValueDecomposition(benchmark::State& state) {
  Problem p(state);
  const Matrix<> u, v;
  const Vector<> s;
  // The library gets the original, not the copy, and its results go to arrays of their own that
  // start empty.
  Compare(
      state, "dgesdd", [&] { SVDEx_head(p.a, false, u, s, v); }, [&] { SquareSvd(p); });
}
BENCHMARK(SingularValueDecomposition)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

// The same for a square complex matrix, against zgesdd.
void ComplexSingularValueDecomposition(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const int32_t work_size = 4 * n * n + 256 * n + 8192;
  const Matrix<Complex> a = Random().Values<Complex>(n, n), copy = a, left = a, right = a, u, v;
  // The real workspace of zgesdd grows with the square of the order when vectors are wanted. The
  // 24n + 8192 elements of ComplexProblem would fall short: at n = 1000 that is 32,192, while this
  // makes 7,008,000.
  const Vector<> s, values(n), real_work(7 * int64_t{n} * n + 8 * n);
  const Vector<Complex> work(work_size);
  // zgesdd asks for eight integers for each singular value.
  const Vector<int32_t> integers(8 * n);
  int32_t info = 0;
  Compare(
      state, "zgesdd", [&] { CxSVDEx_head(a, false, u, s, v); },
      [&] {
        std::copy(a.begin(), a.end(), copy.begin());
        zgesdd_("S", &n, &n, copy.data(), &n, values.data(), left.data(), &n, right.data(), &n, work.data(), &work_size,
                real_work.data(), integers.data(), &info, 1);
      });
}
BENCHMARK(ComplexSingularValueDecomposition)->Args({32})->Args({256})->Args({500})->Args({1000});

// The peer forms V·Σ⁻¹·Uᵀ from the factors of dgesdd.
void PseudoInverse(benchmark::State& state) {
  Problem p(state);
  const double tolerance = -1;
  Compare(
      state, "dgesdd, dgemm",
      [&] {
        // The library puts the result in the place of its operand, so without this the next run
        // would invert the inverse.
        p.FreshCopy();
        PseudoInverse_head(p.copy, &tolerance, &p.info);
      },
      [&] {
        // The factors go to left, right and values. After this call copy is free again, and the
        // product below is written there.
        SquareSvd(p);
        for (int32_t i = 0; i < p.n; ++i) {
          // A zero singular value gets 0 in place of its reciprocal, which keeps infinities out of
          // the product.
          const double inverse = p.values[i] > 0 ? 1 / p.values[i] : 0;
          for (int32_t j = 0; j < p.n; ++j) p.left[j * p.n + i] *= inverse;
        }
        // Column-major: pinv = Vᵀᵀ·(U·Σ⁻¹)ᵀ.
        cblas_dgemm(CblasColMajor, CblasTrans, CblasTrans, p.n, p.n, p.n, 1.0, p.right.data(), p.n, p.left.data(), p.n,
                    0.0, p.copy.data(), p.n);
      });
}
BENCHMARK(PseudoInverse)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

void SymmetricEigenvectors(benchmark::State& state) {
  Problem p(state);
  // With the range "A" dsyevr ignores the limits and the indices, so one zero of each type can
  // stand for all of them. As the tolerance, zero selects LAPACK's default.
  const int32_t option = kEigenVectors, none = 0;
  const double bound = 0;
  int32_t found = 0;
  const Vector<> values;
  Compare(
      state, "dsyevr",
      [&] {
        p.FreshCopy();
        SymEvectorEvalue_head(p.copy, &option, values, &p.info);
      },
      [&] {
        // The random matrix isn't symmetric, but dsyevr reads just one triangle and takes the
        // other to mirror it. Its "U", by columns, is the lower triangle by rows. That triangle is
        // destroyed, hence the fresh copy.
        dsyevr_("V", "A", "U", &p.n, p.FreshCopy(), &p.n, &bound, &bound, &none, &none, &bound, &found, p.values.data(),
                p.left.data(), &p.n, p.integers.data(), p.work.data(), &p.work_size, p.integers.data() + 2 * p.n,
                &p.integers_size, &p.info, 1, 1, 1);
      });
}
BENCHMARK(SymmetricEigenvectors)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

void HermitianEigenvectors(benchmark::State& state) {
  ComplexProblem p(state);
  const int32_t option = kEigenVectors, type = kEigenHermitian, none = 0;
  const double bound = 0;
  int32_t found = 0;
  const Vector<Complex> values;
  Compare(
      state, "zheevr",
      [&] {
        // The call below has no separate matrix for the vectors and is given copy, so copy is
        // filled again for each run.
        p.FreshCopy();
        CxEigenValueVector_head(p.copy, &type, &option, values, &p.info);
      },
      [&] {
        // Only one triangle is read here too, and zheevr takes the diagonal as real, so a random
        // complex matrix will do. "L" by columns is the upper triangle by rows.
        zheevr_("V", "A", "L", &p.n, p.FreshCopy(), &p.n, &bound, &bound, &none, &none, &bound, &found,
                p.real_values.data(), p.left.data(), &p.n, p.integers.data(), p.work.data(), &p.work_size,
                p.real_work.data(), &p.real_size, p.integers.data() + 2 * p.n, &p.integers_size, &p.info, 1, 1, 1);
      });
}
BENCHMARK(HermitianEigenvectors)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

void GeneralEigenvectors(benchmark::State& state) {
  Problem p(state);
  const int32_t option = kEigenVectors;
  const Vector<Complex> values;
  const Matrix<Complex> vectors;
  Compare(
      state, "dgeev", [&] { EigenValueVector_head(p.a, &option, values, vectors, &p.info); },
      [&] {
        // The "N" skips the left vectors, so left is passed but not filled. The real parts of the
        // eigenvalues go to the first n elements of values and the imaginary parts to the next n.
        // Read by columns, the matrix is the transpose of the library's, which has the same
        // eigenvalues.
        dgeev_("N", "V", &p.n, p.FreshCopy(), &p.n, p.values.data(), p.values.data() + p.n, p.left.data(), &p.n,
               p.right.data(), &p.n, p.work.data(), &p.work_size, &p.info, 1, 1);
      });
}
BENCHMARK(GeneralEigenvectors)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

void ComplexGeneralEigenvectors(benchmark::State& state) {
  ComplexProblem p(state);
  const int32_t option = kEigenVectors, type = kEigenGeneral;
  const Vector<Complex> values;
  Compare(
      state, "zgeev",
      [&] {
        p.FreshCopy();
        CxEigenValueVector_head(p.copy, &type, &option, values, &p.info);
      },
      [&] {
        // Complex eigenvalues need one array only, unlike the two of dgeev. Again left is passed
        // without being filled.
        zgeev_("N", "V", &p.n, p.FreshCopy(), &p.n, p.values.data(), p.left.data(), &p.n, p.right.data(), &p.n,
               p.work.data(), &p.work_size, p.real_work.data(), &p.info, 1, 1);
      });
}
BENCHMARK(ComplexGeneralEigenvectors)->Args({32, 0})->Args({256, 0})->Args({500, 0})->Args({1000, 0});

// The least-squares solution of a tall system with one right-hand side.
void TallLeastSquares(benchmark::State& state) {
  Problem p(state);
  const Vector<> b = Random().Values(p.m), x;
  // The solution replaces the right-hand side, so the peer works on this copy and b stays intact
  // for both.
  Vector<> rhs = b;
  const int32_t one = 1;
  // A negative value makes dgelsd judge the rank by machine precision.
  const double rcond = -1;
  int32_t rank = 0;
  Compare(
      state, "dgelsd", [&] { GenLinEqs_head(p.a, b, x, &p.info); },
      [&] {
        // Read by columns, the elements make another random m × n matrix, which is as hard a problem.
        std::copy(b.begin(), b.end(), rhs.begin());
        // The leading dimension of the right-hand side is m, as it enters with m elements; the
        // solution comes back in the first n, 50 of 5000 in the smallest case.
        dgelsd_(&p.m, &p.n, &one, p.FreshCopy(), &p.m, rhs.data(), &p.m, p.values.data(), &rcond, &rank, p.work.data(),
                &p.work_size, p.integers.data(), &p.info);
      });
}
// With the number of columns fixed at 50, the work grows about in proportion to the rows.
BENCHMARK(TallLeastSquares)->Args({5000, 50})->Args({20000, 50})->Args({50000, 50});

}  // namespace
}  // namespace quern::test
