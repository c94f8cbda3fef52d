// The z-transform on a spiral, term by term or as a convolution with a chirp, by jk = (j² + k² - (k - j)²)/2 (Rabiner,
// Schafer and Rader, The chirp z-transform algorithm, IEEE Trans. Audio Electroacoust. 17, 1969). The exponents outgrow
// 32 bits, and are formed in double.

#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "transform/chirp.h"
#include "transform/convolve.h"

namespace quern {
namespace {

// For a base that is not 0, which is all that can fail.
Complex Power(const Complex* base, double exponent) {
  Complex power;
  CxPowReal(base, &power, exponent);
  return power;
}

// Σ a[i]·b[i], without conjugation.
Complex CxDotProduct(const Complex* a, const Complex* b, int32_t count) {
  Complex sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += a[i] * b[i];
  return sum;
}

// out[k] = Σ g[j]·w^(jk). It destroys g.
ErrorCode SumByConvolution(Complex* g, int32_t n, const Complex* w, Complex* out, int32_t count) {
  Scratch<Complex> chirp(int64_t{n} + count), convolution(2 * int64_t{n} + count - 1);
  if (!chirp || !convolution) return kErrOutOfMemory;

  // The chirp is w^(-m²/2) for -n <= m < count.
  Complex* centre = chirp + n;
  for (int32_t m = -n; m < count; ++m) centre[m] = m > 0 && m <= n ? centre[-m] : Power(w, -0.5 * m * m);
  for (int32_t j = 0; j < n; ++j) g[j] /= centre[-j];

  // The convolution multiplies two spectra of sums, of g and of the chirp, and sums their product once more before it
  // divides by its length, which is below 4·(n + count). g is lowered where that would overflow.
  const double span = static_cast<double>(n) + count;
  const int32_t exponent = LowerForGrowth(g, n, 4 * span * span * span * LargestModulus(chirp.data(), n + count));
  QUERN_TRY(ConvolveCx(g, n, chirp, n + count, convolution, kConvolutionFft));
  for (int32_t k = 0; k < count; ++k) out[k] = convolution[n + k] / centre[k];
  ScaleByPowerOfTwo(out, count, exponent);
  return kOk;
}

}  // namespace

// The terms go in runs that share their powers but for a common factor.
Complex DirectChirpSum(const Complex* g, int32_t n, const Complex* w, int32_t k) {
  constexpr int32_t kRun = 64;
  Complex powers[kRun];
  for (int32_t j = 0; j < std::min(kRun, n); ++j) powers[j] = Power(w, static_cast<double>(j) * k);
  Complex sum = 0;
  for (int32_t j = 0, run; j < n; j += run) {
    run = std::min(kRun, n - j);
    sum += Power(w, static_cast<double>(j) * k) * CxDotProduct(g + j, powers, run);
  }
  return sum;
}

ErrorCode CheckChirpContour(const Complex* a, const Complex* w) {
  for (const Complex* z : {a, w}) {
    if (HasNonFiniteCx(z, 1)) return kErrNonFinite;
    if (AbsSquared(*z) == 0) return kErrZeroValue;
  }
  return kOk;
}

template <class T>
ErrorCode ChirpZT(const T* x, int32_t n, uint32_t algorithm, const Complex* a, const Complex* w, Complex* out,
                  int32_t count) {
  if (n < 1) return kErrEmptyInput;
  if (algorithm > kChirpZConvolution) return kErrInvalidSelector;
  QUERN_TRY(CheckChirpContour(a, w));
  if (count < 1) count = n;

  Scratch<Complex> weighted(n);
  if (!weighted) return kErrOutOfMemory;
  for (int32_t j = 0; j < n; ++j) weighted[j] = x[j] * Power(a, -j);
  if (algorithm == kChirpZConvolution) return SumByConvolution(weighted, n, w, out, count);
  for (int32_t k = 0; k < count; ++k) out[k] = DirectChirpSum(weighted, n, w, k);
  return kOk;
}

template decltype(ChirpZT<double>) ChirpZT;
template decltype(ChirpZT<Complex>) ChirpZT;

}  // namespace quern
