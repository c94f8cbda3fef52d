// Exact scaling by powers of two, which keeps the squares and products of a decomposition within the range of doubles.
//
//   const int32_t exponent = ScaleIntoRange(copy, count);
//   ...
//   ScaleByPowerOfTwo(eigenvalues, n, exponent);

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "frame/memory.h"

namespace quern {

// The largest magnitude of real numbers, NaN passed over. Eight running maxima need not wait for each other, and give
// the same in any order.
inline double LargestMagnitude(const double* x, int32_t count) {
  constexpr int32_t kRuns = 8;
  double largest[kRuns] = {};
  int32_t i = 0;
  for (; count - i >= kRuns; i += kRuns) {
    for (int32_t k = 0; k < kRuns; ++k) largest[k] = std::max(largest[k], std::abs(x[i + k]));
  }
  for (; i < count; ++i) largest[0] = std::max(largest[0], std::abs(x[i]));
  return *std::max_element(largest, largest + kRuns);
}

// The largest magnitude of a real or an imaginary part. NaN is passed over.
template <class T>
double LargestPart(const T* x, int32_t count) {
  if constexpr (std::is_same_v<T, double>) return LargestMagnitude(x, count);
  double largest = 0;
  for (int32_t i = 0; i < count; ++i) largest = std::max(largest, std::max(std::abs(Re(x[i])), std::abs(Im(x[i]))));
  return largest;
}

// The same for the modulus.
template <class T>
double LargestModulus(const T* x, int32_t count) {
  if constexpr (std::is_same_v<T, double>) return LargestMagnitude(x, count);
  double largest = 0;
  for (int32_t i = 0; i < count; ++i) largest = std::max(largest, Abs(x[i]));
  return largest;
}

// Multiplies by 2^exponent, which need not itself be a double.
template <class T>
void ScaleByPowerOfTwo(T* x, int32_t count, int32_t exponent) {
  if (exponent == 0) return;
  double* const parts = Parts(x);
  double* const end = Parts(x + count);
  if (const double factor = std::ldexp(1.0, exponent); std::isnormal(factor)) {
    std::transform(parts, end, parts, [factor](double part) { return part * factor; });
  } else {
    std::transform(parts, end, parts, [exponent](double part) { return std::ldexp(part, exponent); });
  }
}

// The exponent that ScaleIntoRange below would return for these values, which stay as they are.
template <class T>
int32_t ExponentIntoRange(const T* x, int32_t count, int32_t bound = 400) {
  const double largest = LargestPart(x, count);
  if (largest == 0 || !std::isfinite(largest)) return 0;
  const int32_t magnitude = std::ilogb(largest);
  return magnitude - std::clamp(magnitude, -bound, bound - 1);
}

// An input that must not change, as ScaleIntoRange would leave it: the values themselves where they lie in range, else
// a scaled copy. `values` is null if there was no memory for the copy.
//
//   const InputInRange<double> scaled(x, n);
//   if (!scaled.values) return kErrOutOfMemory;
//   ... transform scaled.values into y ...
//   ScaleByPowerOfTwo(y, count, scaled.exponent);
template <class T>
struct InputInRange {
  InputInRange(const T* x, int32_t count, int32_t bound = 400) : exponent(ExponentIntoRange(x, count, bound)) {
    if (exponent == 0) {
      values = x;
      return;
    }
    copy = ScratchCopy(x, count);
    if (copy) ScaleByPowerOfTwo(copy.data(), count, -exponent);
    values = copy;
  }

  int32_t exponent;
  Scratch<T> copy;
  const T* values;
};

// If the largest part lies outside [2^-bound, 2^bound], scales the values so that it comes just inside the nearer end.
// Returns the exponent that undoes this: 0 for values that were in range, all zero or not finite.
template <class T>
int32_t ScaleIntoRange(T* x, int32_t count, int32_t bound = 400) {
  const double largest = LargestPart(x, count);
  if (largest == 0 || !std::isfinite(largest)) return 0;
  const int32_t magnitude = std::ilogb(largest);
  const int32_t exponent = magnitude - std::clamp(magnitude, -bound, bound - 1);
  ScaleByPowerOfTwo(x, count, -exponent);
  return exponent;
}

// The same, bringing the largest part into [1/2, 2].
template <class T>
int32_t ScaleToUnity(T* x, int32_t count) {
  return ScaleIntoRange(x, count, 1);
}

// The exponent by which values up to `largest` in magnitude are to be lowered so that `growth` times them, which is
// finite, stays below 2^1020, an eighth of the largest double: 0 where it already does, which leaves every rounding as
// it was. A sum of n terms, as in a transform of n values, grows at most n times.
inline int32_t Headroom(double largest, double growth) {
  constexpr int32_t kCeiling = 1020;
  if (!(largest > 0) || !std::isfinite(largest) || !(growth > 0) || !std::isfinite(growth)) return 0;
  // The product lies below 2^(ilogb(largest) + ilogb(growth) + 2).
  return std::max(std::ilogb(largest) + std::ilogb(growth) + 2 - kCeiling, 0);
}

// Lowers the values by a power of two where `growth` times their largest part would pass 2^1020, and returns the
// exponent that restores what is computed from them: 0, with nothing changed, where it would not.
template <class T>
int32_t LowerForGrowth(T* x, int32_t count, double growth) {
  const int32_t exponent = Headroom(LargestPart(x, count), growth);
  ScaleByPowerOfTwo(x, count, -exponent);
  return exponent;
}

}  // namespace quern
