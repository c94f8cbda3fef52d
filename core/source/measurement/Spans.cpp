#include <cmath>

#include "frame/arrays.h"
#include "measurement/measure.h"
#include "statistics/descriptive.h"

namespace quern {

void SpanRMSMean(int32_t start, int32_t end, const double* x, double* rms, double* mean) {
  RMS(x + start, end - start, rms);
  Mean(x + start, end - start, mean);
}

void SpanRootSumSquares(int32_t start, int32_t end, const double* x, double* out) {
  *out = std::sqrt(SumOfSquares(end - start, [=](int32_t i) { return x[start + i]; }));
}

}  // namespace quern
