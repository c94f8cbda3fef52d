// The direct sums under every FIR filter and convolution. They work on many outputs at once, so each sum takes its
// terms in the stated order, one multiply-add a term, and a result does not depend on how a stream is cut.
//
// Taps and samples are double or Complex, or both float. The sums must overlap neither.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "platform/simd.h"

namespace quern {
namespace fir_detail {

// With kSampleFirst the product of two complex factors is sample · tap, which rounds differently from tap · sample.
template <bool kSampleFirst, class Tap, class Sample, class Sum>
Sum AddProduct(Tap tap, Sample sample, Sum sum) {
  if constexpr (std::is_same_v<Sum, float>) {
    return std::fma(tap, sample, sum);
  } else if constexpr (kSampleFirst) {
    return MulAdd(sample, tap, sum);
  } else {
    return MulAdd(tap, sample, sum);
  }
}

inline Lanes BroadcastComplex(Complex z) {
  Lanes v = {};
  for (int lane = 0; lane < kLanes; lane += 2) {
    v[lane] = z.re;
    v[lane + 1] = z.im;
  }
  return v;
}

// The products of complex samples, in pairs of lanes, with a complex tap, rounded as MulAdd rounds them: the first
// factor's real part times the other is fused, the rest is a plain product. The tap's lanes hold it as it is stored.
// The tap comes as two vectors, prepared once for every sample vector: (re, re) and (-im, im) in each pair of lanes
// for tap · sample; (re, im) and (-im, re) for sample · tap.
struct ComplexTapLanes {
  Lanes fused, plain;
};

inline ComplexTapLanes PrepareComplexTap(Complex tap, std::false_type /*sample_first*/) {
  return {Broadcast(tap.re), NegateReal(Broadcast(tap.im))};
}
inline ComplexTapLanes PrepareComplexTap(Complex tap, std::true_type /*sample_first*/) {
  const Lanes both = BroadcastComplex(tap);
  return {both, NegateReal(SwapParts(both))};
}

inline Lanes ComplexProducts(ComplexTapLanes tap, Lanes samples, std::false_type /*sample_first*/) {
  return MulAdd(tap.fused, samples, tap.plain * SwapParts(samples));
}
inline Lanes ComplexProducts(ComplexTapLanes tap, Lanes samples, std::true_type /*sample_first*/) {
  return MulAdd(DuplicateReal(samples), tap.fused, DuplicateImaginary(samples) * tap.plain);
}

// Adds every term to the sums from `first` on that fill kVectors vectors, which stay in registers meanwhile.
template <int kVectors, bool kSampleFirst, class TapOf, class RowOf, class Sum>
void AccumulateBlock(int32_t num_terms, TapOf tap_of, RowOf row_of, Sum* sums, ptrdiff_t first) {
  using Tap = decltype(tap_of(0));
  using Sample = std::remove_cvref_t<decltype(*row_of(0))>;
  if constexpr (std::is_same_v<Tap, Complex> && std::is_same_v<Sample, Complex> && std::is_same_v<Sum, Complex>) {
    // Four vectors at a time leave registers enough for the products.
    constexpr int kGroup = std::min(kVectors, 4);
    for (int group = 0; group < kVectors; group += kGroup) {
      double* parts = Parts(sums + first) + group * kLanes;
      Lanes block[kGroup];
#pragma GCC unroll 8
      for (int v = 0; v < kGroup; ++v) block[v] = LoadLanes(parts + v * kLanes);
      for (int32_t k = 0; k < num_terms; ++k) {
        const ComplexTapLanes tap = PrepareComplexTap(tap_of(k), std::bool_constant<kSampleFirst>());
        const double* row = Parts(row_of(k) + first) + group * kLanes;
#pragma GCC unroll 8
        for (int v = 0; v < kGroup; ++v) {
          block[v] += ComplexProducts(tap, LoadLanes(row + v * kLanes), std::bool_constant<kSampleFirst>());
        }
      }
#pragma GCC unroll 8
      for (int v = 0; v < kGroup; ++v) StoreLanes(block[v], parts + v * kLanes);
    }
  } else if constexpr (std::is_same_v<Tap, double> && std::is_same_v<Sample, Sum>) {
    double* parts = Parts(sums + first);
    Lanes block[kVectors];
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) block[v] = LoadLanes(parts + v * kLanes);
    for (int32_t k = 0; k < num_terms; ++k) {
      const Lanes tap = Broadcast(tap_of(k));
      const double* row = Parts(row_of(k) + first);
#pragma GCC unroll 8
      for (int v = 0; v < kVectors; ++v) block[v] = MulAdd(tap, LoadLanes(row + v * kLanes), block[v]);
    }
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) StoreLanes(block[v], parts + v * kLanes);
  } else {
    constexpr int kWidth = kVectors * sizeof(Lanes) / sizeof(Sum);
    Sum block[kWidth];
    std::copy_n(sums + first, kWidth, block);
    for (int32_t k = 0; k < num_terms; ++k) {
      const Tap tap = tap_of(k);
      const Sample* row = row_of(k) + first;
#pragma GCC unroll 8
      for (int i = 0; i < kWidth; ++i) block[i] = AddProduct<kSampleFirst>(tap, row[i], block[i]);
    }
    std::copy_n(block, kWidth, sums + first);
  }
}

}  // namespace fir_detail

// sums[i] += tap_of(k) · row_of(k)[i] for k = 0 … num_terms - 1 in turn, and every i < count; the product the other
// way round with kSampleFirst.
template <bool kSampleFirst = false, class TapOf, class RowOf, class Sum>
void AccumulateRows(int32_t num_terms, TapOf tap_of, RowOf row_of, Sum* sums, ptrdiff_t count) {
  using fir_detail::AccumulateBlock;
  constexpr ptrdiff_t kWidth = sizeof(Lanes) / sizeof(Sum);
  ptrdiff_t i = 0;
  for (; count - i >= 8 * kWidth; i += 8 * kWidth) {
    AccumulateBlock<8, kSampleFirst>(num_terms, tap_of, row_of, sums, i);
  }
  for (; count - i >= 2 * kWidth; i += 2 * kWidth) {
    AccumulateBlock<2, kSampleFirst>(num_terms, tap_of, row_of, sums, i);
  }
  for (; i < count; ++i) {
    Sum sum = sums[i];
    for (int32_t k = 0; k < num_terms; ++k) sum = fir_detail::AddProduct<kSampleFirst>(tap_of(k), row_of(k)[i], sum);
    sums[i] = sum;
  }
}

// sums[i] += taps[k · tap_step] · x[i + k] for k = 0 … num_taps - 1 in turn, which is the oldest sample first. For a
// filter h, pass its last tap and a step of -1; for one branch of a polyphase filter, a step of minus the factor.
template <class Tap, class Sample, class Sum>
void AccumulateFir(const Tap* taps, ptrdiff_t tap_step, int32_t num_taps, const Sample* x, Sum* sums, ptrdiff_t count) {
  AccumulateRows(
      num_taps, [=](int32_t k) { return taps[k * tap_step]; }, [=](int32_t k) { return x + k; }, sums, count);
}

namespace fir_detail {

// sums[k - begin] += taps[t] · signal[k - t] for begin <= k < end, over the t for which both exist, upwards (kStep = 1)
// or downwards (-1); signal[k - t] · taps[t] with kSampleFirst. The taps go in groups: the outputs that a whole group
// reaches are done in blocks, and the two small triangles beside them tap by tap. Padding with zeros instead would
// spread an infinity as NaN.
template <int kStep, bool kSampleFirst, class Tap, class Sample, class Sum>
void AccumulateTile(const Tap* taps, int64_t num_taps, const Sample* signal, int64_t length, int64_t begin, int64_t end,
                    Sum* sums) {
  const int64_t group = std::min<int64_t>(32, length);
  const int64_t lowest = std::max<int64_t>(0, begin - length + 1), highest = std::min(num_taps, end) - 1;
  for (int64_t done = 0; done <= highest - lowest; done += group) {
    const auto size = static_cast<int32_t>(std::min(group, highest - lowest + 1 - done));
    const int64_t first = kStep > 0 ? lowest + done : highest - done, last = first + kStep * (size - 1);
    const int64_t whole_begin = std::clamp(std::max(first, last), begin, end);
    const int64_t whole_end = std::clamp(std::min(first, last) + length, whole_begin, end);
    if (whole_begin < whole_end) {
      const Tap* tap = taps + first;
      const Sample* row = signal + (whole_begin - first);
      AccumulateRows<kSampleFirst>(
          size, [=](int32_t k) { return tap[k * kStep]; }, [=](int32_t k) { return row - k * kStep; },
          sums + (whole_begin - begin), whole_end - whole_begin);
    }
    for (int64_t t = first; t != last + kStep; t += kStep) {
      const auto add = [&, tap = taps[t]](int64_t from, int64_t to) {
        const Sample* row = signal + (from - t);
        AccumulateRows<kSampleFirst>(
            1, [=](int32_t /*k*/) { return tap; }, [=](int32_t /*k*/) { return row; }, sums + (from - begin),
            to - from);
      };
      add(std::max(t, begin), whole_begin);
      add(whole_end, std::min(t + length, end));
    }
  }
}

}  // namespace fir_detail

// Adds `count` values of the convolution of x and h, from value `first` on, to the sums:
// sums[k - first] += x[j] · h[k - j], over ascending j. Either sequence may be empty.
template <class Sample, class Tap, class Sum>
void AccumulateConvolution(const Sample* x, int32_t n, const Tap* h, int32_t m, int32_t first, int32_t count,
                           Sum* sums) {
  // The shorter sequence serves as the taps. Each product keeps h first all the same.
  const bool exchange = n < m;
  constexpr int64_t kTile = 8192 / sizeof(Sum);  // With its samples, a tile stays in the first cache.
  for (int64_t done = 0; done < count && n > 0 && m > 0; done += kTile) {
    const int64_t begin = first + done, end = begin + std::min(kTile, count - done);
    if (exchange) {
      fir_detail::AccumulateTile<1, true>(x, n, h, m, begin, end, sums + done);
    } else {
      fir_detail::AccumulateTile<-1, false>(h, m, x, n, begin, end, sums + done);
    }
  }
}

}  // namespace quern
