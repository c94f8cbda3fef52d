// The product of (x − λ) over the computed eigenvalues.

#include <algorithm>

#include "frame/memory.h"
#include "linalg/eigen.h"
#include "linalg/special_matrices.h"

namespace quern {

ErrorCode MatrixCharacteristicPoly(const double* a, int32_t n, double* coefficients) {
  // A polynomial of degree n has n + 1 coefficients.
  const Scratch<Complex> values(n), product(n + 1);
  if (!values || !product) return kErrOutOfMemory;
  QUERN_TRY(EigenValueVector(a, n, kEigenValuesOnly, values, nullptr));
  int32_t count;
  QUERN_TRY(CxPolyFromRoots(values, n, product, &count));
  // The complex eigenvalues of a real matrix come in conjugate pairs, so the imaginary parts
  // dropped here are rounding. The pair 1 ± 2i gives x² − 2x + 5.
  std::transform(product.data(), product + n + 1, coefficients, [](Complex c) { return c.re; });
  return kOk;
}

// The product goes straight into `coefficients`, which needs room for n + 1 elements.
ErrorCode CxMatrixCharacteristicPoly(const Complex* a, int32_t n, Complex* coefficients) {
  const Scratch<Complex> values(n);
  if (!values) return kErrOutOfMemory;
  QUERN_TRY(CxGeneralEigen(a, n, kEigenValuesOnly, values, nullptr));
  int32_t count;
  return CxPolyFromRoots(values, n, coefficients, &count);
}

}  // namespace quern
