/*
 * Adds up the row and column totals in one pass, then compares each cell with the count they
 * predict, and has ChiSquare turn the sum into p. The outputs are written only on success.
 */
#include <algorithm>

#include "frame/memory.h"
#include "statistics/anova.h"
#include "statistics/distributions.h"

namespace quern {

// Pearson's test, without a correction for continuity.
ErrorCode Contingency(int32_t rows, int32_t cols, const int32_t* counts, double* chi_square, double* p) {
  if (rows < 0 || cols < 0) return kErrNegativeCount;
  if (rows < 2 || cols < 2) return kErrDegenerateLayout;
  Scratch<double> row_totals(rows + cols);
  if (!row_totals) return kErrOutOfMemory;
  double* const col_totals = row_totals + rows;
  std::fill(row_totals.data(), col_totals + cols, 0.0);

  double total = 0;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) {
      const int32_t count = counts[i * cols + j];
      if (count < 0) return kErrNegativeCount;
      row_totals[i] += count, col_totals[j] += count, total += count;
    }
  }
  // An empty row or column would make expected 0 and the quotient below 0/0.
  if (std::count(row_totals.data(), col_totals + cols, 0.0) > 0) return kErrDegenerateLayout;

  double sum = 0;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) {
      // Rows 10 20 and 30 40 give the first cell 30 · 40 / 100 = 12, so it adds 4/12.
      const double expected = row_totals[i] * col_totals[j] / total, excess = counts[i * cols + j] - expected;
      sum += excess * excess / expected;
    }
  }
  double below;
  QUERN_TRY(ChiSquare((rows - 1) * (cols - 1), &below, sum));
  *chi_square = sum;
  *p = 1 - below;
  return kOk;
}

}  // namespace quern
