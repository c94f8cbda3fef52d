// Division of spectra is fast, and its error is about ε·max|H|/min|H| of the quotient's size. Long division, by the
// recursion of 1/h, makes an error of about ε·‖g‖₁·‖h‖₁, g the response of 1/h over the quotient's length: small
// where the roots of h lie inside the unit circle, or just outside it, however near a bin they are. Each is used where
// it is the better, long division also where a bin of H is no more than rounding unless its error grows beyond 1 there.
// Where it does, the spectra half a bin away from the bins are weighed against those on them, and none is used where
// none would keep a digit.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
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

// The relative error of spectral division: ε·max|H|/min|H|, +∞ for a zero bin.
double SpectralDivisionError(const double* spectrum, int32_t size) {
  double least = iDInf, most = 0;
  for (int32_t k = 0; k <= size / 2; ++k) {
    double re, im;
    HalfComplexElement(spectrum, size, k, &re, &im);
    const double modulus = Pythag(re, im);
    least = std::min(least, modulus);
    most = std::max(most, modulus);
  }
  return least > 0 ? kEpsilon * (most / least) : iDInf;
}

// The relative error of long division by h, whose first coefficient is not zero, over `count` values; or +∞ once that
// is seen to exceed `bound`. It is ε·Σ|g[i]|·Σ|h[k]|, g the response of 1/h. `closely` weighs each g[i] only by the
// taps that the rounding errors it carries to the last value have met, ε·Σ|g[i]|·(|h[0]| + … + |h[count − 1 − i]|):
// the error at a step that has met j + 1 taps is at most ε·(|h[0]| + … + |h[j]|) of q's size. A short quotient of a
// long h with large late taps keeps its digits so, where the coarser sum would refuse it.
ErrorCode LongDivisionError(const double* h, int32_t m, int32_t count, double bound, bool closely, double* error) {
  constexpr int32_t kBlock = 256;
  const int32_t num_taps = std::min(m, count);
  Scratch<double> history(num_taps), response(kBlock), reach(closely ? num_taps : 0);
  if (!history || !response || (closely && !reach)) return kErrOutOfMemory;
  std::fill_n(history.data(), num_taps, 0);
  double size = 0;
  for (int32_t k = 0; k < m; ++k) size += std::abs(h[k]);
  for (int32_t j = 0; closely && j < num_taps; ++j) reach[j] = (j > 0 ? reach[j - 1] : 0) + std::abs(h[j]);
  const double one = 1;
  double gain = 0, weighed = 0;
  const auto estimate = [&] { return closely ? kEpsilon * weighed : kEpsilon * gain * size; };
  *error = iDInf;
  for (int32_t done = 0; done < count; done += kBlock) {
    const int32_t block = std::min(kBlock, count - done);
    std::fill_n(response.data(), block, 0);
    response[0] = done == 0 ? 1 : 0;
    QUERN_TRY(IIRFilterCore(response.data(), block, h, history.data(), num_taps, &one, nullptr, 1, response.data()));
    for (int32_t i = 0; i < block; ++i) {
      if (closely) {
        weighed += std::abs(response[i]) * reach[std::min(count - 1 - (done + i), num_taps - 1)];
      } else {
        gain += std::abs(response[i]);
      }
    }
    // Either sum only grows, so it passes the bound for good.
    if (!(estimate() <= bound)) return kOk;
  }
  *error = estimate();
  return kOk;
}

// kHalfBin: long division is rejected where a bin of H is near zero, and the spectra half a bin away are weighed.
enum class Division { kSpectral, kLong, kHalfBin, kNeither };

// The division of the smaller expected error, where the recursion's work is no more than a fraction of a second. Where
// a bin of H is no more than rounding, whatever the work, long division is taken unless its error would exceed 1 or
// four times that of the spectra; and neither where both errors would exceed 1.
ErrorCode ChooseDivision(const double* spectrum, int32_t size, const double* h, int32_t m, int32_t count,
                         Division* division) {
  constexpr double kMostWork = 0x1p27, kMargin = 4;
  const auto delay = static_cast<int32_t>(std::find_if(h, h + m, [](double tap) { return tap != 0; }) - h);
  *division = Division::kLong;
  if (delay == m) return kOk;
  const bool spectral_zero = HasSpectralZero(spectrum, size, h, m);
  const double spectral = SpectralDivisionError(spectrum, size);
  const int32_t num_taps = m - delay, length = count + delay;
  if (!spectral_zero) {
    *division = Division::kSpectral;
    if (static_cast<double>(num_taps) * length > kMostWork) return kOk;
    // Long division's error is at least that of its first step.
    double scale = 0;
    for (int32_t k = delay; k < m; ++k) scale += std::abs(h[k]);
    if (!(spectral > kMargin * kEpsilon * scale / std::abs(h[delay]))) return kOk;
  }
  const double bound = spectral_zero ? std::min(kMargin * spectral, 1.0) : spectral / kMargin;
  double error;
  QUERN_TRY(LongDivisionError(h + delay, num_taps, length, bound, spectral_zero, &error));
  if (!spectral_zero) {
    if (kMargin * error < spectral) *division = Division::kLong;
  } else if (!(error <= bound)) {
    *division = Division::kHalfBin;
  }
  return kOk;
}

// e^(±iπt/size), the turn of sample t by half a bin.
Complex HalfBinTurn(int32_t t, int32_t size, double sign) {
  const double angle = kPi * t / size;
  return {std::cos(angle), sign * std::sin(angle)};
}

// The spectrum of x half a bin above each bin of the transform, at the frequencies (k + 1/2)/size of a turn: the Dft of
// x[t]·e^(−iπt/size). A root of h that lies on a bin, as one at 1 or −1 always does, lies half a bin from each of
// these, and the division of these spectra undoes the convolution as well, since it has no wrap-around.
ErrorCode HalfBinDft(const qxfft_table* table, const double* x, int32_t n, int32_t size, Complex* twisted,
                     Complex* spectrum) {
  for (int32_t t = 0; t < size; ++t) {
    const Complex turn = HalfBinTurn(t, size, -1);
    twisted[t] = t < n ? Complex(x[t] * turn.re, x[t] * turn.im) : Complex{};
  }
  return Dft(table, twisted, spectrum);
}

// ε·max|H|/min|H| of a full spectrum, +∞ for a zero bin.
double HalfBinDivisionError(const Complex* spectrum, int32_t size) {
  double least = iDInf, most = 0;
  for (int32_t k = 0; k < size; ++k) {
    least = std::min(least, Abs(spectrum[k]));
    most = std::max(most, Abs(spectrum[k]));
  }
  return least > 0 ? kEpsilon * (most / least) : iDInf;
}

// The quotient from the spectra half a bin away, where those of h, in `divisor`, have no bin near zero.
ErrorCode DivideHalfBin(const qxfft_table* table, const double* x, int32_t n, const Complex* divisor, int32_t size,
                        int32_t count, Complex* twisted, Complex* spectrum, double* quotient) {
  QUERN_TRY(HalfBinDft(table, x, n, size, twisted, spectrum));
  for (int32_t k = 0; k < size; ++k) spectrum[k] = spectrum[k] / divisor[k];
  QUERN_TRY(InverseDft(table, spectrum, twisted));
  for (int32_t t = 0; t < count; ++t) {
    const Complex turn = HalfBinTurn(t, size, 1);
    quotient[t] = twisted[t].re * turn.re - twisted[t].im * turn.im;
  }
  return kOk;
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

// x and h are brought into range first, since the recursion of long division flushes values below the smallest normal
// number to zero.
ErrorCode DeconvolveReal(const double* x, int32_t n, const double* h, int32_t m, double* quotient) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (m > n) return kErrInconsistentSizes;
  const int64_t power_of_two = int64_t{1} << CeilLog2(n);
  Scratch<double> padded(power_of_two), dividend(power_of_two);
  const InputInRange<double> scaled_x(x, n), scaled_h(h, m);
  if (!padded || !dividend || !scaled_x.values || !scaled_h.values) return kErrOutOfMemory;
  const auto size = static_cast<int32_t>(power_of_two);
  const int32_t count = n - m + 1;

  PadWithZeros(scaled_h.values, m, padded.data(), size);
  const ErrorCode status =
      WithSpectrum(padded.data(), size, [&](const qxfft_table* table, const double* divisor) -> ErrorCode {
        Division division = Division::kNeither;
        QUERN_TRY(ChooseDivision(divisor, size, scaled_h.values, m, count, &division));
        if (division == Division::kLong) return DivideLong(scaled_x.values, n, scaled_h.values, m, quotient);
        if (division == Division::kHalfBin) {
          // Of the spectra on the bins and those half a bin away, the one of the smaller error, if it keeps a digit.
          Scratch<Complex> twisted(size), half_bin(size), shifted_divisor(size);
          if (!twisted || !half_bin || !shifted_divisor) return kErrOutOfMemory;
          QUERN_TRY(HalfBinDft(table, scaled_h.values, m, size, twisted, shifted_divisor));
          const double on_bins = SpectralDivisionError(divisor, size);
          if (HalfBinDivisionError(shifted_divisor, size) < std::min(on_bins, 1.0)) {
            return DivideHalfBin(table, scaled_x.values, n, shifted_divisor, size, count, twisted, half_bin, quotient);
          }
          division = on_bins < 1 ? Division::kSpectral : Division::kNeither;
        }
        if (division == Division::kNeither) return kErrSignificanceLost;
        PadWithZeros(scaled_x.values, n, padded.data(), size);
        QUERN_TRY(Dft(table, padded, dividend));
        DivideSpectra(dividend, divisor, size);
        QUERN_TRY(InverseDft(table, dividend, padded));
        std::copy_n(padded.data(), count, quotient);
        return kOk;
      });
  if (status != kOk) return status;
  ScaleByPowerOfTwo(quotient, count, scaled_x.exponent - scaled_h.exponent);
  return kOk;
}

}  // namespace quern
