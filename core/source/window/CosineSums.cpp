// Windows that are sums of cosines. Harris, On the use of windows for harmonic analysis with the discrete Fourier
// transform, Proc. IEEE 66, 1978; Nuttall, Some windows with very good sidelobe behavior, IEEE Trans. ASSP 29, 1981.

#include "frame/floating.h"
#include "frame/memory.h"
#include "window/weights.h"
#include "window/windows.h"

namespace quern {

using namespace window;

namespace {

// The nominal constants are the noise bandwidth and the coherent gain, in that order, and do not
// depend on the window's length. For Hann the gain is a0 = 0.5 and the bandwidth is (a0² + a1²/2)
// / a0² = 0.375 / 0.25 = 1.5.
struct CosineSum {
  int32_t type;
  WindowConstants nominal;
  double coefficients[kMostCosineTerms];  // Padded with zeros.
};

// Coefficients are stored without the alternating signs, which GeneralCosine applies. A zero may
// only stand after the last term, because AllCosCoefficients drops zeros and would shift later
// terms to a lower harmonic.
constexpr CosineSum kCosineSums[] = {
    {kWindowRectangle, {1, 1}, {1}},
    {kWindowHann, {1.5, 0.5}, {0.5, 0.5}},
    {kWindowHamming, {1.362826, 0.54}, {0.54, 0.46}},
    {kWindowBlackmanHarris3, {1.708538, 0.42323}, {0.42323, 0.49755, 0.07922}},
    {kWindowExactBlackman, {1.693699, 0.42659071367}, {0.4265907136715391, 0.4965606190885641, 0.07684866723989682}},
    {kWindowBlackman, {1.726757, 0.42}, {0.42, 0.5, 0.08}},
    {kWindowFlatTop, {3.770246506303, 0.215578948}, {0.215578948, 0.41663158, 0.277263158, 0.083578947, 0.006947368}},
    {kWindowBlackmanHarris4, {2.004353, 0.35875}, {0.35875, 0.48829, 0.14128, 0.01168}},
    {kWindowBlackmanHarris7,
     {2.631905, 0.27105140069342415},
     {0.27105140069342415, 0.43329793923448606, 0.21812299954311062, 0.0659254463880309, 0.010811742098372268,
      0.0007765848252250934, 1.3887217350903198e-05}},
    {kWindowLowSidelobe,
     {2.215350782519, 0.323215218},
     {0.323215218, 0.471492057, 0.17553428, 0.028497078, 0.001261367}},
    {kWindowBlackmanNuttall, {1.9761117, 0.3635819}, {0.3635819, 0.4891775, 0.1365995, 0.0106411}},
};

// Null for a type that is no sum of cosines.
const CosineSum* FindCosineSum(int32_t type) {
  for (const CosineSum& sum : kCosineSums) {
    if (sum.type == type) return &sum;
  }
  return nullptr;
}

template <class T>
ErrorCode GeneralCosine(T* x, int32_t n, const double* a, int32_t m, bool scaled) {
  if (n == 1) return kOk;
  if (n < 1 || m < 1) return kErrEmptyInput;
  // The rectangle leaves x as it is, scaled or not.
  if (m == 1 && a[0] == 1) return kOk;
  const double divisor = scaled ? a[0] : 1;
  if (divisor == 0) return kErrZeroValue;

  const Scratch<Phasor> terms(m);
  if (!terms) return kErrOutOfMemory;
  // The alternating signs put the peak at the centre instead of at sample 0: Hann becomes 0.5 −
  // 0.5·cos(2πi/n), which is 0 at i = 0 and 1 at i = n/2.
  for (int32_t k = 0; k < m; ++k) terms[k] = Phasor((k % 2 != 0 ? -a[k] : a[k]) / divisor, kTwoPi * k / n);
  if (n % 2 != 0) {
    // The index goes unused because each call advances every phasor by one sample. The weights are
    // right only if they are asked for once each, in rising order from i = 0.
    WeighPeriodic(x, n, [&](int32_t /*i*/) {
      double sum = 0;
      for (int32_t k = 0; k < m; ++k) sum += terms[k].Next().re;
      return sum;
    });
    return kOk;
  }

  // Seen from the centre of an even length, sample half − i is sample i with the odd harmonics negated, so a quarter of
  // the weights gives them all.
  const int32_t half = n / 2;
  // For n = 8 the pairs (i, j) are (0, 4), (1, 3) and (2, 2), so three steps of the phasors weigh
  // all eight samples.
  for (int32_t i = 0, j = half; i <= j; ++i, --j) {
    double even = 0, odd = 0;
    for (int32_t k = 0; k < m; k += 2) even += terms[k].Next().re;
    for (int32_t k = 1; k < m; k += 2) odd += terms[k].Next().re;
    const double near_end = even + odd, near_centre = even - odd;
    x[i] *= near_end;
    // Sample 0 has no mirror image, as x[n] lies past the end.
    if (i > 0) x[n - i] *= near_end;
    // Where both ends meet, the sample and its mirror have their weight already.
    if (j == i) break;
    x[j] *= near_centre;
    // The centre is its own mirror image and must not be weighed twice.
    if (j < half) x[n - j] *= near_centre;
  }
  return kOk;
}

template <class T>
ErrorCode TabulatedCosine(T* x, int32_t n, int32_t type, bool scaled) {
  if (n < 1) return kErrEmptyInput;
  double a[kMostCosineTerms];
  int32_t m;
  // An unknown type shows only as a count of 0, since the status is kOk either way.
  AllCosCoefficients(type, a, &m);
  return m == 0 ? kErrInvalidSelector : GeneralCosine(x, n, a, m, scaled);
}

}  // namespace

// `coefficients` needs room for up to kMostCosineTerms values. Only the first `count` are written.
ErrorCode AllCosCoefficients(int32_t type, double* coefficients, int32_t* count) {
  *count = 0;
  if (const CosineSum* sum = FindCosineSum(type)) {
    for (const double a : sum->coefficients) {
      if (a != 0) coefficients[(*count)++] = a;
    }
  }
  return kOk;
}

ErrorCode WindowConstantsByType(int32_t type, WindowConstants* constants) {
  const CosineSum* sum = FindCosineSum(type);
  // The constants stay untouched here. Scaled and WinConstByName take this code as the sign that
  // they must measure the window instead.
  if (!sum) return kErrInvalidSelector;
  *constants = sum->nominal;
  return kOk;
}

ErrorCode GenCosWin(double* x, int32_t n, const double* a, int32_t m, int32_t scaled) {
  return GeneralCosine(x, n, a, m, scaled != 0);
}

ErrorCode CxGenCosWin(Complex* x, int32_t n, const double* a, int32_t m, int32_t scaled) {
  return GeneralCosine(x, n, a, m, scaled != 0);
}

ErrorCode AllCosWin(double* x, int32_t n, int32_t type, int32_t scaled) {
  return TabulatedCosine(x, n, type, scaled != 0);
}

ErrorCode CxAllCosWin(Complex* x, int32_t n, int32_t type, int32_t scaled) {
  return TabulatedCosine(x, n, type, scaled != 0);
}

}  // namespace quern
