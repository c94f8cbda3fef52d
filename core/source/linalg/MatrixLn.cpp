// The logarithm through the eigenvectors, checked by its exponential and refined if need be; or, where the eigenvectors
// are no basis, by inverse scaling and squaring. Higham, Functions of Matrices, 2008, sections 4.5, 11.5 and 11.7.

#include <algorithm>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/eigen.h"
#include "linalg/least_squares.h"
#include "linalg/lu.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "quern/linalg.h"

namespace quern {
namespace {

constexpr double kAcceptedDifference = 1e-12;
constexpr double kMaxCondition = 1e14;
constexpr int32_t kSeriesTerms = 10;
constexpr double kSeriesRadius = 0.1;
constexpr int32_t kMaxRoots = 100;
constexpr int32_t kNewtonSteps = 2;
constexpr double kPerturbation = 1e-12;
constexpr double kPerturbationSeed = 0.142857;

// A candidate for the logarithm of A, with its exponential and how far that is from A.
struct Candidate {
  const Complex* a;
  int32_t n;
  Complex* logarithm;
  Complex* exponential;
  double difference = iDInf;

  ErrorCode Measure() {
    std::copy_n(logarithm, n * n, exponential);
    QUERN_TRY(CxMatrixExp(exponential, n));
    return CxMatrixRelDiff(a, exponential, n, &difference);
  }

  bool accepted() const { return difference < kAcceptedDifference; }
};

// Such a matrix is singular beyond doubt, but the rounding in its square roots could still lead them to I.
bool IsTriangularWithZeroEigenvalue(const Complex* a, int32_t n) {
  bool upper = true, lower = true, has_zero = false;
  for (int32_t i = 0; i < n; ++i) {
    has_zero |= a[i * n + i] == 0.0;
    for (int32_t j = 0; j < i; ++j) {
      upper &= a[i * n + j] == 0.0;
      lower &= a[j * n + i] == 0.0;
    }
  }
  return has_zero && (upper || lower);
}

// The logarithm of a triangular A is triangular, with the logarithms of A's diagonal on its own. Far from normal, the
// eigenvectors lose the diagonal below the rounding of the elements beside it, and the check by the exponential, which
// measures against the norm, cannot see that. So it is written afresh.
void KeepTriangle(const Complex* a, int32_t n, Complex* logarithm) {
  bool upper = true, lower = true;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      upper &= a[i * n + j] == 0.0;
      lower &= a[j * n + i] == 0.0;
    }
  }
  if (!upper && !lower) return;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < i; ++j) (upper ? logarithm[i * n + j] : logarithm[j * n + i]) = 0;
    CxLogArray(a + i * n + i, 1, logarithm + i * n + i);
  }
}

// Separates equal eigenvalues. The logistic map gives the same irregular offsets in every call.
void Perturb(const Complex* a, int32_t n, Complex* out) {
  double x = kPerturbationSeed;
  const auto offset = [&] {
    x = 4 * x * (1 - x);
    return x * kPerturbation / n;
  };
  std::transform(Parts(a), Parts(a + n * n), Parts(out), [&](double part) { return part + offset(); });
}

bool IsNegligibleStep(const Complex* step, const Complex* logarithm, int32_t count) {
  return std::equal(Parts(step), Parts(step + count), Parts(logarithm),
                    [](double change, double part) { return Abs(change) <= kAcceptedDifference * Abs(part); });
}

// Tries the logarithm of a nearby matrix, and Newton steps from there. If none is accepted, gives kWarnInaccurate and
// leaves the best of all that it has seen.
ErrorCode Refine(Candidate& c) {
  const int32_t n = c.n, count = n * n;
  const AlignedScratch<Complex> block(3, count);
  if (!block) return kErrOutOfMemory;
  Complex *const best = block, *const work = best + count, *const step = work + count;
  double best_difference = iDInf;
  const auto keep_if_best = [&] {
    if (c.difference >= best_difference) return false;
    best_difference = c.difference;
    std::copy_n(c.logarithm, count, best);
    return true;
  };
  keep_if_best();

  Perturb(c.a, n, work);
  QUERN_TRY(CxMatrixLnEigen(work, n, c.logarithm));
  QUERN_TRY(c.Measure());
  if (c.accepted()) return kOk;
  keep_if_best();

  for (int32_t i = 0; i < kNewtonSteps; ++i) {
    QUERN_TRY(CxInvMatrixLUDri(c.exponential, n, work));
    CxSubtractArray(c.exponential, c.a, count, c.exponential);
    MatrixMul(c.exponential, work, n, n, n, step);
    if (HasNonFiniteCx(step, count)) break;
    CxSubtractArray(c.logarithm, step, count, c.logarithm);
    if (IsNegligibleStep(step, c.logarithm, count)) return kOk;
    QUERN_TRY(c.Measure());
    if (c.accepted()) return kOk;
    if (!keep_if_best()) break;
  }
  std::copy_n(best, count, c.logarithm);
  return kWarnInaccurate;
}

// Leaves the logarithm in the candidate.
ErrorCode FindLogarithm(Candidate& c) {
  const ErrorCode status = CxMatrixLnEigen(c.a, c.n, c.logarithm);
  if (status == kErrComplexDomain || status == kErrEigenvaluesTooClose) {
    const ErrorCode by_roots = CxMatrixLnInvScaling(c.a, c.n, c.logarithm, kSeriesTerms, kSeriesRadius);
    if (Failed(by_roots)) return by_roots == kErrOutOfMemory ? by_roots : kErrComplexDomain;
    return status == kErrComplexDomain ? kWarnSingular : by_roots;
  }
  if (status == kErrSingular) {
    std::fill_n(c.logarithm, c.n * c.n, 0.0);  // A poor candidate, which Refine replaces.
  } else {
    QUERN_TRY(status);
  }
  QUERN_TRY(c.Measure());
  return c.accepted() ? kOk : Refine(c);
}

}  // namespace

ErrorCode CxMatrixRelDiff(const Complex* a, const Complex* b, int32_t n, double* difference) {
  *difference = n < 1 ? 0 : iDNaN;
  if (n < 1) return kErrEmptyInput;
  const int32_t count = n * n;
  if (HasNonFiniteCx(a, count) || HasNonFiniteCx(b, count)) return kErrNonFinite;
  double largest = 0;
  for (int32_t i = 0; i < count; ++i) largest = std::max(largest, Abs(a[i] - b[i]));
  *difference = largest / (LargestModulus(a, count) + LargestModulus(b, count));
  return kOk;
}

ErrorCode CxMatrixLnEigen(const Complex* a, int32_t n, Complex* out) {
  const AlignedScratch<Complex> block(2 * n + 1, n);
  if (!block) return kErrOutOfMemory;
  Complex *const vectors = block, *const inverse = vectors + n * n, *const values = inverse + n * n;
  QUERN_TRY(CxGeneralEigen(a, n, kEigenVectors, values, vectors));
  double condition;
  QUERN_TRY(CxCondNumber(vectors, n, n, kNormTwo, &condition));
  if (!(condition <= kMaxCondition)) return kErrEigenvaluesTooClose;
  QUERN_TRY(CxLogArray(values, n, values));
  QUERN_TRY(CxInvMatrixLUDri(vectors, n, inverse));
  for (int32_t i = 0; i < n; ++i) CxMultiplyArray(vectors + i * n, values, n, vectors + i * n);
  return MatrixMul(vectors, inverse, n, n, n, out);
}

ErrorCode CxMatrixLnInvScaling(const Complex* a, int32_t n, Complex* out, int32_t terms, double tolerance) {
  const int32_t count = n * n;
  const AlignedScratch<Complex> block(3, count);
  if (!block) return kErrOutOfMemory;
  Complex *const y = block, *const root = y + count, *spare = root + count;

  // Y = I − A^(1/2^roots).
  ErrorCode status = kOk;
  int32_t roots = 0;
  std::copy_n(a, count, root);
  for (;;) {
    MatrixDivScalar(root, n, y, -1);
    ShiftDiagonal(y, n, 1);
    double distance;
    QUERN_TRY(CxNorm(y, n, n, kNormFrobenius, &distance));
    if (distance <= tolerance) break;
    if (++roots == kMaxRoots) return kErrNoConvergence;
    std::copy_n(root, count, y);
    const ErrorCode root_status = CxMatrixSqrt(root, n);
    if (Failed(root_status)) return root_status;
    // The root also warns of eigenvalues that are merely small.
    if (root_status != kOk && !IsRootOf(root, y, n, spare)) status = kWarnInaccurate;
  }

  // ln(I − Y) = −(Y + Y²/2 + Y³/3 + …).
  Complex* power = root;
  std::copy_n(y, count, power);
  std::copy_n(y, count, out);
  for (int32_t k = 2; k <= terms; ++k) {
    MatrixMul(power, y, n, n, n, spare);
    std::swap(power, spare);
    MatrixAddScaled(out, power, n, out, 1.0 / k);
  }
  MatrixDivScalar(out, n, out, std::ldexp(-1.0, -roots));
  return status;
}

ErrorCode CxMatrixLn(Complex* a, int32_t n) {
  int32_t is_diagonal;
  QUERN_TRY(CxIsDiagonal(a, n, &is_diagonal, 0));
  const int32_t count = n * n;
  if (HasNonFiniteCx(a, count)) return kErrNonFinite;
  if (IsTriangularWithZeroEigenvalue(a, n)) return kErrComplexDomain;
  if (is_diagonal) {
    for (int32_t i = 0; i < n; ++i) CxLogArray(a + i * n + i, 1, a + i * n + i);
    return kOk;
  }

  const AlignedScratch<Complex> block(2, count);
  if (!block) return kErrOutOfMemory;
  Candidate candidate{a, n, block, block + count};
  const ErrorCode status = FindLogarithm(candidate);
  if (Failed(status)) return status;
  KeepTriangle(a, n, candidate.logarithm);
  std::copy_n(candidate.logarithm, count, a);
  return status;
}

ErrorCode MatrixLn(const double* a, int32_t n, Complex* out) {
  if (n > 0) std::copy_n(a, n * n, out);
  return CxMatrixLn(out, n);
}

}  // namespace quern
