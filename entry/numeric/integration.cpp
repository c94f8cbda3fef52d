/*
 * Integrates sampled data in one, two or three dimensions by passing array sizes, spacings and a
 * method selector to the numeric core. The 1D entry also rejects empty input and reports through
 * errorOut, while the others return the core's status directly.
 */
#include "numeric/integration.h"

#include "entry/entry.h"
#include "quern/numeric.h"

HostStatus NumerIntegration_head(RealVector x, const double* dt, const int32_t* method, double* integral,
                                 ErrorCode* errorOut) {
  if (IsEmpty(x)) return Report(kErrEmptyInput, errorOut, integral);
  return Report(quern::NumerIntegration1D(Data(x), Length(x), *method, integral, *dt), errorOut, integral);
}

ErrorCode NumerIntegration2D_head(RealMatrix x, RealVector spacings, uint32_t method, double* integral) {
  return quern::NumerIntegration2D(Data(x), Rows(x), Cols(x), Data(spacings), Length(spacings), method, integral);
}

ErrorCode NumerIntegration3D_head(RealVolume x, RealVector spacings, uint32_t method, double* integral) {
  // The sizes are read straight through the handle, so x must be valid. The order is planes, rows,
  // columns, matching the arguments of the core.
  const auto [planes, rows, cols] = (*x)->dims;
  return quern::NumerIntegration3D(Data(x), planes, rows, cols, Data(spacings), Length(spacings), method, integral);
}
