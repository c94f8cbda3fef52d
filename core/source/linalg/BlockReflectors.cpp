// Schreiber and Van Loan, A storage-efficient WY representation for products of Householder transformations, SIAM J.
// Sci. Stat. Comput. 10, 1989.

#include <algorithm>

#include "frame/complex.h"
#include "linalg/block_reflectors.h"
#include "linalg/lapack_support.h"
#include "linalg/orthogonal.h"

namespace quern {
namespace {

// Reflectors in a block: enough for the products to run at the speed of the matrix product.
constexpr int32_t kBlock = 32;

// Below this many reflectors the blocks gain little, and the solvers keep clear of the BLAS.
constexpr int32_t kLeastForBlocks = 4 * kBlock;

// Each reflector is H = I − τ·v·vᴴ with τ = 1/v[0], and H₀·H₁·…·H_{b−1} = I − V·T·Vᴴ for the upper triangle T. `v`
// holds the b vectors in rows of `length` elements, zero before their diagonals.
template <class T>
void FormTriangle(const T* v, int32_t b, int32_t length, T* t) {
  std::fill_n(t, b * b, T{});
  for (int32_t j = 0; j < b; ++j) {
    const T* const vj = v + j * length;
    const double head = Re(vj[j]);
    const double tau = head == 0 ? 0 : 1 / head;
    T* const products = t + j;  // Column j of T, rows 0 … j − 1, first as Vᴴ·v_j.
    for (int32_t i = 0; i < j; ++i) products[i * b] = InnerProduct(v + i * length + j, vj + j, length - j);
    for (int32_t i = 0; i < j; ++i) {
      T sum{};
      for (int32_t k = i; k < j; ++k) sum = MulAdd(t[i * b + k], products[k * b], sum);
      products[i * b] = -tau * sum;
    }
    t[j * b + j] = tau;
  }
}

}  // namespace

int64_t BlockExpansionSize(int32_t count, int32_t length) {
  return count < kLeastForBlocks ? 0 : int64_t{kBlock} * (int64_t{length} + kBlock + 2 * int64_t{count});
}

template <class T>
void ExpandReflectorsInBlocks(T* rows, int32_t count, int32_t length, T* work) {
  if (!work || count < kLeastForBlocks) {
    ExpandReflectors(rows, count, length);
    return;
  }
  T* const v = work;
  T* const t = v + int64_t{kBlock} * length;
  T* const y = t + kBlock * kBlock;
  T* const z = y + int64_t{kBlock} * count;
  for (int32_t first = (count - 1) / kBlock * kBlock; first >= 0; first -= kBlock) {
    const int32_t end = std::min(first + kBlock, count), b = end - first, span = length - first;
    const int32_t later = count - end;
    T* const block = rows + int64_t{first} * length;
    if (later > 0) {
      // The columns from `end` on are zero above `end`; the block's product reaches them from `first` on.
      for (int32_t j = 0; j < b; ++j) {
        T* const vj = v + int64_t{j} * span;
        std::fill_n(vj, j, T{});
        std::copy_n(block + int64_t{j} * length + first + j, span - j, vj + j);
      }
      FormTriangle(v, b, span, t);
      T* const x = rows + int64_t{end} * length + first;
      Gemm(CblasRowMajor, CblasNoTrans, CblasConjTrans, later, b, span, 1.0, x, length, v, span, 0.0, y, b);
      Gemm(CblasRowMajor, CblasNoTrans, CblasTrans, later, b, b, 1.0, y, b, t, b, 0.0, z, b);
      Gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, later, span, b, -1.0, z, b, v, span, 1.0, x, length);
    }
    ExpandReflectors(block + first, b, span, length);
    for (int32_t j = 0; j < b; ++j) std::fill_n(block + int64_t{j} * length, first, T{});
  }
}

template void ExpandReflectorsInBlocks(double*, int32_t, int32_t, double*);
template void ExpandReflectorsInBlocks(Complex*, int32_t, int32_t, Complex*);

}  // namespace quern
