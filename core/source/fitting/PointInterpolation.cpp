// Polynomial and rational interpolation at one place, by tableaux of the Neville type in difference form.
// Stoer and Bulirsch, Introduction to Numerical Analysis, 3rd ed., sections 2.1.2 and 2.2.3.

#include <algorithm>
#include <cmath>

#include "fitting/splines.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"

namespace quern {
namespace {

// What the interpolant of a run of points owes to either end of the run: its value at x0, less the value without that
// end.
struct EndGains {
  double first, last;
};

bool HasRepeats(const double* x, int32_t n) {
  for (int32_t i = 1; i < n; ++i) {
    if (std::find(x, x + i, x[i]) != x + i) return true;
  }
  return false;
}

int32_t NearestPoint(const double* x, int32_t n, double x0) {
  const auto nearer = [x0](double a, double b) { return std::abs(a - x0) < std::abs(b - x0); };
  return static_cast<int32_t>(std::min_element(x, x + n, nearer) - x);
}

// Grows a run from the point nearest x0 to all the points, keeping it as central as it can, and adds up the gains.
// join(x_first, x_last, head, tail, &gains) gives the gains of a run from `head`, the gain of its first point in the
// run without its last, and `tail`, the reverse. `nudge` is added to the first gain of each single point.
template <class Join>
ErrorCode SumTableau(const double* x, const double* y, int32_t n, double x0, double nudge, double* y0, double* dy,
                     Join join) {
  const Scratch<EndGains> runs(n);
  if (!runs) return kErrOutOfMemory;
  for (int32_t i = 0; i < n; ++i) runs[i] = {y[i] + nudge, y[i]};

  int32_t start = NearestPoint(x, n, x0);
  double value = y[start], gain = 0;
  for (int32_t reach = 1; reach < n; ++reach) {
    const int32_t count = n - reach;
    for (int32_t i = 0; i < count; ++i) QUERN_TRY(join(x[i], x[i + reach], runs[i].first, runs[i + 1].last, runs + i));
    gain = start < count - start ? runs[start].last : runs[--start].first;
    value += gain;
  }
  *y0 = value;
  *dy = gain;
  return kOk;
}

// The rational tableau starts from functions 1/(a + b·x), which cannot pass through zero, and does not recover from
// trying: the smaller a |y| is beside the others, the more digits are lost.
bool ComesNearZero(const double* y, int32_t n) {
  const double near = 1e-2 * LargestPart(y, n);
  return std::any_of(y, y + n, [near](double value) { return std::abs(value) <= near; });
}

// Nor does it recover from the constant through two equal neighbours, whose gains are then mere rounding.
bool HasLevelNeighbours(const double* y, int32_t n) {
  const auto level = [near = 1e-10 * LargestPart(y, n)](double a, double b) { return std::abs(a - b) <= near; };
  return std::adjacent_find(y, y + n, level) != y + n;
}

struct Node {
  double x, value;
};

// A sum of two terms that comes within `noise` of their sizes is zero but for the disturbances in them.
bool Vanishes(double first, double second, double noise) {
  const double sum = first + second;
  return first == -second || (std::isfinite(sum) && std::abs(sum) <= noise * (std::abs(first) + std::abs(second)));
}

struct Interpolated {
  double value;
  bool pole;
};

// The same rational function as Thiele's continued fraction v₀ + (x − x₀)/(v₁ + (x − x₁)/…), with the smallest inverse
// difference v next (Graves-Morris, J. Inst. Math. Appl. 25, 1980). An infinite one ends it early. For even n its
// numerator has the higher degree, so it is then made for 1/y.
//
// The function has a pole where the denominator of the first quotient vanishes, or for 1/y where the whole fraction
// does. Each inverse difference and each level of the fraction adds a few roundings, so a sum there within 4nε of its
// terms stands for 0.
Interpolated ContinuedFraction(const double* x, const double* y, int32_t n, double x0, Node* nodes) {
  const bool inverted = n % 2 == 0;
  for (int32_t i = 0; i < n; ++i) nodes[i] = {x[i], inverted ? 1 / y[i] : y[i]};

  const auto smaller = [](Node a, Node b) { return std::abs(a.value) < std::abs(b.value); };
  int32_t depth = 0;
  for (; depth < n; ++depth) {
    std::iter_swap(nodes + depth, std::min_element(nodes + depth, nodes + n, smaller));
    const Node pivot = nodes[depth];
    if (std::isinf(pivot.value)) break;
    for (int32_t i = depth + 1; i < n; ++i) nodes[i].value = (nodes[i].x - pivot.x) / (nodes[i].value - pivot.value);
  }

  const int32_t denominator = inverted ? 0 : 1;
  const double noise = 4 * n * kEpsilon;
  double fraction = iDInf;
  bool pole = false;
  for (int32_t i = depth - 1; i >= 0; --i) {
    const double quotient = (x0 - nodes[i].x) / fraction;
    pole = i == denominator && Vanishes(nodes[i].value, quotient, noise);
    fraction = nodes[i].value + quotient;
  }
  const double value = inverted ? 1 / fraction : fraction;
  return {value, pole || std::isinf(value)};
}

ErrorCode InterpolateByFraction(const double* x, const double* y, int32_t n, double x0, double* y0, double* dy) {
  const Scratch<Node> nodes(n);
  if (!nodes) return kErrOutOfMemory;
  // The estimate leaves out the point that the tableau would reach last.
  const int32_t skipped = NearestPoint(x, n, x0) == n - 1;
  const Interpolated all = ContinuedFraction(x, y, n, x0, nodes);
  *y0 = all.value;
  *dy = *y0 - ContinuedFraction(x + skipped, y + skipped, n - 1, x0, nodes).value;
  return all.pole ? kErrPole : kOk;
}

}  // namespace

ErrorCode PolyInterp(const double* x, const double* y, int32_t n, double* y0, double* dy, double x0) {
  if (n < 1) return kErrEmptyInput;
  if (HasRepeats(x, n)) return kErrEqualAbscissas;
  const auto join = [x0](double x_first, double x_last, double head, double tail, EndGains* gains) {
    const double slope = (tail - head) / (x_last - x_first);
    *gains = {(x0 - x_last) * slope, (x0 - x_first) * slope};
    return kOk;
  };
  return SumTableau(x, y, n, x0, 0, y0, dy, join);
}

ErrorCode RatInterp(const double* x, const double* y, int32_t n, double* y0, double* dy, double x0) {
  if (n < 1) return kErrEmptyInput;
  if (const double* hit = std::find(x, x + n, x0); hit != x + n) {
    *y0 = y[hit - x];
    *dy = 0;
    return kOk;
  }
  if (HasRepeats(x, n)) return kErrEqualAbscissas;
  if (!HasNonFiniteReal(y, n) && (ComesNearZero(y, n) || HasLevelNeighbours(y, n))) {
    return InterpolateByFraction(x, y, n, x0, y0, dy);
  }

  // Without the nudge, a run that already fits its next point would lead to 0/0. The nudge disturbs each value by
  // nudge/min |y| of itself at most, and each column of the tableau adds a few roundings and passes the disturbance
  // on; a denominator within 4n times both of its terms stands for 0, as it does where x0 is a pole.
  const double nudge = 1e-10 * std::min(1.0, LargestPart(y, n));
  const double smallest =
      std::abs(*std::min_element(y, y + n, [](double a, double b) { return std::abs(a) < std::abs(b); }));
  const double noise = 4 * n * (kEpsilon + (smallest > 0 ? nudge / smallest : 0));
  const auto join = [x0, noise](double x_first, double x_last, double head, double tail, EndGains* gains) {
    const double scaled_head = (x_first - x0) / (x_last - x0) * head;
    if (Vanishes(scaled_head, -tail, noise)) return kErrPole;
    const double ratio = (tail - head) / (scaled_head - tail);
    *gains = {tail * ratio, scaled_head * ratio};
    return kOk;
  };
  return SumTableau(x, y, n, x0, nudge, y0, dy, join);
}

}  // namespace quern
