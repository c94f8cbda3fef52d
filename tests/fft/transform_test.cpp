/*
 * Checks the FFT in both directions against spectra computed independently in long double, over
 * many lengths, factors and memory layouts. CheckLength takes the spectrum of a random signal from
 * ExactDft, lays signal or spectrum out in a Strided array, transforms it and measures the
 * relative error against the other. HalfComplex derives the packed spectrum of the real parts from
 * the same DFT. The remaining tests use impulses where the exact sum costs too much, and check
 * refusals, failed allocations, spectrum packing and smooth lengths.
 */
#include <algorithm>
#include <complex>
#include <numbers>
#include <vector>

#include "fft/fft.h"
#include "support/test.h"

namespace quern::test {
namespace {

using Exact = std::complex<long double>;

// The DFT in long double: the defining sum for a prime length, and Cooley and Tukey's split by the smallest factor
// otherwise. `roots` are those of a multiple of n.
void ExactDft(const Complex* x, size_t stride, size_t n, const std::vector<Exact>& roots, Exact* out) {
  if (n == 1) {
    *out = {x->re, x->im};
    return;
  }
  size_t f = 2;
  while (n % f != 0) ++f;
  const size_t m = n / f;
  // The f interleaved subsequences go to consecutive blocks of m outputs. The stride grows as n
  // shrinks, so stride·n stays the length of the whole transform and roots[r * stride] is the n-th
  // root to the power r.
  for (size_t j = 0; j < f; ++j) ExactDft(x + j * stride, stride * f, m, roots, out + j * m);
  std::vector<Exact> column(f);
  for (size_t k = 0; k < m; ++k) {
    // The loop below overwrites the very f places that it sums, so they are copied first.
    for (size_t j = 0; j < f; ++j) column[j] = out[j * m + k];
    for (size_t q = k; q < n; q += m) {
      Exact sum = column[0];
      // r is j·q modulo n, built by addition: with n = 6, f = 2 and q = 4 the second term takes
      // root 4.
      for (size_t j = 1, r = q; j < f; ++j, r = (r + q) % n) sum += column[j] * roots[r * stride];
      out[q] = sum;
    }
  }
}

std::vector<Complex> ExactDft(const std::vector<Complex>& x) {
  const size_t n = x.size();
  std::vector<Exact> roots(n), exact(n);
  for (size_t k = 0; k < n; ++k) roots[k] = std::polar(1.0L, -2 * std::numbers::pi_v<long double> * k / n);
  ExactDft(x.data(), 1, n, roots, exact.data());
  std::vector<Complex> spectrum;
  for (const Exact& z : exact) spectrum.emplace_back(z.real(), z.imag());
  return spectrum;
}

// The spectrum of the real parts of x, in the half-complex layout, from the spectrum of x.
std::vector<Complex> HalfComplex(const std::vector<Complex>& spectrum) {
  const size_t n = spectrum.size();
  std::vector<Complex> packed(n);
  for (size_t k = 0; k < n; ++k) {
    // Averaging a bin with the conjugate of its mirror image leaves the part that belongs to the
    // real input; the modulo pairs bin 0 with itself.
    const Complex z = (spectrum[k] + Conj(spectrum[(n - k) % n])) * 0.5;
    // For n = 5, places 0 to 2 hold the real parts of bins 0 to 2, place 3 the imaginary part of
    // bin 2 and place 4 that of bin 1. The minus is there because bin k is the conjugate of bin n
    // - k.
    packed[k] = 2 * k <= n ? z.re : -z.im;
  }
  return packed;
}

std::vector<Complex> RandomSignal(int32_t n) {
  const Vector<Complex> x = Random(n).Values<Complex>(n);
  return {x.begin(), x.end()};
}

std::vector<Complex> RealParts(std::vector<Complex> x) {
  for (Complex& z : x) z.im = 0;
  return x;
}

enum class Storage { kReal, kInterleaved, kSplit };

// A strided array that ends with its last element, and has NaN in the gaps to spoil whatever reads them.
class Strided {
 public:
  // Strides count doubles, and to_im_ is the distance from a real part to its imaginary part, 0
  // when there is none. Split storage with n = 3 and stride 2 has to_im_ = 6 and 11 elements, the
  // last of them the imaginary part at 6 + 4.
  Strided(int32_t n, Storage storage, int32_t stride)
      : n_(n),
        stride_(stride),
        to_im_(storage == Storage::kSplit ? n * stride : storage == Storage::kInterleaved),
        data_((n - 1) * stride + to_im_ + 1, iDNaN) {}

  Strided(const std::vector<Complex>& x, Storage storage, int32_t stride) : Strided(x.size(), storage, stride) {
    for (int32_t k = 0; k < n_; ++k) {
      // The imaginary part goes first because in real storage both share one place, and the real
      // part has to win.
      im()[k * stride_] = x[k].im;
      re()[k * stride_] = x[k].re;
    }
  }

  double* re() { return data_.data(); }
  double* im() { return data_.data() + to_im_; }

  // In the Euclidean norm; infinite if a gap has been written.
  double RelativeError(const std::vector<Complex>& expected) {
    // Only NaN differs from itself, so this counts the numbers; an output left unwritten or
    // computed as NaN makes the count wrong too.
    if (std::count_if(data_.begin(), data_.end(), [](double x) { return x == x; }) != (to_im_ ? 2 : 1) * n_) {
      return iDInf;
    }
    double error = 0, norm = 0;
    for (int32_t k = 0; k < n_; ++k) {
      error += AbsSquared(Complex(re()[k * stride_], to_im_ ? im()[k * stride_] : 0) - expected[k]);
      norm += AbsSquared(expected[k]);
    }
    return std::sqrt(error / norm);
  }

 private:
  // data_ is sized from to_im_, so it has to be declared after it.
  int32_t n_, stride_, to_im_;
  std::vector<double> data_;
};

double Tolerance(int32_t n) {
  for (const int32_t prime : {2, 3, 5}) {
    while (n % prime == 0) n /= prime;
  }
  return n == 1 ? 2e-15 : 1e-13;
}

struct Layout {
  Storage storage;
  int32_t is, os;
};

// Forward and inverse, each from exact data.
void CheckLength(int32_t n, const std::vector<Layout>& layouts) {
  const PlanReference plan(n);
  ASSERT_TRUE(plan);
  const std::vector<Complex> complex_signal = RandomSignal(n), complex_spectrum = ExactDft(complex_signal);
  const std::vector<Complex> real_signal = RealParts(complex_signal), real_spectrum = HalfComplex(complex_spectrum);
  for (const auto& [storage, is, os] : layouts) {
    SCOPED_TRACE(testing::Message() << "n " << n << ", storage " << static_cast<int>(storage) << ", " << is << " to "
                                    << os);
    const bool real = storage == Storage::kReal;
    const std::vector<Complex>& signal = real ? real_signal : complex_signal;
    const std::vector<Complex>& spectrum = real ? real_spectrum : complex_spectrum;

    Strided in(signal, storage, is), out(n, storage, os);
    EXPECT_EQ(real ? r2hc_fft(plan, in.re(), out.re(), is, os, n)
                   : c2c_fft(plan, in.re(), in.im(), out.re(), out.im(), is, os, n),
              kOk);
    EXPECT_LE(out.RelativeError(spectrum), Tolerance(n));

    in = Strided(spectrum, storage, is), out = Strided(n, storage, os);
    EXPECT_EQ(real ? hc2r_fft(plan, in.re(), out.re(), is, os, n)
                   : c2c_ifft(plan, in.re(), in.im(), out.re(), out.im(), is, os, n),
              kOk);
    // The result is compared with the signal itself, so the inverse has to include the division by
    // n.
    EXPECT_LE(out.RelativeError(signal), Tolerance(n));
  }
}

const std::vector<Layout> kDense = {{Storage::kReal, 1, 1}, {Storage::kInterleaved, 2, 2}};
const std::vector<Layout> kEveryLayout = {{Storage::kReal, 1, 1},        {Storage::kReal, 3, 2},
                                          {Storage::kInterleaved, 2, 2}, {Storage::kInterleaved, 6, 3},
                                          {Storage::kSplit, 1, 1},       {Storage::kSplit, 2, 3}};

TEST(Fft, EveryShortLength) {
  for (int32_t n = 1; n <= 300; ++n) CheckLength(n, kEveryLayout);
}

// The factors ascend, so a radix has a twiddle pass only before one that is at least as large.
TEST(Fft, EveryRadixAsTwiddlePass) {
  for (const int32_t radix :
       {2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 23, 29, 31, 32, 37, 41, 43, 47, 53}) {
    CheckLength(radix * 53, kEveryLayout);
    // Beyond 32 the radix would be the larger factor and come last, with no twiddle pass to test.
    if (radix <= 32) CheckLength(radix * 32, kEveryLayout);
  }
}

TEST(Fft, LongLengths) {
  // Among them a generic and a Rader twiddle pass over many columns, and two Rader stages in one plan.
  for (const int32_t n : {1000, 1081, 4096, 5618, 6561, 15625, 48000}) CheckLength(n, kDense);
}

// Too long for the defining sum, but the spectrum of a few impulses is known. The products modulo 65537 need 64 bits,
// and 2879 nests Rader stages six deep.
TEST(Fft, ImpulsesAtAMillionPointsAndAtLargePrimes) {
  // 2879 leads through 1439, 719, 359, 179 and 89, each number one more than twice the next.
  for (const auto& [n, tolerance] : {std::pair(1 << 20, 2e-15), {65537, 2e-15}, {2879, 1e-13}}) {
    std::vector<Complex> signal(n, 0), spectrum(n, 0);
    for (const int64_t at : {1234, n - 2}) {
      signal[at] = 1;
      // The remainder lies between -n/2 and n/2, which keeps the angle within ±π; the position is
      // 64 bits wide because its product with k passes 2^31.
      for (int32_t k = 0; k < n; ++k) spectrum[k] += Polar(1, -2 * kPi * std::remainder(at * k % n, n) / n);
    }
    const PlanReference plan(n);
    Strided in(signal, Storage::kInterleaved, 2), out(n, Storage::kInterleaved, 2), packed(n, Storage::kReal, 1);
    EXPECT_EQ(c2c_fft(plan, in.re(), in.im(), out.re(), out.im(), 2, 2, n), kOk);
    EXPECT_LE(out.RelativeError(spectrum), tolerance) << n;
    EXPECT_EQ(r2hc_fft(plan, in.re(), packed.re(), 2, 1, n), kOk);
    EXPECT_LE(packed.RelativeError(HalfComplex(spectrum)), tolerance) << n;
  }
}

TEST(Fft, RefusesATableOfAnotherLength) {
  const PlanReference plan(3);
  std::vector<double> in(8, 1), out(8, 2);
  EXPECT_EQ(c2c_fft(plan, &in[0], &in[1], &out[0], &out[1], 2, 2, 4), kErrPlanLength);
  EXPECT_EQ(c2c_ifft(plan, &in[0], &in[1], &out[0], &out[1], 2, 2, 4), kErrPlanLength);
  EXPECT_EQ(r2hc_fft(plan, &in[0], &out[0], 1, 1, 4), kErrInternal);
  EXPECT_EQ(hc2r_fft(plan, &in[0], &out[0], 1, 1, 4), kErrInternal);
  EXPECT_EQ(in, std::vector<double>(8, 1));
  EXPECT_EQ(out, std::vector<double>(8, 2));
}

// 107 - 1 = 2·53, so the transforms inside its Rader stage need memory too. Codelets need none.
TEST(Fft, ReportsEveryWorkspaceThatItCannotGet) {
  for (const int32_t n : {43 * 32 * 10, 107, 2 * 23 * 47, 53 * 59}) {
    const PlanReference plan(n);
    std::vector<double> in(2 * n), out(2 * n);
    for (const bool real : {false, true}) {
      int32_t failures = 0;
      for (;; ++failures) {
        // The failure moves on by one allocation each time, until a run finishes without meeting
        // it.
        FailAllocation(failures + 1);
        const ErrorCode status =
            real ? hc2r_fft(plan, &in[0], &out[0], 1, 1, n) : c2c_ifft(plan, &in[0], &in[1], &out[0], &out[1], 2, 2, n);
        const bool failed = FailAllocation(0) == 0;
        EXPECT_EQ(status, failed ? kErrOutOfMemory : kOk) << n;
        if (!failed) break;
      }
      // A length made of codelet factors alone, such as 43·32·10, is its own next smooth length,
      // and only then may the count be 0.
      EXPECT_EQ(failures == 0, next_smooth_length(n) == n) << n;
    }
  }
}

TEST(SpectrumLayout, ExpandsAndPacksTheSpectrumOfReals) {
  for (int32_t n = 1; n <= 12; ++n) {
    std::vector<Complex> spectrum = ExactDft(RealParts(RandomSignal(n)));
    const std::vector<Complex> packed = HalfComplex(spectrum);
    for (const bool centred : {false, true}) {
      // Moves frequency zero to place n / 2: for n = 5 the order becomes 3, 4, 0, 1, 2.
      if (centred) std::rotate(spectrum.begin(), spectrum.end() - n / 2, spectrum.end());
      Strided whole(packed, Storage::kInterleaved, 2), again(n, Storage::kReal, 1);
      // The packed input occupies only the real places, and NaN in the others shows up if the
      // expansion reads them.
      for (int32_t k = 0; k < n; ++k) whole.im()[2 * k] = iDNaN;
      hc_to_complex(whole.re(), n, centred);
      EXPECT_LE(whole.RelativeError(spectrum), 1e-15) << n;
      complex_to_hc(whole.re(), n, centred, again.re());
      EXPECT_EQ(again.RelativeError(packed), 0) << n;
    }
  }
}

TEST(NextSmoothLength, SkipsThePrimesWithoutCodelets) {
  // 1021 goes to 1023 = 3·11·31, because 1022 contains 73. The largest int32_t is its own answer
  // although it is prime, since nothing above it fits.
  const int32_t cases[][2] = {{kMinInt32, 1},
                              {0, 1},
                              {1, 1},
                              {23, 24},
                              {43, 43},
                              {46, 48},
                              {53, 54},
                              {1021, 1023},
                              {4097, 4100},
                              {2147481599, 2147481600},
                              {kMaxInt32, kMaxInt32}};
  for (const auto& [n, smooth] : cases) EXPECT_EQ(next_smooth_length(n), smooth) << n;
}

}  // namespace
}  // namespace quern::test
