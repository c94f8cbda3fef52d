// An approximate greatest common divisor. If p = g·u and q = g·v then p·v - q·u = 0, so the cofactors of the least
// degree are a null vector of the smallest Sylvester matrix that has one.
// Corless, Gianni, Trager and Watt, The singular value decomposition for polynomial systems, ISSAC 1995.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "frame/floating.h"
#include "linalg/least_squares.h"
#include "numeric/polynomial.h"
#include "numeric/sylvester.h"

namespace quern {
namespace {

// An input, made monic, and the caller's array for its cofactor. That holds the input itself until a divisor is found.
template <class T>
struct Operand {
  const T* c;
  int32_t length;
  T* cofactor;
  int32_t* cofactor_length;
};

// The matrix whose null vector interleaves the cofactors of q and p, if that of p has this degree.
template <class T>
SylvesterMatrix<T> Interleave(const Operand<T>& p, const Operand<T>& q, int32_t degree) {
  SylvesterMatrix<T> matrix(int64_t{p.length} + degree, int64_t{2} * degree + 2);
  if (!matrix.data) return matrix;
  PlaceShiftedColumns<T>(p.c, p.length, degree + 1, matrix.data, matrix.cols, 2);
  PlaceShiftedColumns<T>(q.c, q.length, degree + 1, matrix.data + 1, matrix.cols, 2);
  return matrix;
}

// The least degree whose matrix is singular to within the tolerance, or else that of p. Each matrix has the columns of
// the one before, so the least singular value never grows. A bisection will do, after a look at the largest matrix.
template <class T>
ErrorCode FindCofactorDegree(const Operand<T>& p, const Operand<T>& q, double tolerance, int32_t* degree) {
  *degree = p.length - 1;
  for (int32_t low = p.length - q.length, trial = *degree - 1; low < *degree; trial = std::midpoint(low, *degree)) {
    const SylvesterMatrix<T> matrix = Interleave(p, q, trial);
    double least;
    QUERN_TRY(matrix.LeastSingularValue(&least));
    if (least <= std::sqrt(matrix.cols) * tolerance) {
      *degree = trial;
    } else {
      low = trial + 1;
    }
  }
  return kOk;
}

// Leaves the cofactors alone if there is no divisor. p is not the shorter of the two.
template <class T>
ErrorCode FindCofactors(const Operand<T>& p, const Operand<T>& q, double tolerance) {
  int32_t degree;
  QUERN_TRY(FindCofactorDegree(p, q, tolerance, &degree));
  if (degree == p.length - 1) return kOk;

  Scratch<T> interleaved(degree + 1, 2);
  if (!interleaved) return kErrOutOfMemory;
  QUERN_TRY(Interleave(p, q, degree).NullVector(interleaved));
  const auto take = [](const T* first, int32_t length, const Operand<T>& operand) {
    StridedCopy(length, first, 2, operand.cofactor, 1);
    PolyMakeMonic(operand.cofactor, length);
    *operand.cofactor_length = length;
  };
  take(interleaved + 1, degree + 1, p);
  take(interleaved, degree + 1 - (p.length - q.length), q);
  return kOk;
}

// The g whose products with both cofactors are nearest to the two inputs, which follow each other from a.c on.
template <class T>
ErrorCode FitDivisor(const Operand<T>& a, const Operand<T>& b, int32_t length, T* g) {
  const int32_t rows = a.length + b.length;
  Scratch<T> matrix(rows, length);
  if (!matrix) return kErrOutOfMemory;
  PolyShiftMatrix<T>(a.cofactor, *a.cofactor_length, matrix, length);
  PolyShiftMatrix<T>(b.cofactor, *b.cofactor_length, matrix + int64_t{a.length} * length, length);
  const ErrorCode status = EqsSetBySVDDri<T>(matrix, rows, length, a.c, 1, g, kDefaultSingularTolerance);
  if (!Failed(status)) PolyMakeMonic(g, length);
  return status;
}

template <class T>
Operand<T> MakeOperand(const T* c, int32_t length, T* monic, T* cofactor, int32_t* cofactor_length) {
  std::copy_n(c, length, monic);
  PolyMakeMonic(monic, length);
  std::copy_n(monic, length, cofactor);
  *cofactor_length = length;
  return {monic, length, cofactor, cofactor_length};
}

}  // namespace

template <class T>
ErrorCode PolyGCD(const T* a, int32_t na, const T* b, int32_t nb, T* g, int32_t* g_length, T* u, int32_t* u_length,
                  T* v, int32_t* v_length, double tolerance) {
  constexpr double kDefaultTolerance = 1e-8;
  if (na < 1 || nb < 1) return kErrEmptyInput;
  if (HasNonFinite(a, na) || HasNonFinite(b, nb)) return kErrInvalidPolynomial;
  if (!(tolerance > 0)) tolerance = kDefaultTolerance;
  na = PolyTrimmedLength(a, na);
  nb = PolyTrimmedLength(b, nb);
  if (na == 0 || nb == 0) return kErrZeroPolynomial;

  // A common power of x is exact, and needs no search.
  const int32_t zeros = std::min(PolyZeroRootCount(a), PolyZeroRootCount(b));
  Scratch<T> monic(int64_t{na} + nb);
  if (!monic) return kErrOutOfMemory;
  const Operand<T> first = MakeOperand<T>(a + zeros, na - zeros, monic, u, u_length);
  const Operand<T> second = MakeOperand<T>(b + zeros, nb - zeros, monic + first.length, v, v_length);
  QUERN_TRY(na >= nb ? FindCofactors(first, second, tolerance) : FindCofactors(second, first, tolerance));

  const int32_t length = first.length - *u_length + 1;
  *g_length = zeros + length;
  *std::fill_n(g, zeros, 0) = 1;
  return length == 1 ? kOk : FitDivisor(first, second, length, g + zeros);
}

template ErrorCode PolyGCD(const double*, int32_t, const double*, int32_t, double*, int32_t*, double*, int32_t*,
                           double*, int32_t*, double);
template ErrorCode PolyGCD(const Complex*, int32_t, const Complex*, int32_t, Complex*, int32_t*, Complex*, int32_t*,
                           Complex*, int32_t*, double);

}  // namespace quern
