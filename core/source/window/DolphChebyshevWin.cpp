// The Dolph-Chebyshev window of m points, as the inverse transform of its spectrum T_(m−1)(x0·cos(πk/m)), where x0 is
// such that the Chebyshev polynomial takes the value of the ratio there. Helms, Nonrecursive digital filters: design
// methods for achieving specifications on frequency response, IEEE Trans. Audio Electroacoust. 16, 1968.

#include <algorithm>
#include <cmath>

#include "fft/fft.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "transform/real_transforms.h"
#include "window/weights.h"
#include "window/windows.h"

namespace quern {
namespace {

// T_degree(1 + 2·excess). The main lobe of a long window lies so near 1 that the argument itself would lose its digits.
double ChebyshevNearOne(double degree, double excess) {
  return excess > 0 ? std::cosh(2 * degree * std::asinh(std::sqrt(excess)))
                    : std::cos(2 * degree * std::asin(std::sqrt(-excess)));
}

// The first `count` bins, divided by the ratio so that no sum of them overflows.
void SampleSpectrum(int32_t m, double ratio, int32_t count, double* spectrum) {
  const double degree = m - 1;
  const double x0_excess = AbsSquared(std::sinh(Acosh(ratio) / (2 * degree)));
  spectrum[0] = 1;
  for (int32_t k = 1; k < count; ++k) {
    const double haversine = AbsSquared(std::sin(kPi * k / (2.0 * m)));
    spectrum[k] = ChebyshevNearOne(degree, x0_excess * (1 - 2 * haversine) - haversine) / ratio;
  }
}

// These two write the window from its centre outwards. The centre of an odd length is a sample, and that of an even
// length lies between two, which is the symmetry of the DCT.
ErrorCode OddHalfWindow(double* w, int32_t m, double ratio) {
  const Scratch<double> spectrum(m);
  const PlanReference plan(m);
  if (!spectrum || !plan) return kErrOutOfMemory;
  std::fill_n(spectrum.data(), m, 0.0);
  SampleSpectrum(m, ratio, m / 2 + 1, spectrum);
  return hc2r_fft(plan, spectrum, w, 1, 1, m);
}

ErrorCode EvenHalfWindow(double* w, int32_t m, double ratio) {
  const int32_t half = m / 2;
  const Scratch<double> work(4, half);
  if (!work) return kErrOutOfMemory;
  const PlanReference plan(static_cast<int32_t>(DctTableLength(half)));
  if (!plan) return kErrOutOfMemory;
  SampleSpectrum(m, ratio, half, w);
  w[0] *= std::sqrt(0.5);
  return InvDCT1D(w, w, 1, 1, half, work, plan);
}

template <class T>
ErrorCode DolphChebyshev(T* x, int32_t n, bool symmetric, double ratio) {
  if (n < 1) return kErrEmptyInput;
  if (n == 1) return kOk;
  const int32_t m = ElementCount(symmetric ? n : int64_t{n} + 1);
  const Scratch<double> w(m);
  if (!w) return kErrOutOfMemory;
  double peak;
  QUERN_TRY(DolphChebyshevWin(w, &peak, m, ratio < 1 ? 1 : ratio));
  window::WeighByTable(x, n, w, peak);
  return kOk;
}

}  // namespace

ErrorCode DolphChebyshevWin(double* w, double* peak, int32_t m, double ratio) {
  *peak = -iDInf;
  QUERN_TRY(m % 2 != 0 ? OddHalfWindow(w, m, ratio) : EvenHalfWindow(w, m, ratio));
  const int32_t half = m - m / 2;
  std::copy(w + m % 2, w + half, w + half);
  std::reverse(w, w + half);
  for (int32_t i = 0; i < half; ++i) *peak = std::max(*peak, w[i]);
  return kOk;
}

ErrorCode DolChebyWin(double* x, int32_t n, int32_t symmetric, double ratio) {
  return DolphChebyshev(x, n, symmetric, ratio);
}

ErrorCode CxDolChebyWin(Complex* x, int32_t n, int32_t symmetric, double ratio) {
  return DolphChebyshev(x, n, symmetric, ratio);
}

}  // namespace quern
