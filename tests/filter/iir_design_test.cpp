#include "filter/iir_design.h"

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

Cascade Design(const Request& r, ErrorCode expected = kOk) {
  Cascade cascade{r.structure == kPlain ? r.type / 2 : r.structure, {9}, {9}};
  ErrorCode error;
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
  EXPECT_EQ(error, expected) << "family " << r.family << ", order " << r.order;
  EXPECT_EQ(cascade.reverse.emptied() && cascade.forward.emptied(), expected != kOk);
  return cascade;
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

// The test of Schur and Cohn: every reflection coefficient is below 1.
bool IsStable(const Cascade& cascade) {
  for (int32_t j = 0; j < cascade.sections(); ++j) {
    const double* first = &cascade.reverse[j * cascade.order()];
    for (std::vector<double> a(first, first + cascade.order()); !a.empty();) {
      const double k = a.back();
      if (!(std::abs(k) < 1)) return false;
      a.pop_back();
      const std::vector<double> reversed(a.rbegin(), a.rend());
      for (size_t i = 0; i < a.size(); ++i) a[i] = (a[i] - k * reversed[i]) / (1 - k * k);
    }
  }
  return true;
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
      Design({family, type, 4, kPlain, 1000, 100, 499.9999999});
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

TEST(IIRDesign, APoleMayTouchTheCircleButNotCrossIt) {
  for (const auto& [r, expected] : {std::pair{0.999, kOk}, {1.0, kOk}, {1.0000001, kErrInvalidPolynomial}}) {
    // The pole r, the pole -r, and the poles ±jr beside ±j/2.
    for (const Vector<>& a : {Vector<>{-r, 0, 0, 0}, Vector<>{r, 0, 0, 0}, Vector<>{0, r * r + 0.25, 0, r * r / 4}}) {
      const Vector<> b{1, 0, 0, 0, 0};
      const IIRFilterRecord record{kFilterBandpass, 2, 0, 4, a.data(), 5, b.data(), 0, nullptr, kSectionsFourthOrder};
      EXPECT_EQ(CheckCascade(record, {}), expected) << r << ", " << a[0];
    }
  }
}

TEST(IIRDesign, EllipticKeepsItsLevelsWhereTheModulusRoundsToOne) {
  for (const auto& [order, attenuation] : {std::pair{18, 10.0}, {25, 10.0}, {40, 10.0}, {8, 3.001}}) {
    const Cascade cascade = Design({.family = kElliptic, .order = order, .ripple = 3, .attenuation = attenuation});
    for (double f = 0.25; f < 500; f += 0.5) {
      const double gain = Abs(cascade.At(f / 1000));
      ASSERT_LE(gain, (f < 110 ? 1 : Level(attenuation)) + 1e-9) << order << ", " << f;
      ASSERT_GE(gain, f < 110 ? Level(3) - 1e-9 : 0) << order << ", " << f;
    }
  }
  Design({.family = kElliptic, .order = 1000, .ripple = 3, .attenuation = 10}, kErrInvalidPolynomial);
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
