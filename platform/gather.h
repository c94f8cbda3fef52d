// Moving vectors from and to memory whose elements do not simply lie side by side.

#pragma once

#include <cstddef>

#ifdef __AVX__
#include <immintrin.h>
#endif

#include "platform/simd.h"

namespace quern {

// Where each lane lies, in doubles from a base. Of lanes that are stored to one place, the first one stays.
struct LaneOffsets {
  ptrdiff_t of[kLanes];
};

#ifdef __AVX__

inline Lanes ReverseLanes(Lanes v) { return Lanes{v[3], v[2], v[1], v[0]}; }

inline Lanes GatherLanes(const double* from, const LaneOffsets& at) {
  return Lanes{from[at.of[0]], from[at.of[1]], from[at.of[2]], from[at.of[3]]};
}

inline void ScatterLanes(Lanes v, double* to, const LaneOffsets& at) {
  const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
  to[at.of[3]] = high[1];
  to[at.of[2]] = high[0];
  to[at.of[1]] = low[1];
  to[at.of[0]] = low[0];
}

// The same for two vectors at once, of which the second lies one double after the first.
inline void GatherPairs(const double* from, const LaneOffsets& at, Lanes& first, Lanes& second) {
  const Lanes even = _mm256_loadu2_m128d(from + at.of[2], from + at.of[0]);
  const Lanes odd = _mm256_loadu2_m128d(from + at.of[3], from + at.of[1]);
  first = _mm256_unpacklo_pd(even, odd);
  second = _mm256_unpackhi_pd(even, odd);
}

inline void ScatterPairs(Lanes first, Lanes second, double* to, const LaneOffsets& at) {
  const Lanes even = _mm256_unpacklo_pd(first, second), odd = _mm256_unpackhi_pd(first, second);
  _mm_storeu_pd(to + at.of[3], _mm256_extractf128_pd(odd, 1));
  _mm_storeu_pd(to + at.of[2], _mm256_extractf128_pd(even, 1));
  _mm_storeu_pd(to + at.of[1], _mm256_castpd256_pd128(odd));
  _mm_storeu_pd(to + at.of[0], _mm256_castpd256_pd128(even));
}

// The same for pairs that lie side by side.
inline void LoadPairs(const double* from, Lanes& first, Lanes& second) {
  GatherPairs(from, {0, 2, 4, 6}, first, second);
}

inline void StorePairs(Lanes first, Lanes second, double* to) {
  const Lanes even = _mm256_unpacklo_pd(first, second), odd = _mm256_unpackhi_pd(first, second);
  StoreLanes(_mm256_permute2f128_pd(even, odd, 0x20), to);
  StoreLanes(_mm256_permute2f128_pd(even, odd, 0x31), to + kLanes);
}

#else

inline Lanes ReverseLanes(Lanes v) { return Lanes{v[1], v[0]}; }

inline Lanes GatherLanes(const double* from, const LaneOffsets& at) { return Lanes{from[at.of[0]], from[at.of[1]]}; }

inline void ScatterLanes(Lanes v, double* to, const LaneOffsets& at) {
  to[at.of[1]] = v[1];
  to[at.of[0]] = v[0];
}

inline void GatherPairs(const double* from, const LaneOffsets& at, Lanes& first, Lanes& second) {
  first = GatherLanes(from, at);
  second = GatherLanes(from + 1, at);
}

inline void ScatterPairs(Lanes first, Lanes second, double* to, const LaneOffsets& at) {
  ScatterLanes(first, to, at);
  ScatterLanes(second, to + 1, at);
}

inline void LoadPairs(const double* from, Lanes& first, Lanes& second) { GatherPairs(from, {0, 2}, first, second); }
inline void StorePairs(Lanes first, Lanes second, double* to) { ScatterPairs(first, second, to, {0, 2}); }

#endif

}  // namespace quern
