// The Maclaurin series of the Airy functions, for real and complex arguments. DLMF 9.4.

#pragma once

#include <cstdint>
#include <numbers>

#include "frame/complex.h"
#include "frame/floating.h"

namespace quern::special {

inline constexpr double kSqrt3 = std::numbers::sqrt3;

template <class T>
struct AiryValues {
  T ai, bi, ai_slope, bi_slope;
};

// Ai cancels by the factor exp(4/3·|x|^(3/2)) on the positive axis, where Bi does not.
template <class T>
AiryValues<T> AiryBySeries(T x) {
  constexpr double kAiAtZero = 0.3550280538878172, kAiSlopeAtZero = -0.2588194037928068;
  const T square = x * x;

  // The solutions f = Ai(0)·(1 + x³/6 + …) and g = Ai′(0)·(x + x⁴/12 + …).
  T f_term = kAiAtZero, g_term = kAiSlopeAtZero * x;
  T f = f_term, g = g_term, f_slope = 0.0, g_slope = kAiSlopeAtZero;
  for (int32_t power = 3; power < 200; power += 3) {
    const T f_slope_term = f_term * (square / (power - 1.0)), g_slope_term = g_term * (square / (power + 0.0));
    f_term = f_slope_term * (x / (power + 0.0));
    g_term = g_slope_term * (x / (power + 1.0));
    f += f_term, g += g_term, f_slope += f_slope_term, g_slope += g_slope_term;
    if (Abs1(f_slope_term) <= 0.1 * kEpsilon * (Abs1(f) + Abs1(g))) break;
  }
  return {f + g, kSqrt3 * (f - g), f_slope + g_slope, kSqrt3 * (f_slope - g_slope)};
}

}  // namespace quern::special
