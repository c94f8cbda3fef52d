#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/arrays.h"
#include "frame/range_scaling.h"
#include "measurement/measure.h"

namespace quern {
namespace {

// Sums over a span, in units of the power of two nearest its largest magnitude: squares of samples from 1e155 up
// would overflow, and those below 1e-154 lose digits or vanish. A square that underflows in these units lies far below
// the rounding of the largest one, and powers of two change no other rounding. A plain sum is scaled only where it
// overflows, as scaling would lose the smallest terms, which can matter where the others cancel.
struct ScaledSums {
  ScaledSums(const double* x, int32_t count) : x_(x), count_(count) {
    const double largest = LargestMagnitude(x, count);
    if (largest > 0 && std::isfinite(largest)) {
      constexpr int32_t kLowest = std::numeric_limits<double>::min_exponent - 1;
      constexpr int32_t kHighest = std::numeric_limits<double>::max_exponent - 1;
      const int32_t exponent = std::clamp(std::ilogb(largest), kLowest, kHighest);
      unit_ = std::ldexp(1.0, exponent);
      inverse_ = std::ldexp(1.0, -exponent);
    }
  }

  double RootSumOfSquares() const { return unit_ * std::sqrt(SumOfSquares()); }
  double RootMeanSquare() const { return unit_ * std::sqrt(SumOfSquares() / count_); }
  double Mean() const {
    const double sum = Sum(1);
    return std::isfinite(sum) ? sum / count_ : unit_ * (Sum(inverse_) / count_);
  }

 private:
  double Sum(double scale) const {
    double sum = 0;
    for (int32_t i = 0; i < count_; ++i) sum += x_[i] * scale;
    return sum;
  }

  double SumOfSquares() const {
    return quern::SumOfSquares(count_, [this](int32_t i) { return x_[i] * inverse_; });
  }

  const double* x_;
  int32_t count_;
  double unit_ = 1, inverse_ = 1;
};

}  // namespace

void SpanRMSMean(int32_t start, int32_t end, const double* x, double* rms, double* mean) {
  const ScaledSums sums(x + start, end - start);
  *rms = sums.RootMeanSquare();
  *mean = sums.Mean();
}

void SpanRootSumSquares(int32_t start, int32_t end, const double* x, double* out) {
  *out = ScaledSums(x + start, end - start).RootSumOfSquares();
}

}  // namespace quern
