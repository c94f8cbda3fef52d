/*
 * Solves banded least-squares problems one row at a time, without storing the rows. Rotations fold
 * each row into an upper triangle, kept as n rows of `width` values with the diagonal first, and
 * the right sides follow into the caller's x. Once all rows are in, CheckDetermined tells whether
 * back substitution, which divides by the diagonal, can give a meaningful answer.
 */
#include <algorithm>
#include <cmath>

#include "fitting/band_least_squares.h"
#include "frame/floating.h"
#include "linalg/orthogonal.h"

namespace quern {
namespace {

constexpr double kWorstCondition = 1e10;

}  // namespace

BandLeastSquares::BandLeastSquares(int32_t n, int32_t width, int32_t nrhs, double* x)
    : n_(n), width_(width), nrhs_(nrhs), x_(x), triangle_(n, width) {
  if (!triangle_) return;
  std::fill_n(triangle_.data(), n * width, 0.0);
  std::fill_n(x, n * nrhs, 0.0);
}

// Destroys row and right. A pivot of 3 meeting a row value of 4 becomes 5, with c = 0.6 and s =
// 0.8, and the rotation clears the row value.
void BandLeastSquares::Add(int32_t first, double* row, int32_t count, double* right) {
  for (int32_t j = 0; j < count; ++j) {
    if (row[j] == 0) continue;
    double* const pivot_row = triangle_ + (first + j) * width_;
    const double length = Pythag(pivot_row[0], row[j]), c = pivot_row[0] / length, s = row[j] / length;
    pivot_row[0] = length;
    RotatePair(c, s, pivot_row + 1, row + j + 1, count - j - 1);
    RotatePair(c, s, x_ + (first + j) * nrhs_, right, nrhs_);
  }
}

ErrorCode BandLeastSquares::CheckDetermined() const {
  if (HasNonFiniteReal(triangle_, n_ * width_) || HasNonFiniteReal(x_, n_ * nrhs_)) return kErrNonFinite;
  const double largest = LargestPart(triangle_.data(), n_ * width_);
  for (int32_t i = 0; i < n_; ++i) {
    if (triangle_[i * width_] <= std::sqrt(kEpsilon) * largest) return kErrNotPositiveDefinite;
  }

  // A sound diagonal can hide an inverse that grows from row to row. Its signs form a chessboard, so alternating ones
  // bring out its row sums.
  const Scratch<double> growth(n_);
  if (!growth) return kErrOutOfMemory;
  // Starting from the largest entry instead of 1 makes the result a condition estimate that does
  // not depend on the scale of the data.
  for (int32_t i = 0; i < n_; ++i) growth[i] = i % 2 == 0 ? largest : -largest;
  Substitute(growth, 1);
  return LargestPart(growth.data(), n_) > kWorstCondition ? kErrNotPositiveDefinite : kOk;
}

void BandLeastSquares::Substitute(double* x, int32_t nrhs) const {
  for (int32_t i = n_ - 1; i >= 0; --i) {
    const double* const row = triangle_ + i * width_;
    double* const unknown = x + i * nrhs;
    for (int32_t j = 1; j < std::min(width_, n_ - i); ++j) AddMultiple(-row[j], unknown + j * nrhs, nrhs, unknown);
    for (int32_t k = 0; k < nrhs; ++k) unknown[k] /= row[0];
  }
}

}  // namespace quern
