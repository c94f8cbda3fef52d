/*
 * Measures a pulse through one call to the core and sets all ten results to zero if that fails.
 */
#include "signal/pulse.h"

#include "entry/entry.h"
#include "quern/signal.h"

HostStatus PulseParameters(RealVector x, double* top, double* base, double* amplitude, double* delay, double* width,
                           double* slewRate, double* fallTime, double* riseTime, double* overshoot, double* preshoot,
                           ErrorCode* errorOut) {
  // The core demands somewhere to put these reference levels, but they are not passed on to the
  // caller.
  double ref90, ref50, ref10;
  *errorOut = quern::PulseMeasure(Data(x), Length(x), amplitude, &ref90, &ref50, &ref10, top, base, overshoot, preshoot,
                                  delay, width, riseTime, fallTime, slewRate);
  if (*errorOut != kOk) {
    *top = *base = *amplitude = *delay = *width = *slewRate = *fallTime = *riseTime = *overshoot = *preshoot = 0;
  }
  // The host status is kOk even after a failure, which shows only in errorOut.
  return kOk;
}
