// The real general eigenproblem: Hessenberg form by stabilised elimination, then Francis's double-shift QR steps.
// Martin and Wilkinson, Similarity reduction of a general matrix to Hessenberg form, Numer. Math. 12, 1968.
// Martin, Peters and Wilkinson, The QR algorithm for real Hessenberg matrices, ibid. 14, 1970.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/eigen.h"
#include "linalg/general_eigen.h"
#include "linalg/orthogonal.h"

namespace quern {
namespace {

using Reduction = EigenReduction<double>;

constexpr int32_t kMaxIterations = 40;
constexpr int32_t kExceptionalPeriod = 10;

// Brings the largest element of column m − 1 to the subdiagonal. The exchange joins P, so Z stays a lower triangle.
void ChoosePivot(const Reduction& h, int32_t m) {
  int32_t pivot = m;
  for (int32_t i = m + 1; i <= h.high; ++i) {
    if (std::abs(h(i, m - 1)) > std::abs(h(pivot, m - 1))) pivot = i;
  }
  h.Exchange(m, pivot);
  for (int32_t j = h.low; h.zt && j < m; ++j) std::swap(h.zt[j * h.n + m], h.zt[j * h.n + pivot]);
}

void ReduceToHessenberg(const Reduction& h) {
  double* const multipliers = Parts(h.work.data());
  for (int32_t m = h.low + 1; m < h.high; ++m) {
    ChoosePivot(h, m);
    if (h(m, m - 1) == 0) continue;
    const int32_t below = h.high - m;
    for (int32_t i = m + 1; i <= h.high; ++i) multipliers[i] = std::exchange(h(i, m - 1), 0) / h(m, m - 1);
    // Each row below m takes its elimination and then its part of the column operation while it is in the cache. Row
    // m takes its part last, since every elimination reads it.
    for (int32_t i = m + 1; i <= h.high; ++i) {
      if (multipliers[i] != 0) AddMultiple(-multipliers[i], &h(m, m), h.n - m, &h(i, m));
      h(i, m) += InnerProduct(multipliers + m + 1, &h(i, m + 1), below);
    }
    for (int32_t i = 0; i <= m; ++i) h(i, m) += InnerProduct(multipliers + m + 1, &h(i, m + 1), below);
    if (h.zt) std::copy_n(multipliers + m + 1, below, h.zt + m * h.n + m + 1);
  }
  for (int32_t i = 0; h.zt && i < h.n; ++i) h.zt[i * h.n + i] = 1;
}

// The first index of the unreduced block that ends at `last`.
int32_t SplitOffBlock(const Reduction& h, int32_t last, double norm) {
  for (int32_t i = last; i > h.low; --i) {
    const double neighbours = std::abs(h(i - 1, i - 1)) + std::abs(h(i, i));
    if (std::abs(h(i, i - 1)) <= std::max(kEpsilon * (neighbours == 0 ? norm : neighbours), Reduction::kNegligible)) {
      h(i, i - 1) = 0;
      return i;
    }
  }
  return h.low;
}

// Two shifts, as the eigenvalues of a 2 × 2 matrix with this diagonal and this product of the other two elements.
struct ShiftPair {
  double upper, lower, product;
};

// The three elements that a reflection takes to the first axis.
struct Bulge {
  // Divides by the sum of the magnitudes, and returns that.
  double Normalise() {
    const double size = std::abs(p) + std::abs(q) + std::abs(r);
    if (size != 0) *this = {p / size, q / size, r / size};
    return size;
  }

  double p, q, r;
};

// A positive multiple of the first column of (H − σ₁)·(H − σ₂) / H(m + 1, m), for the block that starts at m.
Bulge FirstColumn(const Reduction& h, int32_t m, ShiftPair shifts) {
  const double lower = shifts.lower - h(m, m), upper = shifts.upper - h(m, m);
  const double sign = UnitPhase(h(m + 1, m)), size = std::abs(h(m + 1, m));
  Bulge bulge{(lower * upper - shifts.product) * sign + h(m, m + 1) * size,
              (h(m + 1, m + 1) - h(m, m) - lower - upper) * size, h(m + 2, m + 1) * size};
  bulge.Normalise();
  return bulge;
}

// Two small subdiagonal elements in succession let the step start at m, inside the block.
bool CanStartAt(const Reduction& h, int32_t m, Bulge bulge) {
  const double diagonal = std::abs(h(m - 1, m - 1)) + std::abs(h(m, m)) + std::abs(h(m + 1, m + 1));
  return std::abs(h(m, m - 1)) * (std::abs(bulge.q) + std::abs(bulge.r)) <= kEpsilon * std::abs(bulge.p) * diagonal;
}

using Triple = std::array<double, 3>;

// Reflects by I − w·vᵀ, with v[0] = 1, `count` vectors of kSize elements that are `step` apart, whose elements are
// `spacing` apart.
template <int kSize>
void ReflectAdjacent(const Triple& v, const Triple& w, double* x, int64_t spacing, int32_t count, int64_t step) {
  const auto [v0, v1, v2] = v;
  const auto [w0, w1, w2] = w;
  for (int32_t i = 0; i < count; ++i) {
    double* const element = x + i * step;
    double sum = std::fma(v1, element[spacing], element[0]);
    if constexpr (kSize == 3) {
      sum = std::fma(v2, element[2 * spacing], sum);
      element[2 * spacing] = std::fma(-w2, sum, element[2 * spacing]);
    }
    element[spacing] = std::fma(-w1, sum, element[spacing]);
    element[0] = std::fma(-w0, sum, element[0]);
  }
}

// ReflectAdjacent for `count` adjacent vectors, whose elements lie in the rows x, x + spacing, …. Told apart, the
// rows are reflected a vector of lanes at a time.
template <int kSize>
void ReflectAlongRows(const Triple& v, const Triple& w, double* x, int64_t spacing, int32_t count) {
  const auto [v0, v1, v2] = v;
  const auto [w0, w1, w2] = w;
  double* __restrict const first = x;
  double* __restrict const second = x + spacing;
  double* __restrict const third = kSize == 3 ? x + 2 * spacing : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    double sum = std::fma(v1, second[i], first[i]);
    if constexpr (kSize == 3) {
      sum = std::fma(v2, third[i], sum);
      third[i] = std::fma(-w2, sum, third[i]);
    }
    second[i] = std::fma(-w1, sum, second[i]);
    first[i] = std::fma(-w0, sum, first[i]);
  }
}

// A reflection of ReflectAdjacent at index k.
struct HeldReflection {
  int32_t k, size;
  Triple v, w;
};

// Below this many elements H stays in the cache next to one core, and its columns are reflected at once.
constexpr int64_t kLeastHeldBack = int64_t{1} << 17;

// The columns that a double-shift step reflects, on the rows above its bulge. No later reflection of the step reads
// those rows, so the step ends before they are reflected, and they then take all its reflections a few rows at a time
// while those stay in the cache, not a column of the whole matrix at a time. Each element still meets the same
// reflections in the same order.
class PendingColumns {
 public:
  // Holds nothing for an H that fits in the cache.
  explicit PendingColumns(const Reduction& h)
      : h_(h),
        capacity_(int64_t{h.n} * h.stride > kLeastHeldBack ? h.n : 0),
        held_(capacity_ > 0 ? Scratch<HeldReflection>(capacity_) : Scratch<HeldReflection>()) {}

  // True if there was no memory.
  bool missing() const { return capacity_ > 0 && !held_; }

  bool holding() const { return capacity_ > 0; }

  // Columns k … k + size − 1 of the rows from `top` to k.
  void Reflect(int32_t k, int32_t size, const Triple& v, const Triple& w) { held_[count_++] = {k, size, v, w}; }

  // Applies what is held to the rows from `top` on.
  void Apply(int32_t top) {
    if (count_ == 0) return;
    const int32_t bottom = held_[count_ - 1].k;
    for (int32_t first = top; first <= bottom; first += kRows) {
      const int32_t last = std::min(first + kRows - 1, bottom);
      for (int32_t i = 0; i < count_; ++i) {
        const HeldReflection& t = held_[i];
        if (t.k < first) continue;
        const int32_t rows = std::min(last, t.k) - first + 1;
        if (t.size == 3) {
          ReflectAdjacent<3>(t.v, t.w, &h_(first, t.k), 1, rows, h_.stride);
        } else {
          ReflectAdjacent<2>(t.v, t.w, &h_(first, t.k), 1, rows, h_.stride);
        }
      }
    }
    count_ = 0;
  }

 private:
  // Rows at a time: their cache lines stay in the first level of the cache from one reflection to the next.
  static constexpr int32_t kRows = 32;

  const Reduction& h_;
  int32_t capacity_;
  Scratch<HeldReflection> held_;
  int32_t count_ = 0;
};

// The reflection I − w·vᵀ of kSize adjacent indices, with v[0] = 1.
template <int kSize>
struct SmallReflector {
  SmallReflector(Bulge b, double length)
      : v{1, b.q / (b.p + length), b.r / (b.p + length)}, w{(b.p + length) / length, b.q / length, b.r / length} {}

  // The similarity at index k of the block first … last.
  void Transform(const Reduction& h, int32_t k, int32_t first, int32_t last, PendingColumns& columns) const {
    ReflectAlongRows<kSize>(v, w, &h(k, k), h.stride, h.LastColumn(last) - k + 1);
    int32_t top = h.TopRow(first);
    if (columns.holding()) {
      columns.Reflect(k, kSize, v, w);
      top = k + 1;
    }
    ReflectAdjacent<kSize>(v, w, &h(top, k), 1, std::min(last, k + 3) - top + 1, h.stride);
    if (h.zt) ReflectAlongRows<kSize>(v, w, h.ColumnOfZ(k), h.n, h.BlockSize());
  }

  Triple v, w;
};

// Rotates the block at i, whose eigenvector is (along, H(i + 1, i)), into a triangle.
void TriangulariseBlock(const Reduction& h, int32_t i, double along) {
  const double length = Pythag(along, h(i + 1, i));
  const double c = along / length, s = h(i + 1, i) / length;
  RotatePair(c, s, &h(i, i), &h(i + 1, i), h.n - i);
  for (int32_t row = 0; row <= i + 1; ++row) RotatePair(c, s, &h(row, i), &h(row, i + 1), 1);
  RotatePair(c, s, h.ColumnOfZ(i), h.ColumnOfZ(i + 1), h.BlockSize());
}

// Takes the eigenvalues of the 2 × 2 block at i, whose diagonal lacks `offset`.
void AcceptBlock(const Reduction& h, int32_t i, double offset) {
  const double half_gap = (h(i, i) - h(i + 1, i + 1)) / 2, product = h(i + 1, i) * h(i, i + 1);
  const double discriminant = half_gap * half_gap + product, root = std::sqrt(std::abs(discriminant));
  h(i, i) += offset;
  const double corner = h(i + 1, i + 1) += offset;
  if (discriminant < 0) {
    h.spectrum[i] = {corner + half_gap, root};
    h.spectrum[i + 1] = Conj(h.spectrum[i]);
    return;
  }
  const double far = half_gap + WithSignOf(half_gap, root);
  h.spectrum[i] = corner + far;
  h.spectrum[i + 1] = far == 0 ? corner : corner - product / far;
  if (h.zt) TriangulariseBlock(h, i, far);
}

void DoubleShiftStep(const Reduction& h, int32_t first, int32_t last, ShiftPair shifts, PendingColumns& columns) {
  int32_t start = last - 2;
  Bulge bulge = FirstColumn(h, start, shifts);
  while (start > first && !CanStartAt(h, start, bulge)) bulge = FirstColumn(h, --start, shifts);
  if (start > first) h(start, start - 1) = -h(start, start - 1);

  for (int32_t k = start; k < last; ++k) {
    const bool three = k + 2 <= last;
    double size = 1;
    if (k > start) {
      bulge = {h(k, k - 1), std::exchange(h(k + 1, k - 1), 0), three ? std::exchange(h(k + 2, k - 1), 0) : 0};
      size = bulge.Normalise();
      if (size == 0) continue;
    }
    const double length = WithSignOf(bulge.p, std::sqrt(bulge.p * bulge.p + bulge.q * bulge.q + bulge.r * bulge.r));
    if (k > start) h(k, k - 1) = -length * size;
    if (three) {
      SmallReflector<3>(bulge, length).Transform(h, k, first, last, columns);
    } else {
      SmallReflector<2>(bulge, length).Transform(h, k, first, last, columns);
    }
  }
  columns.Apply(h.TopRow(first));
}

// Shifts out of the ordinary, to break a cycle. They are taken about the corner element, which joins `offset`.
ShiftPair ExceptionalShifts(const Reduction& h, int32_t last, double* offset) {
  const double corner = h(last, last);
  *offset += corner;
  for (int32_t i = h.low; i <= last; ++i) h(i, i) -= corner;
  const double size = std::abs(h(last, last - 1)) + std::abs(h(last - 1, last - 2));
  return {0.75 * size, 0.75 * size, -0.4375 * size * size};
}

ErrorCode ReduceToQuasiTriangle(const Reduction& h, double norm, PendingColumns& columns) {
  double offset = 0;  // What has been subtracted from the diagonal that is still being worked on.
  for (int32_t last = h.high, first; last >= h.low; last = first - 1) {
    for (int32_t done = 0; (first = SplitOffBlock(h, last, norm)) < last - 1; ++done) {
      if (done == kMaxIterations) return kErrNoConvergence;
      ShiftPair shifts{h(last - 1, last - 1), h(last, last), h(last, last - 1) * h(last - 1, last)};
      if (done > 0 && done % kExceptionalPeriod == 0) shifts = ExceptionalShifts(h, last, &offset);
      DoubleShiftStep(h, first, last, shifts, columns);
    }
    if (first == last) {
      h.spectrum[last] = h(last, last) += offset;
    } else {
      AcceptBlock(h, first, offset);
    }
  }
  return kOk;
}

ErrorCode Triangularise(Reduction& h) {
  ReduceToHessenberg(h);
  const double norm = h.SumOfMagnitudes(1);
  h.least_pivot = kEpsilon * norm;
  PendingColumns columns(h);
  if (columns.missing()) return kErrOutOfMemory;
  return ReduceToQuasiTriangle(h, norm, columns);
}

}  // namespace

ErrorCode EigenValueVector(const double* a, int32_t n, int32_t option, Complex* values, Complex* vectors) {
  if (n < 1) return kErrEmptyInput;
  if (!IsEigenOption(option)) return kErrInvalidSelector;
  if (option == kEigenVectors && !vectors) return kErrMissingInput;
  return GeneralEigen(a, n, Triangularise, values, option == kEigenVectors ? vectors : nullptr);
}

}  // namespace quern
