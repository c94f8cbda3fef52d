// Between cascades of second-order and of fourth-order sections.

#include <algorithm>

#include "filter/iir_design.h"
#include "numeric/multiple_roots.h"
#include "transform/convolve.h"

namespace quern {
namespace {

bool HoldsSections(int32_t reverse_count, int32_t forward_count, int32_t q, int64_t sections) {
  return reverse_count >= q * sections && forward_count >= (q + 1) * sections;
}

// Writes p as the product of two quadratics, which follow each other in `factors`. The second starts with 1.
//
// The roots are taken as they come. Those of a narrow band are close but distinct, and even where they are multiple,
// only all of them together give back p.
ErrorCode FactorQuartic(const double* p, double* factors) {
  if (p[3] == 0 && p[4] == 0) {
    const double alone[] = {p[0], p[1], p[2], 1, 0, 0};
    std::copy_n(alone, 6, factors);
    return kOk;
  }
  Complex roots[4];
  double work[4 * 4];
  QUERN_TRY(PolyRootsByCompanion(p, 5, roots, work));

  // Conjugates are neighbours, so this is the one order in which the first two do not belong together.
  if (roots[0].im == 0 && roots[1].im != 0) std::rotate(roots, roots + 1, roots + 4);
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
