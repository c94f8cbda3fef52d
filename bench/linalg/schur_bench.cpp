// The peers start from a fresh copy of the operands, which they take as column-major, and get ample workspace.

#include "bench/support/compare.h"
#include "platform/lapack.h"
#include "quern/linalg.h"

namespace quern::test {
namespace {

// Replaces the transpose of T by its Schur form.
void PeerSchur(const Matrix<>& t, const Matrix<>& u, const Vector<>& work) {
  // The last 2n elements of work receive the real and imaginary parts of the eigenvalues, and
  // dgees gets the rest. With n = 32 and 6400 elements, 6336 are workspace. dgees needs at least
  // 3n, so work must hold no fewer than 5n.
  const int32_t n = t.rows(), work_size = work.size() - 2 * n;
  double* const values = work.data() + work_size;
  int32_t selected, info;
  // The "N" turns sorting off, so the selection function and its logical workspace can be null.
  // The closing ones are the hidden lengths of the two character arguments.
  dgees_("V", "N", nullptr, &n, t.data(), &n, &selected, values, values + n, u.data(), &n, work.data(), &work_size,
         nullptr, &info, 1, 1);
}

void SchurForm(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range());
  const Matrix<> a = Random().Values(n, n), u(n, n);
  const Vector<> work(200 * n);
  const Vector<Complex> eigenvalues(n);
  Compare(
      state, "dgees", [&] { Schur_head(Matrix<>(a), true, u, eigenvalues); }, [&] { PeerSchur(Matrix<>(a), u, work); });
}
BENCHMARK(SchurForm)->Arg(32)->Arg(256);

void GeneralizedSchurForm(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range()), work_size = 200 * n;
  const Matrix<> a = Random(1).Values(n, n), b = Random(2).Values(n, n), q(n, n), z(n, n), none;
  const Vector<> re(n), im(n), beta(n), work(work_size);
  const Vector<Complex> alpha(n);
  int32_t selected, info;
  Compare(
      state, "dgges", [&] { TmiQZ_head(Matrix<>(a), Matrix<>(b), q, z, alpha, beta, kQZVectorsNone, none, none); },
      [&] {
        // The temporary copies live until the end of the full expression, so their pointers stay
        // valid throughout the call.
        dgges_("V", "V", "N", nullptr, &n, Matrix<>(a).data(), &n, Matrix<>(b).data(), &n, &selected, re.data(),
               im.data(), beta.data(), q.data(), &n, z.data(), &n, work.data(), &work_size, nullptr, &info, 1, 1, 1);
      });
}
BENCHMARK(GeneralizedSchurForm)->Arg(32)->Arg(256);

void LyapunovEquation(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range()), sign = 1;
  const Matrix<> a = Random(1).Values(n, n), c = Random(2).Values(n, n), u(n, n);
  const Vector<> work(200 * n);
  double scale;
  int32_t info;
  Compare(
      state, "dgees and dtrsyl, without the changes of basis", [&] { Lyapunov_head(a, Matrix<>(c), false, &scale); },
      [&] {
        const Matrix<> t = a;
        // dtrsyl accepts only quasi-triangular matrices, so the reduction has to come first.
        PeerSchur(t, u, work);
        // With "N", "T" and sign 1 this solves T·X + X·Tᵀ = scale·C. The right-hand side is used
        // as it is, not carried over to the Schur basis.
        dtrsyl_("N", "T", &sign, &n, &n, t.data(), &n, t.data(), &n, Matrix<>(c).data(), &n, &scale, &info, 1, 1);
      });
}
BENCHMARK(LyapunovEquation)->Arg(32)->Arg(256);

}  // namespace
}  // namespace quern::test
