// Matrix arithmetic that shares no code with the library, the measures by which a decomposition is judged, and the
// matrices to try it on.

#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "linalg/lapack_support.h"
#include "quern/linalg.h"
#include "support/test.h"

namespace quern::test {

// For TYPED_TEST_SUITE. A typed test picks its export with Twin<T>(LU_head, CxLU_head).
using RealAndComplex = testing::Types<double, Complex>;

// The matrix of element(i, j).
template <class T, class Element>
Matrix<T> Tabulate(int32_t rows, int32_t cols, Element element) {
  Matrix<T> a(rows, cols);
  T* next = a.begin();
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) *next++ = element(i, j);
  }
  return a;
}

template <class T = double>
Matrix<T> Identity(int32_t n) {
  return Tabulate<T>(n, n, [](int32_t i, int32_t j) { return i == j ? 1.0 : 0.0; });
}

template <class T>
Matrix<T> Diagonal(const Vector<T>& x) {
  return Tabulate<T>(x.size(), x.size(), [&](int32_t i, int32_t j) { return i == j ? x[i] : T{}; });
}

template <class T>
Matrix<T> AsColumn(const Vector<T>& x) {
  return Tabulate<T>(x.size(), 1, [&](int32_t i, int32_t) { return x[i]; });
}

// The same values as elements of type T.
template <class T, class From, int Rank>
Array<T, Rank> As(const Array<From, Rank>& a) {
  Array<T, Rank> converted(a.dims());
  std::copy(a.begin(), a.end(), converted.begin());
  return converted;
}

template <class T>
Matrix<T> Transposed(const Matrix<T>& a) {
  return Tabulate<T>(a.cols(), a.rows(), [&](int32_t i, int32_t j) { return a(j, i); });
}

template <class T>
Matrix<T> Adjoint(const Matrix<T>& a) {
  return Tabulate<T>(a.cols(), a.rows(), [&](int32_t i, int32_t j) { return Conj(a(j, i)); });
}

template <class T, int Rank, class Factor>
Array<T, Rank> Scaled(Array<T, Rank> a, Factor factor) {
  for (T& element : a) element = element * factor;
  return a;
}

template <class T>
Matrix<T> Sum(const Matrix<T>& a, const Matrix<T>& b) {
  assert(a.dims() == b.dims());
  return Tabulate<T>(a.rows(), a.cols(), [&](int32_t i, int32_t j) { return a(i, j) + b(i, j); });
}

template <class T>
Matrix<T> Difference(const Matrix<T>& a, const Matrix<T>& b) {
  return Sum(a, Scaled(b, -1.0));
}

// The product of two or more matrices, from the left.
template <class T, class... More>
Matrix<T> Product(const Matrix<T>& a, const Matrix<T>& b, const More&... more) {
  assert(a.cols() == b.rows());
  // A row of B at a time, which keeps large orders to seconds; each element is still summed over k in order.
  const int32_t inner = a.cols(), cols = b.cols();
  Matrix<T> product(a.rows(), cols);
  for (int32_t i = 0; i < a.rows(); ++i) {
    T* const row = product.data() + int64_t{i} * cols;
    for (int32_t k = 0; k < inner; ++k) {
      const T factor = a(i, k), *const other = b.data() + int64_t{k} * cols;
      for (int32_t j = 0; j < cols; ++j) row[j] += factor * other[j];
    }
  }
  if constexpr (sizeof...(more) == 0) {
    return product;
  } else {
    return Product(product, more...);
  }
}

// True if every element below the diagonal and the first `subdiagonals` under it is exactly zero.
template <class T>
bool IsZeroBelow(const Matrix<T>& a, int32_t subdiagonals) {
  return a ==
         Tabulate<T>(a.rows(), a.cols(), [&](int32_t i, int32_t j) { return i - j > subdiagonals ? T{} : a(i, j); });
}

// The Frobenius norm, at any scale. An element that is not finite makes it +∞.
template <class T, int Rank>
double Norm(const Array<T, Rank>& a) {
  double norm = 0;
  for (const T element : a) norm = std::hypot(norm, Distance(element, T{}));
  return norm;
}

// ‖actual − expected‖ in units of n·ε·scale, for the larger dimension n; +∞ for unlike shapes and for NaN.
template <class T>
double Residual(const Matrix<T>& actual, const Matrix<T>& expected, double scale) {
  if (actual.dims() != expected.dims()) return iDInf;
  const double error = Norm(Difference(actual, expected));
  if (error == 0) return 0;
  return std::isfinite(error) && std::isfinite(scale)
             ? error / scale / (std::max(expected.rows(), expected.cols()) * kEpsilon)
             : iDInf;
}

template <class T>
double Residual(const Matrix<T>& actual, const Matrix<T>& expected) {
  return Residual(actual, expected, Norm(expected));
}

// ‖Qᴴ·Q − I‖ in units of n·ε, for columns of length n.
template <class T>
double Orthogonality(const Matrix<T>& q) {
  return Norm(Difference(Product(Adjoint(q), q), Identity<T>(q.cols()))) / (q.rows() * kEpsilon);
}

// What a backward stable method keeps both measures below.
inline constexpr double kResidualBound = 10;

template <class T>
struct MatrixKind {
  std::string name;
  Matrix<T> a;
  int32_t rank;
};

// Square matrices that are easy, singular, defective and near the ends of the range.
template <class T>
std::vector<MatrixKind<T>> SquareKinds() {
  Random random;
  const auto jordan = [](int32_t i, int32_t j) { return j == i ? 2.0 : j == i + 1 ? 1.0 : 0.0; };
  return {
      {"1 x 1", random.Values<T>(1, 1), 1},
      {"2 x 2", random.Values<T>(2, 2), 2},
      {"random 7", random.Values<T>(7, 7), 7},
      {"random 37", random.Values<T>(37, 37), 37},
      {"rank 3", Product(random.Values<T>(9, 3), Random(2).Values<T>(3, 9)), 3},
      {"zero", Matrix<T>(4, 4), 0},
      {"ones", Tabulate<T>(44, 44, [](int32_t, int32_t) { return 1.0; }), 1},
      {"Jordan block", Tabulate<T>(25, 25, jordan), 25},
      {"huge", Scaled(random.Values<T>(6, 6), 1e160), 6},
      {"tiny", Scaled(random.Values<T>(6, 6), 1e-160), 6},
  };
}

// Orders from which reflectors are applied in blocks: random, graded over twelve decades from corner to corner, of
// rank 20, and a random one large enough for the rotations of the vectors to go by strips of columns.
template <class T>
std::vector<MatrixKind<T>> BlockedKinds() {
  Random random(5);
  std::vector<MatrixKind<T>> kinds;
  for (const int32_t n : {128, 161}) {
    const Matrix<T> a = random.Values<T>(n, n);
    kinds.push_back({"random " + std::to_string(n), a, n});
    kinds.push_back(
        {"graded " + std::to_string(n),
         Tabulate<T>(n, n, [&](int32_t i, int32_t j) { return a(i, j) * std::pow(10.0, -6.0 * (i + j) / n); }), n});
  }
  kinds.push_back({"rank 20", Product(random.Values<T>(130, 20), random.Values<T>(20, 130)), 20});
  kinds.push_back({"random 371", random.Values<T>(371, 371), 371});
  return kinds;
}

// The same, and oblong ones.
template <class T>
std::vector<MatrixKind<T>> MatrixKinds() {
  Random random(3);
  std::vector<MatrixKind<T>> kinds = SquareKinds<T>();
  const MatrixKind<T> tall_kinds[] = {
      {"vector", random.Values<T>(5, 1), 1},
      {"random", random.Values<T>(41, 19), 19},
      {"rank 2", Product(random.Values<T>(11, 2), Random(4).Values<T>(2, 6)), 2},
  };
  for (const auto& tall : tall_kinds) {
    kinds.push_back({"tall " + tall.name, tall.a, tall.rank});
    kinds.push_back({"wide " + tall.name, Adjoint(tall.a), tall.rank});
  }
  return kinds;
}

}  // namespace quern::test
