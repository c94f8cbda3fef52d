#include "transform/fourier.h"

#include <algorithm>

#include "frame/memory.h"

namespace quern {
namespace {

// The sums inside a transform of n values, and those inside its kernels, can grow some n times, and overflow for an
// input near the top of the range whose results need not. Overflow leaves a result that is not finite, so a transform
// runs as it is and only then, if a result of its `parts` is not finite, again on its input lowered by a power of two:
// transform(true) lowers it where Headroom asks for that and raises the results again, and leaves the first results as
// they are where it does not.
template <class Transform>
ErrorCode WithinRange(const double* results, int64_t parts, Transform transform) {
  QUERN_TRY(transform(false));
  return AllFinite(results, parts) ? kOk : transform(true);
}

// A forward transform of x lowered by 2^exponent, whose spectrum is raised again.
template <class T>
ErrorCode LoweredSpectrum(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum,
                          int32_t exponent) {
  const int32_t length = table->n, used = std::min(n, length);
  Scratch<T> padded;
  if (n < length || exponent > 0) {
    padded = Scratch<T>(length);
    if (!padded) return kErrOutOfMemory;
    PadWithZeros(x, used, padded.data(), length);
    ScaleByPowerOfTwo(padded.data(), used, -exponent);
    x = padded;
  }
  if constexpr (kIsComplex<T>) {
    QUERN_TRY(Dft(table, x, spectrum));
    if (shift) std::rotate(spectrum, spectrum + (length - length / 2), spectrum + length);
  } else {
    QUERN_TRY(r2hc_fft(table, x, Parts(spectrum), 1, 2, length));
    hc_to_complex(Parts(spectrum), length, shift);
  }
  ScaleByPowerOfTwo(spectrum, length, exponent);
  return kOk;
}

// The complex inverse adds its n terms before it divides by n.
ErrorCode LoweredInverse(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x,
                         int32_t exponent) {
  const int32_t n = table->n;
  if (!shift && exponent == 0) return InverseDft(table, spectrum, x);
  Scratch<Complex> natural(n);
  if (!natural) return kErrOutOfMemory;
  std::rotate_copy(spectrum, spectrum + (shift ? n / 2 : 0), spectrum + n, natural.data());
  ScaleByPowerOfTwo(natural.data(), n, -exponent);
  QUERN_TRY(InverseDft(table, natural, x));
  ScaleByPowerOfTwo(x, n, exponent);
  return kOk;
}

// The real inverse divides before it adds, but the kernels of some primes hold sums several times their results. It
// destroys the half-complex spectrum, which pack(half) writes. With `lower`, the spectrum is lowered where Headroom
// asks for that, and x is left as it is where it does not.
template <class Pack>
ErrorCode LoweredRealInverse(const qxfft_table* table, Pack pack, double* half, double* x, bool lower) {
  const int32_t n = table->n;
  pack(half);
  const int32_t exponent = lower ? Headroom(LargestMagnitude(half, n), n) : 0;
  if (lower && exponent == 0) return kOk;
  ScaleByPowerOfTwo(half, n, -exponent);
  QUERN_TRY(InverseDft(table, half, x));
  ScaleByPowerOfTwo(x, n, exponent);
  return kOk;
}

template <class Pack>
ErrorCode RealInverse(const qxfft_table* table, Pack pack, double* x) {
  Scratch<double> half(table->n);
  if (!half) return kErrOutOfMemory;
  return WithinRange(x, table->n, [&](bool lower) { return LoweredRealInverse(table, pack, half.data(), x, lower); });
}

}  // namespace

void HalfComplexMultiply(const double* a, const double* b, double* out, int32_t n, double scale) {
  out[0] = a[0] * scale * (b[0] * scale);
  for (int32_t k = 1; k < n - k; ++k) {
    const Complex a_k = Complex(a[k], a[n - k]) * scale;
    const Complex product = a == b ? AbsSquared(a_k) : a_k * (Complex(b[k], b[n - k]) * scale);
    out[k] = product.re;
    out[n - k] = product.im;
  }
  if (n % 2 == 0) out[n / 2] = a[n / 2] * scale * (b[n / 2] * scale);
}

template <class T>
ErrorCode FullSpectrum(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum) {
  const int32_t length = table->n;
  return WithinRange(Parts(spectrum), 2 * int64_t{length}, [=](bool lower) -> ErrorCode {
    const int32_t exponent = lower ? Headroom(LargestPart(x, std::min(n, length)), length) : 0;
    if (lower && exponent == 0) return kOk;
    return LoweredSpectrum(table, x, n, shift, spectrum, exponent);
  });
}

template <class T>
ErrorCode FullSpectrumOnce(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum) {
  return LoweredSpectrum(table, x, n, shift, spectrum, 0);
}

template decltype(FullSpectrum<double>) FullSpectrum;
template decltype(FullSpectrum<Complex>) FullSpectrum;
template decltype(FullSpectrumOnce<double>) FullSpectrumOnce;
template decltype(FullSpectrumOnce<Complex>) FullSpectrumOnce;

ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x) {
  const int32_t n = table->n;
  return WithinRange(Parts(x), 2 * int64_t{n}, [=](bool lower) -> ErrorCode {
    const int32_t exponent = lower ? Headroom(LargestPart(spectrum, n), n) : 0;
    if (lower && exponent == 0) return kOk;
    return LoweredInverse(table, spectrum, shift, x, exponent);
  });
}

ErrorCode InvertFullSpectrumOnce(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x) {
  return LoweredInverse(table, spectrum, shift, x, 0);
}

ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, double* x) {
  return RealInverse(
      table, [=](double* half) { complex_to_hc(Parts(spectrum), table->n, shift, half); }, x);
}

ErrorCode InvertFullSpectrumOnce(const qxfft_table* table, const Complex* spectrum, int32_t shift, double* x) {
  Scratch<double> half(table->n);
  if (!half) return kErrOutOfMemory;
  const auto pack = [=](double* packed) { complex_to_hc(Parts(spectrum), table->n, shift, packed); };
  return LoweredRealInverse(table, pack, half.data(), x, false);
}

ErrorCode HalfComplexSpectrum(const qxfft_table* table, const double* x, double* spectrum) {
  const int32_t n = table->n;
  return WithinRange(spectrum, n, [=](bool lower) -> ErrorCode {
    const int32_t exponent = lower ? Headroom(LargestMagnitude(x, n), n) : 0;
    if (exponent == 0) return lower ? kOk : Dft(table, x, spectrum);
    Scratch<double> lowered = ScratchCopy(x, n);
    if (!lowered) return kErrOutOfMemory;
    ScaleByPowerOfTwo(lowered.data(), n, -exponent);
    QUERN_TRY(Dft(table, lowered, spectrum));
    ScaleByPowerOfTwo(spectrum, n, exponent);
    return kOk;
  });
}

ErrorCode InvertHalfComplex(const qxfft_table* table, const double* spectrum, double* x) {
  return RealInverse(
      table, [=](double* half) { std::copy_n(spectrum, table->n, half); }, x);
}

ErrorCode InvReFFTHalfComplex(double* re, double* im, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  const PlanReference plan(n);
  if (!plan) return kErrOutOfMemory;
  for (int32_t k = 0; k < n; ++k) im[k] = k <= n / 2 ? re[k] : -im[k];
  // Lowered first where the kernels' sums could overflow, as in the other real inverses: the result takes the place of
  // the real parts, which leaves nothing to run again from.
  const int32_t exponent = LowerForGrowth(im, n, n);
  QUERN_TRY(InverseDft(plan, im, re));
  ScaleByPowerOfTwo(re, n, exponent);
  return kOk;
}

}  // namespace quern
