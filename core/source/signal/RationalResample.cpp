// Polyphase resampling (Crochiere and Rabiner, Multirate Digital Signal Processing, 1983, chapter 3). Time is counted
// on the upsampled axis, where sample j lies at j·up and an output uses every up-th tap.

#include <algorithm>
#include <numeric>

#include "frame/memory.h"
#include "signal/joined.h"
#include "signal/rational.h"
#include "transform/fir.h"

namespace quern {
namespace {

// The terms of one output.
struct Branch {
  int64_t first_sample;
  const double* first_tap;
  int32_t num_terms;
};

struct Polyphase {
  Branch At(int64_t time) const {
    const int64_t start = time - num_taps / 2;  // Where the first tap lies.
    const int64_t sample = start > 0 ? (start - 1) / up + 1 : 0;
    const int64_t tap = sample * up - start;
    if (tap >= num_taps) return {sample, h, 0};
    return {sample, h + tap, static_cast<int32_t>((num_taps - 1 - tap) / up + 1)};
  }

  Branch OfOutput(int64_t m) const { return At(phase + m * down); }

  const double* h;
  int32_t num_taps;
  int32_t up;
  int32_t down;
  int32_t phase;
};

template <class T>
void ResampleSingly(const Polyphase& filter, const JoinedSamples<T>& samples, int32_t begin, int32_t end, T* y) {
  for (int32_t m = begin; m < end; ++m) {
    const Branch branch = filter.OfOutput(m);
    T sum{};
    for (int32_t k = 0; k < branch.num_terms; ++k) {
      sum = MulAdd(branch.first_tap[k * filter.up], samples[branch.first_sample + k], sum);
    }
    y[m] = sum * static_cast<double>(filter.up);
  }
}

// The branches repeat every `period` outputs, `stride` samples later. With the samples dealt into `stride` rows, the
// outputs of one branch read adjacent values and go through the vector kernel together. Does `cycles` whole periods
// from output `begin` on, whose window must not reach before the first sample.
template <class T>
ErrorCode ResampleByBranch(const Polyphase& filter, const JoinedSamples<T>& samples, int32_t period, int32_t stride,
                           int32_t begin, int32_t cycles, T* y) {
  constexpr int32_t kTile = 256;
  const int64_t origin = filter.OfOutput(begin).first_sample;
  const Branch last = filter.OfOutput(begin + period - 1);
  const int64_t reach = last.first_sample + last.num_terms - origin;  // The samples that one period uses.
  const int64_t rows = std::min<int64_t>(stride, reach), cols = std::min(kTile, cycles) + reach / stride;
  Scratch<T> dealt(rows, cols);
  Scratch<int32_t> place(reach);
  if (!dealt || !place) return kErrOutOfMemory;
  for (int64_t j = 0; j < reach; ++j) place[j] = static_cast<int32_t>(j % stride * cols + j / stride);

  for (int32_t done = 0; done < cycles; done += kTile) {
    for (int64_t row = 0; row < rows; ++row) {
      int64_t j = origin + int64_t{done} * stride + row;
      for (int64_t col = 0; col < cols && j < samples.size(); ++col, j += stride) dealt[row * cols + col] = samples[j];
    }
    const int32_t count = std::min(kTile, cycles - done);
    for (int32_t m = begin; m < begin + period; ++m) {
      const Branch branch = filter.OfOutput(m);
      const int32_t* places = place + (branch.first_sample - origin);
      T sums[kTile];
      std::fill_n(sums, count, T{});
      AccumulateRows(
          branch.num_terms, [&](int32_t k) { return branch.first_tap[k * filter.up]; },
          [&](int32_t k) { return dealt + places[k]; }, sums, count);
      for (int32_t i = 0; i < count; ++i) y[m + (done + i) * period] = sums[i] * static_cast<double>(filter.up);
    }
  }
  return kOk;
}

template <class T>
ErrorCode ResampleChannel(const Polyphase& filter, const JoinedSamples<T>& samples, T* y, int32_t count) {
  constexpr int32_t kFewestCycles = 8;  // Fewer do not repay the dealing.
  const int32_t common = std::gcd(filter.up, filter.down), period = filter.up / common;
  const int32_t lead = filter.num_taps / 2 - filter.phase;
  const int32_t begin = lead > 0 ? std::min(count, (lead - 1) / filter.down + 1) : 0;
  int32_t cycles = (count - begin) / period;
  if (cycles < kFewestCycles) cycles = 0;

  ResampleSingly(filter, samples, 0, begin, y);
  if (cycles > 0) QUERN_TRY(ResampleByBranch(filter, samples, period, filter.down / common, begin, cycles, y));
  ResampleSingly(filter, samples, begin + cycles * period, count, y);
  return kOk;
}

}  // namespace

ErrorCode CheckRationalResampling(int32_t up, int32_t down, int32_t phase, int32_t history_count) {
  if (phase < 0 || history_count < 0) return kErrNegativeIndex;
  return up < 1 || down < 1 ? kErrNotPositive : kOk;
}

ErrorCode RationalResampleLength(int64_t total, int32_t up, int32_t down, const int32_t* phase, int32_t num_taps,
                                 int32_t* count) {
  if (total > kMaxInt32 || RationalFactorsTooLarge(static_cast<int32_t>(total), up)) return kErrOverflow;
  const int64_t room = total * up - *phase - (num_taps - 1) / 2 - 1;
  *count = room < 0 ? 0 : static_cast<int32_t>(room / down + 1);
  return kOk;
}

template <class T>
ErrorCode RationalResampleMultiCh(const T* x, int32_t n, int32_t channels, int32_t up, int32_t down, int32_t* phase,
                                  const double* h, int32_t num_taps, T* history, int32_t capacity,
                                  int32_t* history_count, T* y, int32_t count) {
  QUERN_TRY(CheckRationalResampling(up, down, *phase, *history_count));
  if (num_taps % 2 == 0) return kErrEvenLength;
  const Polyphase filter = {h, num_taps, up, down, *phase};

  // The history never starts after the next output, even if a short filter needs nothing before it: the phase is
  // counted from there, and must not be negative.
  const int64_t total = int64_t{*history_count} + n, next_time = *phase + int64_t{count} * down;
  const int64_t dropped = std::min({filter.At(next_time).first_sample, next_time / up, total});
  if (channels > 0 && total - dropped > capacity) return kErrOverflow;

  for (int32_t channel = 0; channel < channels; ++channel) {
    const JoinedSamples<T> samples = {history + channel * capacity, *history_count, x + channel * n, n};
    QUERN_TRY(ResampleChannel(filter, samples, y + channel * count, count));
    samples.KeepFrom(dropped);
  }
  *history_count = static_cast<int32_t>(total - dropped);
  *phase = static_cast<int32_t>(next_time - dropped * up);
  return kOk;
}

template decltype(RationalResampleMultiCh<double>) RationalResampleMultiCh;
template decltype(RationalResampleMultiCh<Complex>) RationalResampleMultiCh;

}  // namespace quern
