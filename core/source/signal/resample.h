// Resampling at arbitrary times, by interpolation in an oversampled filter. T is double or Complex.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

struct ResamplePrototype {
  const double* h;
  int32_t length;
  int32_t oversampling;
};

// The taps of one output, and its time pos + frac. They weigh the samples pos - left + 1 … pos + right.
struct ResampleFilter {
  double* taps;
  int32_t capacity;
  int32_t mode;
  double gain;
  int32_t left;
  int32_t right;
  double frac;
  int32_t pos;
};

// The state of a constant-rate stream while a call runs. The history has room for as many values as the taps.
template <class T>
struct ResampleStream {
  T* history;
  int32_t history_count;
  double dt;
  ResampleFilter filter;
};

// kErrEmptyInput, or kErrNotPositive for the oversampling.
ErrorCode CheckResamplePrototype(const ResamplePrototype& prototype);

// Splits a time into its integer part and a fraction in [0, 1).
// Codes: kErrNonFinite; kErrLengthTooLarge.
ErrorCode SplitResampleTime(double time, int32_t* pos, double* frac);

// How far the filter reaches to either side, the distance of its taps in the prototype and the position of the first,
// when it is stretched by max(ratio, 1). A reach beyond 32 bits saturates.
void ResampleFilterGeometry(int32_t length, int32_t oversampling, int32_t* left, int32_t* right, double* step,
                            double* first, double ratio, double frac);

// The most taps that an output can have at this ratio or a smaller one.
int64_t ResampleTapCapacity(const ResamplePrototype& prototype, double ratio);

// The interval of a constant-rate grid, in whole samples and a fraction that is a multiple of 2^-52, the nearest to
// dt. A time whose fraction is such a multiple moves on by it exactly, so that the grid's times are the start plus
// multiples of the interval, without rounding, however the stream is cut.
struct ResampleInterval {
  double whole;
  double part;
};
ResampleInterval ResampleIntervalOf(double dt);

// The first time of a grid, with its fraction rounded to a multiple of 2^-52. Codes: those of SplitResampleTime.
ErrorCode StartResampleGrid(double time, int32_t* pos, double* frac);

// The next time of the grid. Code: kErrLengthTooLarge past the range of int32_t.
ErrorCode AdvanceResampleGrid(ResampleInterval interval, int32_t* pos, double* frac);

// The number of times of the grid from the earlier of pos + frac and 0 that lie before the end of so many samples, the
// history's included: ceil(samples/interval) for a time that is not negative, and at least as many outputs as can
// complete. Or a number beyond 32 bits.
int64_t ResampleOutputCapacity(int64_t samples, int32_t pos, double frac, double dt);

// Writes the outputs that x completes, and advances the stream. An error leaves the history as it was.
// Codes: kErrBufferTooSmall for the taps; kErrOutputExhausted; kErrLengthTooLarge for the time of the next output.
template <class T>
ErrorCode ResampleConst(const T* x, int32_t n, const ResamplePrototype& prototype, ResampleStream<T>* stream, T* y,
                        int32_t capacity, int32_t* out_count, int32_t anti_alias);
inline constexpr auto CxResampleConst = ResampleConst<Complex>;

struct ResampleOptions {
  int32_t mode;
  bool anti_alias;
};

// As Resample_Variable describes. The real form writes its outputs over the times.
ErrorCode ResampleVariable(const double* x, int32_t n, double* times, int32_t num_times,
                           const ResamplePrototype& prototype, ResampleOptions options, double* last_time,
                           int32_t* out_count, int32_t* consumed);
ErrorCode CxResampleVariable(const Complex* x, int32_t n, Complex* y, double* times, int32_t num_times,
                             const ResamplePrototype& prototype, ResampleOptions options, double* last_time,
                             int32_t* out_count, int32_t* consumed);

}  // namespace quern
