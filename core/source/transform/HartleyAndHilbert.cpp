// Both are a butterfly away from the half-complex spectrum (Bracewell, The Fourier Transform and Its Applications).

#include "transform/fourier.h"
#include "transform/real_transforms.h"

namespace quern {
namespace {

ErrorCode ScaledHartley(double* x, int32_t n, double scale) {
  return WithSpectrum(x, n, [=](const qxfft_table* /*table*/, const double* spectrum) {
    for (int32_t k = 0; k < n; ++k) {
      double re, im;
      HalfComplexElement(spectrum, n, k, &re, &im);
      x[k] = (re - im) * scale;
    }
    return kOk;
  });
}

// Multiplies the positive frequencies by -i·sign.
ErrorCode SignedHilbert(double* x, int32_t n, double sign) {
  return WithSpectrum(x, n, [=](const qxfft_table* table, double* spectrum) {
    spectrum[0] = 0;
    if (n % 2 == 0) spectrum[n / 2] = 0;
    for (int32_t k = 1; k < n - k; ++k) {
      const double re = spectrum[k];
      spectrum[k] = sign * spectrum[n - k];
      spectrum[n - k] = -sign * re;
    }
    return InverseDft(table, spectrum, x);
  });
}

}  // namespace

ErrorCode FHT(double* x, int32_t n) { return ScaledHartley(x, n, 1); }
ErrorCode InvFHT(double* x, int32_t n) { return ScaledHartley(x, n, 1.0 / n); }
ErrorCode FastHilbert(double* x, int32_t n) { return SignedHilbert(x, n, 1); }
ErrorCode InvFastHilbert(double* x, int32_t n) { return SignedHilbert(x, n, -1); }

}  // namespace quern
