#include <cmath>

#include "frame/complex.h"
#include "frame/floating.h"
#include "transform/streams.h"

namespace quern {
namespace {

// Into [0, 2π). A phase within rounding of a whole turn would come out just beyond either end.
double WrapPhase(double phase) {
  phase -= std::floor(phase / kTwoPi) * kTwoPi;
  return phase < 0 || phase >= kTwoPi ? 0 : phase;
}

// out may be x.
template <class T>
ErrorCode Modulate(const T* x, int32_t n, double* phase, Complex* out, double cycles_per_sample) {
  if (cycles_per_sample == 0) {
    for (int32_t k = 0; k < n; ++k) out[k] = x[k];
    return kOk;
  }
  const double step = kTwoPi * cycles_per_sample;
  const Complex turn = Polar(1, step);
  Complex rotator = Polar(1, *phase);
  for (int32_t k = 0; k < n; ++k, rotator *= turn) out[k] = x[k] * rotator;
  *phase = WrapPhase(std::fma(step, n, *phase));
  return kOk;
}

}  // namespace

ErrorCode ReComplexModulator(const double* x, int32_t n, double* phase, Complex* out, double f, double fs) {
  return Modulate(x, n, phase, out, f / fs);
}

ErrorCode CxComplexModulator(Complex* x, int32_t n, double* phase, double f, double fs) {
  return Modulate(x, n, phase, x, f / fs);
}

}  // namespace quern
