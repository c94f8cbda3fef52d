// Equiripple FIR design. The amplitude of a linear-phase filter is a fixed factor times a polynomial in x = cos 2πf.
// The exchange finds the best such polynomial on a dense grid: it levels the error on a reference of terms + 1 points,
// moves the reference to the peaks of the error, and repeats until nothing moves.
// Parks and McClellan, IEEE Trans. Circuit Theory 19 (1972); McClellan and Parks, ibid. 20 (1973).

#include <algorithm>
#include <cmath>
#include <utility>

#include "filter/fir_design.h"
#include "frame/floating.h"
#include "frame/integers.h"
#include "frame/memory.h"
#include "platform/simd.h"

namespace quern {
namespace {

constexpr int32_t kGridDensity = 16;
constexpr int32_t kMaxTerms = kRemezMaxTaps / 2;

// An exchange that has not settled by then is going round in rounding errors, whatever limit the caller set.
constexpr int32_t kMaxPasses = 1000;

struct Problem {
  bool symmetric() const { return type == kRemezMultiband; }
  bool odd() const { return taps % 2 == 1; }
  int32_t terms() const { return taps / 2 + (odd() && symmetric()); }
  bool vanishes_at_nyquist() const { return symmetric() != odd(); }

  // The amplitude at f cycles a sample is this times the polynomial.
  double Factor(double f) const {
    if (symmetric()) return odd() ? 1 : std::cos(kPi * f);
    return std::sin((odd() ? kTwoPi : kPi) * f);
  }

  int32_t num_bands;
  const double* gains;
  const double* weights;
  const double* edges;
  int32_t type;
  int32_t taps;
  double fs;
};

ErrorCode CheckValue(double value, bool may_be_zero) {
  if (!std::isfinite(value)) return kErrFirDesign;
  return value > 0 || (may_be_zero && value == 0) ? kOk : kErrCutoffFrequencies;
}

// Whether the bands start and end where a design of the type needs them to. The margins are in the unit of fs.
ErrorCode CheckEnds(const Problem& problem) {
  constexpr double kMargin = 0.001, kDifferentiatorMargin = 0.01;
  const bool from_zero = problem.edges[0] == 0;
  const double gap = std::abs(problem.edges[2 * problem.num_bands - 1] - problem.fs / 2);
  switch (problem.type) {
    case kRemezMultiband:
      if (!from_zero || gap > kMargin) return kErrFirDesign;
      return problem.odd() || problem.gains[problem.num_bands - 1] == 0 ? kOk : kErrEvenLength;
    case kRemezDifferentiator:
      return from_zero && (problem.odd() ? gap >= kDifferentiatorMargin : gap <= kMargin) ? kOk : kErrFirDesign;
    case kRemezHilbert: return !from_zero && (problem.odd() ? gap >= kMargin : gap <= kMargin) ? kOk : kErrFirDesign;
    default: return kOk;
  }
}

ErrorCode Check(const Problem& problem) {
  if (problem.taps < 3) return kErrFirDesign;
  if (problem.num_bands < 1) return kErrEmptyInput;
  QUERN_TRY(CheckValue(problem.fs, false));
  const double* const edges_end = problem.edges + 2 * problem.num_bands;
  for (const double* edge = problem.edges; edge != edges_end; ++edge) QUERN_TRY(CheckValue(*edge, true));
  for (int32_t b = 0; b < problem.num_bands; ++b) {
    QUERN_TRY(CheckValue(problem.weights[b], false));
    QUERN_TRY(CheckValue(problem.gains[b], true));
  }
  if (edges_end[-1] / problem.fs > 0.5) return kErrAboveNyquist;
  if (!std::is_sorted(problem.edges, edges_end) || std::adjacent_find(problem.edges, edges_end) != edges_end) {
    return kErrCutoffFrequencies;
  }
  QUERN_TRY(CheckEnds(problem));
  return problem.terms() > kMaxTerms ? kErrOutOfMemory : kOk;
}

// A differentiator's gain is a slope.
double RemezDesired(const Problem& problem, int32_t band, double f) {
  return problem.type == kRemezDifferentiator ? problem.gains[band] * f : problem.gains[band];
}

// A differentiator's error is relative, except in a stopband.
double RemezWeight(const Problem& problem, int32_t band, double f) {
  constexpr double kLeastSlope = 1e-4;
  const bool relative = problem.type == kRemezDifferentiator && problem.gains[band] >= kLeastSlope;
  return relative ? problem.weights[band] / f : problem.weights[band];
}

// What the polynomial should be at one point, and how much an error there counts.
struct GridPoint {
  double desired;
  double weight;
  int32_t band;
};

class Grid {
 public:
  ErrorCode Lay(const Problem& problem) {
    const int64_t capacity = int64_t{kGridDensity} * problem.terms() + problem.num_bands + 1;
    x = Scratch<double>(capacity);
    points = Scratch<GridPoint>(capacity);
    if (!x || !points) return kErrOutOfMemory;

    // The factor's zeros, at 0 and at 1/2, are kept a step away where that is possible.
    const double step = 0.5 / (kGridDensity * problem.terms());
    double upper = 0;
    for (int32_t b = 0; b < problem.num_bands; ++b) {
      double f = problem.edges[2 * b] / problem.fs;
      if (b == 0 && !problem.symmetric()) f = std::max(f, step);
      upper = problem.edges[2 * b + 1] / problem.fs;
      for (; f + step <= upper; f += step) Add(problem, b, f);
      Add(problem, b, upper);
    }
    if (problem.vanishes_at_nyquist() && upper > 0.5 - step) --size;
    return size > problem.terms() ? kOk : kErrFirDesign;
  }

  Scratch<double> x;  // Descending.
  Scratch<GridPoint> points;
  int32_t size = 0;

 private:
  void Add(const Problem& problem, int32_t band, double f) {
    const double factor = problem.Factor(f);
    x[size] = std::cos(kTwoPi * f);
    points[size++] = {RemezDesired(problem, band, f) / factor, RemezWeight(problem, band, f) * factor, band};
  }
};

// The polynomial whose weighted error alternates with one magnitude on the reference, in barycentric form.
// Berrut and Trefethen, Barycentric Lagrange interpolation, SIAM Review 46 (2004).
class LevelledPolynomial {
 public:
  explicit LevelledPolynomial(int32_t count) : count_(count), nodes_(count) {}
  bool allocated() const { return nodes_; }

  // The deviation is the weighted amount by which the polynomial lies below the target at the first point.
  ErrorCode Fit(const Grid& grid, const int32_t* reference, double* deviation) {
    for (int32_t k = 0; k < count_; ++k) nodes_[k].x = grid.x[reference[k]];
    QUERN_TRY(Weigh());
    const auto swing = [&](int32_t k) { return (k % 2 ? -1 : 1) / grid.points[reference[k]].weight; };
    double numerator = 0, denominator = 0;
    for (const int32_t parity : {0, 1}) {
      for (int32_t k = parity; k < count_; k += 2) {
        numerator += nodes_[k].weight * grid.points[reference[k]].desired;
        denominator += nodes_[k].weight * swing(k);
      }
    }
    *deviation = numerator / denominator;
    for (int32_t k = 0; k < count_; ++k) nodes_[k].y = grid.points[reference[k]].desired - *deviation * swing(k);
    return kOk;
  }

  void RemezInterpolate(const double* x, int32_t n, double* values) const {
    for (int32_t first = 0; first < n; first += kLanes) {
      const int32_t used = std::min(kLanes, n - first);
      Lanes at{}, numerator{}, denominator{};
      for (int32_t lane = 0; lane < used; ++lane) at[lane] = x[first + lane];
      for (int32_t k = 0; k < count_; ++k) {
        const Lanes term = nodes_[k].weight / (at - nodes_[k].x);
        numerator = MulAdd(term, Broadcast(nodes_[k].y), numerator);
        denominator += term;
      }
      for (int32_t lane = 0; lane < used; ++lane) {
        const Node* node = std::isfinite(denominator[lane]) ? nullptr : NodeAt(at[lane]);
        values[first + lane] = node ? node->y : numerator[lane] / denominator[lane];
      }
    }
  }

 private:
  struct Node {
    double x;
    double y;
    double weight;
    int exponent;
  };

  const Node* NodeAt(double x) const {
    const Node* node = std::partition_point(nodes_.data(), nodes_ + count_, [x](const Node& n) { return n.x > x; });
    return node != nodes_ + count_ && node->x == x ? node : nullptr;
  }

  // The weights are 1/Π(x[k] - x[i]) up to a common factor. The products of a long filter leave the range of doubles,
  // so their exponents are kept apart.
  ErrorCode Weigh() {
    constexpr int32_t kFactorsInRange = 16;
    int least = kMaxInt32;
    for (int32_t k = 0; k < count_; ++k) {
      double product = 1;
      int exponent = 0, gained;
      for (int32_t first = 0; first < count_; first += kFactorsInRange) {
        for (int32_t i = first; i < std::min(first + kFactorsInRange, count_); ++i) {
          if (i != k) product *= nodes_[k].x - nodes_[i].x;
        }
        product = std::frexp(product, &gained);
        exponent += gained;
      }
      if (product == 0) return kErrFirDesign;
      nodes_[k].weight = 1 / product;
      nodes_[k].exponent = exponent;
      least = std::min(least, exponent);
    }
    for (int32_t k = 0; k < count_; ++k) nodes_[k].weight = std::ldexp(nodes_[k].weight, least - nodes_[k].exponent);
    return kOk;
  }

  int32_t count_;
  Scratch<Node> nodes_;
};

// Even spacing, except that a band it misses takes the nearest point that another band can spare. Without a point in
// the passband, the first polynomial would be zero, with no error to level.
void FirstReference(const Grid& grid, int32_t terms, int32_t* reference) {
  const double spacing = (grid.size - 1.0) / terms;
  for (int32_t k = 0; k < terms; ++k) reference[k] = static_cast<int32_t>(k * spacing);
  reference[terms] = grid.size - 1;

  int32_t* const end = reference + terms + 1;
  const auto band = [&](int32_t index) { return grid.points[index].band; };
  for (int32_t first = 0, last = 0; first < grid.size; first = ++last) {
    while (last + 1 < grid.size && band(last + 1) == band(first)) ++last;
    if (*std::lower_bound(reference, end, first) <= last) continue;
    const int32_t middle = first + (last - first) / 2;
    int32_t* nearest = nullptr;
    for (int32_t* point = reference; point != end; ++point) {
      const bool spare = (point != reference && band(point[-1]) == band(*point)) ||
                         (point + 1 != end && band(point[1]) == band(*point));
      if (spare && (!nearest || std::abs(*point - middle) < std::abs(*nearest - middle))) nearest = point;
    }
    if (!nearest) return;
    *nearest = middle;
    std::sort(reference, end);
  }
}

// The search for a peak of the error with one sign, above a height that rises as it goes. A walk goes from `from` in
// steps of ±1 and stops short of `bound`.
struct PeakSearch {
  static constexpr int32_t kNone = -1;

  bool Reaches(int32_t index) const { return sign * error[index] >= height; }

  int32_t Climb(int32_t from, int32_t step, int32_t bound) {
    for (; from != bound && Reaches(from); from += step) height = sign * error[from];
    return from - step;
  }

  // The top of the first rise above the height, if there is one.
  int32_t Seek(int32_t from, int32_t step, int32_t bound) {
    for (; (bound - from) * step > 0; from += step) {
      if (sign * error[from] > height) return Climb(from, step, bound);
    }
    return kNone;
  }

  const double* error;
  double sign;
  double height;
};

// Moves each point to a nearby peak of its sign, then lets a higher peak beyond either end push out the point at the
// other. Returns whether anything moved.
bool Exchange(const double* error, int32_t size, double deviation, int32_t terms, int32_t* reference) {
  constexpr int32_t kNone = PeakSearch::kNone;
  const double first_sign = deviation > 0 ? -1 : 1;
  const int32_t old_first = reference[0], old_last = reference[terms];
  bool moved = false;
  double first_height = 0;
  PeakSearch search{error, -first_sign, 0};
  for (int32_t j = 0, below = -1; j <= terms; ++j) {
    search = {error, -search.sign, std::abs(deviation)};
    const int32_t point = reference[j], above = j < terms ? reference[j + 1] : size;
    const bool rises = point + 1 < above && search.Reaches(point + 1);
    int32_t peak = rises ? search.Climb(point + 1, 1, above) : search.Seek(point - 1, -1, below);
    if (peak == kNone && !moved) peak = search.Seek(point + 2, 1, above);
    if (peak != kNone) {
      reference[j] = peak;
      moved = true;
    }
    below = std::max(point, reference[j]);
    if (j == 0) first_height = search.height;
  }

  constexpr double kClearlyHigher = 1.00001;
  PeakSearch low{error, -first_sign, search.height * kClearlyHigher};
  if (const int32_t peak = low.Seek(0, 1, std::min(old_first, reference[0])); peak != kNone) {
    std::copy_backward(reference, reference + terms, reference + terms + 1);
    reference[0] = peak;
    return true;
  }
  PeakSearch high{error, -search.sign, std::max(low.height, first_height) * kClearlyHigher};
  if (const int32_t peak = high.Seek(size - 1, -1, std::max(old_last, reference[terms])); peak != kNone) {
    std::copy(reference + 1, reference + terms + 1, reference);
    reference[terms] = peak;
    return true;
  }
  return moved;
}

// The deviation grows with every pass, unless rounding has taken over. A pass counts only if one more is allowed.
ErrorCode Converge(const Grid& grid, int32_t terms, int32_t passes, LevelledPolynomial* polynomial, double* level,
                   double* deviation_at_limit) {
  Scratch<int32_t> reference(terms + 1);
  Scratch<double> error(grid.size);
  if (!reference || !error) return kErrOutOfMemory;
  FirstReference(grid, terms, reference);

  *level = 0;
  bool moved = true;
  for (int32_t pass = 0; pass < passes; ++pass) {
    if (!moved) return kOk;
    double deviation;
    QUERN_TRY(polynomial->Fit(grid, reference, &deviation));
    if (!(std::abs(deviation) >= *level)) return kErrFirDesign;
    *level = std::abs(deviation);
    polynomial->RemezInterpolate(grid.x, grid.size, error);
    for (int32_t i = 0; i < grid.size; ++i) error[i] = (error[i] - grid.points[i].desired) * grid.points[i].weight;
    moved = Exchange(error, grid.size, deviation, terms, reference);
  }
  *deviation_at_limit = *level;
  return kErrFirDesign;
}

// The Chebyshev series of the polynomial in t = scale·x + shift, from its values at equal angles.
ErrorCode SeriesFromValues(const LevelledPolynomial& polynomial, int32_t terms, double scale, double shift,
                           double* series) {
  const int32_t period = 2 * terms - 1;
  Scratch<double> cosines(period), values(terms);
  if (!cosines || !values) return kErrOutOfMemory;
  for (int32_t k = 0; k < period; ++k) cosines[k] = std::cos(kTwoPi * k / period);
  for (int32_t k = 0; k < terms; ++k) values[k] = (cosines[k] - shift) / scale;
  polynomial.RemezInterpolate(values, terms, values);
  for (int32_t j = 0; j < terms; ++j) {
    double sum = 0;
    for (int32_t k = 1, angle = j; k < terms; ++k, angle += angle + j < period ? j : j - period) {
      sum += values[k] * cosines[angle];
    }
    series[j] = (values[0] + 2 * sum) * (j == 0 ? 1 : 2) / period;
  }
  return kOk;
}

// Rewrites a series in t = scale·x + shift as one in x, by Clenshaw's recurrence with series in x for its values.
ErrorCode SubstituteInSeries(double scale, double shift, int32_t terms, double* series) {
  Scratch<double> rows(2, terms + 1);
  if (!rows) return kErrOutOfMemory;
  std::fill_n(rows.data(), 2 * (terms + 1), 0);
  double *newer = rows, *older = rows + terms + 1;
  for (int32_t k = terms - 1; k >= 0; --k) {
    const double multiple = k == 0 ? 1 : 2;
    for (int32_t i = 0; i < terms - k; ++i) {
      const double from_below = i == 0 ? 0 : i == 1 ? newer[0] : newer[i - 1] / 2;
      older[i] = multiple * (scale * (from_below + newer[i + 1] / 2) + shift * newer[i]) - older[i];
    }
    older[0] += series[k];
    std::swap(newer, older);
  }
  std::copy_n(newer, terms, series);
  return kOk;
}

// A Hilbert transformer's polynomial is sampled within its bands only, as it grows steeply outside.
ErrorCode CosineSeries(const Problem& problem, const Grid& grid, const LevelledPolynomial& polynomial, double* series) {
  if (problem.type != kRemezHilbert) return SeriesFromValues(polynomial, problem.terms(), 1, 0, series);
  const double top = grid.x[0], bottom = grid.x[grid.size - 1];
  const double scale = 2 / (top - bottom), shift = -(top + bottom) / (top - bottom);
  QUERN_TRY(SeriesFromValues(polynomial, problem.terms(), scale, shift, series));
  return SubstituteInSeries(scale, shift, problem.terms(), series);
}

// Where the bands leave wide gaps the series can be so large that rounding swamps what the exchange achieved.
bool KeepsItsPromise(const Problem& problem, const Grid& grid, const double* series, double deviation) {
  const auto largest = [&](const double* values) { return *std::max_element(values, values + problem.num_bands); };
  const double allowed = 2 * deviation + 1e-3 * largest(problem.weights) * largest(problem.gains);
  for (int32_t i = 0; i < grid.size; ++i) {
    double newer = 0, older = 0;
    for (int32_t k = problem.terms() - 1; k > 0; --k) {
      older = std::exchange(newer, std::fma(2 * grid.x[i], newer, series[k] - older));
    }
    const double value = std::fma(grid.x[i], newer, series[0] - older);
    if (!(std::abs((value - grid.points[i].desired) * grid.points[i].weight) <= allowed)) return false;
  }
  return true;
}

// Multiplies the series by the factor, term by term.
void TapsOfSeries(const Problem& problem, const double* series, double* h) {
  const int32_t terms = problem.terms();
  const auto half_term = [&](int32_t k) { return k == 0 ? series[0] : k < terms ? series[k] / 2 : 0; };
  const double sign = problem.symmetric() ? 1 : -1;
  if (problem.odd()) h[problem.taps / 2] = 0;
  for (int32_t k = 0; k < terms; ++k) {
    const int32_t i = terms - 1 - k;
    const bool plain = problem.symmetric() && problem.odd();
    h[i] = plain ? half_term(k) : (half_term(k) + sign * half_term(k + 1 + problem.odd())) / 2;
    h[problem.taps - 1 - i] = sign * h[i];
  }
}

}  // namespace

ErrorCode RemezExchange(int32_t num_bands, const double* gains, const double* weights, const double* edges,
                        int32_t design_type, int32_t n, double* h, double* deviation, int32_t limit, double fs) {
  const Problem problem{num_bands, gains, weights, edges, design_type, n, fs};
  QUERN_TRY(Check(problem));
  Grid grid;
  QUERN_TRY(grid.Lay(problem));
  LevelledPolynomial polynomial(problem.terms() + 1);
  Scratch<double> series(problem.terms());
  if (!polynomial.allocated() || !series) return kErrOutOfMemory;

  const int32_t passes = std::min((limit < 1 ? kRemezDefaultLimit : limit) - 1, kMaxPasses);
  double level;
  QUERN_TRY(Converge(grid, problem.terms(), passes, &polynomial, &level, deviation));
  QUERN_TRY(CosineSeries(problem, grid, polynomial, series));
  if (!KeepsItsPromise(problem, grid, series, level)) return kErrFirDesign;
  TapsOfSeries(problem, series, h);
  *deviation = level;
  return kOk;
}

}  // namespace quern
