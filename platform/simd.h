// A vector of doubles as wide as the processor has them, in the vector extension of GCC and Clang. Where there is no
// vector unit the compiler takes it apart into scalars.

#pragma once

#include <cmath>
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
