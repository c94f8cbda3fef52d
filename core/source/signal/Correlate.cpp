// Correlation is convolution with the first input reversed and conjugated.

#include <algorithm>

#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "signal/convolution.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Null if there is no memory. Reversing the elements of a matrix reverses both its dimensions.
template <class T>
Scratch<T> ReversedConjugate(const T* x, int32_t n) {
  Scratch<T> reversed(n);
  for (int32_t i = 0; reversed && i < n; ++i) reversed[i] = Conj(x[n - 1 - i]);
  return reversed;
}

// The inverse of the power spectrum, which saves one of three transforms.
ErrorCode AutocorrelateByFft(const double* x, int32_t n, double* out) {
  const int32_t size = next_smooth_length(n + (n - 1));
  Scratch<double> padded(size);
  if (!padded) return kErrOutOfMemory;
  PadWithZeros(x, n, padded.data(), size);
  int32_t excess = 0;
  QUERN_TRY(WithSpectrum(padded.data(), size, [&](const qxfft_table* table, double* spectrum) {
    excess = LowerForProduct(spectrum, spectrum, size);
    HalfComplexMultiply(spectrum, spectrum, spectrum, size);
    return InverseDft(table, spectrum, padded);
  }));
  ScaleByPowerOfTwo(padded.data(), n, excess);
  for (int32_t lag = 0; lag < n; ++lag) out[n - 1 + lag] = out[n - 1 - lag] = padded[lag];
  return kOk;
}

template <class T>
ErrorCode CorrelateRaw(const T* x, int32_t n, const T* y, int32_t m, int32_t algorithm, T* out) {
  if constexpr (!kIsComplex<T>) {
    if (x == y && n == m && algorithm == kConvolutionFft) return AutocorrelateByFft(x, n, out);
  }
  const Scratch<T> reversed = ReversedConjugate(x, n);
  if (!reversed) return kErrOutOfMemory;
  // The direct sums of complex sequences are fastest with the shorter second.
  if (kIsComplex<T> && m <= n) return Convolve(reversed.data(), n, y, m, algorithm, out);
  return Convolve(y, m, reversed, n, algorithm, out);
}

template <class T>
ErrorCode Normalise(T* out, int32_t n, int32_t m, int32_t normalisation) {
  if (normalisation == kCorrelationRaw) return kOk;
  if (normalisation != kCorrelationUnbiased && normalisation != kCorrelationBiased) return kErrInvalidSelector;
  const int32_t length = n + (m - 1);
  for (int32_t k = 0; k < length; ++k) {
    const double divisor = normalisation == kCorrelationBiased ? std::max(n, m) : std::min({n, m, k + 1, length - k});
    out[k] /= divisor;
  }
  return kOk;
}

}  // namespace

// The inputs are brought into range first: their spectra, and the sums that a normalisation divides, may overflow
// where the result does not.
template <class T>
ErrorCode Correlate(const T* x, int32_t n, const T* y, int32_t m, int32_t algorithm, T* out, int32_t normalisation) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  const bool itself = x == y && n == m;
  const InputInRange<T> scaled_x(x, n), scaled_y(y, itself ? 0 : m);
  if (!scaled_x.values || (!itself && !scaled_y.values)) return kErrOutOfMemory;
  const T* other = itself ? scaled_x.values : scaled_y.values;
  QUERN_TRY(CorrelateRaw(scaled_x.values, n, other, m, algorithm, out));
  const ErrorCode status = Normalise(out, n, m, normalisation);
  ScaleByPowerOfTwo(out, n + (m - 1), scaled_x.exponent + (itself ? scaled_x.exponent : scaled_y.exponent));
  return status;
}

template <class T>
ErrorCode Correlate2D(const T* x, int32_t x_rows, int32_t x_cols, const T* h, int32_t h_rows, int32_t h_cols, T* y,
                      int32_t algorithm) {
  QUERN_TRY(CheckConvolution2D(x_rows, x_cols, h_rows, h_cols, kConvolutionFull));
  const Scratch<T> reversed = ReversedConjugate(x, x_rows * x_cols);
  if (!reversed) return kErrOutOfMemory;
  return Convolve2D(reversed.data(), x_rows, x_cols, h, h_rows, h_cols, y, kConvolutionFull, algorithm);
}

template decltype(Correlate<double>) Correlate;
template decltype(Correlate<Complex>) Correlate;
template decltype(Correlate2D<double>) Correlate2D;
template decltype(Correlate2D<Complex>) Correlate2D;

}  // namespace quern
