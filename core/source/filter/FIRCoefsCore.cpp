/*
 * Designs symmetric filters by sampling the ideal impulse response about the middle of n taps,
 * with no window applied. h is written only once every argument has passed its check.
 */
#include <cmath>

#include "filter/fir_design.h"
#include "filter/iir_design.h"
#include "frame/floating.h"

namespace quern {

// A lowpass is a band from 0; a highpass and a bandstop are an impulse less a band.
ErrorCode FIRCoefsCore(int32_t type, int32_t n, double* h, double fs, double f_low, double f_high) {
  if (!IsFilterType(type)) return kErrInvalidSelector;
  if (n < 1) return kErrOrderTooLow;
  const bool two_edges = HasTwoEdges(type), complement = PassesNyquist(type);
  const double lower = two_edges ? f_low : 0, upper = two_edges ? f_high : f_low;
  if (f_low > fs / 2 || upper > fs / 2) return kErrAboveNyquist;
  // Put as a negation so that a NaN frequency fails as well.
  if (!(fs > 0 && std::isfinite(fs) && f_low > 0 && lower < upper)) return kErrCutoffFrequencies;
  if (complement && n % 2 == 0) return kErrEvenLength;

  const double w1 = kTwoPi * (lower / fs), w2 = kTwoPi * (upper / fs);
  for (int32_t k = 0; k < n / 2; ++k) {
    const double t = k - (n - 1) / 2.0;
    const double band = (std::sin(w2 * t) - std::sin(w1 * t)) / (kPi * t);
    h[k] = h[n - 1 - k] = complement ? -band : band;
  }
  // At the centre t is 0 and the quotient above would be 0/0, so the limit is stored: 0.5 for a
  // lowpass with fs = 8, f_low = 2.
  if (n % 2) h[n / 2] = complement ? 1 - (w2 - w1) / kPi : (w2 - w1) / kPi;
  return kOk;
}

}  // namespace quern
