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

  const auto variance_times_square_of = [x, n, centre = *mean](double scale) {
    return MeanSquare(n, [=](int32_t i) { return (x[i] - centre) * scale; });
  };
  const double variance = variance_times_square_of(1);
  if (std::isnormal(variance)) {
    *sdev = std::sqrt(variance);
  } else {
    // The squares may have overflowed or underflowed where the deviation does not.
    const double scale = variance > 1 ? 0x1p-600 : 0x1p600;
    *sdev = std::sqrt(variance_times_square_of(scale)) / scale;
  }
  return kOk;
}

ErrorCode Moment(const double* x, int32_t n, int32_t order, double* moment) {
  double mean;
  QUERN_TRY(Mean(x, n, &mean));
  if (order < 1) return kErrOrderTooLow;
  const auto deviation = [x, mean](int32_t i) { return x[i] - mean; };
  if (order == 2) {
    *moment = MeanSquare(n, deviation);
  } else {
    *moment = PairwiseSum<Summands::kTerms>(n, [&](int32_t i) { return IntegerPower(deviation(i), order); }) / n;
  }
  return kOk;
}

ErrorCode RMS(const double* x, int32_t n, double* rms) {
  if (n < 1) return kErrEmptyInput;
  *rms = std::sqrt(PairwiseSum<Summands::kSquares>(x, n) / n);
  return kOk;
}

ErrorCode CxRMS(const Complex* x, int32_t n, double* rms) {
  *rms = iDNaN;
  if (n < 1) return kErrEmptyInput;
  *rms = std::sqrt(PairwiseSum<Summands::kTerms>(n, [x](int32_t i) { return AbsSquared(x[i]); }) / n);
  return kOk;
}

ErrorCode MSE(const double* a, int32_t n, const double* b, int32_t m, double* mse) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  *mse = MeanSquare(std::min(n, m), [a, b](int32_t i) { return a[i] - b[i]; });
  return n == m ? kOk : kWarnLengthMismatch;
}

}  // namespace quern
