/*
 * Evaluates a polynomial with ascending coefficients at each element of an array, taking a matrix
 * as one flat array.
 */
#include <cmath>

#include "frame/integers.h"
#include "numeric/polynomial.h"

namespace quern {

ErrorCode PolyEval(double* x, int32_t n, const double* c, int32_t m, double* y) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (!y) y = x;
  for (int32_t i = 0; i < n; ++i) {
    double sum = c[0], power = 1;
    // For c = {1, 2, 3} at x = 2, sum goes 1, 5, 17.
    for (int32_t k = 1; k < m; ++k) {
      power *= x[i];
      sum = std::fma(c[k], power, sum);
    }
    y[i] = sum;
  }
  return kOk;
}

ErrorCode PolyEval2D(double* x, int32_t rows, int32_t cols, const double* c, int32_t m, double* y) {
  return PolyEval(x, ElementCount(rows, cols), c, m, y);
}

}  // namespace quern
