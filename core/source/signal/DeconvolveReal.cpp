// Division of spectra is fast, and stable wherever the roots of h lie, as long as none is on one of the bins. Where one
// is, long division takes over.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "signal/convolution.h"
#include "signal/iir.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Whether a bin of the half-complex spectrum of h is no more than the rounding errors of its transform.
bool HasSpectralZero(const double* spectrum, int32_t size, const double* h, int32_t m) {
  double scale = 0;
  for (int32_t k = 0; k < m; ++k) scale += std::abs(h[k]);
  const double tolerance = std::min(size * kEpsilon, 1e-9) * scale;
  for (int32_t k = 0; k <= size / 2; ++k) {
    double re, im;
    HalfComplexElement(spectrum, size, k, &re, &im);
    if (std::abs(re) <= tolerance && std::abs(im) <= tolerance) return true;
  }
  return false;
}

// Of half-complex spectra.
void DivideSpectra(double* dividend, const double* divisor, int32_t size) {
  dividend[0] /= divisor[0];
  for (int32_t k = 1; k < size - k; ++k) {
    const Complex ratio = Complex(dividend[k], dividend[size - k]) / Complex(divisor[k], divisor[size - k]);
    dividend[k] = ratio.re;
    dividend[size - k] = ratio.im;
  }
  if (size % 2 == 0) dividend[size / 2] /= divisor[size / 2];
}

// Filters x by 1/h. Leading zeros of h are a delay, for which as many values of the result are passed over.
ErrorCode DivideLong(const double* x, int32_t n, const double* h, int32_t m, double* quotient) {
  const auto delay = static_cast<int32_t>(std::find_if(h, h + m, [](double tap) { return tap != 0; }) - h);
  if (delay == m) return kErrZeroValue;
  const int32_t count = n - m + 1 + delay, num_taps = std::min(m - delay, count);
  Scratch<double> series(count), history(num_taps);
  if (!series || !history) return kErrOutOfMemory;
  std::fill_n(history.data(), num_taps, 0);
  const double one = 1;
  QUERN_TRY(IIRFilterCore(x, count, h + delay, history, num_taps, &one, nullptr, 1, series.data()));
  std::copy(series + delay, series + count, quotient);
  return kOk;
}

}  // namespace

ErrorCode DeconvolveReal(const double* x, int32_t n, const double* h, int32_t m, double* quotient) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (m > n) return kErrInconsistentSizes;
  const int64_t power_of_two = int64_t{1} << CeilLog2(n);
  Scratch<double> padded(power_of_two), dividend(power_of_two);
  if (!padded || !dividend) return kErrOutOfMemory;
  const auto size = static_cast<int32_t>(power_of_two);

  PadWithZeros(h, m, padded.data(), size);
  return WithSpectrum(padded.data(), size, [&](const qxfft_table* table, const double* divisor) -> ErrorCode {
    if (HasSpectralZero(divisor, size, h, m)) return DivideLong(x, n, h, m, quotient);
    PadWithZeros(x, n, padded.data(), size);
    QUERN_TRY(Dft(table, padded, dividend));
    DivideSpectra(dividend, divisor, size);
    QUERN_TRY(InverseDft(table, dividend, padded));
    std::copy_n(padded.data(), n - m + 1, quotient);
    return kOk;
  });
}

}  // namespace quern
