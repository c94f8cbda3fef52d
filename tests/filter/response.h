// Frequency responses from their definitions, with frequencies in cycles a sample.

#pragma once

#include "quern/filter.h"
#include "support/test.h"

namespace quern::test {

// Σ c[k]·exp(-2πi·f·k).
inline Complex Response(const double* c, int32_t n, double f) {
  const Complex delay = Polar(1, -kTwoPi * f);
  Complex sum = 0;
  // Horner's scheme from the last coefficient down, so one Polar call serves the whole sum: three
  // coefficients give (c[2]·d + c[1])·d + c[0].
  for (int32_t k = n - 1; k >= 0; --k) sum = sum * delay + c[k];
  return sum;
}

inline Complex Response(const Vector<>& taps, double f) { return Response(taps.data(), taps.size(), f); }

struct Cascade {
  int32_t order() const { return structure == kSectionsSecondOrder ? 2 : 4; }
  int32_t sections() const { return reverse.size() / order(); }

  Complex At(double f) const {
    const int32_t q = order();
    Complex product = 1;
    for (int32_t j = 0; j < sections(); ++j) {
      // Each section stores q reverse coefficients without the leading 1, but q + 1 forward ones.
      // The extra delay puts reverse[q * j] at one sample back.
      const Complex denominator = 1.0 + Polar(1, -kTwoPi * f) * Response(&reverse[q * j], q, f);
      product *= Response(&forward[(q + 1) * j], q + 1, f) / denominator;
    }
    return product;
  }

  int32_t structure;
  Vector<> reverse{}, forward{};
};

}  // namespace quern::test
