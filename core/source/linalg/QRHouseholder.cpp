// QR by LAPACK's blocked reflections.

#include <algorithm>
#include <cassert>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/lapack_support.h"
#include "linalg/qr.h"

namespace quern {
namespace {

// LAPACK guards its squares, and needs room only for the sums of a column.
constexpr int32_t kLapackRange = 960;

// Writes the rows × n matrix R from element(i, j), which is asked for on and above the diagonal only.
template <class T, class Element>
void ExtractTriangle(Element element, int32_t rows, int32_t n, int32_t exponent, T* r) {
  // Below the diagonal the factored matrix holds the reflectors, so zeros are written there
  // instead. Rows from n onwards, present when a tall matrix gets a full Q, come out entirely zero
  // without a call to element.
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < n; ++j) r[i * n + j] = j < i ? T{} : element(i, j);
  }
  ScaleByPowerOfTwo(r, rows * n, exponent);
}

// Read by columns, a row-major A is its transpose. LAPACK's Aᵀ = L·Q₁ gives R = Lᵀ and Q = Q₁ᵀ, which are row-major as
// they stand.
template <class T>
struct LqOfTranspose {
  // The stride must hold a row of A and, if Q is wanted, a row of Q, since Q is formed in the same
  // memory. For m = 5 and n = 3 a full Q gives inner = 5 and stride = 5, the economy form 3 and 3.
  LqOfTranspose(int32_t rows, int32_t cols, bool economy, bool want_q)
      : m(rows), n(cols), k(std::min(m, n)), inner(economy ? k : m), stride(want_q ? std::max(n, inner) : n) {
    // A size of −1 asks LAPACK for its best workspace, which it writes to the first element of
    // work, without touching the matrix. The second argument of SufficientWorkspace is the least
    // that the routine accepts.
    T best_size = 0, unused = 0;
    Factor(&unused, &unused, &best_size, -1);
    factor_size = SufficientWorkspace(best_size, n);
    if (!want_q) return;
    FormQ(&unused, &unused, &best_size, -1);
    form_size = SufficientWorkspace(best_size, inner);
  }

  // Negative if it is too large.
  int32_t WorkspaceSize() const { return ElementCount(int64_t{m} * stride + k + factor_size + form_size); }

  void Factor(T* matrix, T* tau, T* work, int32_t size) const {
    int32_t info;
    LapackTwin<T>(dgelqf_, zgelqf_)(&n, &m, matrix, &stride, tau, work, &size, &info);
    assert(info == 0);
  }

  void FormQ(T* matrix, const T* tau, T* work, int32_t size) const {
    int32_t info;
    LapackTwin<T>(dorglq_, zunglq_)(&inner, &m, &k, matrix, &stride, tau, work, &size, &info);
    assert(info == 0);
  }

  void Run(const T* a, T* q, T* r, T* work) const {
    T* const matrix = work;
    // The workspace holds the matrix, tau, the room for Factor and the room for FormQ, in that
    // order. WorkspaceSize must add up the same parts.
    T* const tau = matrix + m * stride;
    // The padding is zeroed because ScaleIntoRange reads all m · stride elements. From here on a
    // is not read again, so R may overwrite it.
    for (int32_t i = 0; i < m; ++i) std::fill_n(std::copy_n(a + i * n, n, matrix + i * stride), stride - n, T{});
    const int32_t exponent = ScaleIntoRange(matrix, m * stride, kLapackRange);
    Factor(matrix, tau, tau + k, factor_size);
    // R has to be taken out before FormQ, which overwrites the triangle and the reflectors with Q.
    ExtractTriangle([&](int32_t i, int32_t j) { return matrix[i * stride + j]; }, inner, n, exponent, r);
    if (!q) return;
    FormQ(matrix, tau, tau + k + factor_size, form_size);
    for (int32_t i = 0; i < m; ++i) std::copy_n(matrix + i * stride, inner, q + i * inner);
  }

  int32_t m, n, k;
  int32_t inner;  // The columns of Q and the rows of R.
  int32_t stride;
  int32_t factor_size = 0, form_size = 0;
};

ErrorCode FactorWithPivoting(double* columns, int32_t m, int32_t n, int32_t* permutation, double* tau) {
  // dgeqp3 needs at least 3n + 1 elements. The count is formed in 64 bits so that a large n cannot
  // overflow it.
  return WithWorkspace<double>(
      [&](double* work, const int32_t* size, int32_t* info) {
        Guarded(dgeqp3_)(&m, &n, columns, &m, permutation, tau, work, size, info);
      },
      3 * int64_t{n} + 1);
}

ErrorCode FactorWithPivoting(Complex* columns, int32_t m, int32_t n, int32_t* permutation, Complex* tau) {
  // The complex routine keeps its column norms in a separate real array of 2n elements, and so
  // needs only n + 1 in the main workspace.
  const AlignedScratch<double> norms(2, n);
  if (!norms) return kErrOutOfMemory;
  return WithWorkspace<Complex>(
      [&](Complex* work, const int32_t* size, int32_t* info) {
        Guarded(zgeqp3_)(&m, &n, columns, &m, permutation, tau, work, size, norms, info);
      },
      int64_t{n} + 1);
}

}  // namespace

template <class T>
ErrorCode QRWithoutPivot(const T* a, int32_t m, int32_t n, int32_t economy, std::type_identity_t<T>* q,
                         OutOrInPlace<T> r) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  // A null q means that only R is wanted, which also makes the workspace smaller.
  const LqOfTranspose<T> lq(m, n, economy, q);
  const AlignedScratch<T> work(lq.WorkspaceSize());
  if (!work) return kErrOutOfMemory;
  lq.Run(a, q, Destination(a, r), work);
  return kOk;
}

template <class T>
ErrorCode QRWithoutPivotWorkspace(const T* a, int32_t m, int32_t n, int32_t economy, std::type_identity_t<T>* q,
                                  OutOrInPlace<T> r, std::type_identity_t<T>* work, int32_t* size) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  // Without work the call only asks for the size, and a is not read.
  if (work && HasNonFinite(a, m * n)) return kErrNonFinite;
  const LqOfTranspose<T> lq(m, n, economy, q);
  if (lq.WorkspaceSize() < 0) return kErrOutOfMemory;
  // The size depends on m, n, economy and whether q is null, so the call that does the work must
  // pass these as the query did.
  if (size) *size = lq.WorkspaceSize();
  if (work) lq.Run(a, q, Destination(a, r), work);
  return kOk;
}

template <class T>
ErrorCode QRWithPivot(const T* a, int32_t m, int32_t n, int32_t economy, int32_t* permutation,
                      std::type_identity_t<T>* q, OutOrInPlace<T> r) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  const int32_t k = std::min(m, n), inner = economy ? k : m;
  // dorgqr and zungqr form Q in place, so there must be room for inner columns even where A has
  // fewer. A full Q of a 5 × 3 matrix needs 5 columns, of which A fills the first 3.
  const AlignedScratch<T> columns(m, q ? std::max(n, inner) : n), tau(k);
  if (!columns || !tau) return kErrOutOfMemory;
  ToColumnMajor(a, m, n, columns.data());
  const int32_t exponent = ScaleIntoRange(columns.data(), m * n, kLapackRange);

  // LAPACK reads this array too: a nonzero entry would pin its column to the front.
  std::fill_n(permutation, n, 0);  // Every column is free to move.
  QUERN_TRY(FactorWithPivoting(columns.data(), m, n, permutation, tau.data()));
  // LAPACK counts columns from 1. Afterwards permutation[j] is the column of A that moved to place
  // j: if the third column was chosen first, permutation[0] goes from 3 to 2.
  for (int32_t j = 0; j < n; ++j) --permutation[j];
  // R must be copied now, as the next step replaces the triangle and the reflectors by the columns
  // of Q.
  ExtractTriangle([&](int32_t i, int32_t j) { return columns[j * m + i]; }, inner, n, exponent, Destination(a, r));
  if (!q) return kOk;

  QUERN_TRY(WithWorkspace<T>(
      [&](T* work, const int32_t* size, int32_t* info) {
        LapackTwin<T>(dorgqr_, zungqr_)(&m, &inner, &k, columns, &m, tau, work, size, info);
      },
      inner));
  ToRowMajor(columns.data(), m, inner, q);
  return kOk;
}

// The templates are defined only in this file, so other files can link to them just for the types
// listed here.
template ErrorCode QRWithoutPivot(const double*, int32_t, int32_t, int32_t, double*, double*);
template ErrorCode QRWithoutPivot(const Complex*, int32_t, int32_t, int32_t, Complex*, Complex*);
template ErrorCode QRWithoutPivotWorkspace(const double*, int32_t, int32_t, int32_t, double*, double*, double*,
                                           int32_t*);
template ErrorCode QRWithoutPivotWorkspace(const Complex*, int32_t, int32_t, int32_t, Complex*, Complex*, Complex*,
                                           int32_t*);
template ErrorCode QRWithPivot(const double*, int32_t, int32_t, int32_t, int32_t*, double*, double*);
template ErrorCode QRWithPivot(const Complex*, int32_t, int32_t, int32_t, int32_t*, Complex*, Complex*);

}  // namespace quern
