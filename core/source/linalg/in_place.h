// The cores that can work in place.

#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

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

}  // namespace quern
