/*
 * Resamples real and complex signals, either at a constant interval over a stream of blocks or at
 * times that the caller lists. For a constant interval PrepareBlock checks the prototype, starts
 * or checks the caller's state and sizes the output; ResampleBlock then runs the core on that
 * state and stores what changed. The first block needs a nonzero init, as this sets the interval,
 * the mode and the buffers that later blocks rely on. The variable versions use no such state
 * structure and take lastTime instead.
 */
#include "signal/resample.h"

#include "entry/entry.h"
#include "quern/signal.h"

static_assert(sizeof(ResampleState) == sizeof(CxResampleState));
// The sizes are fixed for 8-byte pointers only; with any other pointer size the first condition
// makes the check pass.
static_assert(sizeof(void*) != 8 ||
              (sizeof(ResampleState) == 72 && sizeof(ResampleConstSpec) == 40 && sizeof(ResampleVariableSpec) == 24));

namespace {

template <class Settings>
quern::ResamplePrototype PrototypeOf(const Settings* settings) {
  return {Data(settings->prototype), Length(settings->prototype), settings->oversampling};
}

template <class State>
ErrorCode StartStream(State* state, const ResampleConstSpec* settings) {
  // Written as a negation so that NaN is refused too, since NaN > 0 is false. Infinity passes this
  // test and needs the next one.
  if (!(settings->dt > 0)) return kErrSampleInterval;
  if (std::isinf(settings->dt)) return kErrNonFinite;
  QUERN_TRY(quern::StartResampleGrid(settings->startTime, &state->pos, &state->frac));
  // For the stretched filter, since any later call may ask for it.
  const int64_t capacity = quern::ResampleTapCapacity(PrototypeOf(settings), settings->dt);
  // Giving both arrays the same length meets the rule in CheckStream that the history is at least
  // as long as the taps.
  if (ResizeToZeros(state->history, capacity) != kOk || ResizeToZeros(state->taps, capacity) != kOk) {
    return kErrOutOfMemory;
  }
  state->historyCount = 0;
  state->mode = settings->mode;
  state->dt = settings->dt;
  return kOk;
}

template <class State>
ErrorCode CheckStream(const State* state) {
  if (!quern::AreFinite(state->dt, state->frac)) return kErrNonFinite;
  // The state comes back from the caller, so its count must lie within the history before it is
  // used as an extent.
  const bool sound = state->dt > 0 && state->frac >= 0 && state->frac < 1 && state->historyCount >= 0 &&
                     state->historyCount <= Count(state->history) && Count(state->history) >= Count(state->taps);
  return sound ? kOk : kErrBufferTooSmall;
}

template <class T, class State>
ErrorCode PrepareBlock(ArrayHandle<T, 1> x, State* state, const ResampleConstSpec* settings, int32_t init,
                       ArrayHandle<T, 1> y) {
  // This comes first because StartStream derives its buffer sizes from the prototype.
  QUERN_TRY(quern::CheckResamplePrototype(PrototypeOf(settings)));
  QUERN_TRY(init ? StartStream(state, settings) : CheckStream(state));
  // Widened before adding, so that a long block on top of the history cannot overflow.
  const int64_t samples = int64_t{state->historyCount} + Count(x);
  const int64_t capacity = quern::ResampleOutputCapacity(samples, state->pos, state->frac, state->dt);
  // The output gets the full capacity and is not trimmed afterwards; the caller reads the number
  // of samples from the output count.
  return ResizeToZeros(y, capacity) == kOk ? kOk : kErrOutOfMemory;
}

template <class T, class State>
ErrorCode ResampleBlock(ArrayHandle<T, 1> x, State* state, const ResampleConstSpec* settings, ArrayHandle<T, 1> y,
                        int32_t* out_count, int32_t anti_alias) {
  // The core works directly in the state's two arrays, while the scalars are copies and have to be
  // stored again below.
  quern::ResampleStream<T> stream = {
      Data(state->history),
      state->historyCount,
      state->dt,
      {Data(state->taps), Count(state->taps), state->mode, 0, 0, 0, state->frac, state->pos}};
  QUERN_TRY(quern::ResampleConst(Data(x), Count(x), PrototypeOf(settings), &stream, Data(y), Length(y), out_count,
                                 anti_alias));
  // Reached only on success, so a failed block leaves the old scalars in the state. The interval
  // and the mode are not stored, as they stay those of the start.
  state->historyCount = stream.history_count;
  state->gain = stream.filter.gain;
  state->left = stream.filter.left;
  state->right = stream.filter.right;
  state->frac = stream.filter.frac;
  state->pos = stream.filter.pos;
  return kOk;
}

// Ends a stream but keeps both handles, now empty, so that the state still owns them. With dt at
// 0, CheckStream refuses further blocks until one comes with init.
template <class State>
void Wipe(State* state) {
  Empty(state->history);
  Empty(state->taps);
  *state = {state->history, 0, state->taps, 0, 0, 0, 0, 0, 0, 0};
}

quern::ResampleOptions OptionsOf(const ResampleVariableSpec* settings) {
  return {settings->mode, settings->antiAlias != 0};
}

}  // namespace

ErrorCode Resample_Const(RealVector x, ResampleState* state, const ResampleConstSpec* settings, int32_t init,
                         RealVector y, int32_t* outCount, int32_t antiAlias) {
  ErrorCode status = PrepareBlock(x, state, settings, init, y);
  if (status == kOk) status = ResampleBlock(x, state, settings, y, outCount, antiAlias);
  // Any failure ends the real stream, whether it arose in the preparation or in the core.
  if (status != kOk) Wipe(state);
  return EmptyOnError(status, y, Fallback(outCount, 0));
}

ErrorCode CxResample_Const(ComplexVector x, CxResampleState* state, const ResampleConstSpec* settings, int32_t init,
                           ComplexVector y, int32_t* outCount, int32_t antiAlias) {
  const ErrorCode status = PrepareBlock(x, state, settings, init, y);
  if (status == kOk) return ResampleBlock(x, state, settings, y, outCount, antiAlias);
  // Here only a failed allocation wipes the state; after other preparation errors the stream stays
  // as it is.
  if (status == kErrOutOfMemory) Wipe(state);
  return EmptyOnError(status, y, Fallback(outCount, 0));
}

ErrorCode Resample_Variable(RealVector x, RealVector times, const ResampleVariableSpec* settings, double* lastTime,
                            int32_t* outCount, int32_t* consumed) {
  // Nothing is resized or emptied here, and the core's status goes back unchanged.
  return quern::ResampleVariable(Data(x), Count(x), Data(times), Count(times), PrototypeOf(settings),
                                 OptionsOf(settings), lastTime, outCount, consumed);
}

ErrorCode CxResample_Variable(ComplexVector x, ComplexVector y, RealVector times, const ResampleVariableSpec* settings,
                              double* lastTime, int32_t* outCount, int32_t* consumed) {
  // This status stands if the resize fails, as the core is then skipped.
  ErrorCode status = kErrOutOfMemory;
  if (ResizeToZeros(y, Count(times)) == kOk) {
    status = quern::CxResampleVariable(Data(x), Count(x), Data(y), Data(times), Count(times), PrototypeOf(settings),
                                       OptionsOf(settings), lastTime, outCount, consumed);
  }
  return EmptyOnError(status, y, Fallback(outCount, 0), Fallback(consumed, 0));
}
