// The stream of the peak detector. Each call sees the last `width` samples of the call before, followed by its own.

#include <algorithm>
#include <cmath>
#include <optional>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "peak/detect.h"

namespace quern {
namespace {

// Samples that span less than this are flat.
constexpr double kFlatRange = 1e-8;

void PeakBindStateBuffer(PeakDetectState* state, double* buffer) {
  state->fit = buffer;
  state->window = state->fit + kParabolaTerms * state->width;
  state->history = state->window + state->width;
  state->previous = state->history + state->width;
}

// The first window of the data stands in for the history.
ErrorCode StartStream(const double* data, PeakDetectState* state) {
  state->historyWidth = state->width;
  state->windowCount = 0;
  state->rising = 0;
  std::fill_n(state->window, state->width, -iDInf);  // No extremum is held.
  std::copy_n(data, state->width, state->history);
  std::fill_n(state->previous, kParabolaTerms, 0.0);
  return PeakFitMatrix(state->fit, state->width);
}

// The mean of the history and the block, if together they are flat. NaN is passed over.
std::optional<double> MeanIfFlat(const PeakDetectParams& block, const PeakDetectState& state) {
  const auto for_each_sample = [&](auto visit) {
    std::for_each_n(state.history, state.width, visit);
    std::for_each_n(block.data, block.n, visit);
  };

  double min = iDInf, max = -iDInf;
  for_each_sample([&](double sample) {
    min = std::min(min, sample);
    max = std::max(max, sample);
  });
  if (!(std::abs(max - min) < kFlatRange)) return std::nullopt;

  // A sum of the samples themselves would round away more than they differ by.
  double excess = 0, count = 0;
  for_each_sample([&](double sample) {
    if (std::isnan(sample)) return;
    excess += sample - min;
    ++count;
  });
  return min + excess / count;
}

void PeakShiftHistory(PeakDetectState* state) {
  AppendToHistory(state->newData, state->newCount, state->history, state->width);
}

}  // namespace

ErrorCode PeakDetectCore(PeakDetectParams* block, PeakDetectState* state, double* buffer, bool remove_mean) {
  QUERN_TRY(CheckPeakBlock(*block, *state, buffer != nullptr));
  state->width = block->width;
  PeakBindStateBuffer(state, buffer);
  if (block->is_first()) QUERN_TRY(StartStream(block->data, state));

  const int32_t in_history = block->is_first() ? block->width : 0;
  state->newData = block->data + in_history;
  state->newCount = block->n - in_history;

  const std::optional<double> mean = remove_mean ? MeanIfFlat(*block, *state) : std::nullopt;
  QUERN_TRY(PeakQuadraticScan(block, state, mean.has_value(), mean.value_or(0)));
  PeakShiftHistory(state);
  return kOk;
}

}  // namespace quern
