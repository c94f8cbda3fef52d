// A vector of doubles as wide as the processor has them, in the vector extension of GCC and Clang. Where there is no
// vector unit the compiler takes it apart into scalars.

#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quern {

#ifdef __AVX__
inline constexpr int kLanes = 4;
#else
inline constexpr int kLanes = 2;
#endif

using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

// The elements of a host array start 8 bytes into a heap block, so no access may assume a vector's alignment.
inline Lanes LoadLanes(const double* from) {
  Lanes v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

inline void StoreLanes(Lanes v, double* to) { std::memcpy(to, &v, sizeof v); }

// Subtracting zero is the one broadcast that keeps the sign of -0.
inline Lanes Broadcast(double x) { return x - Lanes{}; }

// For vectors of complex numbers, in pairs of lanes: the real part of each in both of its lanes, the imaginary part
// likewise, the two parts exchanged, and the real parts negated (by their sign bits, which is exact).
using LaneBits = long long __attribute__((vector_size(sizeof(Lanes))));
#ifdef __AVX__
inline Lanes DuplicateReal(Lanes v) { return __builtin_shufflevector(v, v, 0, 0, 2, 2); }
inline Lanes DuplicateImaginary(Lanes v) { return __builtin_shufflevector(v, v, 1, 1, 3, 3); }
inline Lanes SwapParts(Lanes v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2); }
inline Lanes NegateReal(Lanes v) {
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) ^ LaneBits{INT64_MIN, 0, INT64_MIN, 0});
}
#else
inline Lanes DuplicateReal(Lanes v) { return __builtin_shufflevector(v, v, 0, 0); }
inline Lanes DuplicateImaginary(Lanes v) { return __builtin_shufflevector(v, v, 1, 1); }
inline Lanes SwapParts(Lanes v) { return __builtin_shufflevector(v, v, 1, 0); }
inline Lanes NegateReal(Lanes v) {
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) ^ LaneBits{INT64_MIN, 0});
}
#endif

// a·b + c in every lane, rounded once.
inline Lanes MulAdd(Lanes a, Lanes b, Lanes c) {
#if defined(__AVX__) && defined(__FMA__)
  return __builtin_ia32_vfmaddpd256(a, b, c);
#else
  for (int lane = 0; lane < kLanes; ++lane) c[lane] = std::fma(a[lane], b[lane], c[lane]);
  return c;
#endif
}

}  // namespace quern
