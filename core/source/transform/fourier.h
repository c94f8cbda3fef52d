// The FFT on whole arrays, in one and two dimensions. Every length is that of a table, and T is double or Complex.
// An output must not overlap an input.

#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "fft/fft.h"
#include "frame/complex.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "frame/status.h"

namespace quern {

// Copies n values, and fills the rest of the `length` with zeros.
template <class T>
void PadWithZeros(const T* x, int32_t n, T* padded, int32_t length) {
  std::fill(std::copy_n(x, n, padded), padded + length, T{});
}

// The engine's transforms under one name. A real signal has a half-complex spectrum, which its inverse destroys.
inline ErrorCode Dft(const qxfft_table* table, const double* x, double* spectrum) {
  return r2hc_fft(table, x, spectrum, 1, 1, table->n);
}
inline ErrorCode Dft(const qxfft_table* table, const Complex* x, Complex* spectrum) {
  return c2c_fft(table, Parts(x), Parts(x) + 1, Parts(spectrum), Parts(spectrum) + 1, 2, 2, table->n);
}
inline ErrorCode InverseDft(const qxfft_table* table, double* spectrum, double* x) {
  return hc2r_fft(table, spectrum, x, 1, 1, table->n);
}
inline ErrorCode InverseDft(const qxfft_table* table, const Complex* spectrum, Complex* x) {
  return c2c_ifft(table, Parts(spectrum), Parts(spectrum) + 1, Parts(x), Parts(x) + 1, 2, 2, table->n);
}

// Returns use(table, spectrum), for the Dft of x in scratch memory and a reference to the table of length n.
// Codes: kErrEmptyInput.
template <class T, class Use>
ErrorCode WithSpectrum(const T* x, int32_t n, Use use) {
  if (n < 1) return kErrEmptyInput;
  const PlanReference plan(n);
  Scratch<T> spectrum(n);
  if (!plan || !spectrum) return kErrOutOfMemory;
  QUERN_TRY(Dft(plan, x, spectrum));
  return use(plan, spectrum.data());
}

// X[k] of a half-complex spectrum, for 0 <= k < n.
inline void HalfComplexElement(const double* spectrum, int32_t n, int32_t k, double* re, double* im) {
  const int32_t mirror = n - k;
  *re = spectrum[k < mirror ? k : mirror];
  *im = k == 0 || k == mirror ? 0 : k < mirror ? spectrum[mirror] : -spectrum[k];
}

// The product of two half-complex spectra or, if a is b, its power spectrum, each factor first multiplied by `scale`,
// which keeps the product in range where it would overflow. out may be one of them.
void HalfComplexMultiply(const double* a, const double* b, double* out, int32_t n, double scale = 1);

// Lowers the first of two spectra by a power of two where their product would overflow, and returns the exponent that
// restores the inverse transform of that product: 0, with nothing changed, where it stays in range. A spectrum that
// multiplies itself is lowered by half as much. The inverse divides by the length before it adds.
template <class T>
int32_t LowerForProduct(T* a, const T* b, int32_t count) {
  const double largest_b = LargestPart(b, count);
  if (!std::isfinite(largest_b)) return 0;
  // A part of the product is a sum of two products, which the inverse may add once more.
  const int32_t excess = Headroom(LargestPart(a, count), largest_b);
  if (excess == 0) return 0;
  const int32_t lowered = a == b ? (excess + 1) / 2 : excess;
  ScaleByPowerOfTwo(a, count, -lowered);
  return a == b ? 2 * lowered : lowered;
}

// Whether every part is finite, in one pass over values that a transform has just written, which costs little beside
// the transform.
inline bool AllFinite(const double* parts, int64_t count) {
  int64_t outside = 0;
  for (int64_t i = 0; i < count; ++i) outside |= static_cast<int64_t>(!(std::abs(parts[i]) <= DBL_MAX));
  return outside == 0;
}

// The whole spectrum, centred if `shift` is nonzero, of x cut to the table's length or padded with zeros.
template <class T>
ErrorCode FullSpectrum(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum);

// The signal of such a spectrum. For a real one, only the lower half is read.
ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x);
ErrorCode InvertFullSpectrum(const qxfft_table* table, const Complex* spectrum, int32_t shift, double* x);

// The same in one run, for a caller that makes the second run for a larger whole.
template <class T>
ErrorCode FullSpectrumOnce(const qxfft_table* table, const T* x, int32_t n, int32_t shift, Complex* spectrum);
ErrorCode InvertFullSpectrumOnce(const qxfft_table* table, const Complex* spectrum, int32_t shift, Complex* x);
ErrorCode InvertFullSpectrumOnce(const qxfft_table* table, const Complex* spectrum, int32_t shift, double* x);

// The half-complex spectrum of the table's length of x.
ErrorCode HalfComplexSpectrum(const qxfft_table* table, const double* x, double* spectrum);

// The inverse of a half-complex spectrum, which it leaves intact.
ErrorCode InvertHalfComplex(const qxfft_table* table, const double* spectrum, double* x);

// Replaces re by the real signal of n values whose spectrum has the real parts re[0 … n/2] and, above n/2, the
// imaginary parts im[n/2 + 1 … n - 1]. It destroys im.
// Codes: kErrEmptyInput.
ErrorCode InvReFFTHalfComplex(double* re, double* im, int32_t n);

// The spectrum of the block of x from (start_row, start_col) on, cut to the tables' lengths or padded with zeros.
// Codes: kErrEmptyInput; kErrIndexOutOfRange.
template <class T>
ErrorCode Fft2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const T* x, int32_t rows, int32_t cols,
                int32_t start_row, int32_t start_col, int32_t shift, Complex* out);
inline constexpr auto ReFFT2D = Fft2D<double>;
inline constexpr auto CxFFT2D = Fft2D<Complex>;

// The inverses. The real one reads the rows of the frequencies up to half their number.
ErrorCode InvCxFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, Complex* out);
ErrorCode InvReFFT2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                     int32_t shift, double* out);

// The same under one name.
template <class T>
ErrorCode InverseFft2D(const qxfft_table* table_cols, const qxfft_table* table_rows, const Complex* spectrum,
                       int32_t shift, T* out) {
  return Twin<T>(InvReFFT2D, InvCxFFT2D)(table_cols, table_rows, spectrum, shift, out);
}

}  // namespace quern
