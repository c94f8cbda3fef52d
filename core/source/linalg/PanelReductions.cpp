// The panel reductions. Dongarra, Sorensen and Hammarling, J. Comput. Appl. Math. 27, 1989; Golub and Van Loan,
// Matrix Computations, 4th ed., section 8.3.

#include <algorithm>

#include "frame/complex.h"
#include "linalg/lapack_support.h"
#include "linalg/orthogonal.h"
#include "linalg/panel_reductions.h"

namespace quern {
namespace {

// Columns in a panel: enough for the update of the rest to run at the pace of the matrix product.
constexpr int32_t kPanel = 32;

// The last columns of the tridiagonal form, where a panel would update little, are left to the reduction one
// reflector at a time.
constexpr int32_t kTridiagonalTail = 128;

// y = alpha·M·x for the Hermitian M of order n, held by its lower triangle and the real parts of its diagonal. Each
// column is read once, for its part of the product and for that of its row.
template <class T>
void HermitianProduct(int32_t n, double alpha, const T* m, int32_t stride, const T* x, T* y) {
  std::fill_n(y, n, T{});
  for (int32_t j = 0; j < n; ++j) {
    const T* const column = m + int64_t{j} * stride + j;
    y[j] += Re(column[0]) * x[j] + InnerProduct(column + 1, x + j + 1, n - 1 - j);
    AddMultiple(x[j], column + 1, n - 1 - j, y + j + 1);
  }
  MultiplyBy(alpha, y, n);
}

// y = alpha·op(A)·x + beta·y for the column-major rows × cols A.
void MatrixVector(CBLAS_TRANSPOSE op, int32_t rows, int32_t cols, double alpha, const double* a, int32_t stride,
                  const double* x, double beta, double* y) {
  Guarded(cblas_dgemv)(CblasColMajor, op, rows, cols, alpha, a, stride, x, 1, beta, y, 1);
}

void MatrixVector(CBLAS_TRANSPOSE op, int32_t rows, int32_t cols, Complex alpha, const Complex* a, int32_t stride,
                  const Complex* x, Complex beta, Complex* y) {
  Guarded(cblas_zgemv)(CblasColMajor, op, rows, cols, &alpha, a, stride, x, 1, &beta, y, 1);
}

// C = C − U·Wᴴ − W·Uᴴ in the lower triangle of the n × n C, for the n × k U and W, all by columns.
void SubtractRank2k(int32_t n, int32_t k, const double* u, const double* w, int32_t stride, double* c,
                    int32_t c_stride) {
  Guarded(cblas_dsyr2k)(CblasColMajor, CblasLower, CblasNoTrans, n, k, -1.0, u, stride, w, stride, 1.0, c, c_stride);
}

void SubtractRank2k(int32_t n, int32_t k, const Complex* u, const Complex* w, int32_t stride, Complex* c,
                    int32_t c_stride) {
  const Complex minus_one = -1.0;
  Guarded(cblas_zher2k)(CblasColMajor, CblasLower, CblasNoTrans, n, k, &minus_one, u, stride, w, stride, 1.0, c,
                        c_stride);
}

}  // namespace

int64_t TridiagonalPanelSize(int32_t n) { return 2 * int64_t{kPanel} * (int64_t{n} + 1); }

// H·M·H = M − u·wᴴ − w·uᴴ for H = I − τ·u·uᴴ, with w = y − (τ/2)·(uᴴ·y)·u and y = τ·M·u. Within a panel, M is the
// matrix at its start less the terms of the panel's earlier reflectors, which are kept as the columns of U and W.
template <class T>
int32_t TridiagonaliseByPanels(T* m, int32_t n, int32_t stride, T* subdiagonal, T* work) {
  T* const u = work;
  T* const w = u + int64_t{kPanel} * n;
  T* const products = w + int64_t{kPanel} * n;  // Wᴴ·u, then Uᴴ·u.
  int32_t first = 0;
  for (; n - first > kTridiagonalTail + kPanel; first += kPanel) {
    std::fill_n(u, 2 * int64_t{kPanel} * n, T{});
    for (int32_t k = 0; k < kPanel; ++k) {
      const int32_t c = first + k, length = n - 1 - c;
      T* const column = m + int64_t{c} * stride;
      for (int32_t j = 0; j < k; ++j) {
        AddMultiple(T{} - Conj(w[j * n + c]), u + j * n + c, n - c, column + c);
        AddMultiple(T{} - Conj(u[j * n + c]), w + j * n + c, n - c, column + c);
      }
      T* const x = column + c + 1;
      subdiagonal[c] = MakeReflector(x, length, kIsComplex<T> ? 1 : -1);
      if (x[0] == 0) continue;
      T* const uk = u + k * n + c + 1;
      T* const wk = w + k * n + c + 1;
      std::copy_n(x, length, uk);
      const double tau = 1 / Re(x[0]);
      HermitianProduct(length, tau, x + stride, stride, uk, wk);
      if (k > 0) {
        MatrixVector(CblasConjTrans, length, k, 1.0, w + c + 1, n, uk, 0.0, products);
        MatrixVector(CblasConjTrans, length, k, 1.0, u + c + 1, n, uk, 0.0, products + kPanel);
        MatrixVector(CblasNoTrans, length, k, -tau, u + c + 1, n, products, 1.0, wk);
        MatrixVector(CblasNoTrans, length, k, -tau, w + c + 1, n, products + kPanel, 1.0, wk);
      }
      AddMultiple(-0.5 * tau * Re(InnerProduct(uk, wk, length)), uk, length, wk);
    }
    const int32_t rest = first + kPanel;
    SubtractRank2k(n - rest, kPanel, u + rest, w + rest, n, m + int64_t{rest} * stride + rest, stride);
  }
  return first;
}

template int32_t TridiagonaliseByPanels(double*, int32_t, int32_t, double*, double*);
template int32_t TridiagonaliseByPanels(Complex*, int32_t, int32_t, Complex*, Complex*);

}  // namespace quern
