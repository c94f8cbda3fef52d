/*
 * Computes the p-norm of a real or complex vector, for nonzero p including ±∞, and can divide the
 * vector by it. Finite p goes through PowerNorm, which sums unscaled first and again with scaling
 * if that sum overflowed or came near underflow. Infinite p needs just the largest or smallest
 * modulus.
 */
#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/products.h"

namespace quern {
namespace {

// A smaller sum may have lost terms that matter to underflow.
constexpr double kSmallestSafeSum = 0x1p-900;

// A NaN is passed over, unless it comes first.
template <class T>
double SmallestModulus(const T* x, int32_t n) {
  double smallest = Abs(x[0]);
  for (int32_t i = 1; i < n; ++i) smallest = std::min(smallest, Abs(x[i]));
  return smallest;
}

// Σ|scaled(x)|^p.
template <class T, class Scaled>
double SumOfPowers(const T* x, int32_t n, double p, Scaled scaled) {
  double sum = 0;
  if (p == 1) {
    for (int32_t i = 0; i < n; ++i) sum += Abs(scaled(x[i]));
  } else if (p == 2) {
    // |z|² is re² + im², so the parts are squared one by one and no modulus is formed.
    for (const double* part = Parts(x); part < Parts(x + n); ++part) sum = std::fma(scaled(*part), scaled(*part), sum);
  } else {
    for (int32_t i = 0; i < n; ++i) sum += std::pow(Abs(scaled(x[i])), p);
  }
  return sum;
}

double Root(double sum, double p) { return p == 2 ? std::sqrt(sum) : std::pow(sum, 1 / p); }

// A sum that leaves the range is formed again, in units of the element that dominates it.
template <class T>
double PowerNorm(const T* x, int32_t n, double p) {
  const double sum = SumOfPowers(x, n, p, [](auto value) { return value; });
  if (std::isinf(sum) || sum < kSmallestSafeSum) {
    // For negative p the smallest element has the largest power. With x = {3e200, 4e200} and p = 2
    // the squares overflow; in units of 4e200 the sum is 0.5625 + 1, its root 1.25 and the norm
    // 5e200.
    const double unit = p > 0 ? LargestModulus(x, n) : SmallestModulus(x, n);
    // A zero or infinite unit cannot scale, so the plain sum stands. It gives 0 for an all-zero
    // vector, and for negative p with a zero element, as ∞ to a negative power is 0.
    if (unit > 0 && std::isfinite(unit)) {
      return unit * Root(SumOfPowers(x, n, p, [unit](auto value) { return Abs(value) / unit; }), p);
    }
  }
  return Root(sum, p);
}

}  // namespace

template <class T>
ErrorCode VectorNorm(T* x, int32_t n, double* norm, int32_t normalise, double p) {
  if (n < 1) return kErrEmptyInput;
  if (std::isnan(p)) return kErrNonFinite;
  if (p == 0) return kErrZeroValue;
  const double value = p == iDInf ? LargestModulus(x, n) : p == -iDInf ? SmallestModulus(x, n) : PowerNorm(x, n, p);
  // A norm of 0 cannot divide, so x then stays as it is and the call still succeeds.
  if (normalise && value != 0) {
    for (int32_t i = 0; i < n; ++i) x[i] /= value;
  }
  *norm = value;
  return kOk;
}

template <class T>
ErrorCode VectorNorm2(const T* x, int32_t n, double* norm) {
  if (n < 1) return kErrEmptyInput;
  *norm = PowerNorm(x, n, 2);
  return kOk;
}

template ErrorCode VectorNorm(double*, int32_t, double*, int32_t, double);
template ErrorCode VectorNorm(Complex*, int32_t, double*, int32_t, double);
template ErrorCode VectorNorm2(const double*, int32_t, double*);
template ErrorCode VectorNorm2(const Complex*, int32_t, double*);

}  // namespace quern
