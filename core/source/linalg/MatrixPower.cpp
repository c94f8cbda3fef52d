// Integer powers by repeated squaring. Knuth, The Art of Computer Programming, vol. 2, section 4.6.3.

#include <algorithm>
#include <utility>

#include "frame/memory.h"
#include "linalg/least_squares.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "linalg/special_matrices.h"

namespace quern {

template <class T>
ErrorCode MatrixPower(const T* a, int32_t n, int32_t p, T* out) {
  if (n < 1) return kErrEmptyInput;
  if (p == 0) return IdentityMatrix(n, out);

  const int32_t count = n * n;
  const AlignedScratch<T> block(3, count);
  if (!block) return kErrOutOfMemory;
  T *square = block, *product = block + count, *spare = block + 2 * count;
  std::copy_n(a, count, square);
  if (p < 0) QUERN_TRY(PseudoInverse(square, n, n, square, kDefaultSingularTolerance));
  const auto multiply_by_square = [&](T*& matrix) {
    MatrixMul(square, matrix, n, n, n, spare);
    std::swap(matrix, spare);
  };

  // The product starts at the lowest bit that is set, since a factor I would spread an infinity as NaN.
  int64_t bits = std::abs(int64_t{p});
  for (; bits % 2 == 0; bits /= 2) multiply_by_square(square);
  std::copy_n(square, count, product);
  while ((bits /= 2) != 0) {
    multiply_by_square(square);
    if (bits % 2 == 1) multiply_by_square(product);
  }
  std::copy_n(product, count, out);
  return kOk;
}

template decltype(MatrixPower<double>) MatrixPower<double>;
template decltype(MatrixPower<Complex>) MatrixPower<Complex>;

}  // namespace quern
