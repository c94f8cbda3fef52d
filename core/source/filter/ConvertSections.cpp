// Between cascades of second-order and of fourth-order sections.

#include <algorithm>

#include "filter/iir_design.h"
#include "numeric/multiple_roots.h"
#include "numeric/polynomial.h"
#include "transform/convolve.h"

namespace quern {
namespace {

bool HoldsSections(int32_t reverse_count, int32_t forward_count, int32_t q, int64_t sections) {
  return reverse_count >= q * sections && forward_count >= (q + 1) * sections;
}

// The reciprocals of the roots of p, as the companion matrix gives them, by Newton's method with deflation, each then
// polished on the whole polynomial, and put in conjugate pairs.
ErrorCode QuarticRootsByNewton(const double* p, Complex* roots) {
  constexpr int32_t kMaxTurns = 100, kMaxPolish = 8;
  const Complex reversed[] = {p[4], p[3], p[2], p[1], p[0]};
  QUERN_TRY(CxPolyRoots(reversed, 5, kMaxTurns, roots));
  const auto value = [&](Complex z) { return (((p[0] * z + p[1]) * z + p[2]) * z + p[3]) * z + p[4]; };
  const auto slope = [&](Complex z) { return ((4 * p[0] * z + 3 * p[1]) * z + 2 * p[2]) * z + p[3]; };
  for (int32_t i = 0; i < 4; ++i) {
    double height = Abs(value(roots[i]));
    for (int32_t step = 0; step < kMaxPolish && height > 0; ++step) {
      const Complex next = roots[i] - value(roots[i]) / slope(roots[i]);
      const double next_height = Abs(value(next));
      if (!(next_height < height)) break;
      roots[i] = next;
      height = next_height;
    }
  }
  const auto mismatch = [&](int32_t j) { return Abs(roots[0] - Conj(roots[j])); };
  int32_t partner = 1;
  for (int32_t j = 2; j < 4; ++j) {
    if (mismatch(j) < mismatch(partner)) partner = j;
  }
  std::swap(roots[1], roots[partner]);
  return kOk;
}

// Writes p as the product of two quadratics, which follow each other in `factors`. The second starts with 1.
//
// The roots are taken as they come. Those of a narrow band are close but distinct, and even where they are multiple,
// only all of them together give back p. The eigenvalues of the companion matrix can fail to settle where they come in
// pairs ±z, as those of a band that is nearly symmetric about a quarter of the sampling frequency do; Newton's method
// finds those.
ErrorCode FactorQuartic(const double* p, double* factors) {
  if (p[3] == 0 && p[4] == 0) {
    const double alone[] = {p[0], p[1], p[2], 1, 0, 0};
    std::copy_n(alone, 6, factors);
    return kOk;
  }
  Complex roots[4];
  double work[4 * 4];
  const ErrorCode status = PolyRootsByCompanion(p, 5, roots, work);
  if (status == kErrNoConvergence) {
    QUERN_TRY(QuarticRootsByNewton(p, roots));
  } else {
    QUERN_TRY(status);
    // Conjugates are neighbours, so this is the one order in which the first two do not belong together.
    if (roots[0].im == 0 && roots[1].im != 0) std::rotate(roots, roots + 1, roots + 4);
  }
  for (int32_t half = 0; half < 2; ++half) {
    const Complex first = roots[2 * half], second = roots[2 * half + 1];
    const double gain = half == 0 ? p[0] : 1;
    *factors++ = gain;
    *factors++ = gain * -(first + second).re;
    *factors++ = gain * (first * second).re;
  }
  return kOk;
}

}  // namespace

ErrorCode MergeSecondOrderSections(const double* reverse2, int32_t reverse_count2, const double* forward2,
                                   int32_t forward_count2, int32_t sections, double* reverse4, int32_t reverse_count4,
                                   double* forward4, int32_t forward_count4) {
  if (!HoldsSections(reverse_count2, forward_count2, 2, sections) ||
      !HoldsSections(reverse_count4, forward_count4, 4, sections - sections / 2)) {
    return kErrFilterArrays;
  }
  if (sections % 2 == 1) {
    reverse4 = std::fill_n(std::copy_n(reverse2, 2, reverse4), 2, 0);
    forward4 = std::fill_n(std::copy_n(forward2, 3, forward4), 2, 0);
    reverse2 += 2;
    forward2 += 3;
  }
  for (int32_t j = 0; j < sections / 2; ++j) {
    const double *a = reverse2 + 4 * j, *b = forward2 + 6 * j;
    const double first[] = {1, a[0], a[1]}, second[] = {1, a[2], a[3]};
    double product[5];
    QUERN_TRY(ConvolveReal(first, 3, second, 3, kConvolutionDirect, product));
    std::copy_n(product + 1, 4, reverse4 + 4 * j);
    QUERN_TRY(ConvolveReal(b, 3, b + 3, 3, kConvolutionDirect, forward4 + 5 * j));
  }
  return kOk;
}

ErrorCode SplitFourthOrderSections(const double* reverse4, int32_t reverse_count4, const double* forward4,
                                   int32_t forward_count4, int32_t sections, double* reverse2, int32_t reverse_count2,
                                   double* forward2, int32_t forward_count2) {
  if (!HoldsSections(reverse_count4, forward_count4, 4, sections) ||
      !HoldsSections(reverse_count2, forward_count2, 2, int64_t{2} * sections)) {
    return kErrFilterArrays;
  }
  for (int32_t j = 0; j < sections; ++j) {
    const double* a = reverse4 + 4 * j;
    const double denominator[] = {1, a[0], a[1], a[2], a[3]};
    double factors[6];
    QUERN_TRY(FactorQuartic(denominator, factors));
    std::copy_n(factors + 1, 2, reverse2 + 4 * j);
    std::copy_n(factors + 4, 2, reverse2 + 4 * j + 2);
    QUERN_TRY(FactorQuartic(forward4 + 5 * j, forward2 + 6 * j));
  }
  return kOk;
}

}  // namespace quern
