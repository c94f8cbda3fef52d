// Values for arguments. Eight bytes, a gene, decide the value of one leaf, so a search can change one and keep the
// rest.

#pragma once

#include <array>
#include <cstdint>

#include "fuzz/arguments.h"

namespace quern::fuzz {

using Gene = std::array<uint8_t, 8>;

// A gene whose first byte is below this gives a value that a user might pass; any other gives a hostile one.
inline constexpr uint8_t kFirstHostile = 192;

// The two sizes that the arrays of a call mostly share, so that they often fit each other.
struct Sizes {
  int32_t n;
  int32_t m;
};

Sizes DrawSizes(uint8_t first, uint8_t second);

void Draw(const Leaf& leaf, Gene gene, Sizes sizes, bool bounded);

// Overwrites one number of an array with a hostile one, and keeps its shape and the rest.
void Damage(const Leaf& leaf, Gene gene);

}  // namespace quern::fuzz
