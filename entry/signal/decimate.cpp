/*
 * Decimates real and complex vectors in place, either a whole vector in one call or a long signal
 * block by block. Both templates give the core the same buffer as input and output, then shrink
 * the handle to the number of values produced. The block version carries the next index, the
 * pending count and the running sum between calls through the caller's pointers, so these must
 * come back unchanged with the next block.
 */
#include "signal/decimate.h"

#include "entry/entry.h"
#include "quern/signal.h"

namespace {

template <class T>
ErrorCode DecimateWhole(ArrayHandle<T, 1> x, int32_t factor, int32_t average) {
  QUERN_TRY(quern::Decimate(Data(x), Length(x), factor, average, Data(x)));
  // Integer division drops an incomplete last group: 10 samples with a factor of 3 leave 3 values.
  return Resize(x, Length(x) / factor);
}

template <class T>
ErrorCode DecimateBlock(ArrayHandle<T, 1> x, int32_t factor, int32_t average, int32_t* next_index, int32_t reset,
                        int32_t* pending, T* sum) {
  // On a reset the stored pending count is about to be overwritten, so 0 is checked in its place.
  // The next index is not reset and is checked either way.
  QUERN_TRY(quern::CheckDecimation(factor, average, *next_index, reset ? 0 : *pending));
  if (reset) {
    *pending = 0;
    *sum = T{};
  }
  // The length has to be worked out before the core runs, since the core gets the index and the
  // pending count by pointer.
  const int32_t count = quern::DecimatedLength(Count(x), factor, average, *next_index, *pending);
  QUERN_TRY(quern::DecimateContinuous(Data(x), Count(x), factor, average, next_index, pending, sum, Data(x), count));
  // A block too short to complete a value is no error: it leaves x empty and returns kOk.
  if (count > 0) return Resize(x, count) == kOk ? kOk : kErrOutOfMemory;
  Empty(x);
  return kOk;
}

}  // namespace

HostStatus DecimateWBK(RealVector x, const int32_t* factor, const uint8_t* average, ErrorCode* errorOut) {
  return Report(DecimateWhole(x, *factor, *average), errorOut, x);
}

ErrorCode CxDecimate_H(ComplexVector x, int32_t factor, int32_t average) {
  return EmptyOnError(OwnCode(DecimateWhole(x, factor, average)), x);
}

ErrorCode DecimateContinuous_H(RealVector x, int32_t factor, int32_t average, int32_t* nextIndex, int32_t reset,
                               int32_t* pending, double* sum) {
  return EmptyOnError(DecimateBlock(x, factor, average, nextIndex, reset, pending, sum), x);
}

ErrorCode CxDecimateContinuous_H(ComplexVector x, int32_t factor, int32_t average, int32_t* nextIndex, int32_t reset,
                                 int32_t* pending, Complex* sum) {
  return EmptyOnError(DecimateBlock(x, factor, average, nextIndex, reset, pending, sum), x);
}
