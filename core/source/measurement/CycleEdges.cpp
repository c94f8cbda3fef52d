#include <cmath>
#include <optional>

#include "measurement/edges.h"

namespace quern {
namespace {

// The slope of the edge that a sample prepares, if any. Without hysteresis a sample on the level would prepare both,
// and so it prepares neither.
int32_t SlopeArmedBy(double sample, const EdgeLevels& levels) {
  if (sample >= levels.arm_falling && sample > levels.low) return kEdgeFalling;
  if (sample <= levels.arm_rising && sample < levels.high) return kEdgeRising;
  return kEdgeEither;
}

// Compares, as the product of the two distances from the level could underflow.
bool Straddles(double a, double b, double level) { return (a <= level && b >= level) || (a >= level && b <= level); }

bool Straddles(const double* x, int32_t i, double level) { return Straddles(x[i], x[i + 1], level); }

// Follows an armed edge from sample `start` to its end. `edge` stays empty if the waveform ends first.
ErrorCode FollowEdge(const SampledWaveform& waveform, int32_t start, int32_t slope, const EdgeLevels& levels,
                     std::optional<WaveformEdge>* edge) {
  const double* x = waveform.x;
  const bool rising = slope == kEdgeRising;
  const double from = rising ? levels.low : levels.high, to = rising ? levels.high : levels.low;
  const auto can_interpolate = [x](int32_t i) { return std::isfinite(x[i]) && std::isfinite(x[i + 1]); };
  const auto crossing = [x](int32_t i, double level) { return LevelCrossing{i + 1, InterpolateCrossing(x, i, level)}; };

  // Only by way of a NaN can the waveform get past a level without straddling it. Across a run of NaN the samples on
  // either side tell whether a level may have been crossed unseen: the first level can then be left again later, the
  // second cannot be located.
  int32_t departure = -1, last_number = start;
  for (int32_t i = start; i < waveform.n - 1; ++i) {
    if (rising ? x[i] > to : x[i] < to) return kErrNonFinite;
    if (!std::isnan(x[i])) {
      if (last_number < i - 1) {
        if (Straddles(x[last_number], x[i], to)) return kErrNonFinite;
        if (Straddles(x[last_number], x[i], from)) departure = -1;
      }
      last_number = i;
    }
    if (Straddles(x, i, from)) departure = i;
    if (!Straddles(x, i, to)) continue;
    if (departure < 0 || !can_interpolate(departure) || !can_interpolate(i)) return kErrNonFinite;
    *edge = {slope, crossing(departure, from), crossing(i, to)};
    break;
  }
  return kOk;
}

}  // namespace

ErrorCode CycleEdges::Find(const SampledWaveform& waveform, const EdgeLevels& levels) {
  int32_t last_slope = kEdgeEither;
  for (int32_t i = 0; i < waveform.n && count_ <= start_ + 2;) {
    const int32_t slope = SlopeArmedBy(waveform.x[i], levels);
    if (slope == kEdgeEither || slope == last_slope) {
      ++i;
      continue;
    }
    std::optional<WaveformEdge> edge;
    QUERN_TRY(FollowEdge(waveform, i, slope, levels, &edge));
    if (!edge) break;
    latest_[count_++ % kKept] = *edge;
    last_slope = slope;
    i = edge->second.index;
  }
  return kOk;
}

}  // namespace quern
