#include "filter/iir_design.h"

#include <algorithm>
#include <complex>
#include <numbers>

#include "filter/iir_prototype.h"
#include "response.h"

namespace quern::test {
namespace {

enum Family { kButterworth, kChebyshev, kInverseChebyshev, kElliptic, kBessel };
constexpr Family kFamilies[] = {kButterworth, kChebyshev, kInverseChebyshev, kElliptic, kBessel};
constexpr int32_t kPlain = -99;  // In place of a structure: the function that takes none.

struct Request {
  Family family;
  int32_t type = kFilterLowpass;
  int32_t order = 4;
  int32_t structure = kPlain;
  double fs = 1000, low = 110, high = 270, ripple = 0.5, attenuation = 50;
};

std::pair<ErrorCode, Cascade> Attempt(const Request& r) {
  Cascade cascade{r.structure == kPlain ? r.type / 2 : r.structure, {9}, {9}};
  ErrorCode error = 1;
  const auto call = [&](auto plain, auto general, auto... levels) {
    const RealVector a = cascade.reverse, b = cascade.forward;
    return r.structure == kPlain
               ? plain(&r.fs, &r.low, &r.high, levels..., &r.order, &r.type, a, b, &error)
               : general(&r.fs, &r.low, &r.high, levels..., &r.order, &r.type, r.structure, a, b, &error);
  };
  switch (r.family) {
    case kButterworth: call(BWCoefs, BWCoefs90); break;
    case kChebyshev: call(ChebyshevCoefs, ChebyshevCoefs90, &r.ripple); break;
    case kInverseChebyshev: call(InvChebyshevCoefs, InvChebyshevCoefs90, &r.attenuation); break;
    case kElliptic: call(EllipticCoefs, EllipticCoefs90, &r.ripple, &r.attenuation); break;
    default: call(BesselCoefs, BesselCoefs90);
  }
  EXPECT_EQ(cascade.reverse.emptied() && cascade.forward.emptied(), error != kOk);
  return {error, std::move(cascade)};
}

Cascade Design(const Request& r, ErrorCode expected = kOk) {
  auto [error, cascade] = Attempt(r);
  EXPECT_EQ(error, expected) << "family " << r.family << ", order " << r.order;
  return std::move(cascade);
}

// The frequency of the analog lowpass prototype that corresponds to f.
double PrototypeFrequency(const Request& r, double f) {
  const double w = std::tan(kPi * f / r.fs), low = std::tan(kPi * r.low / r.fs), high = std::tan(kPi * r.high / r.fs);
  const double ratio = r.type >= kFilterBandpass ? (w * w - low * high) / (w * (high - low)) : w / low;
  return std::abs(r.type % 2 ? 1 / ratio : ratio);
}

double Chebyshev(int32_t n, double x) { return x > 1 ? std::cosh(n * std::acosh(x)) : std::cos(n * std::acos(x)); }
double Level(double decibels) { return std::pow(10, -decibels / 20); }

double ClassicalGain(const Request& r, double f) {
  const double w = PrototypeFrequency(r, f);
  const auto epsilon = [](double decibels) { return std::sqrt(std::pow(10, decibels / 10) - 1); };
  if (r.family == kInverseChebyshev) return 1 / std::hypot(1, epsilon(r.attenuation) / Chebyshev(r.order, 1 / w));
  const bool flat = r.family == kButterworth || (r.order == 1 && r.type >= kFilterBandpass);
  return 1 / std::hypot(1, flat ? std::pow(w, r.order) : epsilon(r.ripple) * Chebyshev(r.order, w));
}

// Hurwitz's test in extended precision of each section's denominator p(x), x = 1/z, taken to the left half plane by
// x = (1 - s)/(1 + s), where poles that crowd near z = 1 or z = -1 are far apart.
bool IsStable(const Cascade& cascade) {
  const int32_t q = cascade.order();
  for (int32_t j = 0; j < cascade.sections(); ++j) {
    std::vector<long double> p{1};
    for (int32_t k = 0; k < q; ++k) p.push_back(cascade.reverse[q * j + k]);
    while (p.size() > 1 && p.back() == 0) p.pop_back();
    const size_t degree = p.size() - 1;
    std::vector<long double> c(degree + 1);
    for (size_t k = 0; k <= degree; ++k) {
      std::vector<long double> term{p[k]};  // p[k]·(1 - s)^k·(1 + s)^(degree - k)
      for (size_t i = 0; i < degree; ++i) {
        const long double sign = i < k ? -1 : 1;
        term.push_back(0);
        for (size_t m = term.size() - 1; m > 0; --m) term[m] += sign * term[m - 1];
      }
      for (size_t i = 0; i <= degree; ++i) c[i] += term[i];
    }
    if (!std::all_of(c.begin(), c.end(), [](long double x) { return x > 0; })) return false;
    if (degree == 3 && !(c[1] * c[2] > c[0] * c[3])) return false;
    if (degree == 4 && !(c[1] * c[2] * c[3] > c[0] * c[3] * c[3] + c[4] * c[1] * c[1])) return false;
  }
  return true;
}

// |H(f)| of the stored sections in extended precision, which holds where poles crowd near z = 1 or z = -1.
double PreciseGain(const Cascade& cascade, double f) {
  using Extended = std::complex<long double>;
  const Extended delay = std::polar(1.0L, -2 * std::numbers::pi_v<long double> * f);
  const int32_t q = cascade.order();
  Extended gain = 1;
  for (int32_t j = 0; j < cascade.sections(); ++j) {
    Extended numerator = 0, denominator = 0;
    for (int32_t k = q; k >= 0; --k) {
      numerator = numerator * delay + static_cast<long double>(cascade.forward[(q + 1) * j + k]);
      denominator = denominator * delay + (k == 0 ? 1.0L : cascade.reverse[q * j + k - 1]);
    }
    gain *= numerator / denominator;
  }
  return static_cast<double>(std::abs(gain));
}

// The gain of a family's prototype at its edge, and at 0.
double EdgeLevel(const Request& r) {
  if (r.family == kInverseChebyshev) return Level(r.attenuation);
  const bool flat = r.family == kButterworth || r.family == kBessel ||
                    (r.family == kChebyshev && r.order == 1 && r.type >= kFilterBandpass);
  return flat ? std::sqrt(0.5) : Level(r.ripple);
}

double LevelAtZero(const Request& r) {
  const bool rippled = r.family == kElliptic || (r.family == kChebyshev && r.order > 1);
  return rippled && r.order % 2 == 0 ? Level(r.ripple) : 1;
}

template <class Check>
void ForEveryShape(Family family, Check check) {
  for (int32_t type = kFilterLowpass; type <= kFilterBandstop; ++type) {
    for (const int32_t order : {1, 2, 3, 4, 5, 6, 9}) {
      for (const int32_t structure : {kPlain, 0, 1}) {
        SCOPED_TRACE(testing::Message() << family << ": type " << type << ", order " << order << ", " << structure);
        const Request request{family, type, order, structure};
        const Cascade cascade = Design(request);
        const int32_t poles = (order + 1) / 2 * (type >= kFilterBandpass ? 4 : 2);
        ASSERT_EQ(cascade.sections(), (poles + cascade.order() - 1) / cascade.order());
        ASSERT_EQ(cascade.forward.size(), cascade.sections() * (cascade.order() + 1));
        EXPECT_TRUE(IsStable(cascade));
        check(request, cascade);
      }
    }
  }
}

TEST(IIRDesign, ClassicalFamiliesHaveTheirClosedFormGain) {
  for (const Family family : {kButterworth, kChebyshev, kInverseChebyshev}) {
    ForEveryShape(family, [](const Request& request, const Cascade& cascade) {
      for (double f = 10; f < 500; f += 20)
        ASSERT_NEAR(Abs(cascade.At(f / 1000)), ClassicalGain(request, f), 1e-10) << f;
    });
  }
}

TEST(IIRDesign, EllipticRipplesBetweenItsLevels) {
  // The stopband edges of the prototypes by order, from the degree equation in 30 digits, rounded up.
  const double stop_edges[] = {0,        905.284468, 15.060591, 3.904288, 2.069239,
                               1.484688, 1.24101,    1.125426,  1.066831, 1.036059};
  ForEveryShape(kElliptic, [&](const Request& request, const Cascade& cascade) {
    EXPECT_NEAR(Abs(cascade.At(request.low / 1000)), Level(request.ripple), 1e-10);
    double highest_in_stopband = 0;
    for (double f = 0.25; f < 500; f += 0.5) {
      const double w = PrototypeFrequency(request, f), gain = Abs(cascade.At(f / 1000));
      ASSERT_LE(gain, 1 + 1e-10);
      ASSERT_GE(gain, w < 1 ? Level(request.ripple) - 1e-10 : 0) << f;
      if (w > stop_edges[request.order]) highest_in_stopband = std::max(highest_in_stopband, gain);
    }
    if (request.order > 2) {
      EXPECT_TRUE(Close(highest_in_stopband, Level(request.attenuation), 1e-3));
      EXPECT_LE(highest_in_stopband, Level(request.attenuation) + 1e-10);
    }
  });
}

TEST(IIRDesign, BesselIsHalfPowerAtTheEdge) {
  ForEveryShape(kBessel, [](const Request& request, const Cascade& cascade) {
    EXPECT_NEAR(Abs(cascade.At(request.low / 1000)), std::sqrt(0.5), 1e-10);
  });
  // The equation for the edge cancels more and more.
  for (const auto& [order, tolerance] : {std::pair{25, 1e-11}, {61, 1e-8}, {150, 1e-4}}) {
    const Cascade cascade = Design({kBessel, kFilterLowpass, order});
    EXPECT_TRUE(IsStable(cascade));
    EXPECT_TRUE(Close(cascade.At(0), 1, 1e-9)) << order;
    EXPECT_NEAR(Abs(cascade.At(0.11)), std::sqrt(0.5), tolerance) << order;
  }
}

TEST(IIRDesign, BesselOfOrderThreeIsItsPolynomial) {
  constexpr double kHalfPower = 1.7556723686812106;  // |15 + 15s + 6s² + s³|² = 450 at s = j times this.
  const Request request{kBessel, kFilterLowpass, 3};
  const Cascade cascade = Design(request);
  for (const double f : {20, 90, 300}) {
    const Complex s(0, kHalfPower * PrototypeFrequency(request, f));
    EXPECT_TRUE(Close(cascade.At(f / 1000), Complex(15) / (15.0 + s * (15.0 + s * (6.0 + s))), 1e-12));
  }
}

TEST(IIRDesign, NarrowBandsSurviveTheSplit) {
  for (const int32_t type : {kFilterBandpass, kFilterBandstop}) {
    for (const auto& [half_width, tolerance] : {std::pair{1.0, 1e-5}, {0.1, 1e-3}}) {
      const Request request{kButterworth, type, 4, kSectionsSecondOrder, 10000, 60 - half_width, 60 + half_width};
      const Cascade cascade = Design(request);
      EXPECT_TRUE(IsStable(cascade));
      for (double offset = -2; offset <= 2; offset += 0.125) {
        const double f = 60 + offset * half_width;
        EXPECT_NEAR(Abs(cascade.At(f / 10000)), ClassicalGain(request, f), tolerance) << f;
      }
    }
  }
}

// Nearly symmetric about fs/4, their poles and zeros come in pairs ±z, which the split of each section must still find.
TEST(IIRDesign, WideBandsSplitIntoSecondOrderSections) {
  for (const Family family : kFamilies) {
    for (const int32_t type : {kFilterBandpass, kFilterBandstop}) {
      for (int32_t order = 1; order <= 9; ++order) {
        for (const auto& [low, high] : {std::pair{1.0, 499.0}, {10.0, 490.0}, {2.0, 498.0}}) {
          SCOPED_TRACE(testing::Message() << family << ": type " << type << ", order " << order << ", " << low);
          Request request{family, type, order, kSectionsSecondOrder, 1000, low, high, 1, 60};
          const Cascade second = Design(request);
          request.structure = kSectionsFourthOrder;
          const Cascade fourth = Design(request);
          ASSERT_EQ(second.sections(), 2 * fourth.sections());
          EXPECT_TRUE(IsStable(second));
          for (double f = 0.5; f < 500; f += 1) {
            const double gain = Abs(second.At(f / 1000));
            ASSERT_NEAR(gain, Abs(fourth.At(f / 1000)), 1e-10) << f;
            if (family <= kInverseChebyshev) {
              ASSERT_NEAR(gain, ClassicalGain(request, f), 1e-8) << f;
            }
          }
        }
      }
    }
  }
}

TEST(IIRDesign, RefusesWhatRoundingHasSpoilt) {
  for (const Family family : kFamilies) {
    for (const int32_t type : {kFilterBandpass, kFilterBandstop}) {
      Design({family, type, 4, kPlain, 1e7, 59, 61}, kErrInvalidPolynomial);
      Design({family, type, 4, kPlain, 1000, 0.1, 0.5});
      // The poles next to z = -1 are 3e-10 from it, and their coefficients 1e-19 from those of a double pole there.
      Design({family, type, 4, kPlain, 1000, 100, 499.9999999}, kErrInvalidPolynomial);
    }
    Design({family, kFilterLowpass, 4, kSectionsFourthOrder, 1e6, 1}, kErrInvalidPolynomial);
    Design({family, kFilterLowpass, 4, kSectionsSecondOrder, 1e6, 1});
  }
  Design({kButterworth, kFilterLowpass, 10000});

  // Merged into fourth-order sections, their gains just below the edge were 2.9 and 1.31 where 1 and 0.96 were due.
  Design({kElliptic, kFilterLowpass, 8, kSectionsFourthOrder, 1000, 0.1}, kErrInvalidPolynomial);
  Design({kChebyshev, kFilterLowpass, 12, kSectionsFourthOrder, 1000, 0.1}, kErrInvalidPolynomial);
  Design({kElliptic, kFilterLowpass, 8, kSectionsSecondOrder, 1000, 0.1});
}

// Measured on the stored coefficients in exact arithmetic, these were up to 0.19 off their family's gain in
// fourth-order sections, between the frequencies that the check tried. The same designs stay accurate in second-order
// sections.
TEST(IIRDesign, RefusesDesignsThatMissTheGainAnywhere) {
  const std::tuple<Family, int32_t, double> cases[] = {
      {kInverseChebyshev, 10, 0.05}, {kInverseChebyshev, 6, 0.05}, {kElliptic, 6, 0.1},      {kButterworth, 6, 0.05},
      {kButterworth, 8, 0.05},       {kButterworth, 9, 0.05},      {kButterworth, 11, 0.05}, {kButterworth, 12, 0.05},
  };
  for (const auto& [family, order, low] : cases) {
    for (const auto& [ripple, attenuation] : {std::pair{0.5, 50.0}, {1.0, 60.0}}) {
      Request request{family, kFilterLowpass, order, kSectionsFourthOrder, 1000, low, 0, ripple, attenuation};
      Design(request, kErrInvalidPolynomial);
      request.structure = kSectionsSecondOrder;
      const Cascade cascade = Design(request);
      for (double f = low / 8; f < 4 * low && family != kElliptic; f *= 1.01) {
        ASSERT_NEAR(Abs(cascade.At(f / 1000)), ClassicalGain(request, f), 1e-6) << family << ", " << order << ", " << f;
      }
    }
  }
  // 0.003 off.
  Design({kButterworth, kFilterLowpass, 7, kSectionsFourthOrder, 1000, 0.05});

  // Bands at low edges were 36.8 off near 0 Hz, and 0.15, 0.11 and 0.096 in their passbands.
  const Request bands[] = {
      {kInverseChebyshev, kFilterBandstop, 2, kSectionsSecondOrder, 1000, 0.02, 0.04, 1, 60},
      {kElliptic, kFilterBandpass, 10, kSectionsFourthOrder, 1000, 0.1, 0.2, 1, 60},
      {kChebyshev, kFilterBandstop, 12, kSectionsSecondOrder, 1000, 0.1, 0.2, 1, 60},
      {kChebyshev, kFilterBandpass, 3, kSectionsSecondOrder, 1000, 0.05, 0.1, 1, 60},
  };
  for (const Request& request : bands) Design(request, kErrInvalidPolynomial);
}

// A pole that rounds onto the circle, or to within a few units of the last place of it, is refused with those outside.
TEST(IIRDesign, EveryPoleIsInsideTheCircle) {
  const std::pair<double, ErrorCode> cases[] = {{0.999, kOk},
                                                {1 - 1e-13, kOk},
                                                {1 - 0x1p-51, kErrInvalidPolynomial},
                                                {1.0, kErrInvalidPolynomial},
                                                {1.0000001, kErrInvalidPolynomial}};
  for (const auto& [r, expected] : cases) {
    // The pole r, the pole -r, and the poles ±jr beside ±j/2.
    for (const Vector<>& a : {Vector<>{-r, 0, 0, 0}, Vector<>{r, 0, 0, 0}, Vector<>{0, r * r + 0.25, 0, r * r / 4}}) {
      const Vector<> b{1, 0, 0, 0, 0};
      const IIRFilterRecord record{kFilterBandpass, 2, 0, 4, a.data(), 5, b.data(), 0, nullptr, kSectionsFourthOrder};
      EXPECT_EQ(CheckCascade(record, {}), expected) << r << ", " << a[0];
    }
  }
}

TEST(IIRDesign, EllipticKeepsItsLevelsWhereTheModulusRoundsToOne) {
  for (const auto& [order, attenuation] : {std::pair{12, 10.0}, {14, 10.0}, {16, 10.0}, {4, 3.001}}) {
    const Cascade cascade = Design({.family = kElliptic, .order = order, .ripple = 3, .attenuation = attenuation});
    for (double f = 0.25; f < 500; f += 0.5) {
      const double gain = Abs(cascade.At(f / 1000));
      ASSERT_LE(gain, (f < 110 ? 1 : Level(attenuation)) + 1e-9) << order << ", " << f;
      ASSERT_GE(gain, f < 110 ? Level(3) - 1e-9 : 0) << order << ", " << f;
    }
  }
  Design({.family = kElliptic, .order = 1000, .ripple = 3, .attenuation = 10}, kErrInvalidPolynomial);
}

// Far beyond need, some of the poles of these round onto the circle, or to within a few units of the last place of it,
// or their last ripples crowd into the edge closer than their coefficients can follow. Delivered, the first five were
// 0.0359, 0.0491, 0.0587, 0.312 and 0.167 at the passband edge, for 0.708 or 0.794, the sixth had a pole on the circle,
// and the last three were 0.062, 0.014 and 0.020 off within 1e-13 of an edge.
TEST(IIRDesign, RefusesEllipticDesignsFarBeyondNeed) {
  const std::tuple<int32_t, int32_t, double, double, double, double> cases[] = {
      {kFilterLowpass, 29, 100, 0, 3, 20},   {kFilterLowpass, 30, 100, 0, 2, 20},
      {kFilterLowpass, 25, 110, 0, 3, 10},   {kFilterLowpass, 18, 110, 0, 3, 10},
      {kFilterLowpass, 40, 110, 0, 3, 10},   {kFilterLowpass, 8, 110, 0, 3, 3.001},
      {kFilterLowpass, 26, 110, 0, 3, 20},   {kFilterBandpass, 24, 110, 270, 3, 20},
      {kFilterBandstop, 24, 110, 270, 3, 20}};
  for (const auto& [type, order, low, high, ripple, attenuation] : cases) {
    Design({kElliptic, type, order, kSectionsSecondOrder, 1000, low, high, ripple, attenuation}, kErrInvalidPolynomial);
    if (type == kFilterLowpass) {
      Design({kElliptic, type, order, kSectionsFourthOrder, 1000, low, high, ripple, attenuation},
             kErrInvalidPolynomial);
    }
  }
}

// Transformed as a band, half of the poles fell on z = -1, which the split put in other sections than their zeros:
// an inverse Chebyshev bandpass of order 2 to 500 Hz had a pole pair 1.2e-7 outside the circle.
TEST(IIRDesign, ABandUpToHalfTheSamplingRateIsTheFilterOfItsLowerEdge) {
  for (const Family family : kFamilies) {
    for (const auto& [type, one_edge] :
         {std::pair{kFilterBandpass, kFilterHighpass}, {kFilterBandstop, kFilterLowpass}}) {
      for (const int32_t order : {1, 2, 3, 6, 11, 20, 30}) {
        for (const int32_t structure : {kPlain, 0, 1}) {
          SCOPED_TRACE(testing::Message() << family << ": type " << type << ", order " << order << ", " << structure);
          const Request band{family, type, order, structure, 1000, 100, 500, 1, 60};
          const auto [error, cascade] = Attempt(band);
          Request edge = band;
          edge.type = one_edge;
          edge.structure = kSectionsSecondOrder;
          if (family == kChebyshev && order == 1) edge.family = kButterworth;
          const auto [edge_error, reference] = Attempt(edge);
          ASSERT_EQ(error, edge_error);
          if (error != kOk) continue;
          ASSERT_TRUE(IsStable(cascade));
          for (double f = 2.5; f <= 500; f += 5) {
            ASSERT_NEAR(Abs(cascade.At(f / 1000)), Abs(reference.At(f / 1000)), 1e-9) << f;
            if (family <= kInverseChebyshev) {
              ASSERT_NEAR(Abs(cascade.At(f / 1000)), ClassicalGain(band, f), 1e-9);
            }
          }
        }
      }
    }
  }
}

// Through the filter, the pair at z = -1 made the impulse response of that bandpass grow, to 1.4e-9 by 100000
// samples. Its poles are now inside |z| = 0.83, so it dies out long before.
TEST(IIRDesign, ABandUpToHalfTheSamplingRateRingsDown) {
  for (const int32_t structure : {kSectionsSecondOrder, kSectionsFourthOrder}) {
    const Cascade cascade = Design({kInverseChebyshev, kFilterBandpass, 2, structure, 1000, 100, 500, 1, 60});
    Vector<> signal(100000), state;
    signal[0] = 1;
    const uint8_t keep = 0;
    ErrorCode error;
    IIR_Filter2(signal, &structure, cascade.reverse, cascade.forward, state, &keep, &error);
    ASSERT_EQ(error, kOk);
    for (int32_t n = 2000; n < signal.size(); ++n) ASSERT_LT(std::abs(signal[n]), 1e-100) << n;
  }
}

// An upper edge so near fs/2 that it rounded onto it dropped the test of the poles and of the upper half of the band.
// Among those delivered, a Chebyshev bandstop of order 12 to 499.999998 Hz at fs = 1000 was 3.5e138 at 500 Hz for
// 0.891, and an inverse Chebyshev bandstop of order 2 to 1 mHz below fs/2 at fs = 48000 was 19.6 there for 1.
TEST(IIRDesign, BandsJustBelowHalfTheSamplingRateAreTestedWhole) {
  const std::tuple<double, double, double> edges[] = {
      {1000, 100, 499.999998}, {48000, 1000, 23999.999}, {48000, 1000, 23999.9999}};
  int32_t delivered = 0;
  for (const auto& [fs, low, high] : edges) {
    for (const Family family : kFamilies) {
      for (const int32_t type : {kFilterBandpass, kFilterBandstop}) {
        for (int32_t order = 1; order <= 12; ++order) {
          for (const int32_t structure : {kPlain, 0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << family << ": type " << type << ", order " << order << ", " << structure << ", " << high);
            const Request request{family, type, order, structure, fs, low, high, 1, 60};
            const auto [error, cascade] = Attempt(request);
            if (error == kErrInvalidPolynomial) continue;
            ASSERT_EQ(error, kOk);
            ++delivered;
            ASSERT_TRUE(IsStable(cascade));
            const double at_nyquist = type == kFilterBandpass ? 0 : LevelAtZero(request);
            ASSERT_NEAR(PreciseGain(cascade, 0.5), at_nyquist, 0.01);
            ASSERT_NEAR(PreciseGain(cascade, high / fs), EdgeLevel(request), 0.01);
            ASSERT_NEAR(PreciseGain(cascade, low / fs), EdgeLevel(request), 0.01);
          }
        }
      }
    }
  }
  EXPECT_GT(delivered, 100);
}

// The frequencies of a design at which its prototype is at `omega`, and where it is at omega and 1/omega for a band.
std::vector<double> FrequenciesOf(const Request& r, double omega) {
  const double low = std::tan(kPi * r.low / r.fs), high = std::tan(kPi * r.high / r.fs);
  std::vector<double> warped;
  if (r.type < kFilterBandpass) {
    warped.push_back(r.type == kFilterLowpass ? omega * low : low / omega);
  } else {
    const double x = r.type == kFilterBandpass ? omega : 1 / omega, width = x * (high - low) / 2;
    const double above = width + std::sqrt(width * width + high * low);
    warped = {above, high * low / above};
  }
  std::vector<double> frequencies;
  for (const double w : warped) frequencies.push_back(std::atan(w) / kPi);
  return frequencies;
}

// Every family, band and order up to 30 with edges next to 0 and fs/2, in both forms: a design is refused, or each of
// its poles is inside the circle and its gain, taken in extended precision, is its family's to 0.01 (the classical
// families' closed forms; for the others, their levels).
TEST(IIRDesign, EveryDesignNextToZeroOrHalfTheSamplingRateIsStableAndTrue) {
  const std::tuple<int32_t, double, double> edges[] = {{kFilterLowpass, 0.5, 0},        {kFilterLowpass, 499.999, 0},
                                                       {kFilterHighpass, 0.5, 0},       {kFilterHighpass, 499.999, 0},
                                                       {kFilterBandpass, 0.5, 1},       {kFilterBandpass, 100, 499.999},
                                                       {kFilterBandpass, 1, 500},       {kFilterBandstop, 0.5, 1},
                                                       {kFilterBandstop, 100, 499.999}, {kFilterBandstop, 1, 500}};
  int32_t delivered = 0, refused = 0;
  for (const Family family : kFamilies) {
    for (const auto& [type, low, high] : edges) {
      for (int32_t order = 1; order <= 30; ++order) {
        for (const int32_t structure : {0, 1}) {
          SCOPED_TRACE(testing::Message() << family << ": type " << type << ", order " << order << ", " << structure
                                          << ", " << low << " to " << high);
          const Request request{family, type, order, structure, 1000, low, high, 1, 60};
          const auto [error, cascade] = Attempt(request);
          if (error == kErrInvalidPolynomial) {
            ++refused;
            continue;
          }
          ASSERT_EQ(error, kOk);
          ++delivered;
          ASSERT_TRUE(IsStable(cascade));
          ASSERT_NEAR(PreciseGain(cascade, low / 1000), EdgeLevel(request), 0.01);
          // A band up to fs/2 is the filter of its lower edge.
          Request truth = request;
          if (high == 500) {
            truth.type = type == kFilterBandpass ? kFilterHighpass : kFilterLowpass;
            if (family == kChebyshev && order == 1) truth.family = kButterworth;
          }
          if (HasTwoEdges(truth.type)) {
            ASSERT_NEAR(PreciseGain(cascade, high / 1000), EdgeLevel(request), 0.01);
          }
          for (double omega = 1e-3; omega < 1e3; omega *= 1.1) {
            for (const double f : FrequenciesOf(truth, omega)) {
              const double gain = PreciseGain(cascade, f), w = PrototypeFrequency(truth, f * 1000);
              if (family <= kInverseChebyshev) {
                ASSERT_NEAR(gain, ClassicalGain(truth, f * 1000), 0.01) << f;
              } else {
                ASSERT_LE(gain, 1.01) << f;
                const double floor = family == kElliptic ? Level(request.ripple) : std::sqrt(0.5);
                if (w < 1) {
                  ASSERT_GE(gain, floor - 0.01) << f;
                } else if (family == kBessel) {
                  ASSERT_LE(gain, std::sqrt(0.5) + 0.01) << f;
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(delivered, 4 * refused);
}

// Gains from the families' poles and zeros, in 30 digits.
TEST(IIRDesign, EllipticAndBesselGainsMatchATable) {
  const std::tuple<Request, double, double> table[] = {
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 50, 0.937165615468363},
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 99, 0.944467417733865},
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 100.5, 0.858711357327317},
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 103, 0.666004378498273},
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 120, 0.0860871138885689},
      {{kElliptic, kFilterLowpass, 5, kPlain, 1000, 100, 0, 1, 60}, 300, 0.000964266287175973},
      {{kBessel, kFilterHighpass, 6, kPlain, 1000, 100}, 20, 0.00132194394558709},
      {{kBessel, kFilterHighpass, 6, kPlain, 1000, 100}, 60, 0.324256549657208},
      {{kBessel, kFilterHighpass, 6, kPlain, 1000, 100}, 400, 0.996302779888594},
      {{kBessel, kFilterBandpass, 5, kSectionsSecondOrder, 1000, 150, 250}, 140, 0.56979573857743},
      {{kBessel, kFilterBandpass, 5, kSectionsSecondOrder, 1000, 150, 250}, 230, 0.879927052641828},
      {{kBessel, kFilterBandpass, 5, kSectionsSecondOrder, 1000, 150, 250}, 300, 0.181595508908708},
  };
  for (const auto& [request, f, gain] : table) {
    EXPECT_TRUE(Close(Abs(Design(request).At(f / 1000)), gain, 1e-9)) << request.family << ", " << f;
  }
}

TEST(IIRDesign, TheOddSectionComesFirst) {
  // With the edge at fs/4 the prototype (1 + s)(1 + s + s²) is transformed as it stands.
  Request request{kButterworth, kFilterLowpass, 3, kPlain, 4, 1};
  const Cascade second = Design(request);
  EXPECT_TRUE(AllNear(second.reverse, {0, 0, 0, 1 / 3.0}, 1e-15));
  EXPECT_TRUE(AllNear(second.forward, {0.5, 0.5, 0, 1 / 3.0, 2 / 3.0, 1 / 3.0}, 1e-15));
  request.order = 5;
  request.structure = kSectionsFourthOrder;
  EXPECT_TRUE(AllNear(Slice(Design(request).forward, 0, 5), {0.5, 0.5, 0, 0, 0}, 1e-15));
  EXPECT_EQ(Slice(Design({kBessel, kFilterBandpass, 3, kSectionsSecondOrder}).forward, 3, 6), (Vector<>{1, 0, 0}));
}

TEST(IIRDesign, RefusesBadRequests) {
  for (const Family family : kFamilies) {
    Design({.family = family, .order = 0, .low = -1}, kErrOrderTooLow);
    Design({.family = family, .order = kMaxInt32}, kErrOutOfMemory);
    for (const double low : {0.0, 500.0, 600.0, iDNaN}) Design({.family = family, .low = low}, kErrCutoffFrequencies);
    for (const double fs : {0.0, iDInf, iDNaN}) Design({.family = family, .fs = fs}, kErrCutoffFrequencies);
    for (const double high : {110.0, iDNaN}) Design({.family = family, .type = 2, .high = high}, kErrCutoffFrequencies);
    Design({.family = family, .type = kFilterBandstop, .high = 501}, kErrAboveNyquist);
    Design({.family = family, .type = kFilterBandpass, .high = 500});
    Design({.family = family, .type = kFilterHighpass, .high = iDNaN});
    for (const int32_t type : {-1, 4}) Design({family, type}, kErrInvalidSelector);
    for (const int32_t structure : {-1, 2}) Design({family, kFilterLowpass, 4, structure}, kErrInvalidSelector);
  }
  for (const double level : {0.0, 1e-20, 4000.0, iDNaN}) {
    for (const Family family : {kChebyshev, kElliptic}) Design({.family = family, .ripple = level}, kErrRipple);
    for (const Family family : {kInverseChebyshev, kElliptic}) {
      Design({.family = family, .attenuation = level}, kErrAttenuation);
    }
  }
  Design({.family = kInverseChebyshev, .type = kFilterBandpass, .high = 501, .attenuation = 0}, kErrAttenuation);
  Design({.family = kChebyshev, .type = kFilterBandpass, .high = 501, .ripple = 0}, kErrAboveNyquist);
  Design({.family = kElliptic, .ripple = 3, .attenuation = 3}, kErrAttenuationBelowRipple);
  Design({kBessel, kFilterLowpass, 151}, kErrInvalidPolynomial);
}

TEST(IIRDesign, EvenlySpacedPoles) {
  Cascade cascade{kSectionsSecondOrder, Vector<>(4), Vector<>(6)};
  IIRFilterRecord record{kFilterLowpass, 4, 0, 4, cascade.reverse.data(), 6, cascade.forward.data()};
  ASSERT_EQ(IIRCascadeDesign(&record, 4, 1, 0), kOk);
  EXPECT_TRUE(Close(cascade.At(0), 1, 1e-15));
  EXPECT_TRUE(Close(Abs(cascade.At(0.25)), 1 / (4 * std::sqrt((1 - 0.75 * 0.75) * (1 - 0.25 * 0.25))), 1e-14));
  record.forwardCount = 5;
  EXPECT_EQ(IIRCascadeDesign(&record, 4, 1, 0), kErrFilterArrays);
}

TEST(SectionConversion, SplittingAndMergingGiveBackAnySection) {
  Random random;
  Vector<> reverse2(4), forward2(6), reverse4(4), forward4(5);
  const auto split = [&](const Vector<>& a, const Vector<>& b, int32_t room = 6) {
    return SplitFourthOrderSections(a.data(), 4, b.data(), 5, 1, reverse2.data(), 4, forward2.data(), room);
  };
  for (int32_t trial = 0; trial < 200; ++trial) {
    const Vector<> a = random.Values(4), b = random.Values(5);
    if (trial % 4 == 0) a[3] = b[4] = 0;
    ASSERT_EQ(split(a, b), kOk);
    MergeSecondOrderSections(reverse2.data(), 4, forward2.data(), 6, 2, reverse4.data(), 4, forward4.data(), 5);
    ASSERT_TRUE(AllNear(reverse4, a, 1e-13));
    ASSERT_TRUE(AllNear(forward4, b, 1e-11));
  }
  EXPECT_EQ(split({0, 0, iDNaN, 1}, {1, 0, 0, 0, 0}), kErrNonFinite);
  EXPECT_EQ(split(reverse4, forward4, 5), kErrFilterArrays);
}

}  // namespace
}  // namespace quern::test
