#include "transform/chirp.h"

#include <complex>

#include "transform/definitions.h"

namespace quern::test {
namespace {

const Complex kOne = 1;

// By Horner's rule in 1/z.
template <class T>
Vector<Complex> ZTransform(const Vector<T>& x, Complex a, Complex w, int32_t count) {
  Vector<Complex> values(count);
  Complex node = kOne / a;
  for (int32_t k = 0; k < count; ++k, node *= w) {
    for (int32_t j = x.size() - 1; j >= 0; --j) values[k] = values[k] * node + x[j];
  }
  return values;
}

TEST(ChirpZ, EvaluatesOnASpiralByEitherAlgorithm) {
  const Complex a = Polar(1.01, 0.3), w = Polar(1.0002, -0.11);
  const Vector<> x = Random().Values(70);
  const auto z = Random().Values<Complex>(70);
  const Vector<Complex> out;
  for (const uint32_t algorithm : {kChirpZDirect, kChirpZConvolution}) {
    for (const int32_t count : {0, 1, 90}) {
      ASSERT_EQ(ChirpZT_head(x, &a, &w, count, algorithm, out), kOk);
      EXPECT_TRUE(AllNear(out, ZTransform(x, a, w, count ? count : 70), 1e-10));
      ASSERT_EQ(CxChirpZT_head(z, &a, &w, count, algorithm, out), kOk);
      EXPECT_TRUE(AllNear(out, ZTransform(z, a, w, count ? count : 70), 1e-10));
    }
  }
}

TEST(ChirpZ, SurvivesPowersThatUnderflow) {
  const Vector<Complex> out;
  ASSERT_EQ(ChirpZT_head(Vector<>(std::vector(8000, 1.0)), In(Complex(1.1)), &kOne, 1, kChirpZDirect, out), kOk);
  EXPECT_TRUE(Close(out[0], 11, 1e-13));
}

TEST(ChirpZ, SurvivesExponentsBeyond32Bits) {
  constexpr int32_t kLength = 50000;
  const Vector<> x(kLength);
  x[kLength - 1] = 1;
  const Vector<Complex> out, expected(kLength);
  for (int32_t k = 0; k < kLength; ++k) expected[k] = Conj(Root(k, kLength));
  ASSERT_EQ(ChirpZT_head(x, &kOne, In(Root(1, kLength)), 0, kChirpZConvolution, out), kOk);
  EXPECT_TRUE(AllNear(out, expected, 1e-6));  // The rounding of w, raised to the power n².
}

// A whole transform would need 2³¹ terms to get there, so this takes one value of it.
TEST(ChirpZ, SumsDirectlyWithExponentsBeyond32Bits) {
  constexpr int64_t kBin = 50'000'000;
  const auto g = Random().Values<Complex>(70);
  Complex expected = 0;
  for (int32_t j = 0; j < g.size(); ++j) expected += g[j] * Root(j * kBin, 7);
  EXPECT_LT(Distance(DirectChirpSum(g.data(), g.size(), In(Root(1, 7)), kBin), expected), 1e-5);
}

// The DFT of an impulse of 1e305 is flat, but the convolution reaches it through sums of n values.
TEST(ChirpZ, ConvolvesNearTheTopOfTheRange) {
  constexpr int32_t kLength = 4096;
  constexpr double kHeight = 1e305;
  const Complex w = Root(1, kLength);
  const Vector<> x(kLength);
  const Vector<Complex> z(kLength), out, expected(kLength);
  x[1] = kHeight;
  z[1] = kHeight;
  for (int32_t k = 0; k < kLength; ++k) expected[k] = kHeight * Root(k, kLength);
  ASSERT_EQ(ChirpZT_head(x, &kOne, &w, 0, kChirpZConvolution, out), kOk);
  EXPECT_TRUE(AllNear(out, expected, 1e-9 * kHeight));
  ASSERT_EQ(CxChirpZT_head(z, &kOne, &w, 0, kChirpZConvolution, out), kOk);
  EXPECT_TRUE(AllNear(out, expected, 1e-9 * kHeight));
}

TEST(ChirpZ, RefusesBadContours) {
  const struct {
    Complex a, w;
    ErrorCode code;
  } cases[] = {{0, iDNaN, kErrZeroValue}, {iDNaN, 0, kErrNonFinite}, {1, 0, kErrZeroValue}, {1, iDInf, kErrNonFinite}};
  const Vector<Complex> x{1, 2, 3, 4}, out;
  for (const auto& bad : cases) {
    EXPECT_EQ(CxChirpZT_head(x, &bad.a, &bad.w, 0, kChirpZDirect, out), bad.code);
    EXPECT_EQ(InvChirpZT_head(x, &bad.a, &bad.w, 0, out), bad.code);
  }
  EXPECT_EQ(CxChirpZT_head(x, &kOne, &kOne, 0, 2, out), kErrInvalidSelector);
  EXPECT_EQ(InvChirpZT_head(x, &kOne, &kOne, 5, out), kErrInconsistentSizes);
  for (const Complex w : {1, -1}) EXPECT_EQ(InvChirpZT_head(x, &kOne, &w, 0, out), kErrComplexDomain);
  EXPECT_TRUE(out.emptied());
}

// A root of unity in double misses 1 by an ulp or so when raised to its order, and points that coincide in all but that
// rounding make a system that is singular to working precision.
TEST(InverseChirpZ, RefusesPointsThatCoincideToRounding) {
  const auto root = [](double turns) {
    const std::complex<double> w = std::exp(std::complex<double>(0, kTwoPi * turns));
    return Complex(w.real(), w.imag());
  };
  const struct {
    Complex w;
    int32_t count;
    ErrorCode code;
  } cases[] = {{root(1.0 / 3), 4, kErrComplexDomain},
               {root(-1.0 / 5), 6, kErrComplexDomain},
               {root(1.0 / 4), 8, kErrComplexDomain},
               {{0, 1}, 6, kErrComplexDomain},
               {root(1.0 / 3), 3, kOk},
               {root(-1.0 / 5), 5, kOk}};
  for (const auto& [w, count, code] : cases) {
    const auto x = Random().Values<Complex>(count);
    const Vector<Complex> values, out;
    ASSERT_EQ(CxChirpZT_head(x, &kOne, &w, count, kChirpZDirect, values), kOk);
    EXPECT_EQ(InvChirpZT_head(values, &kOne, &w, count, out), code) << w << ' ' << count;
    EXPECT_TRUE(code == kOk ? AllNear(out, x, 1e-13) : out.emptied());
  }
}

// Every root of unity of an order up to 129, with either sign, as exp(iθ) or as cos θ + i·sin θ, and with the angle θ
// rounded as 2π·p/q or as 2π·(p/q): one point more than the order brings two that coincide. Near a whole turn such a w
// is some 40 ulps off in its parts, and its points were once taken for distinct ones, with results of 1e11.
TEST(InverseChirpZ, RefusesEveryRootOfUnityOfItsOrder) {
  const Vector<Complex> out;
  for (int32_t q = 2; q <= 129; ++q) {
    const Vector<Complex> values(q + 1);
    for (int32_t p = 1; p < q; ++p) {
      for (const double sign : {1.0, -1.0}) {
        for (const double angle : {sign * kTwoPi * p / q, sign * kTwoPi * (static_cast<double>(p) / q)}) {
          const std::complex<double> root = std::exp(std::complex<double>(0, angle));
          for (const Complex w : {Complex(root.real(), root.imag()), Complex(std::cos(angle), std::sin(angle))}) {
            ASSERT_EQ(InvChirpZT_head(values, &kOne, &w, 0, out), kErrComplexDomain) << p << '/' << q << ' ' << w;
          }
        }
      }
    }
  }
  // The roots of the cases that were missed, with all their points distinct.
  for (const auto& [p, q] : {std::pair{11, 13}, {22, 23}, {30, 31}}) {
    const std::complex<double> root = std::exp(std::complex<double>(0, kTwoPi * p / q));
    const Complex w(root.real(), root.imag());
    const auto x = Random().Values<Complex>(q);
    const Vector<Complex> transform;
    ASSERT_EQ(CxChirpZT_head(x, &kOne, &w, q + 1, kChirpZDirect, transform), kOk);
    EXPECT_EQ(InvChirpZT_head(transform, &kOne, &w, q + 1, out), kErrComplexDomain);
    ASSERT_EQ(InvChirpZT_head(transform, &kOne, &w, q, out), kOk);
    EXPECT_TRUE(AllNear(out, x, 1e-12)) << p << '/' << q;
  }
}

TEST(InverseChirpZ, UsesTheValuesNearestTheUnitCircle) {
  for (const int32_t n : {1, 7, 8}) {
    // Point 12 lies on the circle.
    const Complex a = Polar(std::pow(1.02, 12), 0.3), w = Root(1, n) * 1.02;
    const auto x = Random().Values<Complex>(n);
    const Vector<Complex> values = ZTransform(x, a, w, 30), out;
    for (int32_t k = 0; k < 30; ++k) {
      if (k < 12 - n / 2 || k >= 12 - n / 2 + n) values[k] = iDNaN;
    }
    ASSERT_EQ(InvChirpZT_head(values, &a, &w, n, out), kOk);
    EXPECT_TRUE(AllNear(out, x, 1e-13));
  }
}

TEST(InverseChirpZ, InvertsALongDft) {
  constexpr int32_t kLength = 4500;
  const Vector<Complex> spectrum(kLength), impulse(kLength), out;
  for (int32_t k = 0; k < kLength; ++k) spectrum[k] = Root(1234 * k, kLength);
  impulse[1234] = 1;
  ASSERT_EQ(InvChirpZT_head(spectrum, &kOne, In(Root(1, kLength)), 0, out), kOk);
  EXPECT_TRUE(AllNear(out, impulse, 1e-8));
}

template <class T>
void ExpectZak(auto zak, auto site) {
  const auto x = Random().Values<T>(29);
  const Vector<Complex> out, expected(40);
  for (const auto& [decimation, length] : {std::pair{1, 29}, {3, 4}, {8, 5}, {4, 1}, {400'000'000, 5}}) {
    const int64_t period = int64_t{decimation} * length;
    for (const int32_t shift : {0, -1, 17, kMinInt32, kMaxInt32}) {
      for (int64_t m = 0; m < expected.size(); ++m) {
        expected[m] = 0;
        for (int32_t j = 0; j < x.size(); ++j) expected[m] += x[j] * Root(j * (shift + m), period);
      }
      ASSERT_EQ(zak(x, decimation, length, shift, expected.size(), out, site), kOk);
      EXPECT_TRUE(AllNear(out, expected, kFftTolerance)) << decimation << ' ' << shift;
    }
  }
  EXPECT_EQ(zak(Vector<T>(), 2, 2, 0, 1, out, site), kOk);
  EXPECT_TRUE(out.emptied());
  EXPECT_EQ(zak(x, 0, 0, 0, 1, out, site), kErrOrderTooLow);
  EXPECT_EQ(zak(x, 2, 2, 0, 0, out, site), kErrTransformLength);
  EXPECT_EQ(zak(x, 2, 1 << 30, 0, 1, out, site), kErrLengthTooLarge);
}

TEST(Zak, GivesBinsOfTheDftOfItsPeriod) {
  PlanCell* slot = nullptr;
  Instance instance;
  ExpectZak<double>(ReDZTH, &slot);
  ExpectZak<Complex>(CxDZTH, &slot);
  ExpectZak<double>(ReDZTH_IDP, &instance.holder);
  ExpectZak<Complex>(CxDZTH_IDP, &instance.holder);
}

}  // namespace
}  // namespace quern::test
