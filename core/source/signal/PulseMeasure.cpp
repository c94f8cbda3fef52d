#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "frame/arrays.h"
#include "signal/pulse.h"
#include "statistics/histogram.h"

namespace quern {
namespace {

// Where the line through samples i - 1 and i meets the level.
double CrossingPosition(int32_t i, const double* x, double level) {
  if (i == 0) return 0;
  if (x[i] == x[i - 1]) return i - 1;
  return i - (x[i] - level) / (x[i] - x[i - 1]);
}

// The centres of the fullest bins in the two halves of the range. Of equals, the outermost is taken.
void FindBaseAndTop(const double* x, int32_t n, double min, double max, double* base, double* top) {
  constexpr int32_t kBins = 101, kLowerBins = kBins / 2;
  int32_t counts[kBins];
  double centres[kBins];
  HistogramBins(x, n, counts, centres, kBins, min, max);
  *base = centres[std::max_element(counts, counts + kLowerBins) - counts];
  *top = centres[&*std::max_element(std::rbegin(counts), std::rend(counts) - kLowerBins) - counts];
}

// A walk up a pulse and down again. "Below" is towards the base and "above" towards the top, whichever way it points.
struct PulseWalk {
  bool Below(double value, double level) const { return negative ? value > level : value < level; }
  bool Above(double value, double level) const { return Below(level, value); }
  bool Inside() const { return i < n - 1; }

  void Rise(double* delay, double* rise_time) {
    int32_t last_low = 0;
    for (; Inside() && Below(x[i], middle); ++i) {
      if (Below(x[i], low)) last_low = i;
    }
    *delay = Inside() ? CrossingPosition(i, x, middle) : n - 1;

    while (Inside() && Below(x[i], high)) ++i;
    if (Inside()) {
      // A waveform that starts on its way up is extended backwards, if its first step leads there.
      const double start = Above(x[last_low + 1], x[last_low]) ? CrossingPosition(last_low + 1, x, low) : 0;
      *rise_time = CrossingPosition(i, x, high) - start;
    } else {
      *rise_time = n - last_low;
    }
  }

  void Fall(double delay, double* width, double* fall_time) {
    int32_t last_high = Inside() ? i : 0;
    for (; Inside() && Above(x[i], middle); ++i) {
      if (Above(x[i], high)) last_high = i;
    }
    *width = (Inside() ? CrossingPosition(i, x, middle) : n - 1) - delay;

    while (Inside() && Above(x[i], low)) ++i;
    *fall_time = Inside() ? CrossingPosition(i, x, low) - CrossingPosition(last_high + 1, x, high) : n - last_high;
  }

  const double* x;
  int32_t n;
  bool negative;
  double low, middle, high;
  int32_t i = 0;
};

}  // namespace

ErrorCode PulseTiming(const double* x, int32_t n, double* amplitude, double* top, double* base, double* delay,
                      double* width, double* rise_time, double* fall_time, double* slew_rate, double low, double middle,
                      double high) {
  const bool negative = x[0] > middle;
  if (negative) {
    *amplitude = -*amplitude;
    std::swap(*top, *base);
    std::swap(low, high);
  }
  PulseWalk walk{x, n, negative, low, middle, high};
  walk.Rise(delay, rise_time);
  walk.Fall(*delay, width, fall_time);

  constexpr double kInstantSlewRate = 1e30;
  *slew_rate = *rise_time == 0 ? kInstantSlewRate : *amplitude * 0.8 / *rise_time;
  return kOk;
}

ErrorCode PulseMeasure(const double* x, int32_t n, double* amplitude, double* ref90, double* ref50, double* ref10,
                       double* top, double* base, double* overshoot, double* preshoot, double* delay, double* width,
                       double* rise_time, double* fall_time, double* slew_rate) {
  if (n < 1) return kErrEmptyInput;
  const auto [min, max] = RangeOfValues(x, n);
  FindBaseAndTop(x, n, min, max, base, top);
  *amplitude = *top - *base;
  *overshoot = max - *top;
  *preshoot = *base - min;
  *ref10 = std::fma(*amplitude, 0.1, *base);
  *ref50 = std::fma(*amplitude, 0.5, *base);
  *ref90 = std::fma(*amplitude, 0.9, *base);
  return PulseTiming(x, n, amplitude, top, base, delay, width, rise_time, fall_time, slew_rate, *ref10, *ref50, *ref90);
}

}  // namespace quern
