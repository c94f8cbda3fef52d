// Dongarra, Sorensen and Hammarling, Block reduction of matrices to condensed forms for eigenvalue computations,
// J. Comput. Appl. Math. 27, 1989.
//
// After the left reflectors H = I − τ·u·uᴴ and the right ones G = I − τ'·w·wᴴ of the first t steps of a panel, the
// matrix is A − Σ u·yᴴ − Σ x·wᴴ, with y = τ·Aᵢᴴ·u and x = τ'·Aᵢ'·w for the matrices Aᵢ and Aᵢ' that each reflector
// meets. A step needs only its own column and row of it, and the products with u and w; the rest waits for the end of
// the panel. The reflectors are those of MakeReflector, which holds v = conj(w) in the place of the row.

#include <algorithm>

#include "frame/complex.h"
#include "linalg/lapack_support.h"
#include "linalg/orthogonal.h"
#include "linalg/panel_bidiagonal.h"
#include "linalg/products.h"
#include "platform/simd.h"

namespace quern {
namespace {

// Steps in a panel, and the fewest columns that the reduction leaves to be done one at a time. Measured on x86-64
// with 2 MiB of cache next to each core: a real matrix that fits there is reduced as fast one reflector at a time.
constexpr int32_t kPanel = 32;
template <class T>
constexpr int32_t kLeastForPanels = kIsComplex<T> ? 128 : 512;

// The products with the columns of the trailing matrix, which a step reads twice from memory, are taken four columns
// at a time, so that u and x are loaded once for all four.
constexpr int32_t kColumnsAtOnce = 4;

// out[c] = Σ conj(u)·column c, for `count` columns of n elements, `stride` apart.
void ColumnProducts(const double* u, int32_t n, const double* columns, int64_t stride, int32_t count, double* out) {
  constexpr int32_t kVectors = 8 / kLanes;  // Eight partial sums a column.
  int32_t c = 0;
  for (; c + kColumnsAtOnce <= count; c += kColumnsAtOnce) {
    const double* const first = columns + c * stride;
    Lanes sums[kColumnsAtOnce][kVectors] = {};
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
      for (int32_t v = 0; v < kVectors; ++v) {
        const Lanes x = LoadLanes(u + i + v * kLanes);
        for (int32_t k = 0; k < kColumnsAtOnce; ++k) {
          sums[k][v] = MulAdd(x, LoadLanes(first + k * stride + i + v * kLanes), sums[k][v]);
        }
      }
    }
    for (int32_t k = 0; k < kColumnsAtOnce; ++k) {
      double lanes[8];
      for (int32_t v = 0; v < kVectors; ++v) StoreLanes(sums[k][v], lanes + v * kLanes);
      double rest = 0;
      for (int32_t r = i; r < n; ++r) rest = std::fma(u[r], first[k * stride + r], rest);
      out[c + k] =
          ((lanes[0] + lanes[4]) + (lanes[2] + lanes[6])) + ((lanes[1] + lanes[5]) + (lanes[3] + lanes[7])) + rest;
    }
  }
  for (; c < count; ++c) out[c] = InnerProduct(u, columns + c * stride, n);
}

void ColumnProducts(const Complex* u, int32_t n, const Complex* columns, int64_t stride, int32_t count, Complex* out) {
  constexpr int32_t kVectors = 4 / kLanes;  // Two complex partial sums a column, each in two parts.
  int32_t c = 0;
  for (; c + kColumnsAtOnce <= count; c += kColumnsAtOnce) {
    const Complex* const first = columns + c * stride;
    Lanes straight[kColumnsAtOnce][kVectors] = {}, crossed[kColumnsAtOnce][kVectors] = {};
    int32_t i = 0;
    for (; i + 2 <= n; i += 2) {
      for (int32_t v = 0; v < kVectors; ++v) {
        const Lanes x = LoadLanes(Parts(u + i) + v * kLanes);
        for (int32_t k = 0; k < kColumnsAtOnce; ++k) {
          const Lanes y = LoadLanes(Parts(first + k * stride + i) + v * kLanes);
          straight[k][v] = MulAdd(x, y, straight[k][v]);
          crossed[k][v] = MulAdd(x, SwapParts(y), crossed[k][v]);
        }
      }
    }
    for (int32_t k = 0; k < kColumnsAtOnce; ++k) {
      double a[4], b[4];
      for (int32_t v = 0; v < kVectors; ++v) {
        StoreLanes(straight[k][v], a + v * kLanes);
        StoreLanes(crossed[k][v], b + v * kLanes);
      }
      const Complex sum{(a[0] + a[2]) + (a[1] + a[3]), (b[0] + b[2]) - (b[1] + b[3])};
      out[c + k] = i < n ? sum + Conj(u[i]) * first[k * stride + i] : sum;
    }
  }
  for (; c < count; ++c) out[c] = InnerProduct(u, columns + c * stride, n);
}

// x += Σ factors[c]·column c, the columns taken in order.
template <class T>
void AddColumns(const T* factors, const T* columns, int64_t stride, int32_t count, int32_t n, T* __restrict x) {
  int32_t c = 0;
  for (; c + kColumnsAtOnce <= count; c += kColumnsAtOnce) {
    const T* const first = columns + c * stride;
    const T* const second = first + stride;
    const T* const third = second + stride;
    const T* const fourth = third + stride;
    const T f0 = factors[c], f1 = factors[c + 1], f2 = factors[c + 2], f3 = factors[c + 3];
    for (int32_t r = 0; r < n; ++r) {
      x[r] = MulAdd(f3, fourth[r], MulAdd(f2, third[r], MulAdd(f1, second[r], MulAdd(f0, first[r], x[r]))));
    }
  }
  for (; c < count; ++c) AddMultiple(factors[c], columns + c * stride, n, x);
}

// 1/u[0] for a reflector u, and 0 for the identity.
template <class T>
double Weight(const T* u) {
  const double head = Re(u[0]);
  return head == 0 ? 0 : 1 / head;
}

// The updates that a panel gathers: for step k, conj(y) and v in rows k and kPanel + k of `by_column`, `count` long,
// and u and x in rows k and kPanel + k of `by_row`, `length` long.
template <class T>
struct Panel {
  T* Conjugate(int32_t k) const { return by_column + int64_t{k} * count; }
  T* Row(int32_t k) const { return by_column + int64_t{kPanel + k} * count; }
  T* Left(int32_t k) const { return by_row + int64_t{k} * length; }
  T* Right(int32_t k) const { return by_row + int64_t{kPanel + k} * length; }

  T* by_column;
  T* by_row;
  T* conjugate_row;  // w of the step, `count` long.
  int32_t count, length;
};

// Step j, the t-th of the panel that starts at column first.
template <class T>
void PanelStep(T* columns, const Panel<T>& panel, int32_t first, int32_t j, T* d, T* e, T* right) {
  const int32_t count = panel.count, length = panel.length, t = j - first, later = count - 1 - j;
  T* const column = columns + int64_t{j} * length;
  const auto u_of = [&](int32_t k) { return columns + int64_t{first + k} * length; };

  // The column as the panel has left it, and its reflector.
  for (int32_t k = 0; k < t; ++k) {
    AddMultiple(T{} - panel.Conjugate(k)[j], u_of(k) + j, length - j, column + j);
    AddMultiple(T{} - panel.Row(k)[j], panel.Right(k) + j, length - j, column + j);
  }
  T* const u = column + j;
  d[j] = MakeReflector(u, length - j);
  std::copy_n(u, length - j, panel.Left(t) + j);
  if (later == 0) return;

  // conj(y) = τ·(Aᴴ·u − Σ y·(uᴴ·u) − Σ w·(xᴴ·u)), conjugated.
  const double tau = Weight(u);
  T* const y = panel.Conjugate(t);
  std::fill_n(y, j + 1, T{});
  ColumnProducts(u, length - j, columns + int64_t{j + 1} * length + j, length, later, y + j + 1);
  for (int32_t k = 0; k < t; ++k) {
    AddMultiple(T{} - InnerProduct(u, u_of(k) + j, length - j), panel.Conjugate(k) + j + 1, later, y + j + 1);
    AddMultiple(T{} - InnerProduct(u, panel.Right(k) + j, length - j), panel.Row(k) + j + 1, later, y + j + 1);
  }
  MultiplyBy(tau, y + j + 1, later);

  // The row after the left reflector, and its own reflector.
  T* const v = panel.Row(t);
  std::fill_n(v, j + 1, T{});
  StridedCopy(later, column + length + j, length, v + j + 1, 1);
  for (int32_t k = 0; k <= t; ++k) AddMultiple(T{} - u_of(k)[j], panel.Conjugate(k) + j + 1, later, v + j + 1);
  for (int32_t k = 0; k < t; ++k) AddMultiple(T{} - panel.Right(k)[j], panel.Row(k) + j + 1, later, v + j + 1);
  e[j + 1] = MakeReflector(v + j + 1, later);
  if (right) StridedConjCopy(later, v + j + 1, 1, right + int64_t{j + 1} * count + j + 1, 1);

  // x = τ'·(A'·w − Σ u·(yᴴ·w) − Σ x·(wᴴ·w)) below row j.
  const double tau_right = Weight(v + j + 1);
  T* const x = panel.Right(t);
  const int32_t below = length - 1 - j;
  std::fill_n(x, length, T{});
  T* const w = panel.conjugate_row;
  StridedConjCopy(later, v + j + 1, 1, w, 1);
  AddColumns(w, columns + int64_t{j + 1} * length + j + 1, length, later, below, x + j + 1);
  for (int32_t k = 0; k <= t; ++k) {
    AddMultiple(T{} - InnerProduct(v + j + 1, panel.Conjugate(k) + j + 1, later), u_of(k) + j + 1, below, x + j + 1);
  }
  for (int32_t k = 0; k < t; ++k) {
    AddMultiple(T{} - InnerProduct(v + j + 1, panel.Row(k) + j + 1, later), panel.Right(k) + j + 1, below, x + j + 1);
  }
  MultiplyBy(tau_right, x + j + 1, below);
}

}  // namespace

template <class T>
int64_t PanelReductionSize(int32_t count, int32_t length) {
  return count < kLeastForPanels<T> ? 0 : (2 * int64_t{kPanel} + 1) * (int64_t{count} + length);
}

template <class T>
int32_t ReduceByPanels(T* columns, int32_t count, int32_t length, T* d, T* e, T* right, T* work) {
  if (!work || count < kLeastForPanels<T>) return 0;
  T* const by_row = work + 2 * int64_t{kPanel} * count;
  const Panel<T> panel{work, by_row, by_row + 2 * int64_t{kPanel} * length, count, length};
  int32_t first = 0;
  for (; count - first >= kLeastForPanels<T>; first += kPanel) {
    for (int32_t j = first; j < first + kPanel; ++j) PanelStep(columns, panel, first, j, d, e, right);
    // A −= U·Yᴴ + X·Wᴴ over the columns and rows after the panel, in the storage by columns.
    const int32_t end = first + kPanel;
    Gemm(CblasRowMajor, CblasTrans, CblasNoTrans, count - end, length - end, 2 * kPanel, -1.0, panel.by_column + end,
         count, panel.by_row + end, length, 1.0, columns + int64_t{end} * length + end, length);
  }
  return first;
}

template int64_t PanelReductionSize<double>(int32_t, int32_t);
template int64_t PanelReductionSize<Complex>(int32_t, int32_t);
template int32_t ReduceByPanels(double*, int32_t, int32_t, double*, double*, double*, double*);
template int32_t ReduceByPanels(Complex*, int32_t, int32_t, Complex*, Complex*, Complex*, Complex*);

}  // namespace quern
