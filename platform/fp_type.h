// The floating-point classifier of the target's operating system. It is inline, so that a scan makes no calls.

#pragma once

#include <cmath>
#include <cstdint>

namespace quern {

enum FpClass : int32_t { FpClassFinite = 0, FpClassInfinite = 3, FpClassNaN = 4 };

inline FpClass fpTypeGet(double x, const void* /*reserved*/ = nullptr) {
  if (std::isnan(x)) return FpClassNaN;
  return std::isinf(x) ? FpClassInfinite : FpClassFinite;
}

}  // namespace quern
