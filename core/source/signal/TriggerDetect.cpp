/*
 * Finds where each channel's signal reaches a level after first lying beyond the hysteresis on the
 * other side. Both entry points walk the channels, stored one after another in x, and run the same
 * scan, which alternates between waiting to arm and waiting to fire. One derives the starting
 * state from a previous sample and packs the indices of all channels together under a shared
 * limit; the other keeps the armed flags in the caller's array and gives each channel its own row.
 */
#include <algorithm>
#include <cmath>

#include "quern/signal.h"
#include "signal/trigger.h"

namespace quern {
namespace {

struct Trigger {
  // For a rising slope with level 1 and hysteresis 0.2, a sample below 0.8 arms and a later one of
  // at least 1 fires. An unknown slope does neither.
  bool Arms(double x) const {
    return slope == kTriggerRising ? x < level - std::abs(hysteresis)
                                   : slope == kTriggerFalling && x > level + std::abs(hysteresis);
  }
  bool Fires(double x) const { return slope == kTriggerRising ? x >= level : slope == kTriggerFalling && x <= level; }

  // Returns the number of triggers, and stores the indices of as many as there is `room` for.
  int32_t Scan(const double* x, int32_t samples, int32_t max_triggers, int32_t* armed, int32_t* indices,
               int32_t room) const {
    int32_t count = 0;
    for (int32_t j = 0; j < samples && count < max_triggers; ++j) {
      if (!*armed) {
        *armed = Arms(x[j]);
      } else if (Fires(x[j])) {
        // Triggers beyond the room are still counted, so the count can exceed the number of
        // indices stored.
        if (count < room) indices[count] = j;
        ++count;
        *armed = 0;
      }
    }
    return count;
  }

  double level;
  double hysteresis;
  int32_t slope;
};

}  // namespace

ErrorCode TriggerDetect(const double* x, int32_t samples, int32_t channels, const double* levels,
                        const double* previous, const double* hysteresis, const int32_t* slopes, int32_t max_triggers,
                        int32_t* indices, int32_t* counts, int32_t* found, double* last) {
  constexpr int32_t kMostStored = 50;
  std::fill_n(indices, channels * max_triggers, 0);
  int32_t room = kMostStored;
  for (int32_t c = 0; c < channels; ++c, x += samples) {
    const Trigger trigger = {levels[c], hysteresis[c], slopes[c]};
    int32_t armed = trigger.Arms(previous[c]);
    counts[c] = trigger.Scan(x, samples, max_triggers, &armed, indices, room);
    found[c] = counts[c] > 0;
    last[c] = samples > 0 ? x[samples - 1] : previous[c];

    // A channel without triggers leaves one 0 in their place.
    const int32_t stored = std::min(counts[c], room);
    // Once the room is used up, a channel with triggers stores nothing and takes no place.
    indices += found[c] ? stored : std::min(max_triggers, 1);
    room -= stored;
  }
  return kOk;
}

ErrorCode TriggerDetect86(const double* x, int32_t samples, int32_t channels, const double* levels, int32_t* armed,
                          const double* hysteresis, const int32_t* slopes, int32_t max_triggers, int32_t* indices,
                          int32_t* counts, int32_t* found) {
  std::fill_n(indices, channels * max_triggers, 0);
  for (int32_t c = 0; c < channels; ++c, x += samples, indices += max_triggers) {
    const Trigger trigger = {levels[c], hysteresis[c], slopes[c]};
    counts[c] = trigger.Scan(x, samples, max_triggers, &armed[c], indices, max_triggers);
    found[c] = counts[c] > 0;
  }
  return kOk;
}

}  // namespace quern
