// Counts, indices and the conversions that keep them in range.

#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace quern {

inline constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kMinInt32 = std::numeric_limits<int32_t>::min();

// The number of elements of an array with these extents, or -1 if one of them is negative or it or their product does
// not fit 32 bits. Every array has passed this test, so any index into one fits an int32_t.
template <std::integral... Extents>
constexpr int32_t ElementCount(Extents... extents) {
  int64_t count = 1;
  for (const int64_t extent : {static_cast<int64_t>(extents)...}) {
    if (extent < 0 || extent > kMaxInt32) return -1;
    count *= extent;
    if (count > kMaxInt32) return -1;
  }
  return static_cast<int32_t>(count);
}

// Truncates like a cast, but is defined for every double: the result saturates, and NaN gives 0.
constexpr int32_t SaturateToInt32(double x) {
  if (x >= kMaxInt32) return kMaxInt32;
  if (x <= kMinInt32) return kMinInt32;
  return x == x ? static_cast<int32_t>(x) : 0;
}

// floor(log2 n), or -1 for n < 1.
constexpr int32_t FloorLog2(int32_t n) { return n < 1 ? -1 : 31 - std::countl_zero(static_cast<uint32_t>(n)); }

// ceil(log2 n), or 0 for n < 2.
constexpr int32_t CeilLog2(int32_t n) { return n < 2 ? 0 : FloorLog2(n - 1) + 1; }

}  // namespace quern
