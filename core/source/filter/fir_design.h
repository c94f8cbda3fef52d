// The design of linear-phase FIR filters. Frequencies are in the unit of fs.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/filter.h"

namespace quern {

// The n central values of the impulse response of an ideal filter of the type.
ErrorCode FIRCoefsCore(int32_t type, int32_t n, double* h, double fs, double f_low, double f_high);

// The exchange numbers its designs from 1. Any other number is a plain antisymmetric design.
enum RemezDesign : int32_t {
  kRemezMultiband = kParksMultiband + 1,
  kRemezDifferentiator = kParksDifferentiator + 1,
  kRemezHilbert = kParksHilbert + 1,
};

// The longest symmetric design. An antisymmetric one may have one tap more.
inline constexpr int32_t kRemezMaxTaps = 4090;

inline constexpr int32_t kRemezDefaultLimit = 100;

// The n taps with the least largest weighted error over the bands, each of which has two of the edges. That error goes
// to *deviation on success, and when the passes run out. A limit below 1 stands for the default.
ErrorCode RemezExchange(int32_t num_bands, const double* gains, const double* weights, const double* edges,
                        int32_t design_type, int32_t n, double* h, double* deviation, int32_t limit, double fs);

inline ErrorCode RemezExchangeEntry(int32_t num_bands, const double* gains, const double* weights, const double* edges,
                                    int32_t design_type, int32_t n, double* h, double* deviation, double fs) {
  return RemezExchange(num_bands, gains, weights, edges, design_type, n, h, deviation, kRemezDefaultLimit, fs);
}

// The same for a table of bands and a type as Parks numbers them.
ErrorCode ParksCore(int32_t num_bands, const ParksBand* bands, int32_t type, int32_t n, double* h, double* deviation,
                    int32_t limit, double fs);

}  // namespace quern
