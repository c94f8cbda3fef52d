/*
 * Unpacks a table of bands into the flat arrays that RemezExchange reads, with each band's two
 * edges side by side, and passes its result on.
 */
#include "filter/fir_design.h"
#include "frame/memory.h"

namespace quern {

ErrorCode ParksCore(int32_t num_bands, const ParksBand* bands, int32_t type, int32_t n, double* h, double* deviation,
                    int32_t limit, double fs) {
  if (num_bands < 1 || n < 3) return kErrFirDesign;
  Scratch<double> gains(num_bands), weights(num_bands), edges(num_bands, 2);
  if (!gains || !weights || !edges) return kErrOutOfMemory;
  for (int32_t b = 0; b < num_bands; ++b) {
    gains[b] = bands[b].gain;
    weights[b] = bands[b].weight;
    edges[2 * b] = bands[b].lower;
    edges[2 * b + 1] = bands[b].upper;
  }
  // The sum is taken in 64 bits because adding 1 to the largest int32_t would overflow.
  const auto design_type = static_cast<int32_t>(type + int64_t{1});
  return RemezExchange(num_bands, gains, weights, edges, design_type, n, h, deviation, limit, fs);
}

}  // namespace quern
