#include "fitting/points.h"
#include "frame/floating.h"

namespace quern {

ErrorCode GoodnessOfFit(const double* y, int32_t n, const double* f, const double* w, int32_t dof, double* sse,
                        double* r_square, double* rmse) {
  if (n < 2) return kErrNeedTwoValues;
  if (dof >= n) return kErrDegreesOfFreedom;
  if (dof < 1) dof = n - 2;

  // Measured from the first value, constant data have no deviation at all, which a rounded mean would give them.
  double shift = 0;
  for (int32_t i = 0; i < n; ++i) shift += y[i] - y[0];
  shift /= n;

  double total = 0, error = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double weight = w ? w[i] : 1;
    const double deviation = (y[i] - y[0]) - shift, residual = y[i] - f[i];
    total += weight * deviation * deviation;
    error += weight * residual * residual;
  }
  *sse = error;
  *rmse = std::sqrt(error / dof);
  *r_square = total != 0 ? 1 - error / total : error == 0 ? 1 : iDInf;
  return kOk;
}

}  // namespace quern
