#include "linalg/special_matrices.h"

namespace quern {

int32_t CxPolyTrimLength(const Complex* coefficients, int32_t length) {
  constexpr double kNegligible = 1e-8;
  while (length > 1 && Abs(coefficients[length - 1]) <= kNegligible) --length;
  return length;
}

// One factor at a time, in the order given. The product stays monic, so there is never anything to trim.
ErrorCode CxPolyFromRoots(const Complex* roots, int32_t n, Complex* coefficients, int32_t* count) {
  *count = 0;
  if (n < 1) return kOk;
  coefficients[0] = 1.0;
  for (int32_t degree = 1; degree <= n; ++degree) {
    const Complex root = roots[degree - 1];
    coefficients[degree] = 1.0;
    for (int32_t k = degree - 1; k >= 0; --k) {
      coefficients[k] = (k > 0 ? coefficients[k - 1] : Complex{}) - root * coefficients[k];
    }
  }
  *count = n + 1;
  return kOk;
}

}  // namespace quern
