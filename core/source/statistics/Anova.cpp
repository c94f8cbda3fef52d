// The analysis of variance. Every sum of squares is summed from deviations, so none is a difference of large numbers
// and none is negative. Means are running means, which are exact for equal values: an effect that is absent from the
// data comes out as 0 and not as rounding noise.

#include "statistics/anova.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "quern/statistics.h"
#include "statistics/distributions.h"

namespace quern {
namespace {

struct Factor {
  Factor(const int32_t* observed, int32_t count) : labels(observed), levels(std::abs(count)), random(count < 0) {}

  const int32_t* labels;
  int32_t levels;
  bool random;
};

// An effect is a set of factors, one bit each.
enum Effect : unsigned { kA = 1, kB = 2, kC = 4, kAB = kA | kB, kAC = kA | kC, kBC = kB | kC, kABC = kAB | kC };

struct Variation {
  double squares;
  int32_t degrees;

  double MeanSquare() const { return squares / degrees; }
};

struct FTest {
  double f;
  double p;
};

FTest Compare(Variation effect, Variation noise) {
  const double f = effect.MeanSquare() / noise.MeanSquare();
  double below = iDNaN;
  FDist(effect.degrees, noise.degrees, &below, f);
  return {f, 1 - below};
}

// The observations, gathered by their combination of levels. The last factor varies fastest.
struct Cells {
  int32_t size = 1;
  Scratch<int32_t> counts;
  Scratch<double> means;  // Relative to the first observation.
  Variation within = {};
};

// Appends the level of each observation to the number of its cell, as one more digit.
ErrorCode AppendLevels(const Factor& factor, int32_t n, int32_t* cell_of) {
  const Scratch<int32_t> labels = ScratchCopy(factor.labels, n);
  if (!labels) return kErrOutOfMemory;
  std::sort(labels.data(), labels + n);
  int32_t* const end = std::unique(labels.data(), labels + n);
  if (end - labels > factor.levels) return kErrLevelIndex;
  for (int32_t i = 0; i < n; ++i) {
    const auto level = static_cast<int32_t>(std::lower_bound(labels.data(), end, factor.labels[i]) - labels);
    cell_of[i] = cell_of[i] * factor.levels + level;
  }
  return kOk;
}

// There are at most n cells.
ErrorCode Gather(const double* x, int32_t n, std::span<const Factor> factors, Cells* cells) {
  for (const Factor& factor : factors) cells->size *= factor.levels;
  cells->counts = Scratch<int32_t>(cells->size);
  cells->means = Scratch<double>(cells->size);
  Scratch<int32_t> cell_of(n);
  if (!cells->counts || !cells->means || !cell_of) return kErrOutOfMemory;
  std::fill_n(cells->counts.data(), cells->size, 0);
  std::fill_n(cells->means.data(), cells->size, 0.0);
  std::fill_n(cell_of.data(), n, 0);
  for (const Factor& factor : factors) QUERN_TRY(AppendLevels(factor, n, cell_of));

  // Welford's update (Technometrics 4, 1962).
  for (int32_t i = 0; i < n; ++i) {
    double& mean = cells->means[cell_of[i]];
    const double value = x[i] - x[0], deviation = value - mean;
    mean += deviation / ++cells->counts[cell_of[i]];
    cells->within.squares += deviation * (value - mean);
  }
  cells->within.degrees = n - cells->size;
  return kOk;
}

// Along one axis of the cells, replaces each value by its deviation from the mean of its line, or by that mean.
void Project(double* values, int32_t size, int32_t levels, int32_t stride, bool to_deviation) {
  for (int32_t block = 0; block < size; block += levels * stride) {
    for (double* line = values + block; line < values + block + stride; ++line) {
      double mean = 0;
      for (int32_t k = 0; k < levels; ++k) mean += (line[k * stride] - mean) / (k + 1);
      for (int32_t k = 0; k < levels; ++k) line[k * stride] = to_deviation ? line[k * stride] - mean : mean;
    }
  }
}

// What is left of the cell means after centring them along the factors of the effect and averaging over the others.
Variation VariationOf(unsigned effect, std::span<const Factor> factors, const Cells& cells, double* work) {
  std::copy_n(cells.means.data(), cells.size, work);
  Variation variation = {0, 1};
  int32_t stride = cells.size;
  for (size_t i = 0; i < factors.size(); ++i) {
    const bool takes_part = effect >> i & 1;
    stride /= factors[i].levels;
    Project(work, cells.size, factors[i].levels, stride, takes_part);
    if (takes_part) variation.degrees *= factors[i].levels - 1;
  }
  variation.squares = SumOfSquares(cells.size, [work](int32_t i) { return work[i]; }) * cells.counts[0];
  return variation;
}

double* StoreRow(Variation variation, double f, double* row) {
  row[kAnovaSumOfSquares] = variation.squares;
  row[kAnovaDegreesOfFreedom] = variation.degrees;
  row[kAnovaMeanSquare] = variation.degrees == 0 ? 0 : variation.MeanSquare();
  row[kAnovaF] = f;
  return row + kAnovaColumns;
}

struct TableRow {
  Effect effect;
  double* p;
};

// Fills the given rows and then that of the error. In the restricted mixed model an effect is tested against its
// interaction with the random factors outside it, and has no exact test if there are several.
ErrorCode AnalyseBalanced(const double* x, int32_t n, int32_t r, std::span<const Factor> factors,
                          std::span<const TableRow> rows, double* table) {
  Cells cells;
  QUERN_TRY(Gather(x, n, factors, &cells));
  if (std::count(cells.counts.data(), cells.counts + cells.size, r) != cells.size) return kErrUnbalancedCells;
  Scratch<double> work(cells.size);
  if (!work) return kErrOutOfMemory;

  Variation variations[kABC + 1] = {};
  for (const TableRow& row : rows) variations[row.effect] = VariationOf(row.effect, factors, cells, work);
  // Without replicates the highest interaction has to serve as the error.
  const Variation error = r > 1 ? cells.within : std::exchange(variations[rows.back().effect], {});
  unsigned random = 0;
  for (size_t i = 0; i < factors.size(); ++i) random |= unsigned{factors[i].random} << i;

  for (const TableRow& row : rows) {
    const Variation variation = variations[row.effect];
    const unsigned outside = random & ~row.effect;
    FTest test = {0, 0};
    if (std::popcount(outside) > 1) {
      test = {-1, -1};
    } else if (variation.degrees > 0) {
      test = Compare(variation, outside ? variations[row.effect | outside] : error);
    }
    *row.p = test.p;
    table = StoreRow(variation, test.f, table);
  }
  StoreRow(error, 0, table);
  return kOk;
}

// As a double, so that neither it nor a product of such can overflow.
double Levels(int32_t count) { return std::abs(static_cast<double>(count)); }

}  // namespace

ErrorCode Anova1Way(const double* x, const int32_t* levels, int32_t n, int32_t k, double* ss_a, double* ms_a, double* f,
                    double* p, double* ss_e, double* ms_e, double* ss_t) {
  if (n < 1) return kErrEmptyInput;
  if (k < 2 || k >= n) return kErrTooFewLevels;
  const Factor factors[] = {{levels, k}};
  Cells cells;
  QUERN_TRY(Gather(x, n, factors, &cells));

  Variation between = {0, k - 1};
  double mean = 0, seen = 0;
  for (int32_t level = 0; level < k; ++level) {
    const double count = cells.counts[level], deviation = cells.means[level] - mean;
    if (count == 0) return kErrTooFewObservations;
    between.squares += deviation * deviation * count * (seen / (seen + count));
    seen += count;
    mean += deviation * (count / seen);
  }
  const FTest test = Compare(between, cells.within);
  *ss_a = between.squares, *ms_a = between.MeanSquare();
  *ss_e = cells.within.squares, *ms_e = cells.within.MeanSquare();
  *ss_t = between.squares + cells.within.squares;
  *f = test.f, *p = test.p;
  return kOk;
}

ErrorCode Anova2Way(const double* x, const int32_t* levels_a, const int32_t* levels_b, int32_t n, int32_t r, int32_t a,
                    int32_t b, double* table, double* p_a, double* p_b, double* p_ab) {
  if (Levels(a) * Levels(b) * r != n) return kErrLevelArrayLength;
  if (Levels(a) < 2 || Levels(b) < 2) return kErrTooFewLevels;
  if (r < 1) return kErrTooFewObservations;
  if (r == 1 && (a < 0 || b < 0)) return kErrRandomEffect;
  const Factor factors[] = {{levels_a, a}, {levels_b, b}};
  const TableRow rows[] = {{kA, p_a}, {kB, p_b}, {kAB, p_ab}};
  return AnalyseBalanced(x, n, r, factors, rows, table);
}

ErrorCode ANOVA3Way(const double* x, const int32_t* levels_a, const int32_t* levels_b, const int32_t* levels_c,
                    int32_t n, int32_t r, int32_t a, int32_t b, int32_t c, double* table, double* p_a, double* p_b,
                    double* p_c, double* p_ab, double* p_ac, double* p_bc, double* p_abc) {
  if (Levels(a) * Levels(b) * Levels(c) * r != n) return kErrLevelArrayLength;
  if (r < 2) return kErrTooFewObservations;
  if (Levels(a) < 2 || Levels(b) < 2 || Levels(c) < 2) return kErrTooFewLevels;
  const Factor factors[] = {{levels_a, a}, {levels_b, b}, {levels_c, c}};
  const TableRow rows[] = {{kA, p_a}, {kB, p_b}, {kC, p_c}, {kAB, p_ab}, {kAC, p_ac}, {kBC, p_bc}, {kABC, p_abc}};
  return AnalyseBalanced(x, n, r, factors, rows, table);
}

}  // namespace quern
