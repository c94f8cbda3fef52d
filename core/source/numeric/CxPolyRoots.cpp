// All roots of a complex polynomial, by Newton's method with step control and deflation. The search for a root starts
// inside the smallest one and goes downhill in |p|, so the roots tend to come in the order that keeps deflation stable.
// K. Madsen, A root-finding algorithm based on Newton's method, BIT 13 (1973).

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "numeric/polynomial.h"

namespace quern {
namespace {

constexpr double kRootTolerance = 1e-10;
constexpr int32_t kMaxSteps = 10'000;

// A turn halves the step, so after this many any step is zero.
constexpr int32_t kMaxUsefulTurns = 2100;

// Factors that turn a step aside, which leads out of a saddle and off the real axis.
constexpr Complex kTurnAside{0.8, 0.6};
constexpr Complex kQuarterAside{0.2, 0.15};
constexpr Complex kHalfBackAside{-0.4, -0.3};

// The search for one root of a polynomial of degree 3 or more.
class RootSearch {
 public:
  RootSearch(const Complex* w, int32_t degree, int32_t max_turns)
      : w_(w),
        degree_(degree),
        max_turns_(std::min(max_turns, kMaxUsefulTurns)),
        noise_(16 * (degree - 1.0) * Abs(w[0]) * kRootTolerance) {}

  ErrorCode Find(Complex* root) {
    Next next = Start();
    for (int32_t steps = 0; steps < kMaxSteps && next != Next::kFound; ++steps) {
      switch (next) {
        case Next::kChooseStep: next = ChooseStep(); break;
        case Next::kSearchLine: next = SearchLine(); break;
        case Next::kPlainNewton: next = PlainNewton(); break;
        case Next::kMetNaN: return kErrNaNInIteration;
        default: return kErrNoConvergence;
      }
    }
    *root = here_.z;
    return next == Next::kFound ? kOk : kErrNoConvergence;
  }

 private:
  enum class Next { kChooseStep, kSearchLine, kPlainNewton, kFound, kStuck, kMetNaN };

  struct Point {
    Complex z;
    Complex value;
    double height;  // |value|
  };

  Point At(Complex z) const {
    Complex value = w_[degree_];
    for (int32_t k = degree_ - 1; k >= 0; --k) value = MulAdd(value, z, w_[k]);
    return {z, value, Abs(value)};
  }

  Complex Slope(Complex z) const {
    Complex slope = w_[degree_] * degree_;
    for (int32_t k = degree_ - 1; k >= 1; --k) slope = MulAdd(slope, z, w_[k] * k);
    return slope;
  }

  // True where p vanishes, or is small and so flat that rounding hides any difference to `neighbour`.
  bool IsRoot(const Point& point, const Point& neighbour) const {
    return point.height == 0 || (point.height == neighbour.height && point.height <= noise_);
  }

  Next Accept(const Point& root) {
    here_ = root;
    return Next::kFound;
  }

  void MoveTo(const Point& point) {
    previous_ = here_;
    previous_step_ = step_;
    here_ = point;
  }

  void Turn() { step_ = previous_step_ *= kHalfBackAside; }

  // No root lies within half the least of |w[0]/w[k]|^(1/k).
  Next Start() {
    double radius = 1;
    for (int32_t k = 1; k <= degree_; ++k) {
      if (w_[k] != 0.0) radius = std::min(radius, std::pow(Abs(w_[0]), 1.0 / k) / std::pow(Abs(w_[k]), 1.0 / k));
    }
    previous_step_ = w_[1] == 0.0 ? Complex(1) : -w_[0] / w_[1];
    previous_ = {0, w_[0], Abs(w_[0])};
    here_ = At(previous_step_ / Abs(previous_step_) * (radius / 2));
    return IsRoot(here_, previous_) ? Next::kFound : Next::kChooseStep;
  }

  // Newton's step, but at most three times as long as the last move.
  Next ChooseStep() {
    const Complex slope = Slope(here_.z);
    if (std::isnan(slope.re)) return Next::kMetNaN;
    if (slope == 0.0) {
      step_ = previous_step_ * kHalfBackAside;
      return Next::kSearchLine;
    }
    step_ = -here_.value / slope;
    const double reach = 3 * Abs(here_.z - previous_.z);
    if (const double length = Abs(step_); length > reach) step_ = step_ / length * kTurnAside * reach;
    return Next::kSearchLine;
  }

  Next SearchLine() {
    for (int32_t turns = 0;; ++turns) {
      const Point whole = At(here_.z + step_);
      if (IsRoot(whole, here_)) return Accept(whole);
      if (whole.height < here_.height) return Lengthen(whole);
      const Point half = At(here_.z + step_ * 0.5);
      if (IsRoot(half, here_)) return Accept(half);
      if (half.height < whole.height) return Shorten(half);
      if (turns >= max_turns_) return Next::kStuck;
      Turn();
    }
  }

  // Near a root of multiplicity m it is m steps that lead there.
  Next Lengthen(Point best) {
    Next next = Next::kPlainNewton;
    for (int32_t multiple = 2; multiple <= degree_; ++multiple) {
      const Point further = At(here_.z + step_ * multiple);
      if (!(further.height < best.height)) break;
      best = further;
      next = Next::kChooseStep;
    }
    return Advance(best, next);
  }

  Next Shorten(const Point& half) {
    const Point quarter = At(here_.z + step_ * 0.25);
    if (IsRoot(quarter, half)) return Accept(quarter);
    if (!(quarter.height < half.height)) return Advance(half, Next::kChooseStep);
    const Point aside = At(here_.z + step_ * kQuarterAside);
    if (IsRoot(aside, here_)) return Accept(aside);
    return Advance(aside.height < quarter.height ? aside : quarter, Next::kChooseStep);
  }

  Next Advance(const Point& point, Next next) {
    MoveTo(point);
    const bool settled = Abs(here_.z - previous_.z) < kRootTolerance * Abs(here_.z);
    return settled || IsRoot(here_, previous_) ? Next::kFound : next;
  }

  // A step without a search, where Kantorovich's condition, with p'' from the last two slopes, promises convergence.
  Next PlainNewton() {
    const Complex slope = Slope(here_.z);
    const Complex newton = -here_.value / slope;
    const double bend = Abs(Slope(previous_.z) - slope) / Abs(slope);
    if (!(2 * bend * Abs(newton) <= Abs(here_.z - previous_.z))) return Next::kChooseStep;

    const Point point = At(here_.z + newton);
    if (IsRoot(point, here_) || Abs(newton) < kRootTolerance * Abs(point.z)) return Accept(point);
    if (!(point.height < here_.height)) {
      Turn();
      return Next::kSearchLine;
    }
    MoveTo(point);
    step_ = newton;
    return Next::kPlainNewton;
  }

  const Complex* w_;
  int32_t degree_;
  int32_t max_turns_;
  double noise_;
  Point here_{}, previous_{};
  Complex step_{}, previous_step_{};
};

// Brings the largest coefficient near 1 by a power of two, or as near as it gets with no loss of the outermost two.
void Rescale(Complex* w, int32_t degree) {
  constexpr int kRoomBelowOne = 960;
  const double largest = LargestPart(w, degree + 1),
               smaller_end = std::min(LargestPart(w, 1), LargestPart(w + degree, 1));
  if (std::isinf(largest)) return;
  ScaleByPowerOfTwo(w, degree + 1,
                    -std::min(std::ilogb(largest), std::max(std::ilogb(smaller_end) + kRoomBelowOne, 0)));
}

// Each root is divided out of w from the top, which leaves the quotient one place further up.
ErrorCode FindAndDeflate(Complex* w, int32_t degree, int32_t max_turns, Complex* roots) {
  for (; degree > 2; --degree, ++w, ++roots) {
    QUERN_TRY(RootSearch(w, degree, max_turns).Find(roots));
    for (int32_t k = degree - 1; k >= 1; --k) w[k] = MulAdd(*roots, w[k + 1], w[k]);
  }
  if (degree == 2 && w[0] != 0.0) {
    CxQuadraticRoots(w, roots);
  } else if (degree > 0) {
    roots[0] = 0;
    roots[degree - 1] = -w[degree - 1] / w[degree];
  }
  return kOk;
}

}  // namespace

ErrorCode CxPolyRoots(const Complex* c, int32_t n, int32_t max_turns, Complex* roots) {
  if (n < 1) return kErrEmptyInput;
  if (std::any_of(c, c + n, [](Complex z) { return std::isnan(z.re) || std::isnan(z.im); })) {
    return kErrInvalidPolynomial;
  }
  const int32_t count = PolyTrimmedLength(c, n) - 1;
  if (count < 1) return kErrInvalidPolynomial;
  const int32_t zeros = PolyZeroRootCount(c), degree = count - zeros;

  const Scratch<Complex> w = ScratchCopy(c + zeros, degree + 1);
  if (!w) return kErrOutOfMemory;
  Rescale(w, degree);

  std::fill_n(roots, zeros, 0);
  std::fill(roots + count, roots + n - 1, Complex(iDNaN, iDNaN));
  QUERN_TRY(FindAndDeflate(w, degree, max_turns, roots + zeros));
  const auto finite = [](Complex z) { return AreFinite(z.re, z.im); };
  return std::all_of(roots, roots + count, finite) ? kOk : kErrNaNInIteration;
}

}  // namespace quern
