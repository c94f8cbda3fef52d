/*
 * Builds a companion matrix from the polynomial that has the given eigenvalues as roots.
 */
#include "frame/memory.h"
#include "linalg/special_matrices.h"

namespace quern {

ErrorCode CreateMatrixFromEVs(const Complex* eigenvalues, int32_t n, double* out) {
  if (n < 1) return kErrEmptyInput;
  const Scratch<Complex> coefficients(int64_t{n} + 1);
  if (!coefficients) return kErrOutOfMemory;
  int32_t count;
  QUERN_TRY(CxPolyFromRoots(eigenvalues, n, coefficients, &count));

  std::fill_n(out, n * n, 0.0);
  for (int32_t i = 0; i < n - 1; ++i) out[i * n + i + 1] = 1;
  // Roots 1 and 2 give x² − 3x + 2 and the last row (−2, 3). Only real parts are kept, so complex
  // eigenvalues must come in conjugate pairs.
  for (int32_t j = 0; j < n; ++j) out[(n - 1) * n + j] = -coefficients[j].re;
  return kOk;
}

}  // namespace quern
