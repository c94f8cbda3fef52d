// Tables of computed and expected values. Unless they are closed forms, the expected ones are from mpmath.

#pragma once

#include <initializer_list>

#include "quern/special.h"
#include "support/test.h"

namespace quern::test {

// The result of an export that takes its output first, or after a whole order.
template <class... Parameters, class... Arguments>
double At(void (*function)(double*, Parameters...), Arguments... arguments) {
  double result = -77;
  function(&result, arguments...);
  return result;
}

template <class... Parameters, class... Arguments>
double At(void (*function)(int32_t, double*, Parameters...), int32_t n, Arguments... arguments) {
  double result = -77;
  function(n, &result, arguments...);
  return result;
}

template <class T>
struct Outcome {
  T actual, expected;
};

// Each within the relative tolerance. Zeros, infinities and NaN must be met exactly.
template <class T = double>
void ExpectClose(double tolerance, std::initializer_list<Outcome<std::type_identity_t<T>>> outcomes) {
  for (const Outcome<T>& outcome : outcomes) {
    EXPECT_TRUE(Close(outcome.actual, outcome.expected, tolerance)) << "row " << &outcome - outcomes.begin();
  }
}

}  // namespace quern::test
