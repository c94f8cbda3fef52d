// Transforms by their defining sums.

#pragma once

#include "quern/transform.h"
#include "support/test.h"

namespace quern::test {

// The engine's kernels for the primes from 7 up are good to some 13 digits.
inline constexpr double kFftTolerance = 2e-12;

// e^(-2πit/n).
inline Complex Root(int64_t t, int64_t n) {
  return Polar(1, -kTwoPi * static_cast<double>(t % n) / static_cast<double>(n));
}

// The frequency at index i of a spectrum of n values.
inline int32_t Frequency(int32_t i, int32_t n, bool centred) { return centred ? (i + n - n / 2) % n : i; }

// Of the `length` samples from `start` on, padded with zeros.
template <class T>
Vector<Complex> DftBySums(const Vector<T>& x, int32_t start, int32_t length, bool centred = false) {
  Vector<Complex> spectrum(length);
  for (int32_t i = 0; i < length; ++i) {
    for (int64_t j = 0; j < std::min(length, x.size() - start); ++j) {
      spectrum[i] += x[start + j] * Root(j * Frequency(i, length, centred), length);
    }
  }
  return spectrum;
}

template <class T>
Vector<Complex> DftBySums(const Vector<T>& x) {
  return DftBySums(x, 0, x.size());
}

// Instance data that is released at the end of its scope.
struct Instance {
  ~Instance() { TransformUnreserveProc(&holder); }
  operator InstanceHolder**() { return &holder; }

  InstanceHolder* holder = nullptr;
};

}  // namespace quern::test
