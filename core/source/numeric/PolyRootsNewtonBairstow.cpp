// Polishing of the roots of a real polynomial: real ones by Newton's method, pairs by Bairstow's, which is Newton's
// method on the remainder after a quadratic factor. Nothing is deflated, so each guess is independent of the others.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "frame/floating.h"
#include "frame/memory.h"
#include "numeric/polynomial.h"

namespace quern {
namespace {

double ValueAt(const double* c, int32_t n, double x) {
  PolyEval(&x, 1, c, n, nullptr);
  return x;
}

// The point with the least |p| that the iteration meets.
double PolishRealRoot(const double* c, const double* derivative, int32_t n, double x, int32_t limit, double tolerance) {
  constexpr int32_t kMaxStalls = 5;
  constexpr double kMaxGrowth = 5;
  double best = x, least = iDInf, step = 1;
  for (int32_t iteration = 0, stalls = 0; iteration < limit; ++iteration, ++stalls) {
    const double value = ValueAt(c, n, x);
    if (value == 0) return x;
    if (std::abs(value) < least) {
      best = x;
      least = std::abs(value);
      stalls = 0;
    }
    const double slope = ValueAt(derivative, n - 1, x);
    if (slope != 0 && (iteration == 0 || std::abs(value / slope) < kMaxGrowth * std::abs(step))) step = value / slope;
    if (x == 0 ? step == 0 : std::abs(step / x) < tolerance || stalls >= kMaxStalls) break;
    x -= step;
  }
  return best;
}

// x² - r·x - s.
struct Factor {
  double r;
  double s;
};

// Two synthetic divisions by the factor give the remainder, in b, and its derivatives by r and s, in q. n >= 4.
Factor BairstowCorrection(const double* c, int32_t n, Factor factor) {
  double b0 = 0, b1 = 0, q0 = 0, q1 = 0, q2 = 0, q3 = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    b1 = std::exchange(b0, c[i] + factor.r * b0 + factor.s * b1);
    q3 = std::exchange(q2, std::exchange(q1, q0));
    q0 = b0 + factor.r * q1 + factor.s * q2;
  }
  const double determinant = q2 * q2 - q3 * q1;
  if (determinant == 0) return {1, 1};
  return {(b0 * q3 - b1 * q2) / determinant, (b1 * q1 - b0 * q2) / determinant};
}

// The change of r counts against the larger of |r| and √|s|, which the roots' moduli share: a pair near the imaginary
// axis has r heading for zero, where its change relative to itself stays near 1 however close the pair is. The change
// of s counts against r² + |s|, the scale of the factor's coefficient: a pair with a root at or near 0 has s heading
// for zero, and against |s| alone its change would never look small.
Factor ChangeOf(Factor correction, Factor factor, Factor last) {
  const auto measure = [](double change, double scale, double last_change) {
    if (scale != 0) return std::abs(change / scale);
    return change == 0 ? 0 : last_change;
  };
  const double r_scale = std::max(std::abs(factor.r), std::sqrt(std::abs(factor.s)));
  const double s_scale = factor.r * factor.r + std::abs(factor.s);
  return {measure(correction.r, r_scale, last.r), measure(correction.s, s_scale, last.s)};
}

// Iterates while the changes shrink. The first must be below a tenth in each coefficient, except in one that is next
// to zero. After that it is the larger of the two that must shrink: near a root one of them may grow for a step or two
// while the pair converges, and judging each alone stopped such pairs far short of the tolerance.
Factor PolishFactor(const double* c, int32_t n, Factor guess, int32_t limit, double tolerance) {
  constexpr double kFirstChange = 0.1, kFirstChangeNearZero = 1.2, kNearZero = 1e-12;
  Factor last{std::abs(guess.r) < kNearZero * std::abs(guess.s) ? kFirstChangeNearZero : kFirstChange,
              std::abs(guess.s) < kNearZero * std::abs(guess.r) ? kFirstChangeNearZero : kFirstChange};
  Factor factor = guess;
  for (int32_t iteration = 0; iteration < limit; ++iteration) {
    const Factor correction = BairstowCorrection(c, n, factor);
    const Factor change = ChangeOf(correction, factor, last);
    const bool r_settled = change.r < tolerance, s_settled = change.s < tolerance;
    const Factor bound = iteration == 0 ? last : Factor{std::max(last.r, last.s), std::max(last.r, last.s)};
    if (!(r_settled || change.r < bound.r) || !(s_settled || change.s < bound.s)) return factor;
    factor = {factor.r + correction.r, factor.s + correction.s};
    if (r_settled && s_settled) return factor;
    last = change;
  }
  return guess;
}

// The binary exponent of the moduli of a pair's roots, the larger of |r| and √|s|, or 0 for a factor x².
int32_t ScaleOfPair(Factor factor) {
  const double size = std::max(std::abs(factor.r), std::sqrt(std::abs(factor.s)));
  return size > 0 && std::isfinite(size) ? std::ilogb(size) : 0;
}

// The coefficients of p(2^e·t), by powers of 2 so that the largest term is of order 1. Bairstow's divisions multiply
// values of the scale of the roots, which would overflow or vanish for roots far from 1 although the pair itself is
// well within the doubles. Terms below the smallest subnormal of the largest one go to 0.
void ScaleCoefficients(const double* c, int32_t n, int32_t e, double* scaled) {
  constexpr int64_t kBeyondDoubles = 2200;
  int64_t largest = INT64_MIN;
  for (int32_t i = 0; i < n; ++i) {
    if (c[i] != 0 && std::isfinite(c[i])) largest = std::max(largest, std::ilogb(c[i]) + int64_t{e} * i);
  }
  if (largest == INT64_MIN) largest = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t shift = std::clamp(int64_t{e} * i - largest, -kBeyondDoubles, kBeyondDoubles);
    scaled[i] = std::ldexp(c[i], static_cast<int32_t>(shift));
  }
}

// Real roots descending, or a conjugate pair with the negative imaginary part first.
void RootsOf(Factor factor, Complex* roots) {
  const double w[] = {-factor.s, -factor.r, 1};
  if (factor.s == 0) {
    roots[0] = factor.r;
    roots[1] = 0;
  } else {
    QuadraticRoots(w, roots);
  }
  if (roots[0].im > 0 || roots[0].re < roots[1].re) std::swap(roots[0], roots[1]);
}

}  // namespace

ErrorCode PolyRootsNewtonBairstow(const double* c, int32_t n, const double* real_guesses, int32_t m, int32_t max_newton,
                                  const Complex* complex_guesses, int32_t k, int32_t max_bairstow, Complex* roots,
                                  int32_t* count, double newton_tolerance, double bairstow_tolerance) {
  if (n < 1) return kWarnNothingToDo;
  *count = 0;
  Scratch<double> derivative(n - 1);
  if (!derivative) return kErrOutOfMemory;
  for (int32_t i = 1; i < n; ++i) derivative[i - 1] = i * c[i];

  for (int32_t i = 0; i < m; ++i) {
    roots[i] =
        n == 1 ? real_guesses[i] : PolishRealRoot(c, derivative, n, real_guesses[i], max_newton, newton_tolerance);
  }

  Complex* const pairs = roots + m;
  std::copy_n(complex_guesses, k, pairs);
  Complex* real_end = pairs;
  Scratch<double> scaled(k >= 2 && n > 3 ? n : 0);
  if (k >= 2 && n > 3 && !scaled) return kErrOutOfMemory;
  for (Complex* pair = pairs; n > 3 && pairs + k - pair >= 2; pair += 2) {
    const Factor guess{pair[0].re + pair[1].re, pair[0].im * pair[1].im - pair[0].re * pair[1].re};
    const int32_t e = ScaleOfPair(guess);
    ScaleCoefficients(c, n, e, scaled);
    const Factor polished = PolishFactor(scaled, n, {std::ldexp(guess.r, -e), std::ldexp(guess.s, -2 * e)},
                                         max_bairstow, bairstow_tolerance);
    RootsOf({std::ldexp(polished.r, e), std::ldexp(polished.s, 2 * e)}, pair);
    if (pair[0].im == 0) real_end = std::rotate(real_end, pair, pair + 2);
  }
  *count = m + k;
  return kOk;
}

}  // namespace quern
