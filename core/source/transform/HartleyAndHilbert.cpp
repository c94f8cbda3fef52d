// Both are a butterfly away from the half-complex spectrum (Bracewell, The Fourier Transform and Its Applications).

#include <algorithm>

#include "frame/range_scaling.h"
#include "transform/fourier.h"
#include "transform/real_transforms.h"

namespace quern {
namespace {

// The spectrum can be n times as large as x, which is lowered first where that would overflow, and the result raised
// again. x is replaced anyway.
ErrorCode ScaledHartley(double* x, int32_t n, double scale) {
  const int32_t exponent = LowerForGrowth(x, std::max(n, 0), n);
  return WithSpectrum(x, n, [=](const qxfft_table* /*table*/, const double* spectrum) {
    for (int32_t k = 0; k < n; ++k) {
      double re, im;
      HalfComplexElement(spectrum, n, k, &re, &im);
      x[k] = (re - im) * scale;
    }
    ScaleByPowerOfTwo(x, n, exponent);
    return kOk;
  });
}

// Multiplies the positive frequencies by -i·sign.
ErrorCode SignedHilbert(double* x, int32_t n, double sign) {
  const int32_t exponent = LowerForGrowth(x, std::max(n, 0), n);
  return WithSpectrum(x, n, [=](const qxfft_table* table, double* spectrum) -> ErrorCode {
    spectrum[0] = 0;
    if (n % 2 == 0) spectrum[n / 2] = 0;
    for (int32_t k = 1; k < n - k; ++k) {
      const double re = spectrum[k];
      spectrum[k] = sign * spectrum[n - k];
      spectrum[n - k] = -sign * re;
    }
    QUERN_TRY(InverseDft(table, spectrum, x));
    ScaleByPowerOfTwo(x, n, exponent);
    return kOk;
  });
}

}  // namespace

ErrorCode FHT(double* x, int32_t n) { return ScaledHartley(x, n, 1); }
ErrorCode InvFHT(double* x, int32_t n) { return ScaledHartley(x, n, 1.0 / n); }
ErrorCode FastHilbert(double* x, int32_t n) { return SignedHilbert(x, n, 1); }
ErrorCode InvFastHilbert(double* x, int32_t n) { return SignedHilbert(x, n, -1); }

}  // namespace quern
