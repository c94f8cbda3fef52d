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

// And those of the Hessenberg form.
constexpr int32_t kHessenbergTail = 128;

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

int64_t HessenbergPanelSize(int32_t n) {
  return 4 * int64_t{kPanel} * n + int64_t{kPanel} * kPanel + 2 * int64_t{n} + kPanel;
}

// Q = H₀·H₁·… = I − V·T·Vᴴ for the panel's reflectors, with V below the panel's first row and T upper triangular,
// and Y = A·V·T for the A of the panel's start, so that A·Q = A − Y·Vᴴ and Qᴴ·A·Q = (I − V·Tᴴ·Vᴴ)·(A − Y·Vᴴ). Each
// column of the panel takes what the reflectors before it do, from both sides, before its own is formed.
template <class T>
int32_t HessenbergByPanels(T* a, int32_t n, int32_t stride, int32_t low, int32_t high, T* reflectors, T* work) {
  constexpr int32_t b = kPanel;
  const auto at = [=](int32_t i, int32_t j) -> T& { return a[int64_t{i} * stride + j]; };
  const int32_t rows = high + 1;
  T* const v = work;                    // Rows first … high, b columns.
  T* const y = v + int64_t{b} * n;      // Rows 0 … high.
  T* const w = y + int64_t{b} * n;      // b rows of the columns after the panel, twice.
  T* const t = w + 2 * int64_t{b} * n;  // b × b.
  T* const x = t + b * b;               // A column of A.
  T* const products = x + n;            // Vᴴ·x, and Tᴴ·Vᴴ·x.
  int32_t first = low + 1;
  for (; high - first > kHessenbergTail + b; first += b) {
    const int32_t span = high - first + 1;
    std::fill_n(v, int64_t{span} * b, T{});
    std::fill_n(y, int64_t{rows} * b, T{});
    std::fill_n(t, b * b, T{});
    for (int32_t j = 0; j < b; ++j) {
      const int32_t c = first - 1 + j, m = c + 1, length = high - m + 1;
      for (int32_t r = 0; r <= high; ++r) x[r] = at(r, c);
      if (j > 0) {
        const T* const v_of_c = v + int64_t{c - first} * b;
        for (int32_t r = 0; r <= high; ++r) {
          for (int32_t i = 0; i < j; ++i) x[r] = MulAdd(T{} - Conj(v_of_c[i]), y[int64_t{r} * b + i], x[r]);
        }
        std::fill_n(products, 2 * b, T{});
        for (int32_t r = first; r <= high; ++r) {
          for (int32_t i = 0; i < j; ++i) products[i] = MulAdd(Conj(v[int64_t{r - first} * b + i]), x[r], products[i]);
        }
        for (int32_t i = 0; i < j; ++i) {
          for (int32_t k = 0; k <= i; ++k) products[b + i] = MulAdd(Conj(t[k * b + i]), products[k], products[b + i]);
        }
        for (int32_t r = first; r <= high; ++r) {
          for (int32_t i = 0; i < j; ++i) x[r] = MulAdd(T{} - v[int64_t{r - first} * b + i], products[b + i], x[r]);
        }
      }
      T* const u = x + m;
      const T below = MakeReflector(u, length);
      for (int32_t r = 0; r < m; ++r) at(r, c) = x[r];
      at(m, c) = below;
      for (int32_t r = m + 1; r <= high; ++r) at(r, c) = 0;
      if (reflectors) std::copy_n(u, length, reflectors + int64_t{m} * n + m);
      for (int32_t r = m; r <= high; ++r) v[int64_t{r - first} * b + j] = u[r - m];
      if (u[0] == 0) continue;
      const double tau = 1 / Re(u[0]);
      // products = Vᴴ·u over the columns before j.
      std::fill_n(products, b, T{});
      for (int32_t r = m; r <= high; ++r) {
        for (int32_t i = 0; i < j; ++i)
          products[i] = MulAdd(Conj(v[int64_t{r - first} * b + i]), u[r - m], products[i]);
      }
      // Σ A(r, m + k)·u[k] as the inner product with the conjugate of u, which W holds meanwhile.
      T* const conjugate = w;
      for (int32_t k = 0; k < length; ++k) conjugate[k] = Conj(u[k]);
      for (int32_t r = 0; r <= high; ++r) {
        T sum = InnerProduct(conjugate, &at(r, m), length);
        T* const yr = y + int64_t{r} * b;
        for (int32_t i = 0; i < j; ++i) sum = MulAdd(T{} - yr[i], products[i], sum);
        yr[j] = tau * sum;
      }
      for (int32_t i = 0; i < j; ++i) {
        T sum{};
        for (int32_t k = i; k < j; ++k) sum = MulAdd(t[i * b + k], products[k], sum);
        t[i * b + j] = -tau * sum;
      }
      t[j * b + j] = tau;
    }
    const int32_t rest = first + b - 1, columns = n - rest;
    Gemm(CblasRowMajor, CblasNoTrans, CblasConjTrans, rows, high - rest + 1, b, T(-1.0), y, b,
         v + int64_t{rest - first} * b, b, T(1.0), &at(0, rest), stride);
    T* const w2 = w + int64_t{b} * n;
    Gemm(CblasRowMajor, CblasConjTrans, CblasNoTrans, b, columns, span, T(1.0), v, b, &at(first, rest), stride, T(0.0),
         w, columns);
    Gemm(CblasRowMajor, CblasConjTrans, CblasNoTrans, b, columns, b, T(1.0), t, b, w, columns, T(0.0), w2, columns);
    Gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, span, columns, b, T(-1.0), v, b, w2, columns, T(1.0),
         &at(first, rest), stride);
  }
  return first;
}

template int32_t TridiagonaliseByPanels(double*, int32_t, int32_t, double*, double*);
template int32_t TridiagonaliseByPanels(Complex*, int32_t, int32_t, Complex*, Complex*);
template int32_t HessenbergByPanels(Complex*, int32_t, int32_t, int32_t, int32_t, Complex*, Complex*);

}  // namespace quern
