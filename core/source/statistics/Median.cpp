#include <algorithm>
#include <numeric>

#include "frame/floating.h"
#include "frame/integers.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

// Moves the values that pass the test to the front, and returns their end. It swaps whatever the outcome, since a
// branch on random data would be mispredicted half the time.
template <class Test>
double* Partition(double* first, double* last, Test passes) {
  double* boundary = first;
  for (double* next = first; next != last; ++next) {
    const bool passed = passes(*next);
    std::iter_swap(next, boundary);
    boundary += passed;
  }
  return boundary;
}

double MedianOfThree(double a, double b, double c) { return std::clamp(c, std::min(a, b), std::max(a, b)); }

// Quickselect (Hoare 1961): puts the value of its rank at nth, with none greater before it. Short ranges, and those
// on which the pivots fare badly, go to the standard library, whose worst case is bounded.
void Select(double* first, double* nth, double* last) {
  constexpr int kShortRange = 16;
  int32_t passes_left = 2 * CeilLog2(static_cast<int32_t>(last - first));
  for (; last - first > kShortRange && passes_left > 0; --passes_left) {
    const double pivot = MedianOfThree(*first, first[(last - first) / 2], last[-1]);
    double* split = Partition(first, last, [pivot](double v) { return v < pivot; });
    if (split == first) {
      // The pivot is the least value, and may be there many times.
      split = Partition(first, last, [pivot](double v) { return v == pivot; });
      if (nth < split) return;
    }
    (nth < split ? last : first) = split;
  }
  std::nth_element(first, nth, last);
}

}  // namespace

double MedianInPlace(double* x, int32_t n) {
  double* middle = x + n / 2;
  Select(x, middle, x + n);
  return n % 2 ? *middle : std::midpoint(*std::max_element(x, middle), *middle);
}

ErrorCode Median(const double* x, int32_t n, double* median) {
  if (n < 1) return kErrEmptyInput;
  *median = iDNaN;
  if (HasNaN(x, n)) return kErrNaN;
  const Scratch<double> copy = ScratchCopy(x, n);
  if (!copy) return kErrOutOfMemory;
  *median = MedianInPlace(copy, n);
  return kOk;
}

}  // namespace quern
