/*
 * Finds peaks in a waveform, either block by block with state carried between calls or in one pass
 * over a whole array. In the block form, state and buffer must be passed back unchanged until the
 * block flagged as last; they are reset after that block or after any failure. The record supplies
 * the input and settings and receives the locations, amplitudes and second derivatives.
 */
#include "peak/detect.h"

#include "entry/entry.h"
#include "quern/peak.h"

namespace {

ErrorCode SearchBlock(PeakDetectCluster* record, PeakDetectState* state, RealVector buffer, int32_t mode) {
  quern::PeakDetectParams block{Data(record->data), Length(record->data), record->threshold,
                                record->width,      record->polarity,     record->flags};
  const int64_t buffer_length = quern::PeakBufferLength(block.width);
  // The buffer must exist in any case. On a first block its length doesn't matter, because the
  // next line sizes it; on later blocks it holds carried data, so its length must fit the width
  // exactly.
  QUERN_TRY(quern::CheckPeakBlock(block, *state, buffer && (block.is_first() || Length(buffer) == buffer_length)));
  if (block.is_first() && Resize(buffer, buffer_length) != kOk) return kErrOutOfMemory;

  QUERN_TRY(mode == kPeakModePlain ? quern::PeakDetectCoreLegacy(&block, state, Data(buffer))
                                   : quern::PeakDetectCore(&block, state, Data(buffer), true));
  record->count = block.count;
  QUERN_TRY(Assign(record->locations, block.locations.data(), block.count));
  QUERN_TRY(Assign(record->amplitudes, block.amplitudes.data(), block.count));
  return Assign(record->secondDerivatives, block.second_derivatives.data(), block.count);
}

// Returns the state to its default values and drops the carried samples, so that nothing from this
// stream leaks into the next.
void EndStream(PeakDetectState* state, RealVector buffer) {
  *state = {};
  if (buffer) Empty(buffer);
}

ErrorCode FindRuns(RealVector x, double threshold, int32_t width, IntVector indices, int32_t* count) {
  // This check has to precede the division by width on the next line.
  QUERN_TRY(quern::CheckPeakRunWidth(Length(x), width));
  // The array is first made large enough for the most runs expected: 10 samples with width 3 give
  // 10 / 3 + 1 = 4 slots. It is cut to the real count afterwards.
  QUERN_TRY(Resize(indices, int64_t{Length(x) / width} + 1));
  QUERN_TRY(quern::PeakDetectorCore(Data(x), Length(x), width, Data(indices), count, threshold));
  Shrink(indices, *count);
  return kOk;
}

}  // namespace

ErrorCode PeakD2010(PeakDetectCluster* record, PeakDetectState* state, RealVector* buffer, ErrorCode* errorOut,
                    int32_t mode) {
  // buffer may be null; the null handle then fails the buffer condition in SearchBlock.
  RealVector handle = buffer ? *buffer : nullptr;
  const ErrorCode status = SearchBlock(record, state, handle, mode);
  if (status != kOk || (record->flags & kPeakLastBlock)) EndStream(state, handle);
  return *errorOut = EmptyOnError(status, record->locations, record->amplitudes, record->secondDerivatives);
}

ErrorCode PeakD(PeakDetectCluster* record, PeakDetectState* state, RealVector* buffer, ErrorCode* errorOut) {
  return PeakD2010(record, state, buffer, errorOut, kPeakModePlain);
}

ErrorCode PeakDetector(RealVector x, const double* threshold, const int32_t* width, IntVector indices, int32_t* count,
                       ErrorCode* errorOut) {
  const ErrorCode status = FindRuns(x, *threshold, *width, indices, count);
  // The indices are cleared and count falls back to 0 on failure. Report's own result is dropped
  // because this function returns the error code.
  Report(status, errorOut, indices, Fallback(count, 0));
  return status;
}
