// The search for edges that the pulse and the transition measurements share.

#pragma once

#include <cstdint>

#include "measurement/levels.h"

namespace quern {

struct LevelCrossing {
  int32_t index;  // Of the sample after it.
  double position;
};

struct WaveformEdge {
  int32_t slope;         // kEdgeFalling or kEdgeRising.
  LevelCrossing first;   // Of the level that it leaves.
  LevelCrossing second;  // Of the level that it reaches.
};

// An edge runs from `low` to `high` or back; the two may be the same. A rising edge is looked for once the waveform has
// been down to `arm_rising`, and a falling one once it has been up to `arm_falling`.
struct EdgeLevels {
  double arm_rising;
  double low;
  double high;
  double arm_falling;
};

// Edges alternate, so that cycle N runs from edge 2N - 2 over 2N - 1 to 2N, counting from 0. These and the one before
// them are all that a measurement needs, and all that is kept.
class CycleEdges {
 public:
  explicit CycleEdges(int32_t number) : start_(2 * (int64_t{number} - 1)) {}

  // Searches up to the end of the cycle. kErrNonFinite if an edge on the way cannot be located.
  ErrorCode Find(const SampledWaveform& waveform, const EdgeLevels& levels);

  // The edge at an offset of -1 to 2 from the start of the cycle, or null if the waveform has none there.
  const WaveformEdge* At(int32_t offset) const {
    const int64_t edge = start_ + offset;
    return edge >= 0 && edge < count_ ? &latest_[edge % kKept] : nullptr;
  }

  // The offset, 0 or 1, at which an edge of this polarity is to be found.
  int32_t OffsetOf(int32_t polarity) const { return polarity != kEdgeEither && At(0) && At(0)->slope != polarity; }

 private:
  static constexpr int32_t kKept = 4;

  int64_t start_;
  int64_t count_ = 0;
  WaveformEdge latest_[kKept] = {};
};

// The position at which the line through x[i] and x[i + 1] meets a level. Samples further apart than the largest
// double are halved first, which changes nothing else.
inline double InterpolateCrossing(const double* x, int32_t i, double level) {
  const RangeScale scale = RangeScale::For({x[i], x[i + 1], level});
  const double from = scale.In(x[i]), to = scale.In(x[i + 1]);
  return i + (from - scale.In(level)) / (from == to ? 1 : from - to);
}

}  // namespace quern
