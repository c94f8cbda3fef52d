#include "transform/spectrum.h"

#include "transform/fourier.h"

namespace quern {
namespace {

// Each bin is divided by n before it is squared, as |X|² can overflow where |X|²/n² does not.
double BinScale(int32_t n) { return 1.0 / n; }

// conj(a)·b without fusing, so that it is real for a = b.
Complex CrossProduct(Complex a, Complex b) { return {a.re * b.re + a.im * b.im, a.re * b.im - a.im * b.re}; }

}  // namespace

ErrorCode ReSpectrum(double* x, int32_t n) {
  return WithSpectrum(x, n, [=](const qxfft_table* /*table*/, double* spectrum) {
    HalfComplexMultiply(spectrum, spectrum, x, n, BinScale(n));
    for (int32_t k = 1; k < n - k; ++k) x[n - k] = x[k];
    return kOk;
  });
}

ErrorCode CxSpectrum(const Complex* x, double* out, int32_t n) {
  return WithSpectrum(x, n, [=](const qxfft_table* /*table*/, const Complex* spectrum) {
    for (int32_t k = 0; k < n; ++k) out[k] = AbsSquared(spectrum[k] * BinScale(n));
    return kOk;
  });
}

ErrorCode CrossSpectrum(const double* x, const double* y, int32_t in_stride, int32_t n, double* out_re, double* out_im,
                        int32_t out_stride) {
  if (n < 1) return kErrEmptyInput;
  const PlanReference plan(n);
  if (!plan) return kErrOutOfMemory;

  // The two half-complex spectra wait in the two parts of the output.
  QUERN_TRY(r2hc_fft(plan, x, out_re, in_stride, out_stride, n));
  QUERN_TRY(r2hc_fft(plan, y, out_im, in_stride, out_stride, n));
  const double scale = BinScale(n);
  for (ptrdiff_t k = 0; k <= n / 2; ++k) {
    const ptrdiff_t low = k * out_stride, high = (n - k) * out_stride;
    if (k == 0 || low == high) {
      out_re[low] = out_re[low] * scale * (out_im[low] * scale);
      out_im[low] = 0;
    } else {
      const Complex product =
          CrossProduct(Complex(out_re[low], out_re[high]) * scale, Complex(out_im[low], out_im[high]) * scale);
      out_re[low] = out_re[high] = product.re;
      out_im[low] = product.im;
      out_im[high] = -product.im;
    }
  }
  return kOk;
}

ErrorCode CxCrossSpectrum(const Complex* x, const Complex* y, int32_t n, Complex* out) {
  return WithSpectrum(x, n, [=](const qxfft_table* table, const Complex* spectrum) -> ErrorCode {
    QUERN_TRY(Dft(table, y, out));
    for (int32_t k = 0; k < n; ++k) out[k] = CrossProduct(spectrum[k] * BinScale(n), out[k] * BinScale(n));
    return kOk;
  });
}

}  // namespace quern
