// The four passes of a radix. A lane of a vector is one transform in the leaves, and one column in the twiddle passes.

#pragma once

#include <algorithm>

#include "fft/codelets.h"
#include "fft/small_kernels.h"
#include "platform/gather.h"

namespace quern {

// One copy of a long kernel serves all passes; it would not fit the registers anyway.
template <class T, int N>
[[gnu::noinline]] void CallLongKernel(T (&x)[N]) {
  r2hc_N_single(x);
}

template <class T, int N>
QUERN_INLINE void CallKernel(T (&x)[N]) {
  if constexpr (N <= 10 || N == 16 || N == 32) {
    r2hc_N_single(x);
  } else {
    CallLongKernel(x);
  }
}

// The complex DFT in place, from the spectra of the real and of the imaginary parts.
template <class T, int N>
QUERN_INLINE void fft_N(T (&re)[N], T (&im)[N]) {
  CallKernel(re);
  CallKernel(im);
  QUERN_UNROLL for (int k = 1; k < N - k; ++k) {
    const T re_cosines = re[k], re_sines = re[N - k], im_cosines = im[k], im_sines = im[N - k];
    re[k] = re_cosines - im_sines;
    im[k] = im_cosines + re_sines;
    re[N - k] = re_cosines + im_sines;
    im[N - k] = im_cosines - re_sines;
  }
}

// The offsets of the elements index(first), index(first + 1), ...
template <class Index>
QUERN_INLINE LaneOffsets OffsetsOf(int32_t first, ptrdiff_t stride, Index index) {
  LaneOffsets at;
  QUERN_UNROLL for (int lane = 0; lane < kLanes; ++lane) at.of[lane] = index(first + lane) * stride;
  return at;
}

// N rows that lie `step` apart.

template <int N>
QUERN_INLINE void GatherRows(const double* from, ptrdiff_t step, const LaneOffsets& at, Lanes (&x)[N]) {
  for (int j = 0; j < N; ++j) x[j] = GatherLanes(from + j * step, at);
}

template <int N>
QUERN_INLINE void ScatterRows(const Lanes (&x)[N], double* to, ptrdiff_t step, const LaneOffsets& at) {
  for (int j = 0; j < N; ++j) ScatterLanes(x[j], to + j * step, at);
}

template <int N>
QUERN_INLINE void LoadComplexRows(const double* from_re, const double* from_im, ptrdiff_t step, const LaneOffsets& at,
                                  Lanes (&re)[N], Lanes (&im)[N]) {
  if (from_im == from_re + 1) {
    QUERN_UNROLL for (int j = 0; j < N; ++j) GatherPairs(from_re + j * step, at, re[j], im[j]);
  } else {
    GatherRows(from_re, step, at, re);
    GatherRows(from_im, step, at, im);
  }
}

template <int N>
QUERN_INLINE void StoreComplexRows(const Lanes (&re)[N], const Lanes (&im)[N], double* to_re, double* to_im,
                                   ptrdiff_t step, const LaneOffsets& at) {
  if (to_im == to_re + 1) {
    QUERN_UNROLL for (int j = 0; j < N; ++j) ScatterPairs(re[j], im[j], to_re + j * step, at);
  } else {
    ScatterRows(re, to_re, step, at);
    ScatterRows(im, to_im, step, at);
  }
}

// For the vector whose first column is k.
template <int N>
QUERN_INLINE void ApplyTwiddles(const double* tw_re, const double* tw_im, int32_t k, Lanes (&re)[N], Lanes (&im)[N]) {
  const ptrdiff_t first = ptrdiff_t{k - 1} * (N - 1);
  QUERN_UNROLL for (int j = 1; j < N; ++j) {
    const Lanes cosine = LoadLanes(tw_re + first + (j - 1) * kLanes),
                sine = LoadLanes(tw_im + first + (j - 1) * kLanes);
    const Lanes product_re = re[j] * cosine - im[j] * sine;
    im[j] = re[j] * sine + im[j] * cosine;
    re[j] = product_re;
  }
}

// In the leaves, spare lanes repeat the last transform.

template <int N>
void Codelet<N>::r2hc(const double* in, double* out, ptrdiff_t is, ptrdiff_t os, int32_t howmany,
                      const int32_t* starts) {
  const auto leaf = [=](int32_t t) { return std::min(t, howmany - 1); };
  for (int32_t t = 0; t < howmany; t += kLanes) {
    Lanes x[N];
    if (is == 1 && t + kLanes <= howmany) {
      QUERN_UNROLL for (int j = 0; j < N; ++j) x[j] = LoadLanes(in + t + j * ptrdiff_t{howmany});
    } else {
      GatherRows(in, howmany * is, OffsetsOf(t, is, leaf), x);
    }
    CallKernel(x);
    const LaneOffsets to = OffsetsOf(t, os, [=](int32_t lane) { return starts[leaf(lane)]; });
    if (os == 1) {
      QUERN_UNROLL for (int k = 0; k + 1 < N; k += 2) ScatterPairs(x[k], x[k + 1], out + k, to);
      if (N % 2 != 0) ScatterLanes(x[N - 1], out + N - 1, to);
    } else {
      ScatterRows(x, out, os, to);
    }
  }
}

template <int N>
void Codelet<N>::c2c(const double* in_re, const double* in_im, double* out_re, double* out_im, ptrdiff_t is,
                     ptrdiff_t os, int32_t howmany, const int32_t* starts) {
  const auto leaf = [=](int32_t t) { return std::min(t, howmany - 1); };
  for (int32_t t = 0; t < howmany; t += kLanes) {
    Lanes re[N], im[N];
    LoadComplexRows(in_re, in_im, howmany * is, OffsetsOf(t, is, leaf), re, im);
    fft_N(re, im);
    StoreComplexRows(re, im, out_re, out_im, os, OffsetsOf(t, os, [=](int32_t lane) { return starts[leaf(lane)]; }));
  }
}

// The vectors start at column 1, as those of the half-complex pass do, and the lanes past the end take column 0.
template <int N>
void Codelet<N>::c2c_tw(double* data_re, double* data_im, const double* tw_re, const double* tw_im, ptrdiff_t stride,
                        int32_t m) {
  for (int32_t k = 1; k <= m; k += kLanes) {
    const LaneOffsets at = OffsetsOf(k, stride, [=](int32_t column) { return column < m ? column : 0; });
    Lanes re[N], im[N];
    LoadComplexRows(data_re, data_im, m * stride, at, re, im);
    ApplyTwiddles(tw_re, tw_im, k, re, im);
    fft_N(re, im);
    StoreComplexRows(re, im, data_re, data_im, m * stride, at);
  }
}

// Column 0 is real. Columns k and m - k are the parts of one complex column, whose transform A[q] = X[k + q·m] belongs
// in those two columns again: for 2q < N as it is, and beyond as the conjugate, X[N·m - k - q·m].
//
// The middle column of an even m is such a pair with itself, and real. For odd N it gets both parts of the real
// X[N·m/2] at one place, so the mirror is stored first. Spare lanes repeat the last column and are overwritten by it.
template <int N>
void Codelet<N>::c2hc_tw(double* data, const double* tw_re, const double* tw_im, ptrdiff_t stride, int32_t m) {
  const ptrdiff_t step = m * stride;
  double first[N];
  QUERN_UNROLL for (int j = 0; j < N; ++j) first[j] = data[j * step];
  CallKernel(first);
  QUERN_UNROLL for (int j = 0; j < N; ++j) data[j * step] = first[j];

  const auto column = [=](int32_t k) { return std::min(k, m / 2); };
  for (int32_t k = 1; k <= m / 2; k += kLanes) {
    const bool adjacent = stride == 1 && k + kLanes - 1 <= m / 2;
    const LaneOffsets at = OffsetsOf(k, stride, column), mirror_at = OffsetsOf(k, -stride, column);
    const ptrdiff_t mirror = m - k - (kLanes - 1);
    Lanes re[N], im[N];
    if (adjacent) {
      QUERN_UNROLL for (int j = 0; j < N; ++j) {
        re[j] = LoadLanes(data + j * step + k);
        im[j] = ReverseLanes(LoadLanes(data + j * step + mirror));
      }
    } else {
      GatherRows(data, step, at, re);
      GatherRows(data + step, step, mirror_at, im);
    }
    Lanes columns;
    QUERN_UNROLL for (int lane = 0; lane < kLanes; ++lane) columns[lane] = k + lane;
    QUERN_UNROLL for (int j = 0; j < N; ++j) im[j] = columns == m / 2.0 ? Lanes{} : im[j];

    ApplyTwiddles(tw_re, tw_im, k, re, im);
    fft_N(re, im);

    Lanes low[N], high[N];
    QUERN_UNROLL for (int q = 0; q < N; ++q) {
      low[q] = 2 * q < N ? re[q] : -im[q];
      high[N - 1 - q] = 2 * q < N ? im[q] : re[q];
    }
    if (adjacent) {
      QUERN_UNROLL for (int j = 0; j < N; ++j) {
        StoreLanes(ReverseLanes(high[j]), data + j * step + mirror);
        StoreLanes(low[j], data + j * step + k);
      }
    } else {
      ScatterRows(high, data + step, step, mirror_at);
      ScatterRows(low, data, step, at);
    }
  }
}

}  // namespace quern
