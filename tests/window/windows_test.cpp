/*
 * Checks window functions against weights computed independently, from formulas, series or known
 * numbers. Windows are applied to data, so most tests go through a helper that weights a vector of
 * ones to read off the window and requires the real and complex forms to agree with it exactly.
 * Others check the constants that describe a window, the older forms against the newer, and the
 * error paths, where the data must come back emptied and the constants as NaN.
 */
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "quern/window.h"
#include "support/test.h"

namespace quern::test {
namespace {

constexpr int32_t kCosineTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};

Vector<> Ones(int32_t n) { return std::vector<double>(n, 1.0); }

// The weights of a window, after checking that its real and complex forms multiply any data by them.
template <class Real, class Cx, class... Parameters>
Vector<> Weights(Real real, Cx complex, int32_t n, const Parameters&... parameters) {
  // Weighting ones yields the weights themselves. The random data are then multiplied by them here
  // and compared exactly, so a form that rounds differently or applies its factors in more than
  // one step fails.
  const Vector<> w = Ones(n), x = Random().Values(n), weighted_x = x;
  const Vector<Complex> z = Random().Values<Complex>(n), weighted_z = z;
  EXPECT_EQ(real(w, parameters...), kOk);
  EXPECT_EQ(real(weighted_x, parameters...), kOk);
  EXPECT_EQ(complex(weighted_z, parameters...), kOk);
  for (int32_t i = 0; i < w.size(); ++i) x[i] *= w[i], z[i] *= w[i];
  EXPECT_EQ(weighted_x, x);
  EXPECT_EQ(weighted_z, z);
  return w;
}

// A periodic window of a shape that is a function of the distance t from the centre.
Vector<> Periodic(int32_t n, const std::function<double(double)>& shape) {
  // For n = 4 the distances are 1, 0.5, 0, 0.5. The closing point at distance 1 is left out, as it
  // would begin the next period.
  return Tabulate(n, [&](int32_t i) { return shape(std::abs(2.0 * i / n - 1)); });
}

// I0 by its power series, all of whose terms are positive.
double SeriesI0(double x) {
  double sum = 1, term = 1;
  // Each term is the last one times x²/(4k²). For x = 7 the terms grow up to k = 3 and shrink from
  // k = 4, where the factor is 49/64, so 200 terms are ample. With no cancellation the sum keeps
  // its digits.
  for (int k = 1; k < 200; ++k) sum += term *= x * x / (4.0 * k * k);
  return sum;
}

TEST(Window, FollowsItsDefinitionInEveryForm) {
  const auto cosine = [](double t) { return std::cos(kPi * t); };
  const struct {
    int32_t type;
    // Passed to the functions that choose a window by its type. For Kaiser these get 7 while the
    // direct call gets -7, so the sign must not matter.
    double parameter;
    std::function<Vector<>(int32_t)> weights;
    std::function<double(double)> shape;
  } cases[] = {
      {kWindowBlackman, 0, [](int32_t n) { return Weights(AllCosWinH, CxAllCosWinH, n, kWindowBlackman, 0); },
       [=](double t) { return 0.42 + 0.5 * cosine(t) + 0.08 * cosine(2 * t); }},
      {kWindowTriangle, 0, [](int32_t n) { return Weights(TriangleWinH, CxTriangleWinH, n); },
       [](double t) { return 1 - t; }},
      {kWindowBartlettHann, 0, [](int32_t n) { return Weights(BartHannWinH, CxBartHannWinH, n); },
       [=](double t) { return 0.62 - 0.24 * t + 0.38 * cosine(t); }},
      {kWindowBohman, 0, [](int32_t n) { return Weights(BohmanWinH, CxBohmanWinH, n); },
       [=](double t) { return (1 - t) * cosine(t) + std::sin(kPi * t) / kPi; }},
      {kWindowParzen, 0, [](int32_t n) { return Weights(ParzenWinH, CxParzenWinH, n); },
       [](double t) { return t <= 0.5 ? 1 - 6 * t * t + 6 * t * t * t : 2 * std::pow(1 - t, 3); }},
      {kWindowWelch, 0, [](int32_t n) { return Weights(WelchWinH, CxWelchWinH, n); },
       [](double t) { return 1 - t * t; }},
      {kWindowKaiser, 7, [](int32_t n) { return Weights(KaiserH, CxKaiserH, n, -7.0); },
       [](double t) { return SeriesI0(7 * std::sqrt(1 - t * t)) / SeriesI0(7); }},
  };
  for (const auto& c : cases) {
    for (const int32_t n : {3, 4, 11, 256}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << ", length " << n);
      const Vector<> w = Periodic(n, c.shape);
      EXPECT_TRUE(AllNear(c.weights(n), w, 4e-15));
      // The symmetric window of n + 1 points is the periodic one of n with its first weight
      // repeated at the end, which `i % n` supplies.
      EXPECT_TRUE(AllNear(Weights(SymmWinH, CxSymmWinH, n + 1, c.type, c.parameter),
                          Tabulate(n + 1, [&](int32_t i) { return w[i % n]; }), 4e-15));

      // For the weights 0, 0.5, 1, 0.5 the gain, their mean, is 0.5, and the noise bandwidth is
      // 1.5 / (4 · 0.25) = 1.5.
      const double gain = std::accumulate(w.begin(), w.end(), 0.0) / n;
      const double enbw = std::inner_product(w.begin(), w.end(), w.begin(), 0.0) / (n * gain * gain);
      WindowConstants applied, named;
      EXPECT_TRUE(AllNear(Weights(ScaledWinH, CxScaledWinH, n, c.type, &applied, c.parameter),
                          Tabulate(n, [&](int32_t i) { return w[i] / gain; }), 1e-14));
      EXPECT_EQ(WinConstByNameH(n, c.type, &named, c.parameter), kOk);
      for (const WindowConstants& constants : {applied, named}) {
        EXPECT_TRUE(Close(constants.coherentGain, gain, 1e-14));
        // For Blackman a nominal figure is expected at every length: (0.42² + 0.5²/2 + 0.08²/2) /
        // 0.42² = 0.3046 / 0.1764, rounded to six decimals.
        EXPECT_TRUE(Close(constants.enbw, c.type == kWindowBlackman ? 1.726757 : enbw, 1e-14));
      }
    }
  }
}

// The two tables are independent, so a wrong digit in either shows.
TEST(CosineSum, HasItsNominalConstantsAndAPeakOfOne) {
  for (const int32_t type : kCosineTypes) {
    SCOPED_TRACE(type);
    const Vector<> w = Weights(AllCosWinH, CxAllCosWinH, 64, type, 0);
    WindowConstants measured, nominal;
    ASSERT_EQ(NumWinConstH(w, &measured), kOk);
    // With a cosine type, empty data are no error here and the nominal constants are still stored.
    // A Welch window on empty data gives kErrEmptyInput instead.
    ASSERT_EQ(ScaledWinH(Vector<>(), type, &nominal, 0), kOk);
    EXPECT_TRUE(Close(measured.enbw, nominal.enbw, type == kWindowBlackmanNuttall ? 1.3e-6 : 3e-7));
    EXPECT_TRUE(Close(measured.coherentGain, nominal.coherentGain, 1e-11));
    // Index 32 is the centre of 64 points, where all the cosines are 1 and the weight is the plain
    // sum of the coefficients.
    EXPECT_NEAR(w[32], 1, 2e-9);
  }
}

TEST(CosineSum, TakesAnyCoefficientsAndDoesNotDrift) {
  const Vector<> a{2, 0.5, -1, 0.25};
  for (const int32_t n : {2, 3, 10, 12, 100'001, 100'002}) {
    const auto shape = [](double t) {
      return 2 + 0.5 * std::cos(kPi * t) - std::cos(2 * kPi * t) + 0.25 * std::cos(3 * kPi * t);
    };
    EXPECT_TRUE(AllNear(Weights(GenCosWinH, CxGenCosWinH, n, a), Periodic(n, shape), 1e-13));
    // The scaled form divides by the first coefficient, not by the mean of the actual weights. At
    // n = 2 the weights are 0.25 and 1.75 with a mean of 1, yet they are divided by 2.
    EXPECT_TRUE(AllNear(Weights(ScaledGenCosWinH, ScaledCxGenCosWinH, n, a),
                        Periodic(n, [&](double t) { return shape(t) / 2; }), 1e-13));
  }
}

// From mpmath.
TEST(Kaiser, KeepsItsDigitsForALargeBeta) {
  const std::pair<double, std::array<double, 5>> cases[] = {
      {50, {3.409997134604561e-21, 5.476985814748826e-08, 0.0013249058037932944, 0.20773546091603032, 1}},
      {1000, {0, 1.1326614651797897e-147, 7.027732781623501e-59, 1.6457012541131935e-14, 1}},
  };
  // I0(1000) is far beyond the range of doubles, so the weights cannot come from a plain quotient
  // of two such values. The first one is too small for a double and must be 0.
  for (const auto& [beta, expected] : cases) {
    const Vector<> w = Weights(KaiserH, CxKaiserH, 8, beta);
    // Indices 0 to 4 run from the edge to the centre, and the other three mirror them. The
    // tolerance grows with beta because a relative error in an exponent of that size is multiplied
    // by it.
    for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(Close(w[i], expected[i], beta * kEpsilon));
  }
}

// The response at the side lobes' crests, where the Chebyshev polynomial is ±1, must be the main lobe's over the ratio.
TEST(DolphChebyshev, HasEqualSideLobesAtEveryLength) {
  for (const int32_t m : {4, 5, 6, 9, 12, 1024, 65'537}) {
    const double ratio = m > 1024 ? 1e5 : 100;
    const Vector<> w = Weights(DolChebyWinH, CxDolChebyWinH, m, 1, ratio);
    EXPECT_EQ(*std::max_element(w.begin(), w.end()), 1);
    // The weights are symmetric about (m - 1) / 2, so the transform taken about that point is real
    // and a sum of cosines is enough.
    const auto response = [&](double omega) {
      double sum = 0;
      for (int32_t i = 0; i < m; ++i) sum += w[i] * std::cos(omega * (i - (m - 1) / 2.0));
      return sum;
    };
    // The point where the Chebyshev polynomial of degree m - 1 equals the ratio, which is its
    // value at frequency zero.
    const double x0 = std::cosh(std::acosh(ratio) / (m - 1));
    for (const int32_t lobe : {1, (m + 2) / 4, (m - 1) / 2}) {
      // Chosen so that x0·cos(omega/2) = cos(π·lobe/(m - 1)). There the polynomial is cos(π·lobe),
      // which is -1 for odd lobes and 1 for even ones.
      const double omega = 2 * std::acos(std::cos(kPi * lobe / (m - 1)) / x0);
      EXPECT_NEAR(ratio * response(omega) / response(0), lobe % 2 != 0 ? -1 : 1, 1e-8) << m << ' ' << lobe;
    }
    // The periodic window of m - 1 points must be the symmetric one of m without its last weight,
    // to the last bit.
    EXPECT_EQ(Weights(DolChebyWinH, CxDolChebyWinH, m - 1, 0, ratio), Vector<>(w.begin(), w.end() - 1));
  }
}

TEST(Window, GivesKnownWeights) {
  const auto bell = [](double deviations) { return std::exp(-0.5 * deviations * deviations); };
  const double quarter = std::exp(-0.125);
  WindowConstants constants;
  // In the Gaussian cases 0.25 is a share of the symmetric window, so for 4 points the deviation
  // is 1 sample, while -1.0 gives it in samples directly. The force window truncates: 74% of 4 is
  // 2.96 and keeps 2 samples, and 29% of 100 keeps 28, as 0.29 · 100 falls just below 29 in
  // doubles.
  const std::pair<Vector<>, Vector<>> cases[] = {
      {Weights(AllCosWinH, CxAllCosWinH, 4, kWindowHann, 1), {0, 1, 2, 1}},
      {Weights(GenCosWinH, CxGenCosWinH, 2, Vector<>{3}), {3, 3}},
      {Weights(GaussWinH, CxGaussWinH, 4, 0, -1.0), {bell(2), bell(1), 1, bell(1)}},
      {Weights(GaussWinH, CxGaussWinH, 3, 0, 0.25), {bell(1.5), quarter, quarter}},
      {Weights(GaussWinH, CxGaussWinH, 3, 1, 1e-200), {0, 1, 0}},
      {Weights(SymmWinH, CxSymmWinH, 4, kWindowGaussian, 0.25), {bell(1.5), quarter, quarter, bell(1.5)}},
      {Weights(SymmWinH, CxSymmWinH, 3, kWindowDolphChebyshev, 7.0), {2.0 / 3, 1, 2.0 / 3}},
      {Weights(ScaledWinH, CxScaledWinH, 2, kWindowDolphChebyshev, &constants, 7.0), {0.8, 1.2}},
      {Weights(DolChebyWinH, CxDolChebyWinH, 4, 1, -5.0), {1, 0, 0, 1}},
      {Weights(CosTaperedH, CxCosTaperedH, 8, 0.99), {0, 0.25, 0.75, 1, 1, 0.75, 0.25, 0}},
      {Weights(CosTaperedH, CxCosTaperedH, 4, 1.0), {0, 0.5, 1, 0.5}},
      {Weights(CosTaperedH, CxCosTaperedH, 4, 0.49), Ones(4)},
      {Weights(CosTaperedH, CxCosTaperedH, 4, iDNaN), Ones(4)},
      {Weights(ExpWinH, CxExpWinH, 3, 0.01), {1, 0.1, 0.01}},
      {Weights(ForceWinH, CxForceWinH, 4, 74.0), {1, 1, 0, 0}},
      {Weights(ForceWinH, CxForceWinH, 2, 1e300), {1, 1}},
      {Weights(ForceWinH, CxForceWinH, 2, iDNaN), {0, 0}},
      {Weights(ForceWinH, CxForceWinH, 100, 29.0), Tabulate(100, [](int32_t i) { return i < 28; })},

      {Weights(AllCosWinH, CxAllCosWinH, 1, kWindowHann, 0), {1}},
      {Weights(WelchWinH, CxWelchWinH, 1), {1}},
      {Weights(GaussWinH, CxGaussWinH, 1, 0, 0.1), {1}},
      {Weights(DolChebyWinH, CxDolChebyWinH, 1, 0, 10.0), {1}},
      {Weights(TriangleWinH, CxTriangleWinH, 1), {0}},
      {Weights(KaiserH, CxKaiserH, 1, 2.0), {1 / SeriesI0(2)}},
      {Weights(SymmWinH, CxSymmWinH, 1, -1, 0.0), {1}},
      {Weights(SymmWinH, CxSymmWinH, 2, kWindowHann, 0.0), {1, 1}},
  };
  for (const auto& c : cases) EXPECT_TRUE(AllNear(c.first, c.second, 1e-15)) << "case " << &c - cases;
}

TEST(Window, OlderFormsStoreTheCodeOfTheNewer) {
  // The older forms take their parameters by address and return kOk even when they fail; the real
  // code goes to `error`. Length 0 brings such a failure about.
  const auto expect_same = [](auto older, auto newer, auto... parameter) {
    for (const int32_t n : {0, 30}) {
      const Vector<> x = Ones(n), y = Ones(n);
      ErrorCode error;
      EXPECT_EQ(older(x, &parameter..., &error), kOk);
      EXPECT_EQ(error, newer(y, parameter...));
      EXPECT_EQ(x, y);
    }
  };
  expect_same(TriangleWin, TriangleWinH);
  expect_same(CosTapered, [](RealVector x) { return CosTaperedH(x, 0.2); });
  expect_same(Kaiser_Bessel, KaiserH, 3.0);
  expect_same(ExpWindWBK, ExpWinH, 0.1);
  expect_same(ForceWindWBK, ForceWinH, 40.0);
}

TEST(Window, EmptiesItsDataOnAnError) {
  // Starts from n ones, so for n > 0 the emptied state must come from the call.
  const auto code = [](auto window, int32_t n, const auto&... parameters) {
    const Vector<> x = Ones(n);
    const ErrorCode status = window(x, parameters...);
    EXPECT_TRUE(x.emptied());
    return status;
  };
  EXPECT_EQ(code(AllCosWinH, 0, 10, 0), kErrEmptyInput);
  EXPECT_EQ(code(AllCosWinH, 1, kWindowTriangle, 0), kErrInvalidSelector);
  EXPECT_EQ(code(GenCosWinH, 2, Vector<>()), kErrEmptyInput);
  EXPECT_EQ(code(ScaledGenCosWinH, 2, Vector<>{0, 1}), kErrZeroValue);
  EXPECT_EQ(code(ExpWinH, 1, 0.0), kErrNeedTwoValues);
  for (const double final_value : {0.0, -1.0, iDNaN, iDInf}) {
    EXPECT_EQ(code(ExpWinH, 2, final_value), kErrFinalValue) << final_value;
    const Vector<Complex> z(std::vector<Complex>(3, 1));
    EXPECT_EQ(CxExpWinH(z, final_value), kErrFinalValue);
    EXPECT_TRUE(z.emptied());
  }
  EXPECT_EQ(code(ForceWinH, 1, 50.0), kErrNeedTwoValues);
  EXPECT_EQ(code(SymmWinH, 0, kWindowHann, 0.0), kErrEmptyInput);
  EXPECT_EQ(code(SymmWinH, 2, 10, 0.0), kErrInvalidSelector);

  // A triangle of one point has the single weight 0, so there is no gain to divide by. An unknown
  // type is reported even when the data are empty too.
  const std::tuple<int32_t, int32_t, ErrorCode> scaled[] = {
      {1, kWindowTriangle, kErrZeroValue},
      {0, kWindowWelch, kErrEmptyInput},
      {0, 10, kErrInvalidSelector},
      {4, 35, kErrInvalidSelector},
  };
  for (const auto& [n, type, expected] : scaled) {
    // Starts at zero, so a NaN can only have been written by the call.
    WindowConstants constants = {};
    EXPECT_EQ(code(ScaledWinH, n, type, &constants, 0.0), expected);
    EXPECT_TRUE(std::isnan(constants.enbw) && std::isnan(constants.coherentGain));
  }
}

TEST(WindowConstants, HoldOnAnyScaleAndAreNaNAfterAnError) {
  WindowConstants constants;
  // The square of 2^-1060 underflows and that of 2^1020 overflows, yet the bandwidth must be
  // exactly 1.5 on either scale, and the gain keeps the sign.
  for (const double scale : {1.0, 0x1p-1060, -0x1p1020}) {
    ASSERT_EQ(NumWinConstH(Vector<>{0, scale / 2, scale, scale / 2}, &constants), kOk);
    EXPECT_EQ(constants.enbw, 1.5);
    EXPECT_EQ(constants.coherentGain, scale / 2);
  }
  // Weights that are all zero are no error: the gain is 0 and the bandwidth, a quotient 0/0, is
  // NaN.
  EXPECT_EQ(NumWinConstH(Vector<>(3), &constants), kOk);
  EXPECT_TRUE(std::isnan(constants.enbw) && constants.coherentGain == 0);
  EXPECT_EQ(NumWinConstH(Vector<>(), &constants), kErrEmptyInput);
  EXPECT_TRUE(std::isnan(constants.coherentGain));

  constants = {};
  EXPECT_EQ(WinConstByNameH(0, kWindowHann, &constants, 0), kErrEmptyInput);
  EXPECT_TRUE(std::isnan(constants.enbw) && std::isnan(constants.coherentGain));
  EXPECT_EQ(WinConstByNameH(4, 63, &constants, 0), kErrInvalidSelector);
}

}  // namespace
}  // namespace quern::test
