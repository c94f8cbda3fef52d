/*
 * Checks one- and two-dimensional Fourier transforms, and the power and cross spectra built on
 * them, against sums taken term by term or results known in closed form. Template helpers
 * transform several blocks of random data, compare them with the defining sums, then give the last
 * spectrum to the inverse and expect the input back. The calls keep their state in PlanCell slots
 * or, for the _IDP names, in an InstanceHolder that the local Instance releases at the end of its
 * scope. One slot or holder serves many lengths and both element types, so a call meets what the
 * one before it left there. Later tests work near the largest double and make allocations fail.
 */
#include "transform/fourier.h"

#include "transform/definitions.h"

namespace quern::test {
namespace {

// One site serves every length in turn, so its reservation is replaced again and again.
template <class T, class Site>
void ExpectFft(auto forward, auto inverse, Site site) {
  Random random;
  for (const int32_t n : {1, 2, 5, 6, 47, 64}) {
    const auto x = random.Values<T>(n);
    for (const int32_t shift : {0, 1}) {
      Vector<Complex> spectrum;
      // The whole input has to come last, because the spectrum it leaves is the one inverted
      // below. For n = 6 the blocks are start 5 with length 4 (one sample and three zeros), start
      // 2 with length 9 (four samples and five zeros), start 1 with length 3, and start 0 with
      // length 6.
      for (const auto& [start, length] : {std::pair{n - 1, 4}, {n / 3, n + 3}, {n / 4, (n + 1) / 2}, {0, n}}) {
        ASSERT_EQ(forward(x, spectrum, site, start, length, shift), kOk);
        EXPECT_TRUE(AllNear(spectrum, DftBySums(x, start, length, shift), kFftTolerance)) << n << ' ' << length;
      }
      Vector<T> restored;
      // The inverse is told no length, so it has to take n from the spectrum, and it must be given
      // the shift that the forward call used.
      ASSERT_EQ(inverse(spectrum, restored, site, shift), kOk);
      EXPECT_TRUE(AllNear(restored, x, kFftTolerance)) << n;
    }
  }
}

TEST(Fft, TransformsAnyBlockAndBack) {
  PlanCell* slot = nullptr;
  Instance instance;
  ExpectFft<double>(ReQXFFTH80, InvReQXFFTH80, &slot);
  ExpectFft<Complex>(CxQXFFTH80, InvCxQXFFTH80, &slot);
  ExpectFft<double>(ReQXFFTH80_IDP, InvReQXFFTH80_IDP, &instance.holder);
  ExpectFft<Complex>(CxQXFFTH80_IDP, InvCxQXFFTH80_IDP, &instance.holder);
  // Both sites have served six lengths and many blocks by now, yet a single cleanup may be
  // pending. The instance still holds its data here, as its destructor runs at the end of the
  // scope.
  EXPECT_EQ(HostPendingCleanups(), 1);
}

TEST(Fft, ShortFormsTakeAllOfTheInputAndBuildNothingTwice) {
  PlanCell* slot = nullptr;
  Vector<Complex> spectrum, z;
  Vector<> x;
  ASSERT_EQ(ReQXFFTH(Vector<>{1, 2, 3, 4}, spectrum, &slot), kOk);
  // Bin 1 is 1 - 2i - 3 + 4i = -2 + 2i, and bin 3 is its conjugate. The twiddles of length 4 are
  // ±1 and ±i, so the comparison can be exact.
  EXPECT_EQ(spectrum, (Vector<Complex>{10, {-2, 2}, -2, {-2, -2}}));
  // Taken after the first call, which had to set up length 4 at this slot. The two complex calls
  // below have the same length and slot, and the count must not move across them, although the
  // first call was a real one.
  const int64_t allocations = AllocationCount();
  ASSERT_EQ(InvCxQXFFTH(spectrum, z, &slot), kOk);
  EXPECT_EQ(z, (Vector<Complex>{1, 2, 3, 4}));
  // An i at index 1 gives i·(-i)^k in bin k, which runs through i, 1, -i, -1.
  ASSERT_EQ(CxQXFFTH(Vector<Complex>{0, {0, 1}, 0, 0}, z, &slot), kOk);
  EXPECT_EQ(z, (Vector<Complex>{{0, 1}, 1, {0, -1}, -1}));
  EXPECT_EQ(AllocationCount(), allocations);

  // The NaNs mark what the real inverse must not read: the imaginary parts of bins 0 and n/2,
  // which are zero for real data, and the bins above n/2, which are conjugates of those below. One
  // that was read would spread into the results.
  ASSERT_EQ(InvReQXFFTH(Vector<Complex>{{10, iDNaN}, {-2, 2}, {-2, iDNaN}, iDNaN}, x, &slot), kOk);
  EXPECT_EQ(x, (Vector<>{1, 2, 3, 4}));
}

TEST(Fft, HalfComplexFormsLeaveTheirInputAlone) {
  PlanCell* slot = nullptr;
  Instance instance;
  // Half-complex order: the real parts of bins 0 to n/2, then the imaginary parts from the highest
  // bin down to 1. Here that is 10, -2, -2 and the 2 of bin 1 = -2 + 2i.
  const Vector<> x{1, 2, 3, 4}, spectrum{10, -2, -2, 2};
  Vector<> out[4];
  EXPECT_EQ(ReQXFFTHCH(x, out[0], &slot), kOk);
  EXPECT_EQ(ReQXFFTHCH_IDP(x, out[1], instance), kOk);
  EXPECT_EQ(InvReQXFFTHCH(spectrum, out[2], &slot), kOk);
  EXPECT_EQ(InvReQXFFTHCH_IDP(spectrum, out[3], instance), kOk);
  // Being const does not protect the elements of a Vector, as other tests here fill const ones.
  // Comparing with x and spectrum after all four calls would show a call that had used its input
  // as work space.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], i < 2 ? spectrum : x);
}

TEST(Fft, InvertsASpectrumInTwoHalves) {
  // The real parts stand at 0 to n/2 of re, and the imaginary part of bin 3 at index 3 of im: -2,
  // the opposite of bin 1. The NaNs fill the places that must not be read, and the result replaces
  // re.
  Vector<> re{10, -2, -2, iDNaN}, im{iDNaN, iDNaN, iDNaN, -2};
  ASSERT_EQ(InvReFFTHalfComplex(re.data(), im.data(), 4), kOk);
  EXPECT_EQ(re, (Vector<>{1, 2, 3, 4}));
}

TEST(Fft, RefusesABlockOutsideTheInput) {
  // The rows also fix the order of the checks. Empty input wins over a length of 0 in the first
  // row, and a start of 3 in three samples wins over a length of 0 in the second.
  const struct {
    int32_t n, start, length;
    ErrorCode code;
  } cases[] = {{0, 0, 0, kErrEmptyInput},
               {3, 3, 0, kErrIndexOutOfRange},
               {3, -1, 3, kErrIndexOutOfRange},
               {3, 0, 0, kErrTransformLength},
               {3, 0, 3, kHostInjectedFailure}};
  PlanCell* slot = nullptr;
  for (const auto& bad : cases) {
    // Starts with two elements, so that finding it emptied shows that the failing call cleared it.
    Vector<Complex> out(2);
    // Set on each pass, so that it is on for the last row alone, whose arguments are valid and
    // which can fail in no other way.
    HostFailResize(bad.code == kHostInjectedFailure);
    EXPECT_EQ(ReQXFFTH80(Vector<>(bad.n), out, &slot, bad.start, bad.length, 0), bad.code);
    EXPECT_TRUE(out.emptied());
  }
}

// The two-dimensional DFT of a block as a double sum, with row and column factors multiplied.
// Index i runs along the rows, so i / cols is the row and i % cols the column. The inner limits
// stop at the edge of x, which makes the samples beyond it count as zeros.
template <class T>
Matrix<Complex> Dft2DBySums(const Matrix<T>& x, int32_t start_row, int32_t start_col, int32_t rows, int32_t cols,
                            bool centred) {
  Matrix<Complex> spectrum(rows, cols);
  for (int32_t i = 0; i < rows * cols; ++i) {
    // Centred, 5 rows have the frequencies 3, 4, 0, 1, 2, where 3 and 4 stand for -2 and -1. The
    // 64-bit type keeps the products with r and c from being formed in 32 bits.
    const int64_t down = Frequency(i / cols, rows, centred), across = Frequency(i % cols, cols, centred);
    for (int32_t r = 0; r < std::min(rows, x.rows() - start_row); ++r) {
      for (int32_t c = 0; c < std::min(cols, x.cols() - start_col); ++c) {
        spectrum[i] += x(start_row + r, start_col + c) * Root(r * down, rows) * Root(c * across, cols);
      }
    }
  }
  return spectrum;
}

// The site is a pack because the plain forms take two slots and the _IDP forms one holder.
template <class T>
void ExpectFft2D(auto forward, auto inverse, auto... site) {
  Random random;
  for (const auto& [rows, cols] : {std::pair{1, 1}, {1, 4}, {2, 1}, {4, 6}, {5, 4}, {4, 5}, {3, 19}}) {
    const auto x = random.Values<T>(rows, cols);
    for (const int32_t shift : {0, 1}) {
      Matrix<Complex> spectrum;
      // Rows and columns are swapped on purpose, so that the block differs in shape from the
      // input. For 4 by 6 it is 6 by 4 from (2, 2): two rows of samples and four of zeros.
      ASSERT_EQ(forward(x, rows / 2, cols / 3, cols, rows, shift, spectrum, site...), kOk);
      EXPECT_TRUE(AllNear(spectrum, Dft2DBySums(x, rows / 2, cols / 3, cols, rows, shift), kFftTolerance)) << x;
      ASSERT_EQ(forward(x, 0, 0, rows, cols, shift, spectrum, site...), kOk);
      EXPECT_TRUE(AllNear(spectrum, Dft2DBySums(x, 0, 0, rows, cols, shift), kFftTolerance)) << x;

      // For real data the rows of negative frequency follow from the others by conjugate symmetry,
      // so the inverse must do without them. Uncentred, 4 rows lose row 3; centred, their
      // frequencies are 2, 3, 0, 1 and row 1 goes. Row frequency rows/2 stays, and complex input
      // skips the loop.
      for (int32_t r = 0; r < rows && !kIsComplex<T>; ++r) {
        if (Frequency(r, rows, shift) > rows / 2) std::fill_n(&spectrum(r, 0), cols, iDNaN);
      }
      Matrix<T> restored;
      ASSERT_EQ(inverse(spectrum, shift, restored, site...), kOk);
      EXPECT_TRUE(AllNear(restored, x, kFftTolerance));
    }
  }
}

TEST(Fft2D, TransformsAnyBlockAndBack) {
  PlanCell* slots[2] = {};
  Instance instance;
  ExpectFft2D<double>(ReFFT2D_H, ReInvFFT2D_H, &slots[0], &slots[1]);
  ExpectFft2D<Complex>(CxFFT2D_H, CxInvFFT2D_H, &slots[0], &slots[1]);
  ExpectFft2D<double>(ReFFT2D_H_IDP, ReInvFFT2D_H_IDP, &instance.holder);
  ExpectFft2D<Complex>(CxFFT2D_H_IDP, CxInvFFT2D_H_IDP, &instance.holder);
}

TEST(Fft2D, ChecksANegativeStartLast) {
  Instance instance;
  const Matrix<> x(2, 3);
  Matrix<Complex> out(1, 1);
  EXPECT_EQ(ReFFT2D_H_IDP(x, -1, 0, 2, 2, 0, out, instance), kErrIndexOutOfRange);
  EXPECT_TRUE(out.emptied());
  // With no rows asked for, the size error wins over the start of -1, but in the next call a start
  // column of 3 in three columns wins over the size error. So the order is: start past the end,
  // sizes, negative start.
  EXPECT_EQ(ReFFT2D_H_IDP(x, -1, 0, 0, 2, 0, out, instance), kErrInconsistentSizes);
  EXPECT_EQ(ReFFT2D_H_IDP(x, 0, 3, 0, 2, 0, out, instance), kErrIndexOutOfRange);
}

// The module's own transform of an impulse of 1e305 is 1e305 in every bin, whose inverse adds up n of them before it
// divides by n.
TEST(Fft, InvertsSpectraNearTheTopOfTheRange) {
  constexpr double kHeight = 1e305;
  PlanCell* slot = nullptr;
  PlanCell* slots[2] = {};
  Instance instance;
  // Either length makes the plain sum overflow: 4096 · 1e305 is 4.1e308 and 2879 · 1e305 is
  // 2.9e308, against a largest double of about 1.8e308. The first is a power of two, the second a
  // prime.
  for (const int32_t n : {4096, 2879}) {
    const Vector<Complex> impulse(n), flat, out;
    impulse[0] = kHeight;
    ASSERT_EQ(CxQXFFTH(impulse, flat, &slot), kOk);
    ASSERT_TRUE(AllNear(flat, Vector<Complex>(std::vector<Complex>(n, kHeight)), 1e-15 * kHeight));
    // Centring permutes equal bins, so the same flat spectrum is valid input for both values of
    // shift.
    for (const int32_t shift : {0, 1}) {
      ASSERT_EQ(InvCxQXFFTH80(flat, out, &slot, shift), kOk);
      EXPECT_TRUE(AllNear(out, impulse, 1e-12 * kHeight)) << n;
      ASSERT_EQ(InvCxQXFFTH80_IDP(flat, out, instance, shift), kOk);
      EXPECT_TRUE(AllNear(out, impulse, 1e-12 * kHeight)) << n;
    }
    ASSERT_EQ(InvCxQXFFTH(flat, out, &slot), kOk);
    EXPECT_TRUE(AllNear(out, impulse, 1e-12 * kHeight)) << n;
  }

  const Matrix<Complex> impulse(2, 4096), flat, out;
  const Matrix<> real_impulse(2, 4096), real_out;
  impulse[0] = real_impulse[0] = kHeight;
  ASSERT_EQ(CxFFT2D_H(impulse, 0, 0, 2, 4096, 0, flat, &slots[0], &slots[1]), kOk);
  for (const Complex bin : flat) ASSERT_TRUE(Close(bin, kHeight, 1e-15 * kHeight));
  ASSERT_EQ(CxInvFFT2D_H(flat, 0, out, &slots[0], &slots[1]), kOk);
  EXPECT_TRUE(AllNear(out, impulse, 1e-12 * kHeight));
  ASSERT_EQ(CxInvFFT2D_H_IDP(flat, 0, out, instance), kOk);
  EXPECT_TRUE(AllNear(out, impulse, 1e-12 * kHeight));
  // The flat spectrum is real and equal everywhere, hence conjugate symmetric, so the real inverse
  // can take it too.
  ASSERT_EQ(ReInvFFT2D_H(flat, 0, real_out, &slots[0], &slots[1]), kOk);
  EXPECT_TRUE(AllNear(real_out, real_impulse, 1e-12 * kHeight));
  ASSERT_EQ(ReInvFFT2D_H_IDP(flat, 0, real_out, instance), kOk);
  EXPECT_TRUE(AllNear(real_out, real_impulse, 1e-12 * kHeight));
}

// Results below the largest double, which the kernels of 29 and 43 reach through larger sums of their own: a tone of
// one bin, and alternating signs, whose spectrum is 2c/(1 + e^(-2πik/n)) for odd n, and that spectrum inverted.
TEST(Fft, KeepsResultsNearTheTopFinite) {
  constexpr double kTop = 1.7e308;
  PlanCell* slot = nullptr;
  PlanCell* slots[2] = {};
  Instance instance;
  for (const int32_t n : {29, 43}) {
    // With this height n terms in phase add up to kTop, just under the largest double.
    const double c = kTop / n;
    const Vector<Complex> tone(n), tone_spectrum(n), alternating_spectrum(n), out;
    const Vector<> alternating(n), half_complex(n), real_out;
    const Matrix<Complex> tones(1, n), tones_spectrum(1, n), out_2d;
    for (int32_t j = 0; j < n; ++j) {
      // The conjugate of Root turns the tone forwards, which puts all of it in bin 1 as n·c =
      // kTop.
      tones[j] = tone[j] = c * Conj(Root(j, n));
      alternating[j] = j % 2 == 0 ? c : -c;
      // The closed form needs an odd n: for an even one the denominator is 0 at n/2. Bin 0 is c,
      // and the largest, next to the middle, is c/sin(π/(2n)), some 1.08e308 for both lengths.
      alternating_spectrum[j] = 2 * c / (1 + Root(j, n));
    }
    tones_spectrum[1] = tone_spectrum[1] = kTop;
    for (int32_t k = 0; k < n; ++k) {
      half_complex[k] = k <= n / 2 ? alternating_spectrum[k].re : alternating_spectrum[n - k].im;
    }
    ASSERT_EQ(CxQXFFTH(tone, out, &slot), kOk);
    EXPECT_TRUE(AllNear(out, tone_spectrum, 1e-12 * kTop)) << n;
    ASSERT_EQ(CxQXFFTH80_IDP(tone, out, instance, 0, n, 0), kOk);
    EXPECT_TRUE(AllNear(out, tone_spectrum, 1e-12 * kTop)) << n;
    // With decimation 1, length n, shift 0 and n values, this is the plain DFT.
    ASSERT_EQ(CxDZTH(tone, 1, n, 0, n, out, &slot), kOk);
    EXPECT_TRUE(AllNear(out, tone_spectrum, 1e-12 * kTop)) << n;
    ASSERT_EQ(CxFFT2D_H(tones, 0, 0, 1, n, 0, out_2d, &slots[0], &slots[1]), kOk);
    EXPECT_TRUE(AllNear(out_2d, tones_spectrum, 1e-12 * kTop)) << n;
    ASSERT_EQ(ReQXFFTH(alternating, out, &slot), kOk);
    EXPECT_TRUE(AllNear(out, alternating_spectrum, 1e-12 * kTop)) << n;
    ASSERT_EQ(ReQXFFTHCH(alternating, real_out, &slot), kOk);
    EXPECT_TRUE(AllNear(real_out, half_complex, 1e-12 * kTop)) << n;

    // And back from 1.6 times that spectrum, whose largest bin is 1.73e308 at n = 43: the real inverse divides by n
    // first, but some kernels still hold larger sums than their results.
    const Vector<> larger(n);
    // The samples go to a new vector while both forms of the spectrum are scaled in place, so the
    // forward checks above have to come first.
    for (int32_t j = 0; j < n; ++j) {
      larger[j] = 1.6 * alternating[j];
      alternating_spectrum[j] = 1.6 * alternating_spectrum[j];
      half_complex[j] = 1.6 * half_complex[j];
    }
    ASSERT_EQ(InvReQXFFTH(alternating_spectrum, real_out, &slot), kOk);
    EXPECT_TRUE(AllNear(real_out, larger, 1e-12 * c)) << n;
    ASSERT_EQ(InvReQXFFTHCH(half_complex, real_out, &slot), kOk);
    EXPECT_TRUE(AllNear(real_out, larger, 1e-12 * c)) << n;
    const Vector<> re(n), im(n);
    // The upper half of half_complex holds the imaginary parts of bins n - k. Bin k is the
    // conjugate of that bin, hence the minus sign.
    for (int32_t k = 0; k < n; ++k) (k <= n / 2 ? re : im)[k] = k <= n / 2 ? half_complex[k] : -half_complex[k];
    ASSERT_EQ(InvReFFTHalfComplex(re.data(), im.data(), n), kOk);
    EXPECT_TRUE(AllNear(re, larger, 1e-12 * c)) << n;
  }
}

template <class T>
void ExpectSpectra(auto power, auto cross, auto site) {
  Random random;
  for (const int32_t n : {1, 2, 7, 12}) {
    const auto x = random.Values<T>(n), y = random.Values<T>(n);
    const Vector<Complex> x_bins = DftBySums(x), y_bins = DftBySums(y), expected_cross(n), cross_spectrum;
    const Vector<> expected_power(n), power_spectrum(n);
    for (int32_t k = 0; k < n; ++k) {
      expected_power[k] = AbsSquared(x_bins[k]) / (n * n);
      expected_cross[k] = Conj(x_bins[k]) * y_bins[k] / (n * n);
    }
    // The real form works in place on one vector and the complex form writes to a second, so the
    // calls differ in their arguments and the choice has to be made at compile time.
    if constexpr (kIsComplex<T>) {
      ASSERT_EQ(power(x, power_spectrum, site), kOk);
    } else {
      std::copy(x.begin(), x.end(), power_spectrum.begin());
      ASSERT_EQ(power(power_spectrum, site), kOk);
    }
    EXPECT_TRUE(AllNear(power_spectrum, expected_power, kFftTolerance));
    ASSERT_EQ(cross(x, y, cross_spectrum, site), kOk);
    EXPECT_TRUE(AllNear(cross_spectrum, expected_cross, kFftTolerance));
    EXPECT_EQ(cross(x, Vector<T>(n + 1), cross_spectrum, site), kErrLengthMismatch);
    EXPECT_TRUE(cross_spectrum.emptied());
  }
}

TEST(Spectra, AreTwoSidedAndConjugateTheFirstInput) {
  PlanCell* slot = nullptr;
  Instance instance;
  ExpectSpectra<double>(SpectrumH, CrossSpectrumH, &slot);
  ExpectSpectra<Complex>(CxSpectrumH, CxCrossSpectrumH, &slot);
  ExpectSpectra<double>(SpectrumH_IDP, CrossSpectrumH_IDP, &instance.holder);
  ExpectSpectra<Complex>(CxSpectrumH_IDP, CxCrossSpectrumH_IDP, &instance.holder);
}

// |X|² of a tone overflows long before |X|²/n² does.
TEST(Spectra, SquareEachBinAfterItsScale) {
  constexpr int32_t kLength = 65536, kBin = 5;
  // A cosine puts half its amplitude in each of two bins, so each has the power (A/2)². Unscaled,
  // a bin is 1e152 · 32768 = 3.3e156, whose square overflows, while the result is 2.5e303.
  constexpr double kAmplitude = 1e152, kPower = kAmplitude * kAmplitude / 4;
  PlanCell* slot = nullptr;
  Instance instance;
  const Vector<> x(kLength), expected(kLength);
  const Vector<Complex> z(kLength), expected_cross(kLength);
  for (int32_t j = 0; j < kLength; ++j) z[j] = x[j] = kAmplitude * Root(kBin * j, kLength).re;
  expected_cross[kBin] = expected_cross[kLength - kBin] = expected[kBin] = expected[kLength - kBin] = kPower;

  for (const bool idp : {false, true}) {
    // A copy, because SpectrumH overwrites its argument and x is still needed for the cross
    // spectra.
    const Vector<> power = x, cx_power;
    const Vector<Complex> cross, cx_cross;
    ASSERT_EQ(idp ? SpectrumH_IDP(power, instance) : SpectrumH(power, &slot), kOk);
    ASSERT_EQ(idp ? CxSpectrumH_IDP(z, cx_power, instance) : CxSpectrumH(z, cx_power, &slot), kOk);
    ASSERT_EQ(idp ? CrossSpectrumH_IDP(x, x, cross, instance) : CrossSpectrumH(x, x, cross, &slot), kOk);
    ASSERT_EQ(idp ? CxCrossSpectrumH_IDP(z, z, cx_cross, instance) : CxCrossSpectrumH(z, z, cx_cross, &slot), kOk);
    EXPECT_TRUE(AllNear(power, expected, 1e-12 * kPower));
    EXPECT_TRUE(AllNear(cx_power, expected, 1e-12 * kPower));
    EXPECT_TRUE(AllNear(cross, expected_cross, 1e-12 * kPower));
    EXPECT_TRUE(AllNear(cx_cross, expected_cross, 1e-12 * kPower));
  }
}

// Fails each allocation of transform(), which must report that and empty `out`.
template <class T>
void ExpectFailuresPassedOn(Vector<T>& out, auto transform) {
  const Vector<T> before = out;
  ASSERT_EQ(transform(), kOk);  // Reserves the table.
  const int64_t start = AllocationCount();
  ASSERT_EQ(transform(), kOk);
  // The count comes from a second run, with the table already reserved, so it matches the runs in
  // the loop, and each nth from 1 up to it names an allocation that does take place.
  const int64_t allocations = AllocationCount() - start;
  ASSERT_GE(allocations, 2);  // The core has at most one of its own.
  for (int32_t nth = 1; nth <= allocations; ++nth) {
    // Each failure empties the vector, which for the in-place transforms is also the input, so it
    // is restored first.
    out = before;
    FailAllocation(nth);
    EXPECT_EQ(transform(), kErrOutOfMemory) << nth;
    EXPECT_EQ(FailAllocation(0), 0);
    EXPECT_TRUE(out.emptied());
  }
}

TEST(Spectra, PassOnAFailureOfTheEngine) {
  constexpr int32_t kPrime = 101;  // Its transforms need memory.
  PlanCell* slot = nullptr;
  for (const auto in_place : {SpectrumH, FHTH, InvFHTH, FastHilbertTransformH, InvFastHilbertTransformH}) {
    Vector<> x(kPrime);
    // The lambda captures x by reference, so it transforms the very vector that the helper
    // restores and inspects.
    ExpectFailuresPassedOn(x, [&] { return in_place(x, &slot); });
  }
  const Vector<> x(kPrime);
  const Vector<Complex> z(kPrime);
  Vector<> power(kPrime);
  Vector<Complex> cross(kPrime), complex_cross(kPrime);
  ExpectFailuresPassedOn(power, [&] { return CxSpectrumH(z, power, &slot); });
  ExpectFailuresPassedOn(cross, [&] { return CrossSpectrumH(x, x, cross, &slot); });
  ExpectFailuresPassedOn(complex_cross, [&] { return CxCrossSpectrumH(z, z, complex_cross, &slot); });
}

}  // namespace
}  // namespace quern::test
