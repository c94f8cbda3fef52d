// Applying a weight function to real or complex samples.

#pragma once

#include <cmath>
#include <cstdint>

#include "frame/complex.h"

namespace quern::window {

// Multiplies x[i] and x[n − 1 − i] by weight(i), which is called once for each i up to the centre, in order.
template <class T, class Weight>
void WeighSymmetric(T* x, int32_t n, Weight weight) {
  for (int32_t i = 0, mirror = n - 1; i <= mirror; ++i, --mirror) {
    const double w = weight(i);
    x[i] *= w;
    if (mirror != i) x[mirror] *= w;
  }
}

// The same for x[i] and x[n − i]. The first sample has no mirror. n >= 1.
template <class T, class Weight>
void WeighPeriodic(T* x, int32_t n, Weight weight) {
  x[0] *= weight(0);
  WeighSymmetric(x + 1, n - 1, [&weight](int32_t i) { return weight(i + 1); });
}

// Multiplies x[i] by w[i] / divisor.
template <class T>
void WeighByTable(T* x, int32_t n, const double* w, double divisor = 1) {
  for (int32_t i = 0; i < n; ++i) x[i] *= w[i] / divisor;
}

// amplitude·e^(ijθ) for j = 0, 1, … by Singleton's recurrence (CACM 10, 1967). It adds a small change where the plain
// rotation multiplies by a rounded cos θ, and so stays within 1e-13 over a million steps.
class Phasor {
 public:
  Phasor(double amplitude, double theta)
      : value_(amplitude), change_(-2 * std::sin(theta / 2) * std::sin(theta / 2), std::sin(theta)) {}

  Complex Next() {
    const Complex value = value_;
    value_ += value * change_;
    return value;
  }

 private:
  Complex value_;
  Complex change_;  // e^(iθ) − 1.
};

}  // namespace quern::window
