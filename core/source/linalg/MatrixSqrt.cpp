// The square root through the complex Schur form. Björck and Hammarling, Linear Algebra Appl. 52, 1983.

#include <algorithm>

#include "frame/memory.h"
#include "linalg/lapack_support.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "linalg/schur.h"
#include "quern/linalg.h"

namespace quern {
namespace {

// Half of the digits.
constexpr double kRootTolerance = 0x1p-26;

bool IsNegligible(Complex z) { return Abs1(z) < 1e-12; }

}  // namespace

// Row by row from the bottom: once R(i, k) is known, its share goes to all later elements of the row at once.
void CxTriMatrixSqrt(const Complex* t, int32_t n, Complex* r) {
  for (int32_t i = n - 1; i >= 0; --i) {
    Complex* const row = r + i * n;
    std::fill_n(row, i, 0.0);
    std::copy(t + i * n + i, t + i * n + n, row + i);
    row[i] = Sqrt(row[i]);
    for (int32_t k = i + 1; k < n; ++k) {
      const Complex* const lower_row = r + k * n;
      const Complex divisor = row[i] + lower_row[k];
      row[k] = IsNegligible(divisor) && IsNegligible(row[k]) ? 0.0 : row[k] / divisor;
      StridedAxpy(n - k - 1, lower_row + k + 1, 1, row + k + 1, 1, -row[k]);
    }
  }
}

bool IsRootOf(const Complex* x, const Complex* a, int32_t n, Complex* work) {
  MatrixMul(x, x, n, n, n, work);
  double difference;
  return CxMatrixRelDiff(a, work, n, &difference) == kOk && !(difference > kRootTolerance);
}

ErrorCode CxMatrixSqrt(Complex* a, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  const AlignedScratch<Complex> block(3 * n + 1, n);
  if (!block) return kErrOutOfMemory;
  Complex *const u = block, *const t = u + n * n, *const r = t + n * n, *const eigenvalues = r + n * n;

  // With the zero eigenvalues last, the recurrence meets 0/0 only among them, where a zero block has the root 0.
  QUERN_TRY(CxSchur(a, n, kSchurSortModulusDescending, nullptr, nullptr, u, t, eigenvalues));
  CxTriMatrixSqrt(t, n, r);
  MatrixMul(u, r, n, n, n, t);
  Gemm(CblasRowMajor, CblasNoTrans, CblasConjTrans, n, n, n, 1.0, t, n, u, n, 0.0, r, n);
  const bool is_doubtful = (n > 1 && IsNegligible(eigenvalues[n - 2])) || !IsRootOf(r, a, n, t);
  std::copy_n(r, n * n, a);
  return is_doubtful ? kWarnInaccurate : kOk;
}

ErrorCode MatrixSqrt(const double* a, int32_t n, Complex* out) {
  if (n > 0) std::copy_n(a, n * n, out);
  return CxMatrixSqrt(out, n);
}

}  // namespace quern
