// Between the half-complex spectrum of real data and the whole complex one.

#include "fft/fft.h"
#include "frame/complex.h"

namespace quern {

void hc_to_complex(double* buf, int32_t n, int32_t centred) {
  Complex* z = reinterpret_cast<Complex*>(buf);
  const int32_t half = n / 2, pairs = (n - 1) / 2;
  const double dc = z[0].re, nyquist = z[half].re;
  if (centred) {
    // X[k] and X[pairs + 1 - k] each go where the other's imaginary part is.
    for (int32_t k = 1, other = pairs; k <= other; ++k, --other) {
      const Complex low(z[k].re, z[n - k].re), high(z[other].re, z[n - other].re);
      z[half + k] = low;
      z[half + other] = high;
    }
    for (int32_t k = 1; k <= pairs; ++k) z[half - k] = Conj(z[half + k]);
  } else {
    for (int32_t k = 1; k <= pairs; ++k) {
      z[k].im = z[n - k].re;
      z[n - k] = Conj(z[k]);
    }
  }
  z[centred ? half : 0] = dc;
  if (n % 2 == 0) z[centred ? 0 : half] = nyquist;
}

void complex_to_hc(const double* cx, int32_t n, int32_t centred, double* hc) {
  const Complex* z = reinterpret_cast<const Complex*>(cx);
  const Complex* from_dc = centred ? z + n / 2 : z;
  hc[0] = from_dc[0].re;
  for (int32_t k = 1; k <= (n - 1) / 2; ++k) {
    hc[k] = from_dc[k].re;
    hc[n - k] = from_dc[k].im;
  }
  if (n % 2 == 0) hc[n / 2] = z[centred ? 0 : n / 2].re;
}

}  // namespace quern
