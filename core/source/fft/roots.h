// Roots of unity, among the complex numbers and modulo a prime.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/memory.h"

namespace quern {

// e^(-2πit/n) for 0 <= t < n, to about a unit in the last place, from two tables of some √n entries. Tables are built
// as often as they are used, so neither a sine nor a step of a recurrence can be afforded for every twiddle.
class UnitRoots {
 public:
  explicit UnitRoots(int32_t n);

  // False if there was no memory.
  explicit operator bool() const { return coarse_ && fine_; }

  Complex operator()(int32_t t) const {
    const Complex base = coarse_[t >> shift_];
    return base + base * fine_[t & ((1 << shift_) - 1)];
  }

 private:
  int32_t shift_;
  Scratch<Complex> coarse_;  // The root of the high bits of t.
  Scratch<Complex> fine_;    // The root of the low bits, less 1.
};

constexpr int32_t ProductModulo(int32_t a, int32_t b, int32_t p) { return static_cast<int32_t>(int64_t{a} * b % p); }

constexpr int32_t PowerModulo(int32_t base, int32_t exponent, int32_t p) {
  int32_t power = 1;
  for (; exponent > 0; exponent /= 2, base = ProductModulo(base, base, p)) {
    if (exponent % 2 != 0) power = ProductModulo(power, base, p);
  }
  return power;
}

// For n > 1.
constexpr int32_t SmallestPrimeFactor(int32_t n) {
  for (int32_t d = 2; d <= n / d; ++d) {
    if (n % d == 0) return d;
  }
  return n;
}

// The smallest number whose powers modulo the odd prime p are all of 1 to p - 1.
constexpr int32_t PrimitiveRoot(int32_t p) {
  const auto generates = [p](int32_t g) {
    for (int32_t rest = p - 1; rest > 1;) {
      const int32_t q = SmallestPrimeFactor(rest);
      if (PowerModulo(g, (p - 1) / q, p) == 1) return false;
      rest /= q;
    }
    return true;
  };
  int32_t g = 2;
  while (!generates(g)) ++g;
  return g;
}

}  // namespace quern
