// Distribution functions P(X <= x) and their inverses, with the codes and the accuracy that quern/statistics.h gives.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode NormDist(double* p, double x);
ErrorCode TDist(int32_t df, double* p, double t);
ErrorCode ChiSquare(int32_t df, double* p, double x);
ErrorCode FDist(int32_t d1, int32_t d2, double* p, double x);

// After an error the quantile is not written.
ErrorCode InvNdist(double* x, double p);
ErrorCode InvTdist(int32_t df, double* t, double p);
ErrorCode InvChiSquare(int32_t df, double* x, double p);
ErrorCode InvFDist(int32_t d1, int32_t d2, double* x, double p);

}  // namespace quern
