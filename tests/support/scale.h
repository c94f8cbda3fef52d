// Sweeps over the exponent range for exports that are homogeneous in an input: for x·2^k the result is the result for
// x times 2^(k·degree), to rounding, wherever input and result are normal doubles.
//
//   for (const int k : ScaleExponents()) {
//     ... call the export on x scaled by 2^k into `scaled` ...
//     EXPECT_TRUE(ScaledAgree(scaled, reference, k * degree, 1e-13)) << "k = " << k;
//   }

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iomanip>
#include <vector>

#include "support/array.h"

namespace quern::test {

// Every 40th exponent from −1020 to +1020, with the ends and 0. Callers drop those at which their own input or result
// leaves the normal range.
inline std::vector<int> ScaleExponents() {
  std::vector<int> exponents;
  for (int k = -1020; k <= 1020; k += 40) exponents.push_back(k);
  exponents.push_back(0);
  std::sort(exponents.begin(), exponents.end());
  exponents.erase(std::unique(exponents.begin(), exponents.end()), exponents.end());
  return exponents;
}

// The values times 2^exponent, part by part, exact wherever the results are normal.
template <class T, int Rank>
Array<T, Rank> TimesPowerOfTwo(Array<T, Rank> values, int exponent) {
  for (T& value : values) {
    if constexpr (requires { value.re; }) {
      value = {std::ldexp(value.re, exponent), std::ldexp(value.im, exponent)};
    } else {
      value = std::ldexp(value, exponent);
    }
  }
  return values;
}

// The largest magnitude of the parts of the elements of `values`.
template <class T, int Rank>
double LargestPart(const Array<T, Rank>& values) {
  double largest = 0;
  for (const T& value : values) {
    if constexpr (requires { value.re; }) {
      largest = std::max({largest, std::abs(static_cast<double>(value.re)), std::abs(static_cast<double>(value.im))});
    } else {
      largest = std::max(largest, std::abs(static_cast<double>(value)));
    }
  }
  return largest;
}

// True if 2^exponent times the largest part of `values`, and times `tolerance` of it, stay normal doubles, so that a
// sweep at that exponent can be judged at all.
template <class T, int Rank>
bool ScaleFits(const Array<T, Rank>& values, int exponent, double tolerance) {
  const double largest = LargestPart(values);
  if (largest == 0) return true;
  const double scaled = std::ldexp(largest, exponent);
  return scaled < DBL_MAX / 2 && scaled * tolerance >= DBL_MIN;
}

// EXPECT_TRUE(ScaledAgree(...)): `scaled` has the dimensions of `reference`, and every part of it is within
// `tolerance` of the largest part of `reference` times 2^exponent, from reference·2^exponent. Normwise, since an
// element far below the largest may carry the largest one's rounding.
template <class T, int Rank>
testing::AssertionResult ScaledAgree(const Array<T, Rank>& scaled, const Array<T, Rank>& reference, int exponent,
                                     double tolerance) {
  if (scaled.dims() != reference.dims()) return testing::AssertionFailure() << scaled << " for " << reference;
  const double bound = tolerance * std::ldexp(LargestPart(reference), exponent);
  auto check = [&](int32_t i, double actual, double expected) -> testing::AssertionResult {
    const double target = std::ldexp(expected, exponent);
    if (std::abs(actual - target) <= bound) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::setprecision(17) << "element " << i << " is " << actual << " for "
                                       << target << " at 2^" << exponent;
  };
  for (int32_t i = 0; i < scaled.size(); ++i) {
    if constexpr (requires { scaled[i].re; }) {
      if (auto result = check(i, scaled[i].re, reference[i].re); !result) return result;
      if (auto result = check(i, scaled[i].im, reference[i].im); !result) return result;
    } else {
      if (auto result = check(i, scaled[i], reference[i]); !result) return result;
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace quern::test
