// The real general eigenproblem: Hessenberg form by stabilised elimination, then Francis's double-shift QR steps.
// Martin and Wilkinson, Similarity reduction of a general matrix to Hessenberg form, Numer. Math. 12, 1968.
// Martin, Peters and Wilkinson, The QR algorithm for real Hessenberg matrices, ibid. 14, 1970.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "frame/floating.h"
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
    for (int32_t i = m + 1; i <= h.high; ++i) {
      multipliers[i] = std::exchange(h(i, m - 1), 0) / h(m, m - 1);
      if (multipliers[i] != 0) AddMultiple(-multipliers[i], &h(m, m), h.n - m, &h(i, m));
    }
    for (int32_t i = 0; i <= h.high; ++i) h(i, m) += InnerProduct(multipliers + m + 1, &h(i, m + 1), below);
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

// The reflection I − w·vᵀ of kSize adjacent indices, with v[0] = 1.
template <int kSize>
struct SmallReflector {
  SmallReflector(Bulge b, double length)
      : v{1, b.q / (b.p + length), b.r / (b.p + length)}, w{(b.p + length) / length, b.q / length, b.r / length} {}

  // Reflects `count` vectors that are `step` apart, whose elements are `spacing` apart.
  void Apply(double* x, int64_t spacing, int32_t count, int64_t step) const {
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

  // The similarity at index k of the block first … last.
  void Transform(const Reduction& h, int32_t k, int32_t first, int32_t last) const {
    const int32_t top = h.TopRow(first);
    Apply(&h(k, k), h.stride, h.LastColumn(last) - k + 1, 1);
    Apply(&h(top, k), 1, std::min(last, k + 3) - top + 1, h.stride);
    if (h.zt) Apply(h.ColumnOfZ(k), h.n, h.BlockSize(), 1);
  }

  std::array<double, 3> v, w;
};

void DoubleShiftStep(const Reduction& h, int32_t first, int32_t last, ShiftPair shifts) {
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
      SmallReflector<3>(bulge, length).Transform(h, k, first, last);
    } else {
      SmallReflector<2>(bulge, length).Transform(h, k, first, last);
    }
  }
}

// Shifts out of the ordinary, to break a cycle. They are taken about the corner element, which joins `offset`.
ShiftPair ExceptionalShifts(const Reduction& h, int32_t last, double* offset) {
  const double corner = h(last, last);
  *offset += corner;
  for (int32_t i = h.low; i <= last; ++i) h(i, i) -= corner;
  const double size = std::abs(h(last, last - 1)) + std::abs(h(last - 1, last - 2));
  return {0.75 * size, 0.75 * size, -0.4375 * size * size};
}

ErrorCode ReduceToQuasiTriangle(const Reduction& h, double norm) {
  double offset = 0;  // What has been subtracted from the diagonal that is still being worked on.
  for (int32_t last = h.high, first; last >= h.low; last = first - 1) {
    for (int32_t done = 0; (first = SplitOffBlock(h, last, norm)) < last - 1; ++done) {
      if (done == kMaxIterations) return kErrNoConvergence;
      ShiftPair shifts{h(last - 1, last - 1), h(last, last), h(last, last - 1) * h(last - 1, last)};
      if (done > 0 && done % kExceptionalPeriod == 0) shifts = ExceptionalShifts(h, last, &offset);
      DoubleShiftStep(h, first, last, shifts);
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
  return ReduceToQuasiTriangle(h, norm);
}

}  // namespace

ErrorCode EigenValueVector(const double* a, int32_t n, int32_t option, Complex* values, Complex* vectors) {
  if (n < 1) return kErrEmptyInput;
  if (!IsEigenOption(option)) return kErrInvalidSelector;
  if (option == kEigenVectors && !vectors) return kErrMissingInput;
  return GeneralEigen(a, n, Triangularise, values, option == kEigenVectors ? vectors : nullptr);
}

}  // namespace quern
