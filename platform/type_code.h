// The host's code for each element type, and the layouts that it expects.

#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "quern/host.h"
#include "quern/types.h"

namespace quern {

// The branches run at compile time, and the final 0 marks a type without a code, which the
// constraint on kTypeCode turns into a compile error.
template <class T>
consteval NumericTypeCode TypeCodeOf() {
  if (std::is_same_v<T, int32_t>) return kTypeInt32;
  if (std::is_same_v<T, uint8_t>) return kTypeUint8;
  if (std::is_same_v<T, uint32_t>) return kTypeUint32;
  if (std::is_same_v<T, float>) return kTypeSingle;
  if (std::is_same_v<T, double>) return kTypeDouble;
  if (std::is_same_v<T, ComplexSingle>) return kTypeComplexSingle;
  if (std::is_same_v<T, Complex>) return kTypeComplexDouble;
  return 0;
}

// Defined only for the types that the host can resize.
template <class T>
requires(TypeCodeOf<T>() != 0) inline constexpr NumericTypeCode kTypeCode = TypeCodeOf<T>();

// A Handle is a pointer to a pointer to the block, so both levels come off before offsetof sees
// the struct.
template <class Handle>
inline constexpr size_t kDataOffset = offsetof(std::remove_pointer_t<std::remove_pointer_t<Handle>>, data);

static_assert(kDataOffset<ByteVector> == 4 && kDataOffset<IntVector> == 4 && kDataOffset<UnsignedVector> == 4);
static_assert(kDataOffset<SingleVector> == 4 && kDataOffset<ComplexSingleVector> == 4 && kDataOffset<IntMatrix> == 8);
// Elements made of doubles start at a multiple of 8 bytes: RealVector has them at 8 where
// IntVector has them at 4, and RealVolume has them at 16.
static_assert(kDataOffset<RealVector> == 8 && kDataOffset<RealMatrix> == 8 && kDataOffset<RealVolume> == 16);
static_assert(kDataOffset<ComplexVector> == 8 && kDataOffset<ComplexMatrix> == 8);
static_assert(sizeof(Complex) == 16 && sizeof(ComplexSingle) == 8 && std::is_trivial_v<Complex>);
static_assert(offsetof(ErrorCluster, code) == 4);

}  // namespace quern
