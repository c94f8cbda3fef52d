// Test data that are the same on every platform, which the standard library's distributions are not.

#pragma once

#include <cmath>
#include <cstdint>

#include "frame/floating.h"
#include "support/array.h"

namespace quern::test {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  // SplitMix64 (Steele, Lea and Flood, OOPSLA 2014).
  uint64_t Bits() {
    uint64_t z = state_ += 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }

  // In [low, high], both included.
  int32_t Integer(int32_t low, int32_t high) { return low + static_cast<int32_t>(Bits() % (high - low + 1)); }

  double Uniform(double low = -1, double high = 1) {
    return low + (high - low) * (static_cast<double>(Bits() >> 11) * 0x1p-53);
  }

  double Normal() {
    const double radius = std::sqrt(-2 * std::log1p(-Uniform(0, 1)));
    return radius * std::cos(kPi * Uniform());
  }

  // A number whose parts are uniform in [-1, 1).
  template <class T>
  T Value() {
    if constexpr (kIsComplex<T>) {
      using Real = decltype(T::re);
      return {Value<Real>(), Value<Real>()};
    } else {
      return static_cast<T>(Uniform());
    }
  }

  // A vector, or with two extents a matrix, of such numbers.
  template <class T = double, std::integral... Extents>
  Array<T, sizeof...(Extents)> Values(Extents... extents) {
    Array<T, sizeof...(Extents)> array(extents...);
    for (T& element : array) element = Value<T>();
    return array;
  }

 private:
  uint64_t state_;
};

}  // namespace quern::test
