// The exponential by scaling and squaring around a diagonal Padé approximant, good to about 4e-8.
// Moler and Van Loan, Nineteen dubious ways to compute the exponential of a matrix, SIAM Review 20, 1978, method 3.

#include <algorithm>
#include <utility>

#include "frame/memory.h"
#include "linalg/least_squares.h"
#include "linalg/lu.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "quern/linalg.h"

namespace quern {
namespace {

constexpr double kPadeTolerance = 1e-8;

// From here on the power of two that scales the norm below 1 is no double.
constexpr double kNormLimit = 0x1p1023;

double Exp(double x) { return std::exp(x); }

// Replaces X by its Padé approximant (E − O)⁻¹·(E + O) of the given degree. E has the even powers of X and O the odd
// ones, so both come from the powers of X². `work` has room for five matrices.
template <class T>
ErrorCode Pade(T* x, int32_t n, int32_t degree, T* work) {
  const int32_t count = n * n;
  T *const even = work, *const odd_over_x = even + count, *const square = odd_over_x + count;
  T *power = square + count, *spare = power + count;
  std::fill_n(work, 2 * count, T(0));
  ShiftDiagonal(even, n, 1);
  ShiftDiagonal(odd_over_x, n, 0.5);
  MatrixMul(x, x, n, n, n, square);
  std::copy_n(square, count, power);

  double coefficient = 0.5;
  for (int32_t k = 2; k <= degree; ++k) {
    if (k > 2 && k % 2 == 0) {
      MatrixMul(power, square, n, n, n, spare);
      std::swap(power, spare);
    }
    coefficient = coefficient * (degree - k + 1) / (k * (2 * degree - k + 1));
    T* const sum = k % 2 == 0 ? even : odd_over_x;
    MatrixAddScaled(sum, power, n, sum, coefficient);
  }

  T *const odd = spare, *const numerator = power, *const denominator = square;
  MatrixMul(x, odd_over_x, n, n, n, odd);
  MatrixAddScaled(even, odd, n, numerator, 1);
  MatrixAddScaled(even, odd, n, denominator, -1);
  QUERN_TRY(InvMatrixLUDri(denominator, n, nullptr));
  return MatrixMul(denominator, numerator, n, n, n, x);
}

}  // namespace

// The error of degree q is bounded by 2^(3 − 2q)·q!²/((2q)!·(2q + 1)!), which underflows at q = 70 or so.
int32_t ExpPadeOrder(double tolerance, double norm) {
  const double allowed = tolerance / (norm * std::exp(norm));
  int32_t degree = 1;
  for (double bound = 1.0 / 6; bound > 0 && bound * std::exp(bound) > allowed;) {
    ++degree;
    bound /= 16 * (4 * degree * degree - 1);
  }
  return degree;
}

template <class T>
ErrorCode MatrixExp(T* a, int32_t n) {
  int32_t is_diagonal;
  QUERN_TRY(IsDiagonal(a, n, &is_diagonal, 0));
  if (is_diagonal) {
    for (int32_t i = 0; i < n; ++i) a[i * n + i] = Exp(a[i * n + i]);
    return kOk;
  }

  const AlignedScratch<T> work(5, n, n);
  if (!work) return kErrOutOfMemory;
  double norm;
  QUERN_TRY(MatrixNorm(a, n, n, kNormInfinity, &norm));
  if (norm >= kNormLimit) return kErrNonFinite;
  const int32_t squarings = norm < 1 ? 0 : std::ilogb(norm) + 1;
  MatrixDivScalar(a, n, a, std::ldexp(1.0, squarings));
  QUERN_TRY(Pade(a, n, ExpPadeOrder(kPadeTolerance, norm), work.data()));

  T *power = a, *next = work;
  for (int32_t i = 0; i < squarings; ++i) {
    MatrixMul(power, power, n, n, n, next);
    std::swap(power, next);
  }
  CopyToDestination(power, n * n, a);
  return kOk;
}

template decltype(MatrixExp<double>) MatrixExp<double>;
template decltype(MatrixExp<Complex>) MatrixExp<Complex>;

}  // namespace quern
