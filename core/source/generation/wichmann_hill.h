// The generator under all noise. Wichmann and Hill, Algorithm AS 183, Applied Statistics 31, 1982.
//
// Callers rely on their seeded sequences, so every operation here is fixed, down to which ones are fused.

#pragma once

#include <cmath>
#include <cstdint>

#include "quern/generation.h"

namespace quern {
namespace wichmann_hill {

// A large seed overflows, and may leave a word negative for good.
constexpr int32_t WrappingProduct(int32_t word, uint32_t factor) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) * factor);
}

// Steps the three generators and returns the sum of their fractions. As the moduli are primes, that is at least 3e-14
// away from every whole number unless all three words are 0.
inline double Step(RandomState* state) {
  constexpr int32_t kModulus1 = 30269, kModulus2 = 30307, kModulus3 = 30323;
  state->s1 = WrappingProduct(state->s1, 171) % kModulus1;
  state->s2 = WrappingProduct(state->s2, 172) % kModulus2;
  state->s3 = WrappingProduct(state->s3, 170) % kModulus3;
  return std::fma(state->s3, 1.0 / kModulus3, std::fma(state->s1, 1.0 / kModulus1, state->s2 * (1.0 / kModulus2)));
}

}  // namespace wichmann_hill

// A seed that is not positive leaves the state as it is.
inline void WHSeed(int32_t seed, RandomState* state) {
  if (seed <= 0) return;
  const auto derive = [](int32_t word) { return wichmann_hill::WrappingProduct(word, 8191) & 0x3FFF; };
  *state = {seed, derive(seed), derive(derive(seed))};
}

// Uniform in (0, 1), or 0 if the generator is stuck.
inline double WHRandom(RandomState* state) {
  const double sum = wichmann_hill::Step(state);
  return sum - std::floor(sum);
}

// Below 32768 in magnitude, and negative only if a word is.
inline int32_t WHRandomInt(RandomState* state) {
  const double sum = wichmann_hill::Step(state);
  return static_cast<int32_t>((sum - std::trunc(sum)) * 32768);
}

// True if every draw from now on is 0. A word that survives one step is small, and never becomes 0.
inline bool WHIsStuck(RandomState state) {
  wichmann_hill::Step(&state);
  return state.s1 == 0 && state.s2 == 0 && state.s3 == 0;
}

}  // namespace quern
