// The simple measurement of one pulse, as PulseParameters describes. Times are in samples.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

// Codes: kErrEmptyInput.
ErrorCode PulseMeasure(const double* x, int32_t n, double* amplitude, double* ref90, double* ref50, double* ref10,
                       double* top, double* base, double* overshoot, double* preshoot, double* delay, double* width,
                       double* rise_time, double* fall_time, double* slew_rate);

// The times for the reference levels low < middle < high. For a negative pulse it also negates the amplitude and
// exchanges top and base. n >= 1.
ErrorCode PulseTiming(const double* x, int32_t n, double* amplitude, double* top, double* base, double* delay,
                      double* width, double* rise_time, double* fall_time, double* slew_rate, double low, double middle,
                      double high);

}  // namespace quern
