#include <algorithm>
#include <cmath>

#include "frame/arrays.h"
#include "frame/complex.h"
#include "frame/floating.h"
#include "statistics/descriptive.h"

namespace quern {
namespace {

// The mean of term(i)² over i < n.
template <class Term>
double MeanSquare(int32_t n, Term term) {
  return SumOfSquares(n, term) / n;
}

// √(sum(1)/n), where sum(s) is a sum of squares of terms multiplied by s. It is formed again at another scale where the
// squares overflow or underflow and their root need not.
template <class SumOfSquaresAtScale>
double RootMeanSquare(int32_t n, SumOfSquaresAtScale sum) {
  const double square = sum(1.0) / n;
  if (std::isnormal(square)) return std::sqrt(square);
  const double scale = square > 1 ? 0x1p-600 : 0x1p600;
  return std::sqrt(sum(scale) / n) / scale;
}

bool IsFiniteConstant(const double* x, int32_t n) {
  return std::isfinite(x[0]) && std::all_of(x, x + n, [first = x[0]](double v) { return v == first; });
}

// By repeated squaring, for an exponent from 1 up.
double IntegerPower(double base, int32_t exponent) {
  double power = exponent % 2 ? base : 1;
  while (exponent /= 2) {
    base *= base;
    if (exponent % 2) power *= base;
  }
  return power;
}

}  // namespace

ErrorCode Mean(const double* x, int32_t n, double* mean) {
  if (n < 1) return kErrEmptyInput;
  *mean = PairwiseSum<Summands::kTerms>(x, n) / n;
  return kOk;
}

ErrorCode MeanStdDev(const double* x, int32_t n, double* mean, double* sdev) {
  QUERN_TRY(Mean(x, n, mean));
  if (IsFiniteConstant(x, n)) {
    // The rounding of the mean would otherwise pass for a deviation.
    *mean = x[0];
    *sdev = 0;
    return kOk;
  }

  *sdev = RootMeanSquare(n, [x, n, centre = *mean](double scale) {
    return scale == 1 ? PairwiseSum<Summands::kSquares>(x, n, centre)
                      : SumOfSquares(n, [=](int32_t i) { return (x[i] - centre) * scale; });
  });
  return kOk;
}

ErrorCode Moment(const double* x, int32_t n, int32_t order, double* moment) {
  double mean;
  QUERN_TRY(Mean(x, n, &mean));
  if (order < 1) return kErrOrderTooLow;
  if (order == 2) {
    *moment = PairwiseSum<Summands::kSquares>(x, n, mean) / n;
  } else {
    *moment = PairwiseSum<Summands::kTerms>(n, [=](int32_t i) { return IntegerPower(x[i] - mean, order); }) / n;
  }
  return kOk;
}

ErrorCode RMS(const double* x, int32_t n, double* rms) {
  if (n < 1) return kErrEmptyInput;
  *rms = RootMeanSquare(n, [x, n](double scale) {
    return scale == 1 ? PairwiseSum<Summands::kSquares>(x, n)
                      : SumOfSquares(n, [=](int32_t i) { return x[i] * scale; });
  });
  return kOk;
}

ErrorCode CxRMS(const Complex* x, int32_t n, double* rms) {
  *rms = iDNaN;
  if (n < 1) return kErrEmptyInput;
  *rms = RootMeanSquare(n, [x, n](double scale) {
    return PairwiseSum<Summands::kTerms>(n, [=](int32_t i) { return AbsSquared(x[i] * scale); });
  });
  return kOk;
}

ErrorCode MSE(const double* a, int32_t n, const double* b, int32_t m, double* mse) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  *mse = MeanSquare(std::min(n, m), [a, b](int32_t i) { return a[i] - b[i]; });
  return n == m ? kOk : kWarnLengthMismatch;
}

}  // namespace quern
