#include "transform/fourier.h"

#include <algorithm>

#include "frame/memory.h"

namespace quern {
namespace {

// Headroom(largest part of x, n) for a transform of n values, by a first pass that only asks whether any part comes
// near 2^1020 / n, which is all that most transforms need to know, and costs little beside them. A NaN does not count.
template <class T>
int32_t ExponentToLower(const T* x, int32_t count, int32_t n) {
  const double* parts = Parts(x);
  const int64_t part_count = int64_t{kParts<T>} * count;
  const double bound = std::ldexp(1.0, 1018 - std::ilogb(static_cast<double>(n)));
  int64_t near = 0;
  for (int64_t i = 0; i < part_count; ++i) near |= static_cast<int64_t>(std::abs(parts[i]) >= bound);
  return near != 0 ? Headroom(LargestPart(x, count), n) : 0;
}

// The real inverse divides before it adds, but the kernels of some primes hold sums several times their results, which
// overflow for a spectrum near the top of the range. It is lowered as the complex one is.
ErrorCode InvertLowered(const qxfft_table* table, double* spectrum, double* x) {
  const int32_t n = table->n, exponent = ExponentToLower(spectrum, n, n);
  ScaleByPowerOfTwo(spectrum, n, -exponent);
  QUERN_TRY(InverseDft(table, spectrum, x));
  ScaleByPowerOfTwo(x, n, exponent);
  return kOk;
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

// The sums of a transform of n values, and those inside its kernels, can grow some n times, so a block near the top of
// the range is lowered first, in a copy, and its spectrum raised again. Elsewhere the block is read where it is, unless
// it needs padding.
template <class T>
ErrorCode FullSpectrum(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum) {
  const int32_t length = table->n, used = std::min(n, length), exponent = ExponentToLower(x, used, length);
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

template decltype(FullSpectrum<double>) FullSpectrum;
template decltype(FullSpectrum<Complex>) FullSpectrum;

// The complex inverse adds its n terms before it divides by n, so a spectrum near the top of the range is lowered
// first, in a copy, and the signal raised again.
ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x) {
  const int32_t n = table->n, exponent = ExponentToLower(spectrum, n, n);
  if (!shift && exponent == 0) return InverseDft(table, spectrum, x);
  Scratch<Complex> natural(n);
  if (!natural) return kErrOutOfMemory;
  std::rotate_copy(spectrum, spectrum + (shift ? n / 2 : 0), spectrum + n, natural.data());
  ScaleByPowerOfTwo(natural.data(), n, -exponent);
  QUERN_TRY(InverseDft(table, natural, x));
  ScaleByPowerOfTwo(x, n, exponent);
  return kOk;
}

ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, double* x) {
  Scratch<double> half(table->n);
  if (!half) return kErrOutOfMemory;
  complex_to_hc(Parts(spectrum), table->n, shift, half);
  return InvertLowered(table, half, x);
}

ErrorCode HalfComplexSpectrum(const qxfft_table* table, const double* x, double* spectrum) {
  const int32_t n = table->n, exponent = ExponentToLower(x, n, n);
  if (exponent == 0) return Dft(table, x, spectrum);
  Scratch<double> lowered = ScratchCopy(x, n);
  if (!lowered) return kErrOutOfMemory;
  ScaleByPowerOfTwo(lowered.data(), n, -exponent);
  QUERN_TRY(Dft(table, lowered, spectrum));
  ScaleByPowerOfTwo(spectrum, n, exponent);
  return kOk;
}

ErrorCode InvertHalfComplex(const qxfft_table* table, const double* spectrum, double* x) {
  const Scratch<double> copy = ScratchCopy(spectrum, table->n);
  if (!copy) return kErrOutOfMemory;
  return InvertLowered(table, copy, x);
}

ErrorCode InvReFFTHalfComplex(double* re, double* im, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  const PlanReference plan(n);
  if (!plan) return kErrOutOfMemory;
  for (int32_t k = 0; k < n; ++k) im[k] = k <= n / 2 ? re[k] : -im[k];
  return InverseDft(plan, im, re);
}

}  // namespace quern
