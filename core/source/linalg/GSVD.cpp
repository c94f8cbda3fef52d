// The generalised SVD by LAPACK's Jacobi iteration. Bai and Demmel, SIAM J. Sci. Comput. 14, 1993.

#include "linalg/gsvd.h"

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/lapack_support.h"

namespace quern {
namespace {

// Uᴴ·A·Q = C·(0 R) and Vᴴ·B·Q = S·(0 R), with R triangular of order k + l. Everything is column-major, and a factor
// that is null is not computed.
template <class T>
struct Decomposition {
  int32_t m, p, n;
  T* a;  // Receives the first m rows of (0 R).
  T* b;  // Receives the others.
  T* u;
  T* v;
  T* q;
  double* cosines;
  double* sines;
  int32_t k = 0, l = 0;
};

template <class T>
ErrorCode Decompose(Decomposition<T>& d) {
  const Scratch<int32_t> order(d.n);
  const Scratch<double> real_work(kIsComplex<T> ? 2 : 0, d.n);
  if (!order || !real_work) return kErrOutOfMemory;
  const auto routine = [&](T* work, const int32_t* size, int32_t* info) {
    const auto call = [&](auto ggsvd3, auto... more_work) {
      ggsvd3(d.u ? "U" : "N", d.v ? "V" : "N", d.q ? "Q" : "N", &d.m, &d.n, &d.p, &d.k, &d.l, d.a, &d.m, d.b, &d.p,
             d.cosines, d.sines, d.u, &d.m, d.v, &d.p, d.q, &d.n, work, size, more_work..., order, info, 1, 1, 1);
    };
    if constexpr (kIsComplex<T>) {
      call(Guarded(zggsvd3_), real_work.data());
    } else {
      call(Guarded(dggsvd3_));
    }
  };
  return WithWorkspace<T>(routine, 1, kErrNoConvergence);  // No least is documented beyond 1.
}

// X = Q·(0 R)ᴴ, row-major, with zeros in its last n − k − l columns.
template <class T>
ErrorCode FormRightFactor(const Decomposition<T>& d, T* x) {
  const int32_t n = d.n, rank = d.k + d.l;
  const AlignedScratch<T> r(n, n);
  if (!r) return kErrOutOfMemory;
  std::fill_n(r.data(), n * n, T(0));
  for (int32_t i = 0; i < rank; ++i) {
    for (int32_t j = n - rank + i; j < n; ++j) r[i * n + j] = i < d.m ? d.a[j * d.m + i] : d.b[j * d.p + i - d.k];
  }
  Gemm(CblasRowMajor, CblasTrans, CblasConjTrans, n, n, n, 1.0, d.q, n, r.data(), n, 0.0, x, n);
  return kOk;
}

// A rows × n matrix with values[first…last) in their own columns of the leading rows.
void SpreadDiagonal(const double* values, int32_t first, int32_t last, int32_t rows, int32_t n, double* out) {
  std::fill_n(out, rows * n, 0.0);
  for (int32_t j = first; j < last; ++j) out[(j - first) * n + j] = values[j];
}

}  // namespace

template <class T>
ErrorCode GSVD(const T* a, const T* b, int32_t m, int32_t p, int32_t n, int32_t full, double* values, T* u, T* v, T* x,
               double* c, double* s) {
  if (m < 1 || p < 1 || n < 1) return kErrEmptyInput;
  if (full != 0 && full != 1) return kErrInvalidSelector;
  if (HasNonFinite(a, m * n) || HasNonFinite(b, p * n)) return kErrNonFinite;

  const auto pair = LapackMatrix<T>(int64_t{m} + p, n);
  const OptionalSquare<T> full_u(u, m), full_v(v, p), q(x, n);
  const Scratch<double> cosines(n), sines(n);
  if (!pair || full_u.missing() || full_v.missing() || q.missing() || !cosines || !sines) return kErrOutOfMemory;
  Decomposition<T> d{m, p, n, pair, pair + m * n, full_u.data(), full_v.data(), q.data(), cosines, sines};
  ToColumnMajor(a, m, n, d.a);
  ToColumnMajor(b, p, n, d.b);
  // The iteration multiplies elements of A by elements of B. A common factor changes X alone.
  const int32_t exponent = ScaleToUnity(pair.data(), (m + p) * n);
  QUERN_TRY(Decompose(d));

  const int32_t u_cols = full ? m : std::min(m, n), v_cols = full ? p : std::min(p, n);
  if (u) ToRowMajor(d.u, m, u_cols, u);
  if (v) ToRowMajor(d.v, p, v_cols, v);
  if (c) SpreadDiagonal(cosines, 0, std::min(m, d.k + d.l), u_cols, n, c);
  if (s) SpreadDiagonal(sines, d.k, d.k + d.l, v_cols, n, s);
  if (x) {
    QUERN_TRY(FormRightFactor(d, x));
    ScaleByPowerOfTwo(x, n * n, exponent);
  }
  for (int32_t i = 0; i < n; ++i) values[i] = cosines[i] / sines[i];
  return kOk;
}

template decltype(GSVD<double>) GSVD<double>;
template decltype(GSVD<Complex>) GSVD<Complex>;

}  // namespace quern
