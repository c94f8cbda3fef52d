// The outputs that share a branch of the filter have their windows at equal distances in the input. A tile of them is
// formed together: its samples are dealt into rows in which neighbouring outputs lie side by side, and every tap then
// multiplies a run of one row. Each sum takes its samples oldest first, so it does not matter where a stream is cut.
// Crochiere and Rabiner, Multirate Digital Signal Processing (1983), chapter 3.

#include <algorithm>
#include <numeric>

#include "filter/multirate.h"
#include "frame/arrays.h"
#include "transform/fir.h"

namespace quern {
namespace {

template <class T>
using RealOf = typename MultiRateFIR<T>::Real;

template <class T>
RealOf<T>* RealParts(T* x) {
  return reinterpret_cast<RealOf<T>*>(x);
}

int64_t BranchLength(int64_t num_taps, int64_t factor) { return (num_taps + factor - 1) / factor; }

// A block of samples with the history before it, at negative indices, and zeros all round.
template <class T>
struct Samples {
  void Gather(int64_t first, int64_t step, int32_t count, T* out) const {
    if (first < 0 || first + (count - 1) * step >= length) {
      for (int32_t i = 0; i < count; ++i) out[i] = At(first + i * step);
    } else if (step == 1) {
      std::copy_n(block + first, count, out);
    } else {
      for (int32_t i = 0; i < count; ++i) out[i] = block[first + i * step];
    }
  }

  T At(int64_t i) const { return i >= length || i < -kept ? T(0) : i < 0 ? history[kept + i] : block[i]; }

  const T* history;
  int64_t kept;
  const T* block;
  int64_t length;
};

// Forms tiles of outputs whose windows lie `step` samples apart.
template <class T>
class TileFilter {
 public:
  static constexpr int32_t kWidth = 16 * sizeof(Lanes) / sizeof(T);

  TileFilter(const Samples<T>& samples, int64_t step, int64_t max_taps)
      : samples_(samples),
        step_(step),
        rows_(static_cast<int32_t>(std::min<int64_t>(step, kCapacity / kWidth))),
        pitch_(kCapacity / rows_),
        chunk_(rows_ < step ? rows_ : std::min(kMaxChunk, rows_ * (pitch_ - kWidth + 1))) {
    for (int32_t j = 0; j < std::min<int64_t>(chunk_, max_taps); ++j) {
      offsets_[j] = (j % rows_ * pitch_ + j / rows_) * kParts<T>;
    }
  }

  // Adds Σ taps[t·tap_step]·x[newest + i·step - t], over t < num_taps, to the parts of sum i, for i < count.
  template <class Sum>
  void Accumulate(const RealOf<T>* taps, int64_t tap_step, int64_t num_taps, int64_t newest, int32_t count, Sum* sums) {
    // Taps that would meet nothing but zeros are left out.
    const int64_t highest = std::min(num_taps - 1, newest + (count - 1) * step_ + samples_.kept);
    const int64_t lowest = std::max<int64_t>(0, newest - samples_.length + 1);
    for (int64_t top = highest; top >= lowest; top -= chunk_) {
      const auto size = static_cast<int32_t>(std::min<int64_t>(chunk_, top - lowest + 1));
      for (int32_t row = 0; row < std::min(rows_, size); ++row) {
        samples_.Gather(newest - top + row, step_, count + (size - 1 - row) / rows_, dealt_ + row * pitch_);
      }
      const RealOf<T>*const first_tap = taps + top * tap_step, *const dealt = RealParts(dealt_);
      AccumulateRows(
          size, [=](int32_t j) { return first_tap[-j * tap_step]; },
          [dealt, offsets = offsets_](int32_t j) { return dealt + offsets[j]; }, sums, count * kParts<T>);
    }
  }

 private:
  static constexpr int32_t kCapacity = 32 * kWidth;
  static constexpr int32_t kMaxChunk = 256;

  Samples<T> samples_;
  int64_t step_;
  int32_t rows_;
  int32_t pitch_;
  int32_t chunk_;  // The taps that one dealing serves.
  int32_t offsets_[kMaxChunk];
  alignas(Lanes) T dealt_[kCapacity];
};

template <class T, class Sum>
void StoreScaled(const Sum* sums, int32_t count, RealOf<T> gain, T* y, int64_t step) {
  for (int32_t i = 0; i < count; ++i) {
    RealOf<T>* const parts = RealParts(y + i * step);
    for (int32_t p = 0; p < kParts<T>; ++p) parts[p] = static_cast<RealOf<T>>(gain * sums[i * kParts<T> + p]);
  }
}

// The state is the last samples. The branches repeat after `period` outputs, by when the input has moved on by `step`.
template <class Sum, class T>
void FilterWithHistory(const T* x, int32_t n, T* y, T* history, const MultiRateClock& clock, const RealOf<T>* taps,
                       int32_t num_taps, double gain) {
  constexpr int32_t kWidth = TileFilter<T>::kWidth;
  const int64_t common = std::gcd(clock.up, clock.down), period = clock.up / common, step = clock.down / common;
  const int64_t kept = BranchLength(num_taps, clock.up) - 1, outputs = clock.Delivered(n);
  const RealOf<T> scale = static_cast<RealOf<T>>(gain) * static_cast<RealOf<T>>(clock.up);

  TileFilter<T> filter({history, kept, x, n}, step, kept + 1);
  for (int64_t base = 0; base < outputs; base += kWidth * period) {
    for (int64_t k = base; k < std::min(base + period, outputs); ++k) {
      const int64_t instant = clock.FirstInstant() + (clock.skip + k) * clock.down, branch = instant % clock.up;
      const auto count = static_cast<int32_t>(std::min<int64_t>(kWidth, BranchLength(outputs - k, period)));
      Sum sums[kWidth * kParts<T>];
      std::fill_n(sums, count * kParts<T>, 0);
      if (branch < num_taps) {
        filter.Accumulate(taps + branch, clock.up, BranchLength(num_taps - branch, clock.up), instant / clock.up, count,
                          sums);
      }
      StoreScaled(sums, count, scale, y + k, period);
    }
  }

  AppendToHistory(x, n, history, static_cast<int32_t>(kept));
}

}  // namespace

template <class T>
void MultiRateFIR<T>::Stream(const T* x, int32_t n, T* y, T* state, const MultiRateClock& clock, const Real* taps,
                             int32_t num_taps, double gain) {
  Interpolate(x, n, y, state, clock, taps, num_taps, gain);
}

template <class T>
void MultiRateFIR<T>::Interpolate(const T* x, int32_t n, T* y, T* state, const MultiRateClock& clock, const Real* taps,
                                  int32_t num_taps, double gain) {
  FilterWithHistory<Real>(x, n, y, state, clock, taps, num_taps, gain);
}

template <class T>
void MultiRateFIR<T>::Resample(const T* x, int32_t n, T* y, T* state, const MultiRateClock& clock, const Real* taps,
                               int32_t num_taps, double gain) {
  FilterWithHistory<double>(x, n, y, state, clock, taps, num_taps, gain);
}

// The state is the partial sums of the next outputs. Those that this block does not complete become the new state.
template <class T>
void MultiRateFIR<T>::Decimate(const T* x, int32_t n, T* y, T* state, const MultiRateClock& clock, const Real* taps,
                               int32_t num_taps, double gain) {
  constexpr int32_t kWidth = TileFilter<T>::kWidth;
  const int64_t pending = BranchLength(num_taps, clock.down), formed = clock.Formed(n);
  const int64_t discarded = formed - clock.Delivered(n);

  TileFilter<T> filter({nullptr, 0, x, n}, clock.down, num_taps);
  for (int64_t k = discarded; k < formed + pending; k += kWidth) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(kWidth, formed + pending - k));
    T sums[kWidth];
    for (int32_t i = 0; i < count; ++i) sums[i] = k + i < pending ? state[k + i] : T(0);
    filter.Accumulate(taps, 1, num_taps, clock.FirstInstant() + k * clock.down, count, RealParts(sums));

    const auto complete = static_cast<int32_t>(std::clamp<int64_t>(formed - k, 0, count));
    if (complete > 0) StoreScaled(RealParts(sums), complete, static_cast<Real>(gain), y + (k - discarded), 1);
    for (int32_t i = complete; i < count; ++i) state[k + i - formed] = sums[i];
  }
}

template struct MultiRateFIR<double>;
template struct MultiRateFIR<float>;
template struct MultiRateFIR<Complex>;
template struct MultiRateFIR<ComplexSingle>;

ErrorCode ppMultiRateCheckParams(int32_t n, int32_t order, int32_t mode, int32_t up, int32_t down, bool reset,
                                 bool remove_delay, uint32_t* skip, uint32_t* phase) {
  if (order < 0) return kErrOrderTooLow;
  if (up < 1 || down < 1) return kErrNotPositive;
  if (mode < kMultiRateFilter || mode > kMultiRateResample) return kErrInvalidSelector;
  const bool downsamples = mode == kMultiRateDecimate || mode == kMultiRateResample;
  if (reset) {
    if (remove_delay && order % 2 == 1) return kErrEvenLength;
    const int32_t delay = remove_delay ? order / 2 : 0, spacing = downsamples ? down : 1;
    *skip = delay / spacing;
    *phase = delay % spacing;
  } else {
    const auto signed_phase = downsamples ? static_cast<int32_t>(*phase) : 0;
    if (static_cast<int32_t>(*skip) < 0 || signed_phase < 0) return kErrNegativeIndex;
    if (signed_phase >= down) return kErrIndexOutOfRange;
  }
  return n < 1 ? kWarnNothingToDo : kOk;
}

// All but the plain filter have a last element that stays zero.
int64_t MultiRateStateLength(int32_t mode, int32_t num_taps, const MultiRateClock& clock) {
  if (mode == kMultiRateFilter) return num_taps - 1;
  return mode == kMultiRateDecimate ? BranchLength(num_taps, clock.down) + 1 : BranchLength(num_taps, clock.up);
}

}  // namespace quern
