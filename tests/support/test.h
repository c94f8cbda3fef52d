// What every test file needs. Tests live in namespace quern::test; where a core has an export's name, `::` picks the
// export.

#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iterator>
#include <type_traits>

#include "frame/complex.h"
#include "frame/floating.h"
#include "frame/integers.h"
#include "support/array.h"
#include "support/heap.h"
#include "support/random.h"

namespace quern::test {

// For a scalar that an entry point takes by pointer: Moment_head(x, In(2), ...). Good to the end of the statement.
template <class T>
const T* In(const T& value) {
  return &value;
}

// |a - b|; 0 for two NaNs or equal infinities, and +∞ for a NaN against anything else.
inline double Distance(double a, double b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  return std::isnan(a - b) ? iDInf : std::abs(a - b);
}

template <class R>
double Distance(BasicComplex<R> a, std::type_identity_t<BasicComplex<R>> b) {
  return std::hypot(Distance(a.re, b.re), Distance(a.im, b.im));
}

// EXPECT_TRUE(Close(...)): within `tolerance` times the size of the expected value.
template <class T>
testing::AssertionResult Close(T actual, std::type_identity_t<T> expected, double tolerance) {
  const double distance = Distance(actual, expected);
  const double error = distance == 0 ? 0 : distance / Distance(expected, T{});
  if (error <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << std::setprecision(17) << actual << " for " << expected
                                     << ", a relative error of " << error;
}

// EXPECT_TRUE(AllNear(...)): the same dimensions, and every element within the absolute `tolerance`.
template <class T, int Rank>
testing::AssertionResult AllNear(const Array<T, Rank>& actual, const std::type_identity_t<Array<T, Rank>>& expected,
                                 double tolerance) {
  if (actual.dims() != expected.dims()) return testing::AssertionFailure() << actual << " for " << expected;
  for (int32_t i = 0; i < actual.size(); ++i) {
    if (const double distance = Distance(actual[i], expected[i]); !(distance <= tolerance)) {
      return testing::AssertionFailure() << std::setprecision(17) << "element " << i << " is " << actual[i] << " for "
                                         << expected[i] << ", off by " << distance;
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace quern::test
