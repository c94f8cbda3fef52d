// Balancing before the reduction to triangular form, and the eigenvectors after it.
// Parlett and Reinsch, Balancing a matrix for calculation of eigenvalues and eigenvectors, Numer. Math. 13, 1969.
// Peters and Wilkinson, Eigenvectors of real and complex matrices by LR and QR triangularizations, ibid. 16, 1970.
// James, Langou and Lowery, On matrix balancing and eigenvector computation, arXiv:1401.5766, 2014.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/general_eigen.h"
#include "linalg/orthogonal.h"

namespace quern {
namespace {

// The binary exponent up to which the sums and the factors of the balancing cannot overflow.
constexpr int32_t kBalancingRange = 1000;

// The weights of the diagonal in the balancing. The thorough one is best for the eigenvalues. But it scales a nearly
// triangular matrix until the iteration neglects elements that the eigenvectors depend on, which the mild one does not.
constexpr double kThoroughBalancing = 0x1p-10;
constexpr double kMildBalancing = 1;

// D magnifies the errors of the vectors by at most the ratio of its elements. Up to this ratio they go unchecked.
constexpr double kHarmlessScaling = 0x1p10;

// Eigenvectors that are taken back through Z together, from the order at which Z no longer stays in the cache.
constexpr int32_t kGroup = 16;
constexpr int32_t kLeastGrouped = 128;

// The residual, relative to A, beyond which an eigenvector is spoilt.
constexpr double kResidualTolerance = 0x1p-33;

// Moves a row with nothing off the diagonal to the bottom, and then such a column to the left, while there is one.
template <class T>
void IsolateEigenvalues(EigenReduction<T>& h) {
  const auto is_bare = [&h](int32_t index, const T* line, int32_t step) {
    for (int32_t i = h.low; i <= h.high; ++i) {
      if (i != index && line[i * step] != 0) return false;
    }
    return true;
  };
  for (int32_t i = h.high; i >= 0 && h.high > 0; --i) {
    if (!is_bare(i, h.Row(i), 1)) continue;
    h.Exchange(i, h.high);
    i = h.high--;
  }
  for (int32_t j = h.low; j <= h.high && h.low < h.high; ++j) {
    if (!is_bare(j, h.Row(0) + j, h.stride)) continue;
    h.Exchange(j, h.low);
    j = h.low++;
  }
}

// A power of two for column i that brings its sum towards that of row i, or 1 if too little is gained.
template <class T>
double BalancingFactor(const EigenReduction<T>& h, int32_t i, double diagonal_weight) {
  double column = 0, row = 0;
  for (int32_t j = h.low; j <= h.high; ++j) {
    if (j == i) continue;
    column += Abs1(h(j, i));
    row += Abs1(h(i, j));
  }
  if (column == 0 || row == 0) return 1;
  const double floor = diagonal_weight * Abs1(h(i, i));
  column = std::max(column, floor);
  row = std::max(row, floor);
  const double before = column + row;
  constexpr double kLargestStep = 0x1p256;
  double factor = 1;
  for (; column < row / 2 && factor < kLargestStep; column *= 4) factor *= 2;
  for (; column >= row * 2 && factor > 1 / kLargestStep; column /= 4) factor /= 2;
  return (column + row) / factor < 0.95 * before ? factor : 1;
}

// The elements outside the block have no say in the factor, and must not grow to dwarf the block. Nor may D overflow.
template <class T>
bool StaysInRange(const EigenReduction<T>& h, int32_t i, double factor) {
  double grown = 0;
  if (factor > 1) {
    for (int32_t j = 0; j < h.low; ++j) grown = std::max(grown, Abs1(h(j, i)) * factor);
  } else {
    grown = LargestPart(h.Row(i) + h.high + 1, h.n - 1 - h.high) / factor;
  }
  return grown < 0x1p400 && std::abs(std::logb(h.scale[i] * factor)) < kBalancingRange;
}

template <class T>
void EqualiseRowsAndColumns(const EigenReduction<T>& h, double diagonal_weight) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t i = h.low; i <= h.high; ++i) {
      const double factor = BalancingFactor(h, i, diagonal_weight);
      if (factor == 1 || !StaysInRange(h, i, factor)) continue;
      changed = true;
      h.scale[i] *= factor;
      for (int32_t j = 0; j < h.n; ++j) {
        if (j == i) continue;
        h(i, j) /= factor;
        h(j, i) *= factor;
      }
    }
  }
}

// The quotient, with `substitute` for a divisor that is zero or as good as zero.
Complex GuardedQuotient(Complex dividend, Complex divisor, double substitute) {
  if (Abs1(divisor) > 0x1p-300 * Abs1(dividend)) return dividend / divisor;
  return dividend == 0 ? 0 : dividend / substitute;
}

// Solves (H − λ)·x = 0 for one eigenvalue λ, from its place on the diagonal upwards.
template <class T>
struct TriangularEigenvector {
  // The eigenvalue's own components are 1, or (·, i) for a conjugate pair that ends at `last`.
  void Run() const {
    int32_t solved = last;
    x[last] = 1;
    if (EndsPair(last)) StartPair(--solved);
    while (solved > 0) {
      const int32_t i = solved - 1;
      if (EndsPair(i)) {
        SolveBlock(i - 1);
        solved -= 2;
      } else {
        x[i] = GuardedQuotient(-KnownTerms(i, solved), h(i, i) - lambda, h.least_pivot);
        solved -= 1;
      }
      // Each repetition of the eigenvalue can multiply the components by 1/ε.
      const double size = std::max(Abs1(x[solved]), Abs1(x[i]));
      if (size > 1e8) MultiplyBy(1 / size, x + solved, last + 1 - solved);
    }
  }

  bool EndsPair(int32_t i) const { return !kIsComplex<T> && h.spectrum[i].im < 0; }

  // Σ H(i, j)·x[j] from column `first` on, in interleaved partial sums, which do not wait for one another.
  Complex KnownTerms(int32_t i, int32_t first) const {
    constexpr int32_t kChains = 4;
    Complex sums[kChains] = {};
    const T* const row = h.Row(i);
    int32_t j = first;
    for (; j + kChains <= last + 1; j += kChains) {
      for (int32_t c = 0; c < kChains; ++c) sums[c] = MulAdd(row[j + c], x[j + c], sums[c]);
    }
    Complex sum = (sums[0] + sums[2]) + (sums[1] + sums[3]);
    for (; j <= last; ++j) sum = MulAdd(row[j], x[j], sum);
    return sum;
  }

  // Either row of the block gives the ratio of the two components; the one with the larger divisor is used.
  void StartPair(int32_t first) const {
    x[last] = {0, 1};
    const T above = h(first, last), below = h(last, first);
    x[first] =
        x[last] * (Abs1(below) > Abs1(above) ? (lambda - h(last, last)) / below : above / (lambda - h(first, first)));
  }

  // Rows i and i + 1 by Cramer's rule, and then whichever of them has the larger coefficient of x[i + 1].
  void SolveBlock(int32_t i) const {
    const Complex upper = h(i, i) - lambda, lower = h(i + 1, i + 1) - lambda;
    const T above = h(i, i + 1), below = h(i + 1, i);
    const Complex first = KnownTerms(i, i + 2), second = KnownTerms(i + 1, i + 2);
    const Complex determinant = (h.spectrum[i] - lambda) * (h.spectrum[i + 1] - lambda);
    const double size = Abs1(upper) + Abs1(above) + Abs1(below) + std::abs(lower.re);
    x[i] = GuardedQuotient(above * second - lower * first, determinant, h.least_pivot * size);
    if (lambda.im == 0) x[i].im = 0;
    x[i + 1] = Abs1(above) > Abs1(lower) ? GuardedQuotient(-first - upper * x[i], above, h.least_pivot)
                                         : GuardedQuotient(-second - below * x[i], lower, h.least_pivot);
  }

  const EigenReduction<T>& h;
  Complex lambda;
  int32_t last;
  Complex* x;
};

// v = D·Z·x with unit length, for `count` vectors x, each n elements after the one before and ending at its `last`.
// Each column of Z is taken once for all of them, while it is in the cache.
template <class T>
void TransformBack(const EigenReduction<T>& h, const Complex* x, const int32_t* last, int32_t count, Complex* v) {
  const int32_t n = h.n;
  int32_t furthest = 0;
  for (int32_t g = 0; g < count; ++g) {
    Complex* const vg = v + int64_t{g} * n;
    std::fill_n(std::copy_n(x + int64_t{g} * n, last[g] + 1, vg), n - 1 - last[g], Complex{0});
    std::fill_n(vg + h.low, h.BlockSize(), Complex{0});
    furthest = std::max(furthest, last[g]);
  }
  for (int32_t k = h.low; k <= std::min(furthest, h.high); ++k) {
    for (int32_t g = 0; g < count; ++g) {
      if (k <= last[g]) AddMultiple(x[int64_t{g} * n + k], h.ColumnOfZ(k), h.BlockSize(), v + int64_t{g} * n + h.low);
    }
  }
  for (int32_t g = 0; g < count; ++g) {
    Complex* const vg = v + int64_t{g} * n;
    ScaleToUnity(vg, n);
    for (int32_t i = h.low; i <= h.high; ++i) vg[i] *= h.scale[i];
    NormaliseLength(vg, n);
  }
}

template <class T>
bool IsStronglyScaled(const EigenReduction<T>& h) {
  const auto [least, greatest] = std::minmax_element(h.scale.data(), h.scale + h.n);
  return *greatest > kHarmlessScaling * *least;
}

// True if A·V = V·diag(values) within the tolerance. `row` has room for n elements.
template <class T>
bool IsEigensystem(const T* a, int32_t n, const Complex* values, const Complex* vectors, Complex* row) {
  const double bound = kResidualTolerance * LargestPart(a, n * n);
  for (int32_t i = 0; i < n; ++i) {
    CxMultiplyArray(vectors + i * n, values, n, row);
    for (int32_t k = 0; k < n; ++k) AddMultiple(-a[i * n + k], vectors + k * n, n, row);
    if (LargestPart(row, n) > bound) return false;
  }
  return true;
}

}  // namespace

template <class T>
ErrorCode EigenReduction<T>::Start(const T* a, int32_t order, bool want_vectors, double diagonal_weight) {
  if (HasNonFinite(a, order * order)) return kErrNonFinite;
  n = order;
  stride = n | 8;  // Columns whose elements are a large power of two apart would share a few sets of the cache.
  low = 0;
  high = n - 1;
  matrix = Scratch<T>(n, stride);
  if (want_vectors) zt = Scratch<T>(n, n);
  origin = Scratch<int32_t>(n);
  scale = Scratch<double>(n);
  spectrum = Scratch<Complex>(n);
  work = Scratch<Complex>(2, n);
  if (!matrix || (want_vectors && !zt) || !origin || !scale || !spectrum || !work) return kErrOutOfMemory;
  for (int32_t i = 0; i < n; ++i) std::fill_n(std::copy_n(a + i * n, n, Row(i)), stride - n, T{});
  if (zt) std::fill_n(zt.data(), n * n, T{});
  std::iota(origin.data(), origin + n, 0);
  std::fill_n(scale.data(), n, 1.0);

  IsolateEigenvalues(*this);
  exponent = ScaleIntoRange(Row(0), n * stride, kBalancingRange);
  EqualiseRowsAndColumns(*this, diagonal_weight);
  exponent += ScaleIntoRange(Row(0), n * stride);
  for (int32_t i = 0; i < n; ++i) spectrum[i] = Row(i)[i];
  return kOk;
}

template <class T>
void EigenReduction<T>::Finish(const T* a, Complex* values, Complex* vectors) const {
  std::copy_n(spectrum.data(), n, values);
  ScaleByPowerOfTwo(values, n, exponent);
  for (int32_t i = 0; i < n; ++i) {
    // An isolated eigenvalue is exact, however far below the others it lies.
    if (i < low || i > high || low == high) values[i] = a[origin[i] * (n + 1)];
  }
  if (!zt) return;

  // Without the room for a group, the eigenvectors are formed one at a time.
  const Scratch<Complex> group = n > kLeastGrouped ? Scratch<Complex>(2 * kGroup, n) : Scratch<Complex>();
  const int32_t capacity = group ? kGroup : 1;
  Complex* const x = group ? group.data() : work.data();
  Complex* const v = group ? group + int64_t{kGroup} * n : work + n;
  int32_t firsts[kGroup], lasts[kGroup];
  for (int32_t j = 0; j < n;) {
    int32_t count = 0;
    for (; count < capacity && j < n; ++count) {
      const bool pair = !kIsComplex<T> && spectrum[j].im > 0;
      firsts[count] = j;
      lasts[count] = pair ? j + 1 : j;
      TriangularEigenvector<T>{*this, spectrum[j], lasts[count], x + int64_t{count} * n}.Run();
      j = lasts[count] + 1;
    }
    TransformBack(*this, x, lasts, count, v);
    for (int32_t g = 0; g < count; ++g) {
      const bool pair = lasts[g] > firsts[g];
      const Complex* const vg = v + int64_t{g} * n;
      for (int32_t i = 0; i < n; ++i) {
        Complex* const row = vectors + origin[i] * n;
        row[firsts[g]] = kIsComplex<T> || pair ? vg[i] : vg[i].re;
        if (pair) row[lasts[g]] = Conj(vg[i]);
      }
    }
  }
}

template <class T>
void EigenReduction<T>::Exchange(int32_t i, int32_t j) const {
  if (i == j) return;
  std::swap_ranges(Row(i), Row(i) + n, Row(j));
  for (int32_t k = 0; k < n; ++k) std::swap(Row(k)[i], Row(k)[j]);
  std::swap(origin[i], origin[j]);
  std::swap(scale[i], scale[j]);
}

template <class T>
double EigenReduction<T>::SumOfMagnitudes(int32_t subdiagonals) const {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = std::max(i - subdiagonals, 0); j < n; ++j) sum += Abs1(Row(i)[j]);
  }
  return sum;
}

template <class T>
ErrorCode GeneralEigen(const T* a, int32_t n, Triangulariser<T> triangularise, Complex* values, Complex* vectors) {
  EigenReduction<T> h;
  QUERN_TRY(h.Start(a, n, vectors != nullptr, kThoroughBalancing));
  QUERN_TRY(triangularise(h));
  if (!vectors || !IsStronglyScaled(h)) {
    h.Finish(a, values, vectors);
    return kOk;
  }

  const Scratch<T> copy = ScratchCopy(a, n, n);
  if (!copy) return kErrOutOfMemory;
  h.Finish(copy, values, vectors);
  if (IsEigensystem(copy.data(), n, values, vectors, h.work)) return kOk;

  QUERN_TRY(h.Start(copy, n, true, kMildBalancing));
  QUERN_TRY(triangularise(h));
  h.Finish(copy, values, vectors);
  return kOk;
}

template struct EigenReduction<double>;
template struct EigenReduction<Complex>;
template decltype(GeneralEigen<double>) GeneralEigen<double>;
template decltype(GeneralEigen<Complex>) GeneralEigen<Complex>;

}  // namespace quern
