// The Schur form by LAPACK's QR iteration, ordered by exchanges of neighbouring blocks.
// Bai and Demmel, Linear Algebra Appl. 186, 1993.

#include "linalg/schur.h"

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/lapack_support.h"
#include "linalg/schur_blocks.h"

namespace quern {
namespace {

// Makes two real eigenvalues of each 2 × 2 block that is diagonal but for rounding.
void SplitNegligiblePairs(double* t, int32_t n, Complex* eigenvalues) {
  // The sum over all eigenvalues measures the whole matrix, so an off-diagonal element of at most
  // ε times it is no more than rounding in the form.
  double size = 0;
  for (int32_t j = 0; j < n; ++j) size += Abs1(eigenvalues[j]);
  for (int32_t j = 0; j + 1 < n; ++j) {
    const auto [re, im] = eigenvalues[j];
    double& below = t[j * n + j + 1];
    double& above = t[(j + 1) * n + j];
    // Both tests must hold: the imaginary part is negligible beside its own real part, and both
    // off-diagonal elements are negligible beside the matrix. Since the two diagonal elements are
    // equal, clearing the others leaves a double real eigenvalue, with the real parts already
    // right.
    if (below != 0 && std::abs(im) <= n * kEpsilon * std::abs(re) &&
        std::max(std::abs(below), std::abs(above)) <= kEpsilon * size) {
      below = above = eigenvalues[j].im = eigenvalues[j + 1].im = 0;
    }
  }
}

// LAPACK keeps a 2 × 2 block with equal diagonal elements, and off-diagonal ones of opposite signs.
void ReadEigenvalues(const double* t, int32_t n, Complex* eigenvalues) {
  // Assigning a real number also clears the imaginary part left by an earlier pass.
  for (int32_t j = 0; j < n; ++j) eigenvalues[j] = t[j * n + j];
  for (int32_t j = 0; j + 1 < n; ++j) {
    if (BlockEnd(t, n, j) == j + 1) continue;
    // The roots are taken separately because the product of the two elements could overflow or
    // underflow. Elements 4 and −9 give 2·3 = 6, hence the pair re ± 6i, with the positive part
    // first.
    eigenvalues[j].im = std::sqrt(std::abs(t[j * n + j + 1])) * std::sqrt(std::abs(t[(j + 1) * n + j]));
    eigenvalues[j + 1].im = -eigenvalues[j].im;
  }
}

template <class T>
ErrorCode SortOnce(T* t, int32_t n, int32_t sort, T* u, Complex* eigenvalues) {
  const AlignedScratch<double> work(n);
  if (!work) return kErrOutOfMemory;
  // The key is looked up by current position, so the eigenvalues must move in step with the blocks
  // of t.
  const auto key = [&](int32_t j) { return KeyOfEigenvalue(sort, eigenvalues[j]); };
  return SortBlocks(t, n, sort, key, [&](int32_t first, int32_t second, int32_t end) {
    // LAPACK counts from 1 and may overwrite both positions, hence fresh copies for each exchange.
    int32_t from = first + 1, to = second + 1, info;
    if constexpr (kIsComplex<T>) {
      Guarded(ztrexc_)(u ? "V" : "N", &n, t, &n, u, &n, &from, &to, &info, 1);
    } else {
      Guarded(dtrexc_)(u ? "V" : "N", &n, t, &n, u, &n, &from, &to, work, &info, 1);
    }
    // With first = 0, second = 1 and end = 3, a real eigenvalue ahead of a pair goes behind it:
    // (a, b, b̄) becomes (b, b̄, a).
    std::rotate(eigenvalues + first, eigenvalues + second, eigenvalues + end);
    return ExchangeStatus(info);
  });
}

ErrorCode Sort(Complex* t, int32_t n, int32_t sort, Complex* u, Complex* eigenvalues) {
  return SortOnce(t, n, sort, u, eigenvalues);
}

ErrorCode Sort(double* t, int32_t n, int32_t sort, double* u, Complex* eigenvalues) {
  SplitNegligiblePairs(t, n, eigenvalues);
  // An exchange can break a 2 × 2 block into two real eigenvalues, which then need their own
  // places. More blocks than before therefore mean another reading and another pass. This ends, as
  // there are at most n blocks: two pairs with n = 4 can go from 2 to 3 to 4 blocks, so three
  // passes at most.
  for (;;) {
    const int32_t blocks = CountBlocks(t, n);
    QUERN_TRY(SortOnce(t, n, sort, u, eigenvalues));
    if (CountBlocks(t, n) <= blocks) return kOk;
    ReadEigenvalues(t, n, eigenvalues);
  }
}

}  // namespace

template <class T>
ErrorCode ColumnMajorSchur(T* t, int32_t n, SchurSelector<T> select, int32_t* num_selected, T* u,
                           Complex* eigenvalues) {
  // The real routine returns real and imaginary parts in the two halves; the complex one uses the
  // first n elements as workspace.
  const Scratch<double> reals(2, n);
  const Scratch<int32_t> picked(n);
  if (!reals || !picked) return kErrOutOfMemory;
  const char* const vectors = u ? "V" : "N";
  const char* const selects = select ? "S" : "N";
  int32_t count = 0, failed_at = 0;
  const auto routine = [&](T* work, const int32_t* size, int32_t* info) {
    if constexpr (kIsComplex<T>) {
      Guarded(zgees_)(vectors, selects, select, &n, t, &n, &count, eigenvalues, u, &n, work, size, reals, picked, info,
                      1, 1);
    } else {
      Guarded(dgees_)(vectors, selects, select, &n, t, &n, &count, reals, reals + n, u, &n, work, size, picked, info, 1,
                      1);
    }
    failed_at = *info;
  };
  // The least workspace that LAPACK documents is 2n for zgees and 3n for dgees.
  QUERN_TRY(WithWorkspace<T>(routine, (kIsComplex<T> ? 2 : 3) * int64_t{n}));
  // Codes above n arise only with a selector: n + 1 if eigenvalues were too close to exchange, n +
  // 2 if rounding in the exchanges changed which ones satisfy it. Codes 1 to n mean that the QR
  // iteration failed.
  if (failed_at == n + 2) return kErrOrderingLost;
  if (failed_at == n + 1) return kErrEigenvaluesTooClose;
  if (failed_at != 0) return kErrNoConvergence;

  if constexpr (!kIsComplex<T>) {
    for (int32_t j = 0; j < n; ++j) eigenvalues[j] = {reals[j], reals[n + j]};
  }
  if (num_selected) *num_selected = count;
  return kOk;
}

template <class T>
ErrorCode Schur(const T* a, int32_t n, int32_t sort, SchurSelector<T> select, int32_t* num_selected,
                std::type_identity_t<T>* u, T* t, Complex* eigenvalues) {
  if (!IsSchurSort(sort)) return kErrInvalidSelector;
  if (n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, n * n)) return kErrNonFinite;

  const auto form = ColumnMajorCopy(a, n, n);
  const OptionalSquare<T> vectors(u, n);
  if (!form || vectors.missing()) return kErrOutOfMemory;
  QUERN_TRY(ColumnMajorSchur(form.data(), n, select, num_selected, vectors.data(), eigenvalues));
  if (sort != kSchurSortNone) {
    // LAPACK's driver guards its range, but the exchanges do not.
    if (HasNonFinite(form, n * n)) return kErrNonFinite;
    // The eigenvalues must share the scale of the form, because they are compared with its
    // elements and may be read from it again. The unitary vectors need no scaling.
    const int32_t exponent = ScaleIntoRange(form.data(), n * n);
    ScaleByPowerOfTwo(eigenvalues, n, -exponent);
    QUERN_TRY(Sort(form, n, sort, vectors.data(), eigenvalues));
    ScaleByPowerOfTwo(form.data(), n * n, exponent);
    ScaleByPowerOfTwo(eigenvalues, n, exponent);
  }
  // The input was copied and is no longer needed, so t may be the same array as a. On an error, t
  // and u are not written.
  ToRowMajor(form.data(), n, n, t);
  if (u) ToRowMajor(vectors.data(), n, n, u);
  return kOk;
}

template decltype(ColumnMajorSchur<double>) ColumnMajorSchur<double>;
template decltype(ColumnMajorSchur<Complex>) ColumnMajorSchur<Complex>;
template decltype(Schur<double>) Schur<double>;
template decltype(Schur<Complex>) Schur<Complex>;

}  // namespace quern
