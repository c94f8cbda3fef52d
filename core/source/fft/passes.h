// The four passes of a radix. A lane of a vector is one transform in the leaves, and one column in the twiddle passes.

#pragma once

#include <algorithm>

#include "fft/codelets.h"
#include "fft/small_kernels.h"
#include "platform/gather.h"

namespace quern {

// One copy of a long kernel serves all passes; its data would not fit the registers anyway.
template <class T, int N>
[[gnu::noinline]] void CallLongKernel(T (&x)[N]) {
  r2hc_N_single(x);
}

template <class T, int N>
QUERN_INLINE void CallKernel(T (&x)[N]) {
  if constexpr (N <= 10) {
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
  for (int k = 1; k <= (N - 1) / 2; ++k) {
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

// A kernel's data are N rows that lie `step` apart. These functions serve any stride and any choice of lanes; the
// passes go around them where the lanes lie side by side.

template <int N>
QUERN_INLINE void GatherRows(const double* from, ptrdiff_t step, const LaneOffsets& at, Lanes (&x)[N]) {
  for (int j = 0; j < N; ++j) x[j] = GatherLanes(from + j * step, at);
}

template <int N>
QUERN_INLINE void ScatterRows(const Lanes (&x)[N], double* to, ptrdiff_t step, const LaneOffsets& at) {
  for (int j = 0; j < N; ++j) ScatterLanes(x[j], to + j * step, at);
}

template <int N>
QUERN_INLINE void GatherComplexRows(const double* from_re, const double* from_im, ptrdiff_t step, const LaneOffsets& at,
                                    Lanes (&re)[N], Lanes (&im)[N]) {
  if (from_im == from_re + 1) {
    for (int j = 0; j < N; ++j) GatherPairs(from_re + j * step, at, re[j], im[j]);
  } else {
    GatherRows(from_re, step, at, re);
    GatherRows(from_im, step, at, im);
  }
}

template <int N>
QUERN_INLINE void ScatterComplexRows(const Lanes (&re)[N], const Lanes (&im)[N], double* to_re, double* to_im,
                                     ptrdiff_t step, const LaneOffsets& at) {
  if (to_im == to_re + 1) {
    for (int j = 0; j < N; ++j) ScatterPairs(re[j], im[j], to_re + j * step, at);
  } else {
    ScatterRows(re, to_re, step, at);
    ScatterRows(im, to_im, step, at);
  }
}

// For the vector whose first column is k.
template <int N>
QUERN_INLINE void ApplyTwiddles(const double* tw_re, const double* tw_im, int32_t k, Lanes (&re)[N], Lanes (&im)[N]) {
  const ptrdiff_t first = TwiddleIndex(N, 1, k);
  for (int j = 1; j < N; ++j) {
    const ptrdiff_t at = first + (j - 1) * kLanes;
    const Lanes cosine = LoadLanes(tw_re + at), sine = LoadLanes(tw_im + at);
    const Lanes product_re = re[j] * cosine - im[j] * sine;
    im[j] = re[j] * sine + im[j] * cosine;
    re[j] = product_re;
  }
}

// In the leaves, spare lanes repeat the last transform.

template <int N>
void Codelet<N>::r2hc(const double* in, double* out, ptrdiff_t is, ptrdiff_t os, int32_t howmany,
                      const int32_t* starts) {
  const ptrdiff_t step = howmany * is;
  const auto leaf = [=](int32_t t) { return std::min(t, howmany - 1); };
  for (int32_t t = 0; t < howmany; t += kLanes) {
    Lanes x[N];
    if (is == 1 && t + kLanes <= howmany) {
      for (int j = 0; j < N; ++j) x[j] = LoadLanes(in + t + j * step);
    } else {
      GatherRows(in, step, OffsetsOf(t, is, leaf), x);
    }
    CallKernel(x);
    const LaneOffsets to = OffsetsOf(t, os, [=](int32_t u) { return starts[leaf(u)]; });
    if (os == 1) {
      for (int k = 0; k < N - 1; k += 2) ScatterPairs(x[k], x[k + 1], out + k, to);
      if (N % 2 != 0) ScatterLanes(x[N - 1], out + N - 1, to);
    } else {
      ScatterRows(x, out, os, to);
    }
  }
}

template <int N>
void Codelet<N>::c2c(const double* in_re, const double* in_im, double* out_re, double* out_im, ptrdiff_t is,
                     ptrdiff_t os, int32_t howmany, const int32_t* starts) {
  const ptrdiff_t step = howmany * is;
  const auto leaf = [=](int32_t t) { return std::min(t, howmany - 1); };
  for (int32_t t = 0; t < howmany; t += kLanes) {
    Lanes re[N], im[N];
    if (is == 2 && in_im == in_re + 1 && t + kLanes <= howmany) {
      for (int j = 0; j < N; ++j) LoadPairs(in_re + t * is + j * step, re[j], im[j]);
    } else {
      GatherComplexRows(in_re, in_im, step, OffsetsOf(t, is, leaf), re, im);
    }
    fft_N(re, im);
    ScatterComplexRows(re, im, out_re, out_im, os, OffsetsOf(t, os, [=](int32_t u) { return starts[leaf(u)]; }));
  }
}

// The vectors start at column 1, to share the twiddles of the half-complex pass. The lanes past the end take column 0.
template <int N>
void Codelet<N>::c2c_tw(double* data_re, double* data_im, const double* tw_re, const double* tw_im, ptrdiff_t stride,
                        int32_t m) {
  const ptrdiff_t step = m * stride;
  const auto column = [=](int32_t k) { return k < m ? k : 0; };
  for (int32_t k = 1; k <= m; k += kLanes) {
    const bool adjacent = stride == 2 && data_im == data_re + 1 && k + kLanes <= m;
    Lanes re[N], im[N];
    if (adjacent) {
      for (int j = 0; j < N; ++j) LoadPairs(data_re + k * stride + j * step, re[j], im[j]);
    } else {
      GatherComplexRows(data_re, data_im, step, OffsetsOf(k, stride, column), re, im);
    }
    ApplyTwiddles(tw_re, tw_im, k, re, im);
    fft_N(re, im);
    if (adjacent) {
      for (int j = 0; j < N; ++j) StorePairs(re[j], im[j], data_re + k * stride + j * step);
    } else {
      ScatterComplexRows(re, im, data_re, data_im, step, OffsetsOf(k, stride, column));
    }
  }
}

// Columns k and m - k of half-complex spectra are the parts of one complex column. Its transform, A[q] = X[k + q·m],
// belongs in those two columns again: as it is for 2q < N, and beyond that as its conjugate, X[N·m - k - q·m].
//
// The middle column of an even m is such a pair with itself, but real. For odd N both parts of the real X[N·m/2] then
// go to one place, so the mirror is stored first. Spare lanes repeat the last column and are overwritten by it.
template <int N>
QUERN_INLINE void c2hc_tw_N_pair(double* data, const double* tw_re, const double* tw_im, ptrdiff_t stride, int32_t m,
                                 int32_t k) {
  const ptrdiff_t step = m * stride, mirror = m - k - (kLanes - 1);
  const auto column = [=](int32_t c) { return std::min(c, m / 2); };
  const bool adjacent = stride == 1 && k + kLanes - 1 <= m / 2;
  Lanes re[N], im[N];
  if (adjacent) {
    for (int j = 0; j < N; ++j) {
      re[j] = LoadLanes(data + j * step + k);
      im[j] = ReverseLanes(LoadLanes(data + j * step + mirror));
    }
  } else {
    GatherRows(data, step, OffsetsOf(k, stride, column), re);
    GatherRows(data + step, step, OffsetsOf(k, -stride, column), im);
  }
  if (k + kLanes > m / 2) {
    Lanes columns;
    QUERN_UNROLL for (int lane = 0; lane < kLanes; ++lane) columns[lane] = k + lane;
    for (int j = 0; j < N; ++j) im[j] = columns == m / 2.0 ? Lanes{} : im[j];
  }

  ApplyTwiddles(tw_re, tw_im, k, re, im);
  fft_N(re, im);

  // Rows q and N - 1 - q trade parts, until `re` is column k and `im` its mirror.
  for (int q = 0; q < N / 2; ++q) {
    const Lanes low_im = im[q];
    im[q] = re[N - 1 - q];
    re[N - 1 - q] = -im[N - 1 - q];
    im[N - 1 - q] = low_im;
  }
  if (adjacent) {
    for (int j = 0; j < N; ++j) {
      StoreLanes(ReverseLanes(im[j]), data + j * step + mirror);
      StoreLanes(re[j], data + j * step + k);
    }
  } else {
    ScatterRows(im, data + step, step, OffsetsOf(k, -stride, column));
    ScatterRows(re, data, step, OffsetsOf(k, stride, column));
  }
}

template <int N>
void Codelet<N>::c2hc_tw(double* data, const double* tw_re, const double* tw_im, ptrdiff_t stride, int32_t m) {
  const ptrdiff_t step = m * stride;
  double first_column[N];
  for (int j = 0; j < N; ++j) first_column[j] = data[j * step];
  CallKernel(first_column);
  for (int j = 0; j < N; ++j) data[j * step] = first_column[j];
  for (int32_t k = 1; k <= m / 2; k += kLanes) c2hc_tw_N_pair<N>(data, tw_re, tw_im, stride, m, k);
}

}  // namespace quern
