// Level triggers with hysteresis in the rows of a block, as Triggerh and Triggerh_86 describe. Every array of settings,
// states or results has one value a channel, but for `indices`, which has max_triggers >= 0 a channel.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode TriggerDetect(const double* x, int32_t samples, int32_t channels, const double* levels,
                        const double* previous, const double* hysteresis, const int32_t* slopes, int32_t max_triggers,
                        int32_t* indices, int32_t* counts, int32_t* found, double* last);

ErrorCode TriggerDetect86(const double* x, int32_t samples, int32_t channels, const double* levels, int32_t* armed,
                          const double* hysteresis, const int32_t* slopes, int32_t max_triggers, int32_t* indices,
                          int32_t* counts, int32_t* found);

}  // namespace quern
