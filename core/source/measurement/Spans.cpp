#include <cmath>

#include "measurement/measure.h"
#include "statistics/descriptive.h"

namespace quern {

void SpanRMSMean(int32_t start, int32_t end, const double* x, double* rms, double* mean) {
  RMS(x + start, end - start, rms);
  Mean(x + start, end - start, mean);
}

void SpanRootSumSquares(int32_t start, int32_t end, const double* x, double* out) {
  double sum = 0;
  for (int32_t i = start; i < end; ++i) sum = std::fma(x[i], x[i], sum);
  *out = std::sqrt(sum);
}

}  // namespace quern
