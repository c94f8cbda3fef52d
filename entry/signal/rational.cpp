/*
 * Resamples by the ratio up/down, block by block, for real or complex data in one channel or
 * several. The four entry points share ResampleBlock, which treats a vector as a matrix of one
 * row. The phase, the history and its count belong to the caller and link one block to the next; a
 * nonzero init starts a new stream.
 */
#include "signal/rational.h"

#include "entry/entry.h"
#include "quern/signal.h"

namespace {

// A vector is one channel, and a matrix has one a row.

template <class T, int Rank>
int32_t Channels(ArrayHandle<T, Rank> array) {
  // A negative dimension counts as no channels.
  return Rank == 1 ? 1 : std::max((*array)->dims[0], 0);
}

template <class T, int Rank>
int32_t Samples(ArrayHandle<T, Rank> array) {
  return std::max((*array)->dims[Rank - 1], 0);
}

template <class T, int Rank>
bool SizeChannels(ArrayHandle<T, Rank> array, int32_t channels, int32_t samples) {
  // The choice is made at compile time because the two ranks need a different number of arguments
  // to Resize.
  if constexpr (Rank == 1) {
    return Resize(array, samples) == kOk;
  } else {
    return Resize(array, channels, samples) == kOk;
  }
}

template <class T, int Rank>
ErrorCode ResampleBlock(ArrayHandle<T, Rank> x, int32_t up, int32_t down, int32_t init, int32_t* phase, RealVector h,
                        ArrayHandle<T, Rank> history, int32_t* history_count, ArrayHandle<T, Rank> y) {
  QUERN_TRY(quern::CheckRationalResampling(up, down, *phase, *history_count));
  const int32_t channels = Channels(x), n = Samples(x), num_taps = Count(h);
  // A matrix history without rows also starts a stream. A vector always counts as one channel, so
  // there only init does.
  if (init || Channels(history) == 0) {
    // Each channel keeps as many past samples as one output can reach: 10 taps with up = 3 give 9
    // / 3 + 1 = 4.
    if (!SizeChannels(history, channels, channels > 0 ? (num_taps - 1) / up + 1 : 0)) return kErrOutOfMemory;
    std::fill_n(Data(history), Count(history), T{});
    *history_count = 0;
  }
  // With no channels in x the history may keep its shape, as there is nothing to match it with.
  if (channels > 0 && Channels(history) != channels) return kErrInconsistentSizes;
  // The count comes from the caller, and one above the row length would claim samples that the
  // history does not hold.
  if (*history_count > Samples(history)) return kErrStateSize;

  int32_t count;
  // The sum is made in 64 bits because the history and the block together may exceed the 32-bit
  // range.
  QUERN_TRY(quern::RationalResampleLength(int64_t{*history_count} + n, up, down, phase, num_taps, &count));
  if (!SizeChannels(y, channels, count)) return kErrOutOfMemory;
  return quern::RationalResampleMultiCh(Data(x), n, channels, up, down, phase, Data(h), num_taps, Data(history),
                                        Samples(history), history_count, Data(y), count);
}

}  // namespace

ErrorCode RationalResample_H(RealVector x, int32_t up, int32_t down, int32_t init, int32_t* phase, RealVector h,
                             RealVector history, int32_t* historyCount, RealVector y) {
  // A failure empties the history as well as the output, so samples carried over from earlier
  // blocks are lost.
  return EmptyOnError(ResampleBlock(x, up, down, init, phase, h, history, historyCount, y), y, history);
}

ErrorCode CxRationalResample_H(ComplexVector x, int32_t up, int32_t down, int32_t init, int32_t* phase, RealVector h,
                               ComplexVector history, int32_t* historyCount, ComplexVector y) {
  return EmptyOnError(ResampleBlock(x, up, down, init, phase, h, history, historyCount, y), y, history);
}

ErrorCode RationalResampleMultiCh_H(RealMatrix x, int32_t up, int32_t down, int32_t init, int32_t* phase, RealVector h,
                                    RealMatrix history, int32_t* historyCount, RealMatrix y) {
  return EmptyOnError(ResampleBlock(x, up, down, init, phase, h, history, historyCount, y), y, history);
}

ErrorCode CxRationalResampleMCh_H(ComplexMatrix x, int32_t up, int32_t down, int32_t init, int32_t* phase, RealVector h,
                                  ComplexMatrix history, int32_t* historyCount, ComplexMatrix y) {
  return EmptyOnError(ResampleBlock(x, up, down, init, phase, h, history, historyCount, y), y, history);
}
