// Least squares by QR, and one step of refinement by the seminormal equations Rᴴ·R·y = Aᴴ·r.
// Björck, Numerical Methods for Least Squares Problems (1996), section 6.6.5.

#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/products.h"
#include "linalg/qr.h"
#include "numeric/multiple_roots.h"

namespace quern {
namespace {

// The diagonal of a row-major n × n matrix R, in which an exact zero reads as kEpsilon times the
// largest modulus on it: for 4, 0, 2 the middle entry reads as 4·kEpsilon. Small nonzero entries
// are left alone, and if the whole diagonal is 0, so is the guard. It keeps only a pointer, so R
// must outlive it.
template <class T>
class GuardedDiagonal {
 public:
  GuardedDiagonal(const T* r, int32_t n) : r_(r), n_(n) {
    for (int32_t i = 0; i < n; ++i) guard_ = std::max(guard_, kEpsilon * Abs(r[i * n + i]));
  }

  T operator[](int32_t i) const { return r_[i * n_ + i] == 0.0 ? T(guard_) : r_[i * n_ + i]; }

 private:
  const T* r_;
  int32_t n_;
  double guard_ = 0;
};

// y = Aᴴ·x for A of m × n.
template <class T>
void MultiplyByAdjoint(const T* a, int32_t m, int32_t n, const T* x, T* y) {
  for (int32_t j = 0; j < n; ++j) y[j] = DotConj(m, a + j, n, x, 1);
}

// y = R⁻ᴴ·y.
template <class T>
void SolveAdjointGuarded(const T* r, int32_t n, T* y) {
  const GuardedDiagonal diagonal(r, n);
  // Forward substitution: the entries above the diagonal in column k of R, conjugated, are row k
  // of Rᴴ.
  for (int32_t k = 0; k < n; ++k) y[k] = (y[k] - DotConj<T>(k, r + k, n, y, 1)) / Conj(diagonal[k]);
}

}  // namespace

// Back substitution from the last row up, as row i needs the elements of x after it. With a null x
// the solution replaces b.
template <class T>
ErrorCode UpperTriSolveGuarded(const T* r, int32_t n, T* b, T* x) {
  x = CopyToDestination(b, n, x);
  const GuardedDiagonal diagonal(r, n);
  for (int32_t i = n - 1; i >= 0; --i) {
    T known = 0;
    if (i < n - 1) QUERN_TRY(DotProduct<T>(r + i * n + i + 1, x + i + 1, n - 1 - i, &known));
    x[i] = (x[i] - known) / diagonal[i];
  }
  return kOk;
}

// Minimises the norm of the weighted residual. The caller's a is overwritten with its weighted
// rows, and null weights are derived from the elements of b.
template <class T>
ErrorCode WeightedLeastSquaresQR(T* a, int32_t m, int32_t n, const T* b, const double* weights, T* x) {
  Scratch<T> q(m, n), r(n, n), target(m), residual(m), correction(n);
  if (!q || !r || !target || !residual || !correction) return kErrOutOfMemory;
  for (int32_t i = 0; i < m; ++i) {
    const double weight = weights ? weights[i] : CoefficientWeight(b[i]);
    for (int32_t j = 0; j < n; ++j) a[i * n + j] *= weight;
    target[i] = b[i] * weight;
  }
  QUERN_TRY(QRWithoutPivot<T>(a, m, n, true, q, r));
  MultiplyByAdjoint<T>(q, m, n, target, x);
  QUERN_TRY(UpperTriSolveGuarded<T>(r, n, x, nullptr));

  // The refinement works on the weighted system, so the residual pairs the scaled a with target,
  // not with b.
  QUERN_TRY(AxVect<T>(a, m, n, x, residual));
  for (int32_t i = 0; i < m; ++i) residual[i] = target[i] - residual[i];
  MultiplyByAdjoint<T>(a, m, n, residual, correction);
  // As Rᴴ·R = Aᴴ·A, a solve with Rᴴ and then one with R turn Aᴴ·r into the correction without
  // using Q.
  SolveAdjointGuarded<T>(r, n, correction);
  QUERN_TRY(UpperTriSolveGuarded<T>(r, n, correction, nullptr));
  for (int32_t j = 0; j < n; ++j) x[j] += correction[j];
  return kOk;
}

template ErrorCode UpperTriSolveGuarded(const double*, int32_t, double*, double*);
template ErrorCode UpperTriSolveGuarded(const Complex*, int32_t, Complex*, Complex*);
template ErrorCode WeightedLeastSquaresQR(double*, int32_t, int32_t, const double*, const double*, double*);
template ErrorCode WeightedLeastSquaresQR(Complex*, int32_t, int32_t, const Complex*, const double*, Complex*);

}  // namespace quern
