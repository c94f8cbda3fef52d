#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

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
  // From here on, "below" is towards the base and "above" towards the top.
  const auto below = [negative](double value, double level) { return negative ? value > level : value < level; };
  const auto above = [below](double value, double level) { return below(level, value); };
  const int32_t end = n - 1;
  int32_t i = 0;

  int32_t last_low = 0;
  for (; i < end && below(x[i], middle); ++i) {
    if (below(x[i], low)) last_low = i;
  }
  *delay = i < end ? CrossingPosition(i, x, middle) : end;

  while (i < end && below(x[i], high)) ++i;
  if (i < end) {
    // A waveform that starts on its way up is extended backwards, if its first step leads there.
    const double start = above(x[last_low + 1], x[last_low]) ? CrossingPosition(last_low + 1, x, low) : 0;
    *rise_time = CrossingPosition(i, x, high) - start;
  } else {
    *rise_time = n - last_low;
  }

  int32_t last_high = i < end ? i : 0;
  for (; i < end && above(x[i], middle); ++i) {
    if (above(x[i], high)) last_high = i;
  }
  *width = (i < end ? CrossingPosition(i, x, middle) : end) - *delay;

  while (i < end && above(x[i], low)) ++i;
  *fall_time = i < end ? CrossingPosition(i, x, low) - CrossingPosition(last_high + 1, x, high) : n - last_high;

  constexpr double kInstantSlewRate = 1e30;
  *slew_rate = *rise_time == 0 ? kInstantSlewRate : *amplitude * 0.8 / *rise_time;
  return kOk;
}

ErrorCode PulseMeasure(const double* x, int32_t n, double* amplitude, double* ref90, double* ref50, double* ref10,
                       double* top, double* base, double* overshoot, double* preshoot, double* delay, double* width,
                       double* rise_time, double* fall_time, double* slew_rate) {
  if (n < 1) return kErrEmptyInput;
  double min = x[0], max = x[0];
  for (int32_t i = 1; i < n; ++i) {
    min = std::min(min, x[i]);
    max = std::max(max, x[i]);
  }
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
