// Reduction to bidiagonal form by reflections, then implicitly shifted QR sweeps on the bidiagonal.
// Golub and Reinsch, Singular value decomposition and least squares solutions, Numer. Math. 14, 1970.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/block_reflectors.h"
#include "linalg/orthogonal.h"
#include "linalg/panel_bidiagonal.h"
#include "linalg/pending_rotations.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {
namespace {

// The factors of a tall m × n matrix, one vector a row. At first `left` holds the columns of the matrix. A null `right`
// means that no vectors are wanted.
template <class T>
struct Factors {
  T* Left(int32_t i) const { return left + i * m; }
  T* Right(int32_t i) const { return right + i * n; }

  T *left, *right;
  int32_t m, n;
  T* scratch;  // For ExpandReflectorsInBlocks and then for the rotations held back, or null.
  T* panel;    // For ReduceByPanels, or null.
};

// Gives the diagonal d and the superdiagonal e, where e[i] lies above d[i] and e[0] is zero.
template <class T>
void Bidiagonalise(const Factors<T>& factors, T* d, T* e) {
  const int32_t m = factors.m, n = factors.n;
  e[0] = 0;
  for (int32_t i = ReduceByPanels(factors.left, n, m, d, e, factors.right, factors.panel); i < n; ++i) {
    T* const column = factors.Left(i) + i;
    d[i] = MakeReflector(column, m - i);
    const int32_t later = n - 1 - i;
    if (later == 0) break;
    ReflectRows(column, m - i, column + m, later, m);

    T* const row = e + i + 1;  // The part of e that is still free.
    StridedCopy(later, column + m, m, row, 1);
    const T head = MakeReflector(row, later);
    ReflectColumns(row, later, column + m + 1, m - 1 - i, m);
    if (factors.right) StridedConjCopy(later, row, 1, factors.Right(i + 1) + i + 1, 1);
    e[i + 1] = head;
  }
  if (!factors.right) return;
  std::fill_n(factors.right, n, T{});
  ExpandReflectorsInBlocks(factors.right, n, n, factors.scratch);
  ExpandReflectorsInBlocks(factors.left, n, m, factors.scratch);
}

ErrorCode ReduceToRealBidiagonal(const Factors<double>& factors, double* d, double* e) {
  Bidiagonalise(factors, d, e);
  return kOk;
}

// Makes z real, and returns the phase that it has lost. A negative real number keeps its sign.
Complex StripPhase(Complex z, double* real) {
  *real = z.im == 0 ? z.re : Abs(z);
  return z.im == 0 ? 1 : UnitPhase(z);
}

ErrorCode ReduceToRealBidiagonal(const Factors<Complex>& factors, double* d, double* e) {
  const int32_t n = factors.n;
  const Scratch<Complex> diagonal(n), above(n);
  if (!diagonal || !above) return kErrOutOfMemory;
  Bidiagonalise(factors, diagonal.data(), above.data());
  Complex row_phase = 1;
  for (int32_t i = 0; i < n; ++i) {
    const Complex column_phase = Conj(StripPhase(above[i] * Conj(row_phase), e + i));
    row_phase = StripPhase(diagonal[i] * column_phase, d + i);
    if (!factors.right) continue;
    MultiplyBy(column_phase, factors.Right(i), n);
    MultiplyBy(row_phase, factors.Left(i), factors.m);
  }
  return kOk;
}

// Sets the rotation that takes (a, b) to its length, which it returns. Two zeros leave the rotation as it was.
double AimRotation(double a, double b, double* c, double* s) {
  const double length = Pythag(a, b);
  if (length != 0) {
    *c = a / length;
    *s = b / length;
  }
  return length;
}

template <class T>
struct Bidiagonal {
  void RotateLeft(int32_t i, int32_t j, double c, double s) const {
    if (factors.right) left->Rotate(i, j, c, s);
  }
  void RotateRight(int32_t i, int32_t j, double c, double s) const {
    if (factors.right) right->Rotate(i, j, c, s);
  }

  bool IsNegligible(double x) const { return std::abs(x) + norm == norm; }
  bool IsNegligibleAbove(double x) const { return IsNegligible(x) || std::abs(x) <= floor; }

  // The first index of the unreduced block that ends at `last`.
  int32_t SplitOffBlock(int32_t last) const {
    int32_t first = last;
    for (; first > 0 && !IsNegligibleAbove(e[first]); --first) {
      if (IsNegligible(d[first - 1])) {
        CancelAbove(first, last);
        break;
      }
    }
    return first;
  }

  // With a zero before it on the diagonal, e[first] can be chased out along its row.
  void CancelAbove(int32_t first, int32_t last) const {
    double c = 0, s = 1;
    for (int32_t i = first; i <= last; ++i) {
      const double bulge = s * e[i];
      e[i] *= c;
      if (IsNegligible(bulge)) return;
      d[i] = AimRotation(d[i], -bulge, &c, &s);
      RotateLeft(first - 1, i, c, s);
    }
  }

  // (d[first]² − σ²)/d[first], where σ² is Wilkinson's shift from the trailing 2 × 2 block.
  double ShiftedHead(int32_t first, int32_t last) const {
    const double x = d[first], y = d[last - 1], z = d[last], g = e[last - 1], h = e[last];
    const double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
    return ((x - z) * (x + z) + h * (y / (f + WithSignOf(f, std::sqrt(f * f + 1))) - h)) / x;
  }

  void Sweep(int32_t first, int32_t last) const {
    double f = ShiftedHead(first, last), x = d[first];
    double c = 1, s = 1;
    for (int32_t j = first; j < last; ++j) {
      const double bulge = s * e[j + 1], above = c * e[j + 1];
      e[j] = AimRotation(f, bulge, &c, &s);
      RotateRight(j, j + 1, c, s);
      const double g = above * c - x * s, y = d[j + 1] * c;
      d[j] = AimRotation(x * c + above * s, d[j + 1] * s, &c, &s);
      RotateLeft(j, j + 1, c, s);
      f = c * g + s * y;
      x = c * y - s * g;
    }
    e[first] = 0;
    e[last] = f;
    d[last] = x;
  }

  Factors<T> factors;
  PendingRotations<T>* left;
  PendingRotations<T>* right;
  double *d, *e;
  double norm;
  double floor = 0;  // Below it an element above the diagonal is negligible too.
};

// Between two equal values the last element above the diagonal can settle a few rounding errors of the whole
// bidiagonal above zero: Wilkinson's shift is then exact, and no sweep makes it smaller. A value that takes more passes
// than most is therefore let go at that level.
constexpr int32_t kPassesBeforeFloor = 5;
constexpr double kFloor = 8 * kEpsilon;

// The values share NUM_ITERS_DIAG − 1 passes each, and one may take up to ten times that. Where a bidiagonal falls
// by twelve decades or so from top to bottom, Wilkinson's shift from the bottom is lost beside the top, and the
// sweeps bring the last element above the diagonal down only slowly, but all of them together: the first value
// then takes more than its share, and those after it take almost none.
constexpr int32_t kMostPassesOfOne = 10 * (NUM_ITERS_DIAG - 1);

// The rotations wait in the scratch memory, half of it for each side.
template <class T>
ErrorCode Diagonalise(const Factors<T>& factors, double* d, double* e) {
  const int64_t half = factors.scratch ? BlockExpansionSize(factors.n, factors.m) * int64_t{sizeof(T)} / 2 : 0;
  T* const second_half = factors.scratch ? factors.scratch + half / int64_t{sizeof(T)} : nullptr;
  PendingRotations<T> left(factors.left, factors.n, factors.m, factors.scratch, half);
  PendingRotations<T> right(factors.right, factors.n, factors.n, second_half, half);
  Bidiagonal<T> bidiagonal{factors, &left, &right, d, e, 0};
  for (int32_t i = 0; i < factors.n; ++i) bidiagonal.norm = std::max(bidiagonal.norm, std::abs(d[i]) + std::abs(e[i]));
  int64_t passes_left = int64_t{NUM_ITERS_DIAG - 1} * factors.n;
  for (int32_t last = factors.n - 1; last >= 0; --last) {
    bidiagonal.floor = 0;
    for (int32_t pass = 1, first; (first = bidiagonal.SplitOffBlock(last)) < last; ++pass) {
      if (pass > kMostPassesOfOne || passes_left == 0) return kErrNoConvergence;
      --passes_left;
      if (pass == kPassesBeforeFloor) bidiagonal.floor = kFloor * bidiagonal.norm;
      bidiagonal.Sweep(first, last);
    }
    if (d[last] < 0 && factors.right) right.Negate(last);
    d[last] = std::abs(d[last]);
  }
  left.Apply();
  right.Apply();
  return kOk;
}

// An exchange sort, which fixes the order of equal values. The sweeps leave few values out of place.
template <class T>
void SortDescending(const Factors<T>& factors, double* s) {
  for (int32_t i = 0; i < factors.n; ++i) {
    for (int32_t j = i + 1; j < factors.n; ++j) {
      if (s[i] >= s[j]) continue;
      std::swap(s[i], s[j]);
      if (!factors.right) continue;
      std::swap_ranges(factors.Left(i), factors.Left(i + 1), factors.Left(j));
      std::swap_ranges(factors.Right(i), factors.Right(i + 1), factors.Right(j));
    }
  }
}

}  // namespace

// Stored as rows, the conjugate of A yields the conjugates of its vectors, which are the rows of Uᴴ and Vᴴ. A wide
// matrix is treated as its conjugate transpose, with the factors exchanged.
template <class T>
ErrorCode FindSingularSystem(const T* a, SingularSystem<T>* system, double* work) {
  const int32_t m = system->m, n = system->n;
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  const auto factors = m >= n ? Factors<T>{system->uh, system->vh, m, n, system->scratch, system->panel}
                              : Factors<T>{system->vh, system->uh, n, m, system->scratch, system->panel};
  if (m < n) {
    std::copy_n(a, m * n, factors.left);
  } else if (factors.left != a) {
    ConjTranspose(a, m, n, factors.left);
  } else {
    ConjTransposeByCycles(factors.left, m, n);
  }
  system->exponent = ScaleIntoRange(factors.left, m * n);
  QUERN_TRY(ReduceToRealBidiagonal(factors, system->s, work));
  QUERN_TRY(Diagonalise(factors, system->s, work));
  SortDescending(factors, system->s);
  return kOk;
}

template ErrorCode FindSingularSystem(const double*, SingularSystem<double>*, double*);
template ErrorCode FindSingularSystem(const Complex*, SingularSystem<Complex>*, double*);

}  // namespace quern
