/*
 * Solves T·X = B and inverts T for a packed triangular T, by substitution. The entry points test
 * the diagonal first, since Solve and InvertInPlace divide by it unchecked. A full matrix is
 * packed into scratch, inverted there by TriInvMatrix and expanded again.
 */
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/elimination.h"
#include "linalg/packed.h"
#include "linalg/products.h"
#include "linalg/triangular.h"

namespace quern {
namespace {

// The threshold is relative to the largest element of the triangle. Equality counts as singular,
// which catches an all-zero triangle, whose threshold is 0.
template <class T>
bool IsSingular(const T* packed, int32_t n, int32_t triangle, double tolerance) {
  const double threshold = tolerance * LargestModulus(packed, static_cast<int32_t>(PackedLength(n)));
  for (int32_t j = 0; j < n; ++j) {
    const T* const column = triangle == kTriangleLower ? LowerColumn(packed, n, j) : UpperColumn(packed, j);
    if (Abs(column[j]) <= threshold) return true;
  }
  return false;
}

// X = T⁻¹·X.
template <class T>
void Solve(const T* packed, int32_t n, int32_t triangle, T* x, int32_t nrhs) {
  if (triangle == kTriangleLower) {
    const auto element = [=](int32_t i, int32_t k) { return LowerColumn(packed, n, k)[i]; };
    SubstituteForward(n, nrhs, RowsOf(x, nrhs), element, [=](int32_t i) { return element(i, i); });
  } else {
    const auto element = [=](int32_t i, int32_t k) { return UpperColumn(packed, k)[i]; };
    SubstituteBackward(n, nrhs, RowsOf(x, nrhs), element, [=](int32_t i) { return element(i, i); });
  }
}

// The inverse of [d 0; c T] has the first column (1/d, −T⁻¹·c/d), and T is a packed triangle of its own. So the columns
// are replaced one by one, the longest first.
template <class T>
void InvertInPlace(T* packed, int32_t n, int32_t triangle) {
  const bool lower = triangle == kTriangleLower;
  for (int32_t rest = n - 1; rest >= 0; --rest) {
    const int32_t j = lower ? n - 1 - rest : rest;
    T* const diagonal = (lower ? LowerColumn(packed, n, j) : UpperColumn(packed, j)) + j;
    T* const column = lower ? diagonal + 1 : diagonal - rest;
    // This needs the old diagonal, so it comes before the reciprocal is stored. For packed lower
    // {2, 1, 4}, the 1 becomes −0.5, the 2 becomes 0.5, and Solve with T = {4} turns −0.5 into
    // −0.125.
    for (int32_t i = 0; i < rest; ++i) column[i] /= -*diagonal;
    *diagonal = T(1.0) / *diagonal;
    // T must still hold its original elements here. It follows the column if lower, and begins the
    // array if upper.
    Solve(lower ? column + rest : packed, rest, triangle, column, 1);
  }
}

}  // namespace

template <class T>
ErrorCode TriEqsSetDri(const T* packed, int32_t n, const T* b, int32_t nrhs, int32_t triangle, OutOrInPlace<T> x) {
  if (n < 1) return kErrEmptyInput;
  if (!IsTriangle(triangle)) return kErrInvalidSelector;
  if (HasNonFinite(packed, static_cast<int32_t>(PackedLength(n))) || HasNonFinite(b, n * nrhs)) return kErrNonFinite;
  // B is copied before the singularity test, so on kErrSingular x already holds B.
  x = CopyToDestination(b, n * nrhs, x);
  // A complex triangle is held to √ε here but to ε in TriInvMatrix, so one refused here may still
  // be inverted there.
  if (IsSingular(packed, n, triangle, kIsComplex<T> ? std::sqrt(kEpsilon) : kEpsilon)) return kErrSingular;
  if (nrhs > 0) Solve(packed, n, triangle, x, nrhs);
  return kOk;
}

template <class T>
ErrorCode TriInvMatrix(const T* packed, int32_t n, int32_t triangle, OutOrInPlace<T> inverse) {
  if (!IsTriangle(triangle)) return kErrInvalidSelector;
  if (n < 1) return kErrEmptyInput;
  if (IsSingular(packed, n, triangle, kEpsilon)) return kErrSingular;
  InvertInPlace(CopyToDestination(packed, static_cast<int32_t>(PackedLength(n)), inverse), n, triangle);
  return kOk;
}

template <class T>
ErrorCode InvMatrixTriDri(const T* a, int32_t n, int32_t triangle, OutOrInPlace<T> inverse) {
  if (n < 1) return kErrEmptyInput;
  const Scratch<T> packed(PackedLength(n));
  if (!packed) return kErrOutOfMemory;
  QUERN_TRY(MatrixToCompact(a, n, triangle, packed.data()));
  QUERN_TRY(TriInvMatrix(packed.data(), n, triangle, nullptr));
  // `a` is not written before this step, so an in-place call that finds T singular leaves it
  // intact.
  return Compact_to_Matrix(packed.data(), n, triangle, Destination(a, inverse));
}

template ErrorCode TriEqsSetDri(const double*, int32_t, const double*, int32_t, int32_t, double*);
template ErrorCode TriEqsSetDri(const Complex*, int32_t, const Complex*, int32_t, int32_t, Complex*);
template ErrorCode TriInvMatrix(const double*, int32_t, int32_t, double*);
template ErrorCode TriInvMatrix(const Complex*, int32_t, int32_t, Complex*);
template ErrorCode InvMatrixTriDri(const double*, int32_t, int32_t, double*);
template ErrorCode InvMatrixTriDri(const Complex*, int32_t, int32_t, Complex*);

}  // namespace quern
