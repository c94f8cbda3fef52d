// What the tests of the solvers share.

#pragma once

#include "linalg/matrices.h"

namespace quern::test {

// Orders on either side of every block size of the kernels, and two that the factorisations take by blocks.
inline constexpr int32_t kSolverOrders[] = {1, 2, 3, 4, 5, 8, 9, 15, 33, 46, 129, 200};

// True if A·X = B within the rounding of a backward stable method.
template <class T>
testing::AssertionResult Solves(const Matrix<T>& a, const Matrix<T>& x, const Matrix<T>& b) {
  if (x.dims() != b.dims()) return testing::AssertionFailure() << x << " has the wrong shape";
  const double residual = Residual(Product(a, x), b, Norm(a) * Norm(x));
  if (residual < 2) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the residual is " << residual << " at order " << a.rows();
}

template <class T>
testing::AssertionResult Solves(const Matrix<T>& a, const Vector<T>& x, const Vector<T>& b) {
  return Solves(a, AsColumn(x), AsColumn(b));
}

// One triangle of A, with `filler` in the other.
template <class T>
Matrix<T> TriangleOf(const Matrix<T>& a, int32_t triangle, double filler = 0) {
  return Tabulate<T>(a.rows(), a.cols(), [&](int32_t i, int32_t j) {
    return (triangle == kTriangleUpper ? i <= j : i >= j) ? a(i, j) : T(filler);
  });
}

template <class T>
Vector<T> Packed(const Matrix<T>& a, int32_t triangle) {
  std::vector<T> packed;
  for (int32_t j = 0; j < a.cols(); ++j) {
    for (int32_t i = 0; i < a.rows(); ++i) {
      if (triangle == kTriangleUpper ? i <= j : i >= j) packed.push_back(a(i, j));
    }
  }
  return packed;
}

template <class T>
using Cluster = std::conditional_t<kIsComplex<T>, CxPackedTriangleCluster, PackedTriangleCluster>;

// The code that an entry point stores when it is given these arguments and the place for it.
template <class Entry, class... Arguments>
ErrorCode CodeOf(Entry entry, const Arguments&... arguments) {
  ErrorCode error = kErrInternal;
  EXPECT_EQ(entry(arguments..., &error), kOk);
  return error;
}

}  // namespace quern::test
