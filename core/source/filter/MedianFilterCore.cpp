// The window is kept sorted, with NaN below every number. A step looks up the places of the outgoing and the incoming
// value, and moves only what lies between them.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "filter/smoothing.h"
#include "frame/memory.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

// The first value in the window that is not below `value`. Each step picks a quarter, by comparisons that do not wait
// for each other, and without a branch, which would be mispredicted most of the time.
double* FirstNotBelow(double* first, size_t size, double value) {
  if (std::isnan(value)) return first;
  const auto below = [&](size_t i) -> size_t { return !(first[i] >= value); };
  for (size_t quarter; (quarter = size / 4) > 0; size -= 3 * quarter) {
    first += quarter * (below(quarter - 1) + below(2 * quarter - 1) + below(3 * quarter - 1));
  }
  size_t rest = 0;
  for (size_t i = 0; i < size; ++i) rest += below(i);
  return first + rest;
}

void SortedWindowReplace(double* window, int32_t size, double outgoing, double incoming) {
  double* const hole = FirstNotBelow(window, size, outgoing);
  double* place = FirstNotBelow(window, size, incoming);

  // What lies between the two moves one place towards the hole, again without a branch.
  const ptrdiff_t rises = place > hole;
  place -= rises;
  double* const lowest = std::min(hole, place);
  std::memmove(lowest + 1 - rises, lowest + rises, std::abs(place - hole) * sizeof(double));
  *place = incoming;
}

double MedianOfSorted(const double* window, int32_t size) {
  const double* const middle = window + size / 2;
  return size % 2 ? *middle : std::midpoint(middle[-1], *middle);
}

// Returns the value that was pushed `size` calls ago.
double RingBufferPush(double* buffer, int32_t* index, int32_t size, double value) {
  if (size == 0) return value;
  const double oldest = std::exchange(buffer[*index], value);
  if (++*index == size) *index = 0;
  return oldest;
}

}  // namespace

ErrorCode MedianFilterCore(const double* x, int32_t n, int32_t left, int32_t right, double* y) {
  if (left < 0) return kErrMedianRank;
  if (right < 0) right = left;
  if (n < 1) return kOk;
  if (n <= right) return kErrInconsistentSizes;

  // From there on, zeros are the majority in every window.
  left = static_cast<int32_t>(std::min<int64_t>(left, int64_t{2} * n));
  Scratch<double> window(int64_t{left} + right + 1), recent(left);
  if (!window || !recent) return kErrOutOfMemory;
  const int32_t size = left + right + 1;
  std::fill_n(recent.data(), left, 0);
  std::copy_n(x, right + 1, std::fill_n(window.data(), left, 0));
  SortWithNaN(window, size, false, nullptr);

  for (int32_t i = 0, oldest = 0; i < n; ++i) {
    const double outgoing = RingBufferPush(recent, &oldest, left, x[i]);
    y[i] = MedianOfSorted(window, size);
    SortedWindowReplace(window, size, outgoing, i + 1 < n - right ? x[i + 1 + right] : 0);
  }
  return kOk;
}

}  // namespace quern
