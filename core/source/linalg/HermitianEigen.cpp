// The symmetric and the Hermitian eigenproblem: a real tridiagonal form by reflections, then QL iteration.
// Martin, Reinsch and Wilkinson, Householder's tridiagonalization of a symmetric matrix, Numer. Math. 11, 1968.
// Bowdler, Martin, Reinsch and Wilkinson, The QR and QL algorithms for symmetric matrices, ibid.
// Martin and Wilkinson, The implicit QL algorithm, ibid. 12, 1968.
//
// The real form shifts implicitly and the complex form explicitly, which shows in the signs of their vectors.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/block_reflectors.h"
#include "linalg/eigen.h"
#include "linalg/orthogonal.h"
#include "linalg/panel_reductions.h"
#include "linalg/pending_rotations.h"
#include "linalg/products.h"

namespace quern {
namespace {

constexpr int32_t kMaxIterations = 30;

// The diagonal d, the elements e[i] between d[i] and d[i + 1], and the basis in which they hold, one vector a row.
template <class T>
struct Tridiagonal {
  T* Vector(int32_t i) const { return basis + i * n; }

  void Rotate(int32_t i, double c, double s) const {
    if (basis) pending->Rotate(i + 1, i, c, s);
  }

  double Norm() const {
    double norm = 0;
    for (int32_t i = 0; i < n; ++i) norm = std::max(norm, std::abs(d[i]) + std::abs(e[i]));
    return norm;
  }

  int32_t n;
  double *d, *e;
  T* basis;                      // Null if no vectors are wanted.
  PendingRotations<T>* pending;  // What rotates the basis.
};

// B ← H·B·H for the Hermitian matrix of order n whose columns, from the diagonal down, start `step` apart.
template <class T>
void ReflectBothSides(const T* u, int32_t n, T* b, int32_t step, T* p) {
  if (u[0] == 0) return;
  std::fill_n(p, n, T{});
  for (int32_t j = 0; j < n; ++j) {
    const T* const column = b + j * step;
    p[j] += Re(column[0]) * u[j] + InnerProduct(column + 1, u + j + 1, n - 1 - j);
    AddMultiple(u[j], column + 1, n - 1 - j, p + j + 1);
  }
  const double weight = 1 / Re(u[0]);
  MultiplyBy(weight, p, n);
  AddMultiple(-0.5 * weight * Re(InnerProduct(u, p, n)), u, n, p);
  for (int32_t j = 0; j < n; ++j) {
    T* const column = b + j * step - j;
    const T along_u = -Conj(p[j]), along_p = -Conj(u[j]);
    for (int32_t i = j; i < n; ++i) column[i] = MulAdd(along_u, u[i], MulAdd(along_p, p[i], column[i]));
  }
}

// The QL iteration wants the reduction to start from the last row. It runs on the matrix with both indices reversed,
// held by columns one row down in `block`, so that each reflector is left where ExpandReflectors looks for it.
// `block` has n + 4 rows of n elements, `panel` is null or for TridiagonaliseByPanels, and `scratch` is for
// ExpandReflectorsInBlocks. Returns the exponent by which the eigenvalues are to be scaled.
template <class T>
int32_t Tridiagonalise(const T* a, const Tridiagonal<T>& t, T* block, T* panel, T* scratch) {
  const int32_t n = t.n;
  T* const b = block + n;
  T* const product = b + n * n;
  T* const phases = product + n;
  T* const below = phases + n;  // What each reflector of a panel leaves under the diagonal.
  std::fill(block, product, T{});
  for (int32_t i = 0; i < n; ++i) {
    const T* const diagonal = a + (n - 1 - i) * (n + 1);
    b[i * n + i] = Re(*diagonal);
    for (int32_t j = i + 1; j < n; ++j) b[i * n + j] = Conj(diagonal[i - j]);
  }
  const int32_t exponent = ScaleIntoRange(b, n * n);

  // Each column of b, from the diagonal down, is one of M.
  const int32_t start = panel ? TridiagonaliseByPanels(b, n, n, below, panel) : 0;
  phases[0] = 1;
  const auto record = [&](int32_t i, T subdiagonal) {
    t.e[n - 2 - i] = kIsComplex<T> ? Abs(subdiagonal) : Re(subdiagonal);
    phases[i + 1] = kIsComplex<T> && subdiagonal != 0 ? UnitPhase(phases[i] * UnitPhase(subdiagonal)) : 1;
  };
  for (int32_t i = 0; i < start; ++i) record(i, below[i]);
  for (int32_t i = start; i + 1 < n; ++i) {
    T* const u = b + i * n + i + 1;
    const int32_t length = n - 1 - i;
    const bool reflect = kIsComplex<T> || length > 1;
    record(i, reflect ? MakeReflector(u, length, kIsComplex<T> ? 1 : -1) : std::exchange(u[0], 0));
    ReflectBothSides(u, length, u + n, n + 1, product);
  }
  t.e[n - 1] = 0;
  for (int32_t i = 0; i < n; ++i) t.d[n - 1 - i] = Re(b[i * n + i]);
  if (!t.basis) return exponent;

  ExpandReflectorsInBlocks(block, n, n, scratch);
  for (int32_t i = 0; kIsComplex<T> && i < n; ++i) MultiplyBy(phases[i], t.Vector(i), n);
  std::reverse(block, block + n * n);
  return exponent;
}

// How far d[first] lies above the nearer eigenvalue of the leading 2 × 2 block.
template <class T>
double GapToShift(const Tridiagonal<T>& t, int32_t first) {
  const double ratio = (t.d[first + 1] - t.d[first]) / (2 * t.e[first]);
  return t.e[first] / (ratio + WithSignOf(ratio, std::sqrt(ratio * ratio + 1)));
}

void ImplicitStep(const Tridiagonal<double>& t, int32_t first, int32_t last) {
  double* const d = t.d;
  double* const e = t.e;
  double g = d[last] - d[first] + GapToShift(t, first);
  double c = 1, s = 1, moved = 0;
  for (int32_t i = last - 1; i >= first; --i) {
    const double bulge = s * e[i], coupling = c * e[i];
    e[i + 1] = GivensCoefficients(&s, &c, bulge, g);
    t.Rotate(i, c, s);
    const double lower = d[i + 1] - moved, r = (d[i] - lower) * s + 2 * c * coupling;
    moved = s * r;
    d[i + 1] = lower + moved;
    g = c * r - coupling;
  }
  d[first] -= moved;
  e[first] = g;
  e[last] = 0;
}

// An element is negligible beside its neighbours, which keeps the small eigenvalues of a graded matrix accurate. One
// that will not get there is measured against the whole matrix instead.
ErrorCode Diagonalise(const Tridiagonal<double>& t) {
  const double norm = t.Norm();
  for (int32_t first = 0; first < t.n; ++first) {
    for (int32_t done = 0;; ++done) {
      const double floor = kEpsilon * norm * (done < kMaxIterations / 2 ? kEpsilon : 1);
      int32_t last = first;
      for (; last + 1 < t.n; ++last) {
        const double size = std::abs(t.e[last]), neighbours = std::abs(t.d[last]) + std::abs(t.d[last + 1]);
        if (size + neighbours == neighbours || size <= floor) break;
      }
      if (last == first) break;
      if (done == kMaxIterations) return kErrNoConvergence;
      ImplicitStep(t, first, last);
    }
  }
  return kOk;
}

// Returns the shift, which is subtracted from the whole diagonal from `first` on.
double ExplicitStep(const Tridiagonal<Complex>& t, int32_t first, int32_t last) {
  double* const d = t.d;
  double* const e = t.e;
  const double gap = GapToShift(t, first), shift = std::exchange(d[first], gap) - gap;
  for (int32_t i = first + 1; i < t.n; ++i) d[i] -= shift;
  double p = d[last], c = 1, s = 0;
  for (int32_t i = last - 1; i >= first; --i) {
    const double g = c * e[i], h = c * p, previous_sine = s;
    e[i + 1] = previous_sine * GivensCoefficients(&c, &s, p, e[i]);
    t.Rotate(i, c, s);
    p = c * d[i] - s * g;
    d[i + 1] = h + s * (c * g + s * d[i]);
  }
  e[first] = s * p;
  d[first] = c * p;
  return shift;
}

// An element is negligible beside the largest row met so far. The bound starts above zero, lest the iteration work on
// rounding errors that have decayed to subnormal numbers.
ErrorCode Diagonalise(const Tridiagonal<Complex>& t) {
  double negligible = 1e-100 * t.Norm(), offset = 0;
  for (int32_t first = 0; first < t.n; ++first) {
    negligible = std::max(negligible, kEpsilon * (std::abs(t.d[first]) + std::abs(t.e[first])));
    int32_t last = first;
    while (std::abs(t.e[last]) > negligible) ++last;
    for (int32_t done = 0; std::abs(t.e[first]) > negligible; ++done) {
      if (done == kMaxIterations) return kErrNoConvergence;
      offset += ExplicitStep(t, first, last);
    }
    t.d[first] += offset;
  }
  return kOk;
}

template <class T>
void SortAscending(const Tridiagonal<T>& t) {
  for (int32_t i = 0; i < t.n; ++i) {
    const auto least = static_cast<int32_t>(std::min_element(t.d + i, t.d + t.n) - t.d);
    std::swap(t.d[i], t.d[least]);
    if (t.basis && least != i) std::swap_ranges(t.Vector(i), t.Vector(i + 1), t.Vector(least));
  }
}

template <class T>
ErrorCode HermitianEigen(const T* a, int32_t n, int32_t option, double* values, T* vectors) {
  if (n < 1) return kErrEmptyInput;
  if (!IsEigenOption(option)) return kErrInvalidSelector;
  if (HasNonFinite(a, n * n)) return kErrNonFinite;
  const Scratch<T> block(n + 4, n);
  const Scratch<double> off_diagonal(n);
  const bool by_panels = n >= kLeastForTridiagonalPanels;
  const Scratch<T> panel = by_panels ? Scratch<T>(TridiagonalPanelSize(n)) : Scratch<T>();
  if (!block || !off_diagonal || (by_panels && !panel)) return kErrOutOfMemory;

  T* const basis = option == kEigenVectors ? block.data() : nullptr;
  // Without it the vectors would differ in their last bits, so its lack is an error like any other.
  const int64_t expansion_size = basis ? BlockExpansionSize(n, n) : 0;
  const Scratch<T> expansion = expansion_size > 0 ? Scratch<T>(expansion_size) : Scratch<T>();
  if (expansion_size > 0 && !expansion) return kErrOutOfMemory;
  // The scratch of the expansion is free by the time the rotations begin, and holds them back.
  PendingRotations<T> pending(basis, n, n, expansion.data(), expansion_size * int64_t{sizeof(T)});
  const Tridiagonal<T> t{n, values, off_diagonal, basis, &pending};
  const int32_t exponent = Tridiagonalise(a, t, block.data(), panel.data(), expansion.data());
  QUERN_TRY(Diagonalise(t));
  pending.Apply();
  SortAscending(t);
  ScaleByPowerOfTwo(values, n, exponent);
  if (!t.basis) return kOk;
  for (int32_t i = 0; i < n; ++i) NormaliseLength(t.Vector(i), n);
  return Transpose(t.basis, n, n, Destination(a, vectors));
}

}  // namespace

ErrorCode SymEvectorEvalue(const double* a, int32_t n, int32_t option, double* values, double* vectors) {
  return HermitianEigen(a, n, option, values, vectors);
}

ErrorCode CxHermitianEigen(const Complex* a, int32_t n, int32_t option, double* values, Complex* vectors) {
  return HermitianEigen(a, n, option, values, vectors);
}

template <class T>
ErrorCode CheckPosdef(const T* a, int32_t n, int32_t* result) {
  if (n < 1) return kErrEmptyInput;
  *result = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = kIsComplex<T> ? i : i + 1; j < n; ++j) {
      if (a[i * n + j] != Conj(a[j * n + i])) return kOk;
    }
  }
  const Scratch<double> values(n);
  if (!values) return kErrOutOfMemory;
  QUERN_TRY(HermitianEigen<T>(a, n, kEigenValuesOnly, values, nullptr));
  *result = values[0] > kEpsilon * std::abs(values[n - 1]);
  return kOk;
}

template ErrorCode CheckPosdef(const double*, int32_t, int32_t*);
template ErrorCode CheckPosdef(const Complex*, int32_t, int32_t*);

}  // namespace quern
