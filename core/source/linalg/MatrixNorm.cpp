/*
 * Computes a norm of a dense row-major matrix, chosen by type. The one and infinity norms share
 * one loop, whose strides make it walk columns or rows; the others use the singular values or
 * treat the elements as one vector.
 */
#include <algorithm>

#include "frame/floating.h"
#include "linalg/least_squares.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {
namespace {

// The largest sum of moduli over `count` rows or columns of `length` elements each.
template <class T>
double LargestLineSum(const T* a, int32_t count, int32_t line_stride, int32_t length, int32_t element_stride) {
  double largest = 0;
  for (int32_t line = 0; line < count; ++line) {
    double sum = 0;
    for (int32_t i = 0; i < length; ++i) sum += Abs(a[line * line_stride + i * element_stride]);
    largest = std::max(largest, sum);
  }
  return largest;
}

// The value found is scaled by a power of two: s[0] = 0.75 with exponent 3 stands for 6.
template <class T>
ErrorCode LargestSingularValue(const T* a, int32_t m, int32_t n, double* value) {
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, false));
  *value = std::ldexp(system.s[0], system.exponent);
  return kOk;
}

}  // namespace

template <class T>
ErrorCode MatrixNorm(const T* a, int32_t m, int32_t n, int32_t type, double* norm) {
  if (m < 1 || n < 1) return kErrEmptyInput;
  *norm = iDNaN;
  // A NaN must be caught here, because std::max(largest, sum) keeps largest when sum is NaN.
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  switch (type) {
    case kNormTwo: return LargestSingularValue(a, m, n, norm);
    case kNormFrobenius: return VectorNorm2(a, m * n, norm);
    // In a 2 × 3 matrix, column 1 is a[1] and a[4]: columns start 1 apart, their elements lie n =
    // 3 apart.
    case kNormOne: *norm = LargestLineSum(a, n, 1, m, n); return kOk;
    case kNormInfinity: *norm = LargestLineSum(a, m, n, n, 1); return kOk;
    default: return kErrInvalidSelector;
  }
}

template ErrorCode MatrixNorm(const double*, int32_t, int32_t, int32_t, double*);
template ErrorCode MatrixNorm(const Complex*, int32_t, int32_t, int32_t, double*);

}  // namespace quern
