// Least squares for equations that each involve a few consecutive unknowns, in time linear in their number.
//
// Each equation is rotated into a banded triangle as it arrives (Lawson and Hanson, Solving Least Squares Problems,
// chapter 27). The triangle is the Cholesky factor of the normal equations, but has not suffered from squaring their
// condition, and the equations may differ widely in weight.

#pragma once

#include <cstdint>

#include "frame/memory.h"

namespace quern {

class BandLeastSquares {
 public:
  // For n unknowns, at most `width` in an equation, and nrhs right-hand sides. Works in x, which is n × nrhs.
  BandLeastSquares(int32_t n, int32_t width, int32_t nrhs, double* x);

  // False if there was no memory.
  explicit operator bool() const { return triangle_.data() != nullptr; }

  // Adds Σ row[j]·x[first + j] ≈ right, for j < count, and destroys `row` and `right`. No equation may end at an
  // earlier unknown than the one before it.
  void Add(int32_t first, double* row, int32_t count, double* right);

  // Refuses a triangle with a diagonal element below √ε times its largest element, or a condition above 1e10. The
  // latter is measured exactly for a totally nonnegative matrix, such as B-splines give, and else from below.
  // Codes: kErrNonFinite, kErrNotPositiveDefinite.
  ErrorCode CheckDetermined() const;

  // Leaves the solution in x.
  void Solve() { Substitute(x_, nrhs_); }

 private:
  void Substitute(double* x, int32_t nrhs) const;

  int32_t n_, width_, nrhs_;
  double* x_;
  Scratch<double> triangle_;  // Each row from its diagonal on.
};

}  // namespace quern
