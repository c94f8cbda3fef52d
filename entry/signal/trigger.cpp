/*
 * Finds triggers in a block with one channel per row, for streams that arrive in pieces. Triggerh
 * links blocks through the last sample of each channel, and Triggerh_86 through a flag for each
 * channel that is updated in place. Both first spread the given settings over the channels, then
 * size the result arrays and only then call the core, which writes straight into them.
 */
#include "signal/trigger.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "quern/signal.h"

namespace {

using quern::Scratch;

// One value a channel: those that are given, then `missing`.
template <class T>
Scratch<T> PerChannel(ArrayHandle<T, 1> given, int32_t channels, std::type_identity_t<T> missing) {
  // The type of `missing` takes no part in deduction, so a plain 0 can be passed for an array of
  // doubles.
  Scratch<T> values(channels);
  if (!values) return values;
  for (int32_t c = 0; c < channels; ++c) values[c] = c < Length(given) ? Data(given)[c] : missing;
  return values;
}

struct Settings {
  ErrorCode Read(RealMatrix block, RealVector given_levels, RealVector given_hysteresis, IntVector given_slopes,
                 int32_t max_triggers) {
    // One minimum covers all six sizes, and has to be tested before the row count is used to
    // allocate.
    if (std::min({Rows(block), Cols(block), Length(given_levels), Length(given_hysteresis), Length(given_slopes),
                  max_triggers}) < 0) {
      return kErrNegativeSize;
    }
    levels = PerChannel(given_levels, Rows(block), 0);
    hysteresis = PerChannel(given_hysteresis, Rows(block), 0);
    slopes = PerChannel(given_slopes, Rows(block), kTriggerRising);
    // The three allocations are tested together; a failure of any one of them is reported as lack
    // of memory.
    return levels && hysteresis && slopes ? kOk : kErrOutOfMemory;
  }

  Scratch<double> levels;
  Scratch<double> hysteresis;
  Scratch<int32_t> slopes;
};

// A failure empties the arrays that it has reached.
HostStatus SizeResults(int32_t channels, int32_t max_triggers, IntVector indices, IntVector counts, IntVector found) {
  // The indices form one flat array with room for max_triggers per channel: 3 channels with 10
  // triggers take 30 elements. The product is made in 64 bits, since 50000 times 50000 would
  // overflow 32.
  QUERN_TRY(EmptyOnError(Resize(indices, int64_t{channels} * max_triggers), indices));
  QUERN_TRY(EmptyOnError(Resize(counts, channels), indices, counts));
  return EmptyOnError(Resize(found, channels), indices, counts, found);
}

ErrorCode DetectFromSamples(RealMatrix block, RealVector levels, RealVector previous, RealVector hysteresis,
                            IntVector slopes, int32_t max_triggers, IntVector indices, IntVector counts,
                            IntVector found, RealVector last) {
  Settings settings;
  QUERN_TRY(settings.Read(block, levels, hysteresis, slopes, max_triggers));
  const int32_t channels = Rows(block);

  // A sample on the level arms no channel. The copy comes first because `last` may well be `previous`.
  const Scratch<double> before = PerChannel(previous, channels, 0);
  if (!before) return kErrOutOfMemory;
  // Replaces the zeros that PerChannel filled in. With one previous value for 3 channels, channels
  // 1 and 2 start from their own levels.
  for (int32_t c = Count(previous); c < channels; ++c) before[c] = settings.levels[c];

  QUERN_TRY(SizeResults(channels, max_triggers, indices, counts, found));
  QUERN_TRY(EmptyOnError(Resize(last, channels), indices, counts, found, last));
  return quern::TriggerDetect(Data(block), Cols(block), channels, settings.levels, before, settings.hysteresis,
                              settings.slopes, max_triggers, Data(indices), Data(counts), Data(found), Data(last));
}

ErrorCode DetectFromState(RealMatrix block, RealVector levels, IntVector armed, RealVector hysteresis, IntVector slopes,
                          int32_t max_triggers, IntVector indices, IntVector counts, IntVector found) {
  Settings settings;
  QUERN_TRY(settings.Read(block, levels, hysteresis, slopes, max_triggers));
  const int32_t channels = Rows(block);
  // Unlike the sample version, this turns the resize status into an error code of the library.
  if (SizeResults(channels, max_triggers, indices, counts, found) != kOk) return kErrOutOfMemory;
  // The old length must be read before the resize, so that flags already known are kept and only
  // the added ones are cleared. An array longer than the channel count is left as it is.
  if (const int32_t known = Count(armed); known < channels) {
    if (Resize(armed, channels) != kOk) return kErrOutOfMemory;
    std::fill(Data(armed) + known, Data(armed) + channels, 0);
  }
  return quern::TriggerDetect86(Data(block), Cols(block), channels, settings.levels, Data(armed), settings.hysteresis,
                                settings.slopes, max_triggers, Data(indices), Data(counts), Data(found));
}

}  // namespace

HostStatus Triggerh(RealMatrix block, RealVector levels, RealVector previous, RealVector hysteresis, IntVector slopes,
                    int32_t maxTriggers, IntVector indices, IntVector counts, IntVector found, RealVector last,
                    ErrorCode* errorOut) {
  const ErrorCode status =
      DetectFromSamples(block, levels, previous, hysteresis, slopes, maxTriggers, indices, counts, found, last);
  // A positive status comes from a failed resize. SizeResults and its caller have then already
  // emptied the arrays they reached, so none are passed on and the rest stay untouched.
  const bool resize_failed = status > 0;
  return resize_failed ? Report(status, errorOut) : Report(status, errorOut, indices, counts, found, last);
}

ErrorCode Triggerh_86(RealMatrix block, RealVector levels, IntVector armed, RealVector hysteresis, IntVector slopes,
                      int32_t maxTriggers, IntVector indices, IntVector counts, IntVector found) {
  // The armed flags are not among the arrays emptied on failure.
  return EmptyOnError(DetectFromState(block, levels, armed, hysteresis, slopes, maxTriggers, indices, counts, found),
                      indices, counts, found);
}
