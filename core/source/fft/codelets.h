// The radices that have passes of their own.

#pragma once

#include <array>
#include <cstdint>

#include "fft/table.h"

namespace quern {

// In the order in which the planner tries them.
inline constexpr std::array radices = {10, 43, 41, 37, 32, 31, 29, 19, 18, 17, 16, 14, 13, 11, 9, 8, 7, 5, 4, 3, 2};
inline constexpr int kLargestRadix = 43;

// Defined in passes.h and compiled in Codelets*.cpp. They are forward and unscaled, and use no heap.
template <int N>
struct Codelet {
  static RealLeafPass r2hc;
  static RealTwiddlePass c2hc_tw;
  static ComplexLeafPass c2c;
  static ComplexTwiddlePass c2c_tw;
};

}  // namespace quern
