// Extrema by a sliding least-squares parabola. Its coefficients are fixed linear maps of the window (Savitzky and
// Golay, Analytical Chemistry 36, 1964), so each window costs three dot products.

#include <algorithm>
#include <cmath>
#include <optional>

#include "frame/floating.h"
#include "frame/integers.h"
#include "peak/detect.h"

namespace quern {
namespace {

// A slope or a second derivative below this counts as none.
constexpr double kNegligible = 1e-10;

// In a window up to this width the slope is too rough a guide, and every parabola that opens the right way is tried.
constexpr int32_t kNarrowWidth = 4;

// Vertices that lie closer than this many samples are the same extremum.
constexpr double kResolution = 1;

// Two equal samples put a vertex exactly half way between them, where rounding should not decide its fate.
constexpr double kVertexRounding = 10 * kEpsilon;

// a0 + a1·t + a2·t², where t counts samples from the centre of a window.
struct Parabola {
  bool Rises() const { return std::abs(a1) > kNegligible ? a1 > 0 : a2 > 0; }
  double SecondDerivative() const { return 2 * a2; }
  double Vertex() const { return -a1 / SecondDerivative(); }
  double At(double t) const { return (a2 * t + a1) * t + a0; }

  double a0, a1, a2;
};

struct WindowFit {
  Parabola shape;     // Of the window as it was fitted, which is what kNegligible applies to.
  Parabola parabola;  // In the units of the data.
};

struct Extremum {
  double location, amplitude, second_derivative;
};

// The window that starts `offset` samples into the history. One that lies wholly in the new data is read in place.
const double* PeakGatherWindow(const PeakDetectState& state, int32_t offset) {
  if (offset >= state.width) return state.newData + (offset - state.width);
  std::copy_n(state.newData, offset, std::copy(state.history + offset, state.history + state.width, state.window));
  return state.window;
}

// Divides a window by the size of its extreme value, and returns that divisor.
double PeakNormalizeWindow(double* window, int32_t width, int32_t polarity) {
  double extreme = window[0];
  if (polarity == kPeakMaxima) extreme = *std::max_element(window, window + width);
  if (polarity == kPeakMinima) extreme = *std::min_element(window, window + width);
  const double scale = std::max(std::abs(extreme), kEpsilon);
  for (int32_t i = 0; i < width; ++i) window[i] /= scale;
  return scale;
}

// The samples are taken relative to the middle one. A level stretch then has no slope and no curvature at all, where
// otherwise rounding would give it some in proportion to its height, and with them peaks.
Parabola FitParabola(const double* fit, const double* window, int32_t width) {
  const double *value_row = fit, *slope_row = value_row + width, *curvature_row = slope_row + width;
  const double middle = window[width / 2];
  double a0 = 0, a1 = 0, a2 = 0;
  for (int32_t i = 0; i < width; ++i) {
    const double y = window[i] - middle;
    a0 = std::fma(value_row[i], y, a0);
    a1 = std::fma(slope_row[i], y, a1);
    a2 = std::fma(curvature_row[i], y, a2);
  }
  return {a0 + middle, a1, a2};
}

// FitParabola for the kBatchedWindows windows that start at x, x + 1, and so on, which lie in place in the data. The
// sums are those of FitParabola, in the same order; side by side they do not wait for each other.
constexpr int32_t kBatchedWindows = 4;

void FitParabolas(const double* fit, const double* x, int32_t width, Parabola* out) {
  const double *value_row = fit, *slope_row = value_row + width, *curvature_row = slope_row + width;
  double middle[kBatchedWindows], a0[kBatchedWindows] = {}, a1[kBatchedWindows] = {}, a2[kBatchedWindows] = {};
  for (int32_t j = 0; j < kBatchedWindows; ++j) middle[j] = x[j + width / 2];
  for (int32_t i = 0; i < width; ++i) {
    for (int32_t j = 0; j < kBatchedWindows; ++j) {
      const double y = x[i + j] - middle[j];
      a0[j] = std::fma(value_row[i], y, a0[j]);
      a1[j] = std::fma(slope_row[i], y, a1[j]);
      a2[j] = std::fma(curvature_row[i], y, a2[j]);
    }
  }
  for (int32_t j = 0; j < kBatchedWindows; ++j) out[j] = {a0[j] + middle[j], a1[j], a2[j]};
}

WindowFit FitWindow(const PeakDetectState& state, const double* window) {
  const Parabola parabola = FitParabola(state.fit, window, state.width);
  return {parabola, parabola};
}

WindowFit FitFlatWindow(const PeakDetectState& state, const double* window, double mean, int32_t polarity) {
  for (int32_t i = 0; i < state.width; ++i) state.window[i] = window[i] - mean;
  const double scale = PeakNormalizeWindow(state.window, state.width, polarity);
  const Parabola shape = FitParabola(state.fit, state.window, state.width);
  return {shape, {shape.a0 * scale + mean, shape.a1 * scale, shape.a2 * scale}};
}

bool IsStronger(double amplitude, double other, int32_t polarity) {
  return polarity == kPeakMaxima ? amplitude > other : amplitude < other;
}

bool OpensAsWanted(const Parabola& parabola, int32_t polarity) {
  return (polarity == kPeakMaxima && parabola.a2 < 0) || (polarity == kPeakMinima && parabola.a2 > 0);
}

bool IsCandidate(const Parabola& shape, const PeakDetectState& state, int32_t polarity) {
  const bool turned = state.windowCount > 0 && shape.Rises() != (state.rising != 0);
  return (state.width > kNarrowWidth ? turned : OpensAsWanted(shape, polarity)) &&
         std::abs(shape.SecondDerivative()) >= kNegligible;
}

// The vertex of a candidate, or that of the window before if it is better centred there.
std::optional<Extremum> LocateExtremum(Parabola parabola, const PeakDetectParams& block, const PeakDetectState& state) {
  int32_t window_index = state.windowCount;
  if (window_index > 0 && parabola.Vertex() < -0.5 - kVertexRounding) {
    const Parabola previous{state.previous[0], state.previous[1], state.previous[2]};
    if (previous.a2 == 0) return std::nullopt;
    if (std::abs(previous.Vertex()) < std::abs(parabola.Vertex())) {
      parabola = previous;
      --window_index;
    }
  }

  const double half_width = (state.width - 1) / 2.0;
  const double vertex = parabola.Vertex(), amplitude = parabola.At(vertex);
  const bool is_central = std::abs(vertex) <= half_width / 2 + kVertexRounding;
  if (!is_central || !OpensAsWanted(parabola, block.polarity)) return std::nullopt;
  if (!IsStronger(amplitude, block.threshold, block.polarity)) return std::nullopt;
  return Extremum{window_index + half_width + vertex, amplitude, parabola.SecondDerivative()};
}

ErrorCode GrowResults(PeakDetectParams* block) {
  constexpr int64_t kFirstCapacity = 512;
  block->capacity = std::max(kFirstCapacity, 2 * block->capacity);
  QUERN_TRY(block->locations.Resize(block->capacity));
  QUERN_TRY(block->amplitudes.Resize(block->capacity));
  return block->second_derivatives.Resize(block->capacity);
}

// Appends an extremum, unless it repeats the last one, whose place it takes if it is stronger.
ErrorCode Record(const Extremum& extremum, PeakDetectParams* block) {
  if (block->count > 0 && std::abs(extremum.location - block->locations[block->count - 1]) < kResolution) {
    if (!IsStronger(extremum.amplitude, block->amplitudes[block->count - 1], block->polarity)) return kOk;
    --block->count;
  }
  if (block->count == block->capacity) QUERN_TRY(GrowResults(block));
  block->locations[block->count] = extremum.location;
  block->amplitudes[block->count] = extremum.amplitude;
  block->second_derivatives[block->count] = extremum.second_derivative;
  ++block->count;
  return kOk;
}

// Between calls the window area holds the last extremum of the stream while a later window could still replace it,
// so that a stream cut into blocks reports what it would in one piece. A location of -∞ says that there is none.
Extremum HeldExtremum(const PeakDetectState& state) { return {state.window[0], state.window[1], state.window[2]}; }

void Hold(const Extremum& extremum, PeakDetectState* state) {
  state->window[0] = extremum.location;
  state->window[1] = extremum.amplitude;
  state->window[2] = extremum.second_derivative;
}

// Whether a window from the next one on could find an extremum within kResolution of this location. A vertex lies at
// most a quarter of the width before the centre of its window, or of the window before.
bool MayBeReplaced(double location, const PeakDetectState& state) {
  constexpr double kMargin = 1e-6;
  const double earliest_to_come = state.windowCount - 1 + (state.width - 1) / 4.0;
  return location > earliest_to_come - kResolution - kMargin;
}

void Advance(const WindowFit& fit, PeakDetectState* state) {
  state->previous[0] = fit.parabola.a0;
  state->previous[1] = fit.parabola.a1;
  state->previous[2] = fit.parabola.a2;
  state->rising = fit.shape.Rises();
  ++state->windowCount;
}

}  // namespace

ErrorCode PeakQuadraticScan(PeakDetectParams* block, PeakDetectState* state, bool flat, double mean) {
  // The window that ends with the block is the first of the next call, if there is to be one.
  const int64_t windows = int64_t{state->newCount} + block->is_last();
  if (state->windowCount + windows > kMaxInt32) return kErrLengthTooLarge;

  const Extremum held = HeldExtremum(*state);
  if (held.location > -iDInf) QUERN_TRY(Record(held, block));
  Parabola batch[kBatchedWindows];
  int64_t batch_start = -kBatchedWindows;
  for (int32_t offset = 0; offset < windows; ++offset) {
    WindowFit fit;
    if (!flat && offset >= state->width && offset - batch_start < kBatchedWindows) {
      fit = {batch[offset - batch_start], batch[offset - batch_start]};
    } else if (!flat && offset >= state->width && windows - offset >= kBatchedWindows) {
      FitParabolas(state->fit, state->newData + (offset - state->width), state->width, batch);
      batch_start = offset;
      fit = {batch[0], batch[0]};
    } else {
      const double* window = PeakGatherWindow(*state, offset);
      fit = flat ? FitFlatWindow(*state, window, mean, block->polarity) : FitWindow(*state, window);
    }
    if (IsCandidate(fit.shape, *state, block->polarity)) {
      const std::optional<Extremum> extremum = LocateExtremum(fit.parabola, *block, *state);
      if (extremum) QUERN_TRY(Record(*extremum, block));
    }
    Advance(fit, state);
  }

  const int32_t last = block->count - 1;
  if (!block->is_last() && last >= 0 && MayBeReplaced(block->locations[last], *state)) {
    Hold({block->locations[last], block->amplitudes[last], block->second_derivatives[last]}, state);
    --block->count;
  } else {
    Hold({-iDInf, 0, 0}, state);
  }
  return kOk;
}

}  // namespace quern
