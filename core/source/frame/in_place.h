// The cores that can work in place.

#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "frame/complex.h"

namespace quern {

// An output that may be the core's input itself. Null means the same, and the input must then be writable.
template <class T>
using OutOrInPlace = std::type_identity_t<T>*;

template <class T>
T* Destination(const T* input, OutOrInPlace<T> out) {
  return out ? out : const_cast<T*>(input);
}

// The destination, holding the `count` elements of the input.
template <class T>
T* CopyToDestination(const T* input, int32_t count, OutOrInPlace<T> out) {
  if (out && out != input) std::copy_n(input, count, out);
  return Destination(input, out);
}

// Turns the n real numbers at the start of an array into its n complex elements.
inline void WidenInPlace(Complex* z, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) z[i] = Parts(z)[i];
}

}  // namespace quern
