// Every export of this domain that is homogeneous in an input, with that input scaled by 2^k over the whole range, and
// each method on both sides of the sizes and shapes at which the export changes it.

#include <functional>
#include <string>
#include <vector>

#include "quern/signal.h"
#include "support/scale.h"
#include "support/test.h"

namespace quern::test {
namespace {

// The real and imaginary parts in turn.
template <class T, int Rank>
Vector<> PartsOf(const Array<T, Rank>& values) {
  // Flattens the values, so that one comparison of real vectors serves complex and two-dimensional
  // results too.
  std::vector<double> parts;
  for (const T& value : values) {
    if constexpr (kIsComplex<T>) {
      parts.insert(parts.end(), {value.re, value.im});
    } else {
      parts.push_back(value);
    }
  }
  return parts;
}

// An export whose result is 2^(k·degree) times larger for a swept input 2^k times larger. `run` takes the exponent of
// the swept input and that of the others, which are at 2^-40 and at 2^40 in turn, so that the spectra of the swept
// one reach the ends of the range while the result does not.
struct Homogeneous {
  std::string name;
  // 1 where the result is linear in the swept input, 2 where that input enters twice, -1 where it
  // divides, 0 where the result does not change.
  int degree;
  double tolerance;
  // Called once for each exponent, so it builds its arguments anew, as many exports overwrite
  // theirs. It outlives the function that makes it, so what it needs is captured by value.
  std::function<Vector<>(int swept, int others)> run;
};

// Compares an export with itself at k = 0, not with known values.
void Sweep(const Homogeneous& c) {
  for (const int others : {-40, 40}) {
    const Vector<> reference = c.run(0, others);
    // An empty result would agree with another empty one and test nothing. The assertion leaves
    // only this function, so the caller goes on to its next case.
    ASSERT_GT(reference.size(), 0) << c.name;
    for (const int k : ScaleExponents()) {
      // At degree 2 an exponent of 600 asks for values 2^1200 times larger, which a double cannot
      // hold for a reference near 1, though the input still fits.
      if (!ScaleFits(reference, k * c.degree, c.tolerance)) continue;
      EXPECT_TRUE(ScaledAgree(c.run(k, others), reference, k * c.degree, c.tolerance))
          << c.name << ", others at 2^" << others;
    }
  }
}

constexpr int32_t kAlgorithms[] = {kConvolutionDirect, kConvolutionFft};

std::string Named(const std::string& what, int32_t algorithm, int64_t n, int64_t m) {
  return what + (algorithm == kConvolutionFft ? " by FFT, " : " directly, ") + std::to_string(n) + " with " +
         std::to_string(m);
}

// The lengths switch between the shorter and the longer sequence as taps, and between one transform and blocks: for
// 128 taps, 665 values take one transform, 666 blocks of 512.
std::vector<Homogeneous> OneDimensional() {
  std::vector<Homogeneous> cases;
  const std::pair<int32_t, int32_t> sizes[] = {{300, 40}, {40, 41}, {665, 128}, {666, 128}, {128, 100000}};
  for (const int32_t algorithm : kAlgorithms) {
    for (const auto& [n, m] : sizes) {
      // The direct method takes n · m products, 12.8 million for the last pair, and would repeat
      // them at each exponent. The largest pair left to it, 666 with 128, takes 85248.
      if (algorithm == kConvolutionDirect && n * m > 1e6) continue;
      // Seeded by the sizes alone, so both algorithms work on the same values.
      Random random(n + m);
      const Vector<> x = random.Values(n), h = random.Values(m);
      const Vector<Complex> z = random.Values<Complex>(n), g = random.Values<Complex>(m);
      // The algorithm is captured by value too, so the address passed below is that of the
      // closure's own copy, which lasts as long as the case.
      cases.push_back({Named("Convolution", algorithm, n, m), 1, 1e-12, [=](int k, int others) {
                         const Vector<> y;
                         ErrorCode error;
                         ::Convolution(TimesPowerOfTwo(x, k), TimesPowerOfTwo(h, others), y, &algorithm, &error);
                         EXPECT_EQ(error, kOk);
                         return y;
                       }});
      cases.push_back({Named("Rxy80", algorithm, n, m), 1, 1e-12, [=](int k, int others) {
                         const Vector<> y;
                         ErrorCode error;
                         // The swept x is the second argument here, and h at the other scale the
                         // first.
                         Rxy80(TimesPowerOfTwo(h, others), TimesPowerOfTwo(x, k), y, &algorithm, kCorrelationUnbiased,
                               &error);
                         EXPECT_EQ(error, kOk);
                         return y;
                       }});
      for (const int32_t correlate : {0, 1}) {
        cases.push_back({Named(correlate ? "CxConvolution correlating" : "CxConvolution", algorithm, n, m), 1, 1e-12,
                         [=](int k, int others) {
                           const Vector<Complex> y;
                           EXPECT_EQ(CxConvolution(TimesPowerOfTwo(z, k), TimesPowerOfTwo(g, others), y, algorithm,
                                                   correlate, kCorrelationBiased),
                                     kOk);
                           return PartsOf(y);
                         }});
      }
    }
    const Vector<> x = Random(3).Values(500);
    cases.push_back({Named("Rxy80 of x with itself", algorithm, 500, 500), 2, 1e-12, [=](int k, int) {
                       // Both inputs are this one Vector, so the scale enters twice and the degree
                       // is 2. The second scale has nothing to act on, so both rounds of Sweep do
                       // the same.
                       const Vector<> scaled = TimesPowerOfTwo(x, k), y;
                       ErrorCode error;
                       Rxy80(scaled, scaled, y, &algorithm, kCorrelationRaw, &error);
                       EXPECT_EQ(error, kOk);
                       return y;
                     }});
  }
  const Vector<> x = Random(4).Values(500);
  cases.push_back({"AutoCorrelation80", 2, 1e-12, [=](int k, int) {
                     // The result replaces the input, so y starts as the scaled signal.
                     const Vector<> y = TimesPowerOfTwo(x, k);
                     ErrorCode error;
                     AutoCorrelation80(y, kCorrelationUnbiased, &error);
                     EXPECT_EQ(error, kOk);
                     return y;
                   }});
  return cases;
}

// Each mode, with a kernel smaller and one larger than x.
template <class T>
void AddTwoDimensional(std::vector<Homogeneous>* cases, auto convolve, auto correlate, const std::string& name) {
  for (const int32_t algorithm : kAlgorithms) {
    for (const auto& [rows, cols, h_rows, h_cols] : {std::tuple{20, 20, 3, 3}, {3, 4, 6, 5}}) {
      Random random(rows + h_cols);
      const Matrix<T> x = random.Values<T>(rows, cols), h = random.Values<T>(h_rows, h_cols);
      for (const uint32_t mode : {kConvolutionFull, kConvolutionSame, kConvolutionValid}) {
        // A kernel of 6 rows does not fit inside 3, so this mode has no output to compare, and
        // Sweep fails on an empty reference.
        if (mode == kConvolutionValid && h_rows > rows) continue;
        cases->push_back({Named(name + " mode " + std::to_string(mode), algorithm, x.size(), h.size()), 1, 1e-12,
                          [=](int k, int others) {
                            const Matrix<T> y;
                            EXPECT_EQ(convolve(TimesPowerOfTwo(x, k), TimesPowerOfTwo(h, others), y, mode, algorithm),
                                      kOk);
                            return PartsOf(y);
                          }});
      }
      cases->push_back({Named(name + " correlating", algorithm, x.size(), h.size()), 1, 1e-12, [=](int k, int others) {
                          const Matrix<T> y;
                          // As with Rxy80, the kernel at the other scale goes first and the swept
                          // x second.
                          EXPECT_EQ(correlate(TimesPowerOfTwo(h, others), TimesPowerOfTwo(x, k), y, algorithm), kOk);
                          return PartsOf(y);
                        }});
    }
  }
}

// The divisors take each method: the division of spectra; long division, for a root near a bin; and where a bin is no
// more than rounding, long division, or the division of spectra where a root outside the unit circle makes long
// division explode.
std::vector<Homogeneous> Deconvolutions() {
  std::vector<Homogeneous> cases;
  // In turn: roots of modulus 0.76, well inside the unit circle; a root 1e-9 from 1, which is
  // frequency 0; a root at -1, which is half the sample rate; and the roots 1 - 1e-12 and 2, the
  // second of which doubles an error of long division at each step.
  const Vector<> divisors[] = {{0.7, -0.2, 0.4}, {1, -(1 - 1e-9)}, {1, 1}, {1, -(3 - 1e-12), 2 - 2e-12}};
  for (const Vector<>& h : divisors) {
    // The dividend is the product of h and a known q, so the division leaves no remainder beyond
    // rounding.
    const Vector<> q = Random(h.size()).Values(999), x(q.size() + h.size() - 1);
    for (int32_t i = 0; i < q.size(); ++i) {
      for (int32_t j = 0; j < h.size(); ++j) x[i + j] = std::fma(q[i], h[j], x[i + j]);
    }
    // The values of the last divisor add up to about -1e-12, its spectrum at frequency 0. Rounding
    // of about 1e-16 over a value of that size leaves an error near 1e-4.
    const double tolerance = h.size() == 3 && h[0] == 1 ? 1e-4 : 1e-11;
    // The export divides in place, so the quotient comes back in dividend.
    const auto divide = [=](const Vector<>& dividend, const Vector<>& divisor) {
      ErrorCode error;
      EXPECT_EQ(::Deconvolution(dividend, divisor, &error), kOk);
      return dividend;
    };
    const std::string name = "Deconvolution by " + std::to_string(h[0]) + ", " + std::to_string(h[1]);
    cases.push_back({name + " of a scaled x", 1, tolerance,
                     [=](int k, int others) { return divide(TimesPowerOfTwo(x, k), TimesPowerOfTwo(h, others)); }});
    // Twice the divisor gives half the quotient, hence the degree of -1; here x takes the fixed
    // scale.
    cases.push_back({name + " by a scaled h", -1, tolerance,
                     [=](int k, int others) { return divide(TimesPowerOfTwo(x, others), TimesPowerOfTwo(h, k)); }});
  }

  // So long a divisor that long division is not weighed.
  Random random;
  // The first value dominates: if the draws stay within 1 in size, the other 11999 add up to at
  // most 0.48, so the spectrum of h stays away from 0.
  const Vector<> h = Tabulate(12000, [&](int32_t k) { return k == 0 ? 1 : 4e-5 * random.Uniform(); });
  const Vector<> q = random.Values(11200), x(q.size() + h.size() - 1);
  // These 134 million multiply-adds are done once here, not in the closure, which runs at each
  // exponent.
  for (int32_t i = 0; i < q.size(); ++i) {
    for (int32_t j = 0; j < h.size(); ++j) x[i + j] = std::fma(q[i], h[j], x[i + j]);
  }
  cases.push_back({"Deconvolution by 12000 values", 1, 1e-12, [=](int k, int others) {
                     ErrorCode error;
                     const Vector<> dividend = TimesPowerOfTwo(x, k);
                     EXPECT_EQ(::Deconvolution(dividend, TimesPowerOfTwo(h, others), &error), kOk);
                     return dividend;
                   }});
  return cases;
}

std::vector<Homogeneous> Rates() {
  std::vector<Homogeneous> cases;
  const Vector<> x = Random(5).Values(400), h = Random(6).Values(21);
  const Vector<Complex> z = Random(7).Values<Complex>(400);
  // Means of 40 positive samples, whose sums overflow first.
  Vector<> positive = x;
  Vector<Complex> cx_positive = z;
  for (double& value : positive) value = std::abs(value);
  // Each part keeps one sign, so nothing cancels: 40 values near 2^1019 sum to 1.25 · 2^1024, too
  // large for a double, while their mean fits.
  for (Complex& value : cx_positive) value = {std::abs(value.re), -std::abs(value.im)};
  // 7 leaves one of the 400 samples over, while 40 divides them evenly.
  for (const int32_t factor : {7, 40}) {
    cases.push_back({"DecimateWBK by " + std::to_string(factor), 1, 1e-15, [=](int k, int) {
                       const Vector<> y = TimesPowerOfTwo(positive, k);
                       ErrorCode error;
                       DecimateWBK(y, &factor, In(uint8_t{1}), &error);
                       EXPECT_EQ(error, kOk);
                       return y;
                     }});
    cases.push_back({"CxDecimate_H by " + std::to_string(factor), 1, 1e-15, [=](int k, int) {
                       const Vector<Complex> y = TimesPowerOfTwo(cx_positive, k);
                       EXPECT_EQ(CxDecimate_H(y, factor, 1), kOk);
                       return PartsOf(y);
                     }});
    cases.push_back({"DecimateContinuous_H by " + std::to_string(factor), 1, 1e-15, [=](int k, int) {
                       const Vector<> y = TimesPowerOfTwo(positive, k);
                       int32_t next = 0, pending = 0;
                       double sum = 0;
                       EXPECT_EQ(DecimateContinuous_H(y, factor, 1, &next, 1, &pending, &sum), kOk);
                       return y;
                     }});
    cases.push_back({"CxDecimateContinuous_H by " + std::to_string(factor), 1, 1e-15, [=](int k, int) {
                       const Vector<Complex> y = TimesPowerOfTwo(cx_positive, k);
                       int32_t next = 0, pending = 0;
                       Complex sum = 0;
                       EXPECT_EQ(CxDecimateContinuous_H(y, factor, 1, &next, 1, &pending, &sum), kOk);
                       return PartsOf(y);
                     }});
  }
  // The output is linear in the signal and also in the taps, so each is swept in turn while the
  // other keeps the fixed scale.
  for (const bool in_h : {false, true}) {
    cases.push_back({in_h ? "RationalResample_H in h" : "RationalResample_H", 1, 1e-14, [=](int k, int others) {
                       const Vector<> history, y;
                       int32_t phase = 0, count = 0;
                       EXPECT_EQ(RationalResample_H(TimesPowerOfTwo(x, in_h ? others : k), 3, 2, 1, &phase,
                                                    TimesPowerOfTwo(h, in_h ? k : others), history, &count, y),
                                 kOk);
                       return y;
                     }});
  }
  cases.push_back({"CxRationalResampleMCh_H", 1, 1e-14, [=](int k, int others) {
                     const Matrix<Complex> channels(2, 200), history, y;
                     // The 400 samples fill the two rows of 200, so the second half of z becomes
                     // the second channel.
                     std::copy(z.begin(), z.end(), channels.begin());
                     int32_t phase = 1, count = 0;
                     EXPECT_EQ(CxRationalResampleMCh_H(TimesPowerOfTwo(channels, k), 2, 5, 1, &phase,
                                                       TimesPowerOfTwo(h, others), history, &count, y),
                               kOk);
                     return PartsOf(y);
                   }});
  // The constant-rate cases take an interval of 0.7, where anti-aliasing has nothing to stretch,
  // and one of 2.3, where it widens the filter. The taps are not scaled in this loop, so the
  // signal is the one input that changes.
  for (const int32_t anti_alias : {0, 1}) {
    cases.push_back({"CxResample_Const", 1, 1e-14, [=](int k, int) {
                       const Vector<Complex> history, y;
                       const Vector<> taps;
                       const ResampleConstSpec settings = {0.7, kResampleNearest, 2.4, h, 4};
                       CxResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
                       int32_t count;
                       EXPECT_EQ(CxResample_Const(TimesPowerOfTwo(z, k), &state, &settings, 1, y, &count, anti_alias),
                                 kOk);
                       return PartsOf(y);
                     }});
    cases.push_back(
        {"Resample_Variable", 1, 1e-14, [=](int k, int) {
           const Vector<> times{0.5, 2.25, 9.75, 30, 301.5};
           const ResampleVariableSpec settings = {kResampleLinear, static_cast<uint8_t>(anti_alias), h, 4};
           double last_time = 0;
           int32_t count, consumed;
           EXPECT_EQ(Resample_Variable(TimesPowerOfTwo(x, k), times, &settings, &last_time, &count, &consumed), kOk);
           // Results replace the served times, while times left over do not scale with x and are
           // cut off. With anti-aliasing 301.5 follows an interval of 271.5, and its filter would
           // reach 2.5 · 271.5 = 679 samples ahead, past the end, so four of the five are served.
           return Slice(times, 0, count);
         }});
    cases.push_back({"Resample_Const", 1, 1e-14, [=](int k, int) {
                       const Vector<> history, taps, y;
                       const ResampleConstSpec settings = {2.3, kResampleLinear, 0.4, h, 4};
                       ResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
                       int32_t count;
                       EXPECT_EQ(Resample_Const(TimesPowerOfTwo(x, k), &state, &settings, 1, y, &count, anti_alias),
                                 kOk);
                       return y;
                     }});
    cases.push_back({"CxResample_Variable", 1, 1e-14, [=](int k, int) {
                       const Vector<Complex> y;
                       const ResampleVariableSpec settings = {kResampleNearest, static_cast<uint8_t>(anti_alias), h, 4};
                       double last_time = 0;
                       int32_t count, consumed;
                       EXPECT_EQ(CxResample_Variable(TimesPowerOfTwo(z, k), y, Vector<>{3.3, 7.1, 20, 31.6, 300.2},
                                                     &settings, &last_time, &count, &consumed),
                                 kOk);
                       // y can be compared whole, because an entry whose time was not served is 0
                       // at each scale.
                       return PartsOf(y);
                     }});
  }
  return cases;
}

// Follows the order of the result pointers given to PulseParameters, r to r + 9, because the cases
// pick values out of r by these names. kResults is their number and has to stay last.
enum { kTop, kBase, kAmplitude, kDelay, kWidth, kSlewRate, kFall, kRise, kOvershoot, kPreshoot, kResults };

std::vector<Homogeneous> Others() {
  std::vector<Homogeneous> cases;
  // The samples before and after x belong to the same signal, so they have to take its scale too,
  // or the ends of the result would not scale with the rest.
  const Vector<> x = Random(8).Values(60), before = Random(9).Values(2), after = Random(10).Values(2);
  for (const int32_t method : {kDerivativeCentral2, kDerivativeCentral4, kDerivativeForward, kDerivativeBackward}) {
    cases.push_back(
        {"Derivative85 " + std::to_string(method), 1, 1e-14, [=](int k, int) {
           const Vector<> y = TimesPowerOfTwo(x, k);
           EXPECT_EQ(Derivative85(y, TimesPowerOfTwo(before, k), TimesPowerOfTwo(after, k), In(8.0), method), kOk);
           return y;
         }});
    // A derivative divides by the interval, so a dt 2^k times larger gives a result 2^-k times as
    // large, with the samples left at their own scale.
    cases.push_back({"Derivative85 " + std::to_string(method) + " in dt", -1, 1e-14, [=](int k, int) {
                       const Vector<> y = x;
                       EXPECT_EQ(Derivative85(y, before, after, In(std::ldexp(8.0, k)), method), kOk);
                       return y;
                     }});
  }
  for (const int32_t method :
       {kRunningIntegralTrapezoid, kRunningIntegralSimpson, kRunningIntegralThreeEighths, kRunningIntegralBoole}) {
    cases.push_back({"Integral90 " + std::to_string(method), 1, 1e-14, [=](int k, int) {
                       const Vector<> y = TimesPowerOfTwo(x, k);
                       EXPECT_EQ(Integral90(y, TimesPowerOfTwo(before, k), TimesPowerOfTwo(after, k), method, 0.25),
                                 kOk);
                       return y;
                     }});
    // An integral multiplies by the interval, hence degree 1 here and -1 for the derivative.
    cases.push_back({"Integral90 " + std::to_string(method) + " in dt", 1, 1e-14, [=](int k, int) {
                       const Vector<> y = x;
                       EXPECT_EQ(Integral90(y, before, after, method, std::ldexp(0.25, k)), kOk);
                       return y;
                     }});
  }

  // A pulse with ringing, whose levels, amplitude, slew rate, overshoot and preshoot scale, and whose times do not.
  Vector<> pulse(200);
  for (int32_t i = 0; i < pulse.size(); ++i) {
    // The pulse rises around 60.3 and falls more slowly around 60.3 + 80 = 140.3. Both centres lie
    // between samples, and a sine of 5% of the step is added.
    const double t = i - 60.3;
    pulse[i] = 1 / (1 + std::exp(-t / 3)) - 1 / (1 + std::exp(-(t - 80) / 4)) + 0.05 * std::sin(0.7 * i);
  }
  // A case has a single degree, so the ten results are split: six that scale with the samples and
  // four times that stay as they are.
  for (const bool times : {false, true}) {
    cases.push_back(
        {times ? "PulseParameters, times" : "PulseParameters, levels", times ? 0 : 1, 1e-13, [=](int k, int) {
           double r[kResults];
           ErrorCode error;
           PulseParameters(TimesPowerOfTwo(pulse, k), r, r + 1, r + 2, r + 3, r + 4, r + 5, r + 6, r + 7, r + 8, r + 9,
                           &error);
           EXPECT_EQ(error, kOk);
           return times ? Vector<>{r[kDelay], r[kWidth], r[kFall], r[kRise]}
                        : Vector<>{r[kTop], r[kBase], r[kAmplitude], r[kSlewRate], r[kOvershoot], r[kPreshoot]};
         }});
  }

  // The indices of the triggers do not change when the samples, the levels and the hystereses scale together.
  const Matrix<> block(2, 100);
  // One index runs through both rows, so the second channel continues the curve of the first.
  for (int32_t i = 0; i < block.size(); ++i) block[i] = std::sin(0.37 * i) + 0.1 * std::cos(2.1 * i);
  // Degree 0 and tolerance 0 ask for identical indices. A level that kept its scale while the
  // samples changed theirs would be crossed elsewhere or not at all.
  cases.push_back({"Triggerh_86", 0, 0, [=](int k, int) {
                     const Array<int32_t, 1> armed(2), slopes{kTriggerRising, kTriggerFalling}, indices, counts, found;
                     EXPECT_EQ(Triggerh_86(TimesPowerOfTwo(block, k), TimesPowerOfTwo(Vector<>{0.2, -0.3}, k), armed,
                                           TimesPowerOfTwo(Vector<>{0.1, 0.4}, k), slopes, 20, indices, counts, found),
                               kOk);
                     // An int32_t converts to double exactly, so the comparison loses nothing.
                     return Vector<>(std::vector<double>(indices.begin(), indices.end()));
                   }});
  return cases;
}

TEST(Scale, ConvolutionAndCorrelation) {
  // The list is a temporary that the range-based for keeps alive until the loop ends.
  for (const Homogeneous& c : OneDimensional()) Sweep(c);
  // Real and complex exports share one list, since a case no longer shows its element type once
  // PartsOf has flattened the result.
  std::vector<Homogeneous> cases;
  AddTwoDimensional<double>(&cases, Convolve_2DH, Correlation_2DH, "Convolve_2DH");
  AddTwoDimensional<Complex>(&cases, CxConvolve_2DH, CxCorrelation_2DH, "CxConvolve_2DH");
  for (const Homogeneous& c : cases) Sweep(c);
}

TEST(Scale, Deconvolution) {
  for (const Homogeneous& c : Deconvolutions()) Sweep(c);
}

TEST(Scale, DecimationAndResampling) {
  for (const Homogeneous& c : Rates()) Sweep(c);
}

TEST(Scale, DerivativesIntegralsPulsesAndTriggers) {
  for (const Homogeneous& c : Others()) Sweep(c);
}

}  // namespace
}  // namespace quern::test
