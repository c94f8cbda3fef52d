// Polyphase FIR filtering of a stream that is upsampled by one factor and downsampled by another.

#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/filter.h"

namespace quern {

// Where a stream stands, in instants of its upsampled form. A factor that its mode does not use is 1.
struct MultiRateClock {
  // The instant of the next output, counted from the next sample.
  int64_t FirstInstant() const { return (down - phase) % down; }

  // The outputs that n more samples complete, with and without those to be discarded.
  int64_t Formed(int32_t n) const { return (n * up - FirstInstant() + down - 1) / down; }
  int64_t Delivered(int32_t n) const { return Formed(n) > skip ? Formed(n) - skip : 0; }

  void Advance(int32_t n) {
    skip -= Formed(n) - Delivered(n);
    phase = (phase + n * up) % down;
  }

  int64_t up;
  int64_t down;
  int64_t skip;   // Outputs still to be discarded.
  int64_t phase;  // Instants since the last output, modulo `down`.
};

// Checks a call with `order` + 1 taps. At a reset it sets the counters to the outputs and the further instants that
// come before the first output to be delivered. kWarnNothingToDo for n < 1.
ErrorCode ppMultiRateCheckParams(int32_t n, int32_t order, int32_t mode, int32_t up, int32_t down, bool reset,
                                 bool remove_delay, uint32_t* skip, uint32_t* phase);

int64_t MultiRateStateLength(int32_t mode, int32_t num_taps, const MultiRateClock& clock);

// Each takes n samples, writes clock.Delivered(n) outputs and updates the state. None allocates.
template <class T>
struct MultiRateFIR {
  using Real = std::conditional_t<sizeof(T) == kParts<T> * sizeof(float), float, double>;
  using Core = void(const T* x, int32_t n, T* y, T* state, const MultiRateClock& clock, const Real* taps,
                    int32_t num_taps, double gain);

  static Core Stream, Interpolate, Decimate, Resample;
};

inline constexpr auto& StreamFIR_DBL = MultiRateFIR<double>::Stream;
inline constexpr auto& InterpolateFIR_DBL = MultiRateFIR<double>::Interpolate;
inline constexpr auto& DecimateFIR_DBL = MultiRateFIR<double>::Decimate;
inline constexpr auto& ResampleFIR_DBL = MultiRateFIR<double>::Resample;

inline constexpr auto& StreamFIR_SGL = MultiRateFIR<float>::Stream;
inline constexpr auto& InterpolateFIR_SGL = MultiRateFIR<float>::Interpolate;
inline constexpr auto& DecimateFIR_SGL = MultiRateFIR<float>::Decimate;
inline constexpr auto& ResampleFIR_SGL = MultiRateFIR<float>::Resample;

inline constexpr auto& StreamFIR_CDB = MultiRateFIR<Complex>::Stream;
inline constexpr auto& InterpolateFIR_CDB = MultiRateFIR<Complex>::Interpolate;
inline constexpr auto& DecimateFIR_CDB = MultiRateFIR<Complex>::Decimate;
inline constexpr auto& ResampleFIR_CDB = MultiRateFIR<Complex>::Resample;

inline constexpr auto& StreamFIR_CSG = MultiRateFIR<ComplexSingle>::Stream;
inline constexpr auto& InterpolateFIR_CSG = MultiRateFIR<ComplexSingle>::Interpolate;
inline constexpr auto& DecimateFIR_CSG = MultiRateFIR<ComplexSingle>::Decimate;
inline constexpr auto& ResampleFIR_CSG = MultiRateFIR<ComplexSingle>::Resample;

}  // namespace quern
