// One transition between the outer reference levels, and the aberrations on either side of it.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "frame/floating.h"
#include "measurement/edges.h"
#include "measurement/measure.h"

namespace quern {
namespace {

// An edge, and the samples from `start` to `end` around it in which its aberrations are sought.
struct EdgeRegion {
  WaveformEdge edge;
  int32_t start;
  int32_t end;
};

struct Aberration {
  double below, above;
};

// Half way to each neighbour, or to the end of the waveform where there is none.
EdgeRegion RegionOf(const CycleEdges& edges, int32_t offset, int32_t n, bool limited) {
  const WaveformEdge &edge = *edges.At(offset), *before = edges.At(offset - 1), *after = edges.At(offset + 1);
  const int32_t first = edge.first.index, second = edge.second.index;
  const int32_t start = before ? std::midpoint(before->second.index, first) : 0;
  const int32_t end = after ? std::midpoint(second, after->first.index) : n - 1;
  if (!limited) return {edge, start, end};

  constexpr int64_t kReachInDurations = 3;
  const int64_t reach = kReachInDurations * std::max(second - first, 1);
  return {edge, static_cast<int32_t>(std::max<int64_t>(start, first - reach)),
          static_cast<int32_t>(std::min<int64_t>(end, second + reach))};
}

// The extremes of n samples without the first of them, or else without the last; a lone sample stands. NaN is passed
// over wherever it lies, and the extremes are NaN only if nothing else is left.
Aberration AberrationAbout(double state, const StateLevelPair& states, const double* x, int32_t first, int32_t last,
                           bool edge_is_first) {
  const int32_t n = last - first + 1;
  const double* begin = x + first + (n > 1 && edge_is_first);
  const double* end = begin + (n > 1 ? n - 1 : n);
  double max = -iDInf, min = iDInf;
  for (const double* sample = begin; sample < end; ++sample) {
    if (std::isnan(*sample)) continue;
    max = std::max(max, *sample);
    min = std::min(min, *sample);
  }
  if (max < min) return {iDNaN, iDNaN};
  return {PercentOfAmplitude(state, min, states), PercentOfAmplitude(max, state, states)};
}

// Up to the last sample that has not left the initial state. A NaN may still belong to the edge.
Aberration PreTransitionAberration(const double* x, const EdgeRegion& region, const StateLevelPair& states) {
  const bool rising = region.edge.slope == kEdgeRising;
  const double state = rising ? states.low : states.high;
  int32_t last = region.edge.first.index - 1;
  while (last > region.start + 1 && !(rising ? x[last] <= state : x[last] >= state)) --last;
  return AberrationAbout(state, states, x, region.start, last + 1, false);
}

// From the first sample that has reached the final state.
Aberration PostTransitionAberration(const double* x, const EdgeRegion& region, const StateLevelPair& states) {
  const bool rising = region.edge.slope == kEdgeRising;
  const double state = rising ? states.high : states.low;
  int32_t first = region.edge.second.index;
  while (first < region.end && !(rising ? x[first] >= state : x[first] <= state)) ++first;
  return AberrationAbout(state, states, x, first - 1, region.end, true);
}

// Converts the reference levels, and finds the states about which the aberrations are taken.
ErrorCode FindLevels(const SampledWaveform& waveform, const StateLevelOptions& options, reference_levels* levels,
                     StateLevelPair* states) {
  int32_t method_used;
  QUERN_TRY(StateLevelsCore(waveform, options, &method_used, states));
  ConvertReferenceLevels(*states, levels);
  if (levels->low > levels->mid || levels->mid > levels->high) return kErrReferenceLevelOrder;

  // Nothing goes beyond the extremes, so they are of no use as states here.
  const bool fell_back = method_used == kStateLevelsAutomatic && options.flag == kStateFallbackBoth;
  if (method_used == kStateLevelsExtremes || fell_back) {
    QUERN_TRY(StateLevelsHistogramMode(waveform.x, waveform.n, options.bins, options.counts, states));
  }
  return levels->low >= levels->high ? kErrReferenceLevelOrder : kOk;
}

}  // namespace

ErrorCode TransMeasurement(const SampledWaveform& waveform, const StateLevelOptions& options, int32_t number,
                           int32_t polarity, reference_levels* levels, MeasuredTransition* transition) {
  *transition = {};
  if (number < 1) return kErrPulseNumber;
  if (polarity != kEdgeFalling && polarity != kEdgeRising) return kErrInvalidSelector;
  StateLevelPair states;
  QUERN_TRY(FindLevels(waveform, options, levels, &states));

  CycleEdges edges(number);
  QUERN_TRY(edges.Find(waveform, {levels->low, levels->low, levels->high, levels->high}));
  const int32_t offset = edges.OffsetOf(polarity);
  if (!edges.At(offset)) return kErrTooFewEdges;

  const EdgeRegion region = RegionOf(edges, offset, waveform.n, options.flag == kStateFallbackBoth);
  const Aberration pre = PreTransitionAberration(waveform.x, region, states);
  const Aberration post = PostTransitionAberration(waveform.x, region, states);
  transition->pre_below = pre.below;
  transition->pre_above = pre.above;
  transition->post_below = post.below;
  transition->post_above = post.above;

  const double first = region.edge.first.position, second = region.edge.second.position, length = second - first;
  if (length <= 0) {
    transition->first_time = transition->second_time = waveform.t0 + first;
    return kErrDuration;
  }
  transition->first_time = waveform.TimeAt(first);
  transition->second_time = waveform.TimeAt(second);
  transition->duration = length * waveform.dt;
  const RangeScale scale = RangeScale::For({levels->high, levels->low});
  transition->slew_rate = scale.Out((scale.In(levels->high) - scale.In(levels->low)) / length / waveform.dt);
  return kOk;
}

}  // namespace quern
