/*
 * Checks three kinds of FIR design: ideal impulse responses, equiripple filters and narrow filters
 * that may use an interpolator. Small wrappers run one design each and keep its outputs, which
 * start with the marker 9 so that untouched, emptied and filled results can be told apart. The
 * first kind is compared with closed forms, the others mainly through Response over frequency,
 * with the filter's delay of (taps - 1) / 2 samples turned back. Each group ends with refused
 * requests and what they leave in the outputs.
 */
#include "response.h"

namespace quern::test {
namespace {

// FIRCoefs reports a bad request through error while its own status stays kOk, and it must then
// empty h rather than leave the 9.
Vector<> Ideal(int32_t type, int32_t taps, double fs, double low, double high, ErrorCode expected = kOk) {
  Vector<> h{9};
  ErrorCode error;
  EXPECT_EQ(FIRCoefs(&fs, &low, &high, &taps, h, &type, &error), kOk);
  EXPECT_EQ(error, expected);
  EXPECT_EQ(h.emptied(), expected != kOk);
  return h;
}

TEST(FIRCoefs, AreTheIdealImpulseResponses) {
  // A lowpass tap k places from the centre is sin(2π·low/fs·k)/(πk). With low/fs = 2/8 that gives
  // 1/π at k = 1, 0 at 2 and -1/(3π) at 3. An even count has its centre between two taps, so 4
  // taps lie at ±0.5 and ±1.5.
  const double a = 1 / kPi, b = std::sqrt(2.0) / kPi;
  EXPECT_TRUE(AllNear(Ideal(kFilterLowpass, 7, 8, 2, iDNaN), {-a / 3, 0, a, 0.5, a, 0, -a / 3}, 1e-15));
  EXPECT_TRUE(AllNear(Ideal(kFilterLowpass, 4, 8, 2, 0), {b / 3, b, b, b / 3}, 1e-15));
  EXPECT_TRUE(AllNear(Ideal(kFilterHighpass, 3, 8, 1, 0), {-b / 2, 0.75, -b / 2}, 1e-15));
  // The difference of two lowpasses, at 3 and at 1, which makes the centre tap 2·(3 - 1)/8 = 0.5.
  EXPECT_TRUE(AllNear(Ideal(kFilterBandpass, 5, 8, 1, 3), {-a, 0, 0.5, 0, -a}, 1e-15));
  EXPECT_TRUE(AllNear(Ideal(kFilterBandstop, 5, 8, 1, 2), {a / 2, b / 2 - a, 0.75, b / 2 - a, a / 2}, 1e-15));
}

TEST(FIRCoefs, ClampsTheTypeAndRefusesBadRequests) {
  for (auto [type, clamped] : {std::pair{7, kFilterBandstop}, {-2, kFilterLowpass}}) {
    Vector<> h;
    ErrorCode error;
    FIRCoefs(In(8.0), In(1.0), In(2.0), In(5), h, &type, &error);
    EXPECT_EQ(type, clamped);
    EXPECT_EQ(h, Ideal(clamped, 5, 8, 1, 2));
  }
  Ideal(kFilterLowpass, 0, 8, 1, 2, kErrOrderTooLow);
  Ideal(kFilterLowpass, 5, -8, 1, 2, kErrAboveNyquist);
  Ideal(kFilterBandpass, 5, 8, 1, 5, kErrAboveNyquist);
  Ideal(kFilterLowpass, 5, iDInf, 1, 2, kErrCutoffFrequencies);
  Ideal(kFilterHighpass, 4, 8, iDNaN, 2, kErrCutoffFrequencies);
  Ideal(kFilterBandpass, 5, 8, 1, iDNaN, kErrCutoffFrequencies);
  // An even symmetric filter has no gain at half the rate, which a bandstop must pass.
  Ideal(kFilterBandstop, 4, 8, 1, 2, kErrEvenLength);
}

struct Request {
  int32_t type;
  int32_t taps;
  std::vector<ParksBand> bands;
  int32_t limit = 0;
  double fs = 1;
};

struct Equiripple {
  explicit Equiripple(const Request& r) {
    result = Parks(&r.taps, &r.fs, Vector<ParksBand>(r.bands), &r.type, h, &deviation, &r.limit, &error);
  }

  Vector<> h{9};
  double deviation = 9;
  ErrorCode error;
  HostStatus result;
};

// The weighted error at f. An antisymmetric filter turns the phase by +90°.
double WeightedError(const Request& r, const Vector<>& h, const ParksBand& band, double f) {
  // Turning back the delay leaves a real value for symmetric taps and an imaginary one for
  // antisymmetric taps.
  const Complex centred = Response(h, f) * Polar(1, kPi * f * (r.taps - 1));
  const double amplitude = r.type == kParksMultiband ? centred.re : centred.im;
  if (r.type != kParksDifferentiator) return band.weight * (amplitude - band.gain);
  // A differentiator aims at gain·f and its error is relative to f: with gain 2 the target at f =
  // 0.1 is 0.2, and missing it by 0.01 counts as 0.1. Where the gain is 0 the error is absolute.
  return band.weight * (amplitude - band.gain * f) / (band.gain > 0 ? f : 1);
}

// By the alternation theorem, an error that reaches its maximum with alternating signs often enough is the least.
TEST(Parks, ErrorAlternatesAtTheDeviation) {
  const Request requests[] = {
      {kParksMultiband, 3, {{1, 0, 0.1, 1}, {0, 0.3, 0.5, 1}}},
      {kParksMultiband, 24, {{1, 0, 0.1, 1}, {0, 0.15, 0.5, 10}}},
      {kParksMultiband, 255, {{1, 0, 0.1, 1}, {0, 0.115, 0.5, 1}}},
      {kParksMultiband, 55, {{0, 0, 0.05, 10}, {1, 0.1, 0.15, 1}, {0, 0.18, 0.25, 3}, {0.5, 0.3, 0.5, 1}}},
      {kParksMultiband, 61, {{0, 0, 0.115, 1}, {1, 0.137, 0.143, 1}, {0, 0.165, 0.5, 1}}},
      {kParksDifferentiator, 32, {{1, 0, 0.5, 1}}},
      {kParksDifferentiator, 31, {{2, 0, 0.2, 1}, {0, 0.27, 0.48, 5}}},
      {kParksHilbert, 3, {{1, 0.1, 0.4, 1}}},
      {kParksHilbert, 4, {{1, 0.05, 0.5, 1}}},
      {kParksHilbert, 5, {{1, 0.1, 0.3, 1}}},
      {kParksHilbert, 20, {{1, 0.05, 0.5, 1}}},
      {kParksHilbert, 101, {{1, 0.02, 0.47, 1}}},
      {kMaxInt32, 20, {{1, 0.05, 0.5, 1}}},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << ", " << r.taps << " taps");
    const Equiripple design(r);
    ASSERT_EQ(design.error, kOk);
    for (int32_t i = 0; i < r.taps; ++i) ASSERT_EQ(design.h[i], design.h[r.taps - 1 - i] * (r.type ? -1 : 1));
    int32_t alternations = 0;
    double last = 0;
    for (const ParksBand& band : r.bands) {
      const int32_t steps = 10 * r.taps + 50;
      for (int32_t i = 0; i <= steps; ++i) {
        // Stays clear of f = 0, where the relative error of a differentiator would divide by zero.
        const double f = std::max(1e-4, std::lerp(band.lower, band.upper, 1.0 * i / steps));
        const double error = WeightedError(r, design.h, band, f) / design.deviation;
        ASSERT_LT(std::abs(error), 1.06) << f;
        // A point counts if it comes within 3% of the deviation or beyond it and its sign differs
        // from the last one counted; last starts at 0, so the first such point counts whatever its
        // sign.
        if (std::abs(error) < 0.97 || error * last > 0) continue;
        ++alternations;
        last = error;
      }
    }
    // The right side is the number of free coefficients, and the best fit needs one alternation
    // more: 3 multiband taps have 2 coefficients and need 3 alternations, 24 have 12 and need 13.
    EXPECT_GT(alternations, r.taps / 2 + (r.type == kParksMultiband && r.taps % 2));
  }
}

TEST(Parks, DesignsThousandsOfTaps) {
  const Request r{kParksMultiband, 2401, {{1, 0, 0.1, 1}, {0, 0.101, 0.5, 1}}};
  const Equiripple design(r);
  ASSERT_EQ(design.error, kOk);
  EXPECT_LT(design.deviation, 0.005);
  // The step puts about 20 points into each 1/2401 of frequency, close enough to follow the ripple
  // at the two outer ends of the bands.
  for (double f = 0; f < 0.002; f += 2e-5) {
    EXPECT_LT(std::abs(WeightedError(r, design.h, r.bands[0], f)), 1.06 * design.deviation) << f;
    EXPECT_LT(std::abs(WeightedError(r, design.h, r.bands[1], 0.5 - f)), 1.06 * design.deviation) << f;
  }
}

TEST(Parks, HeedsEveryOneOfManyBands) {
  Request r{kParksMultiband, 5, {}};
  for (int32_t b = 0; b < 70; ++b) r.bands.push_back({1, b * 0.005, b * 0.005 + 0.001, 1});
  // With the 70 bands from 0 to 0.346 this makes 73, and the only bands with gain 0 stand near the
  // end, so a design that ignored the tail would show.
  r.bands.insert(r.bands.end(), {{1, 0.36, 0.361, 1}, {0, 0.42, 0.421, 1}, {0, 0.499, 0.5, 1}});
  const Equiripple design(r);
  ASSERT_EQ(design.error, kOk);
  for (const ParksBand& band : r.bands) {
    EXPECT_LT(std::abs(WeightedError(r, design.h, band, band.upper)), 1.001 * design.deviation) << band.upper;
  }
}

TEST(Parks, RefusesBadRequests) {
  const ParksBand pass{1, 0, 0.1, 1}, stop{0, 0.2, 0.5, 1};
  // The members are type, taps, bands, limit and rate. At rate 0.9 half the rate is 0.45, below
  // the stop band's end at 0.5. Bands that touch at 0.1 leave no room for a transition. Eight
  // symmetric taps force the gain at half the rate to 0, which contradicts the gain of 0.5 asked
  // for there.
  const std::pair<Request, ErrorCode> cases[] = {
      {{0, 0, {pass, stop}}, kErrOrderTooLow},
      {{0, 2, {pass, stop}}, kErrFirDesign},
      {{0, 9, {}}, kErrCutoffFrequencies},
      {{0, 9, {pass, stop}, 0, 0}, kErrCutoffFrequencies},
      {{0, 9, {pass, stop}, 0, 0.9}, kErrAboveNyquist},
      {{0, 9, {pass, stop}, 0, 1.1}, kErrFirDesign},
      {{0, 9, {pass, {0, 0.1, 0.5, 1}}}, kErrCutoffFrequencies},
      {{0, 9, {pass, {0, 0.2, 0.5, 0}}}, kErrCutoffFrequencies},
      {{0, 9, {pass, {-1, 0.2, 0.5, 1}}}, kErrCutoffFrequencies},
      {{0, 9, {pass, {0, iDNaN, 0.5, 1}}}, kErrFirDesign},
      {{0, 8, {pass, {0.5, 0.2, 0.5, 1}}}, kErrEvenLength},
      {{0, 4091, {pass, stop}}, kErrOutOfMemory},
      {{kParksDifferentiator, 9, {{1, 0, 0.495, 1}}}, kErrFirDesign},
      {{kParksDifferentiator, 8, {pass}}, kErrFirDesign},
      {{kParksHilbert, 9, {pass}}, kErrFirDesign},
      {{kParksHilbert, 9, {{1, 1e-4, 1e-3, 1}}}, kErrFirDesign},   // One grid point.
      {{kParksHilbert, 41, {{1, 0.02, 0.12, 1}}}, kErrFirDesign},  // Taps too large to mean anything.
  };
  for (const auto& [request, code] : cases) {
    const Equiripple design(request);
    EXPECT_EQ(design.error, code) << "type " << request.type << ", " << request.taps << " taps";
    // Running out of memory alone reaches the host as a status; the other refusals are told only
    // through error.
    EXPECT_EQ(design.result, code == kErrOutOfMemory ? kHostOutOfMemory : kOk);
    EXPECT_TRUE(design.h.emptied() && std::isnan(design.deviation));
  }

  // A limit of 1 ends with a deviation of 0, and a limit of 2 fails but keeps the deviation
  // reached, where the refusals above give NaN.
  const Equiripple no_pass({0, 21, {pass, stop}, 1}), one_pass({0, 21, {pass, stop}, 2});
  EXPECT_EQ(no_pass.deviation, 0);
  EXPECT_EQ(one_pass.error, kErrFirDesign);
  EXPECT_GT(one_pass.deviation, 0);
  const Equiripple infinite_rate({0, 9, {pass, stop}, 0, iDInf}), infinite_gain({0, 9, {{iDInf, 0, 0.5, 1}}});
  // An infinite rate or gain is refused before the outputs are touched, so the 9 remains.
  EXPECT_EQ(infinite_rate.deviation, 9);
  EXPECT_EQ(infinite_gain.error, kErrFirDesign);
  EXPECT_EQ(infinite_gain.h, Vector<>{9});
}

// ripple is a plain deviation from gain 1 and attenuation is in decibels. For the band types pass
// and stop are full widths around centre.
struct NarrowRequest {
  int32_t type;
  double pass, stop, centre = iDNaN, ripple = 0.01, attenuation = 60, fs = 1000;
};

struct Narrow {
  explicit Narrow(const NarrowRequest& r) {
    result =
        FIRNarrowCoef_head(&r.fs, &r.pass, &r.stop, &r.centre, &r.ripple, &r.attenuation, &r.type, &record, &error);
  }

  Vector<> Filter(const Vector<>& x, ErrorCode expected = kOk) const {
    Vector<> y{9};
    ErrorCode code;
    FIRnarrowFilter_head(x, &record, y, &code);
    EXPECT_EQ(code, expected);
    return y;
  }

  Vector<> model{9}, interp{9};
  NarrowFIRRecord record{-1, -1, model, interp};
  ErrorCode error;
  HostStatus result;
};

TEST(NarrowFIR, EveryKindMeetsItsRequest) {
  const struct {
    NarrowRequest request;
    int32_t kind, factor;
  } cases[] = {
      {{kFilterLowpass, 10, 20}, kNarrowLowpass, 8},
      {{kFilterLowpass, 150, 250}, kNarrowLowpass, 1},
      {{kFilterHighpass, 490, 480}, kNarrowHighpass, 8},
      {{kFilterHighpass, 475, 455}, kNarrowHighpass, 5},
      {{kFilterHighpass, 350, 250}, kNarrowHighpass, 1},
      {{kFilterLowpass, 467, 480}, kNarrowWideLowpass, 0},
      {{kFilterLowpass, 260, 350}, kNarrowWideLowpass, 1},
      {{kFilterHighpass, 20, 10}, kNarrowWideHighpass, 8},
      {{kFilterBandpass, 2.5, 10, 140, 0.05, 36}, kNarrowBandpass, 0},
      {{kFilterBandpass, 10, 30, 25}, kNarrowBandpass, 0},
      {{kFilterBandpass, 10, 30, 475}, kNarrowBandpass, 0},
      {{kFilterBandpass, 100, 260, 250}, kNarrowBandpass, 1},
      {{kFilterBandstop, 30, 10, 310}, kNarrowBandstop, 0},
  };
  for (const auto& [r, kind, factor] : cases) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << ", " << r.pass << ", " << r.stop << ", " << r.centre);
    const Narrow design(r);
    ASSERT_EQ(design.error, kOk);
    EXPECT_EQ(design.record.kind, kind);
    // A 0 in the table accepts any factor of at least 2, since max(2, x) equals x only then.
    EXPECT_EQ(design.record.interpFactor, factor > 0 ? factor : std::max(2, design.record.interpFactor));
    EXPECT_EQ(design.interp.emptied(), factor == 1);
    const Vector<> h = design.Filter({1});
    for (double f = 0; f <= 500; f += 0.5) {
      // side is positive when the pass band lies at the smaller offsets and negative when it lies
      // at the larger ones, so one product test serves both. For a bandpass of widths 10 and 30
      // around 25, f = 30 has offset 10 and must still pass, while f = 40 has offset 30 and must
      // be stopped.
      const double offset = r.type >= kFilterBandpass ? 2 * std::abs(f - r.centre) : f, side = r.stop - r.pass;
      const Complex gain = Response(h, f / 1000) * Polar(1, kPi * f / 1000 * (h.size() - 1));
      ASSERT_LT(Abs(gain - 1.0), (offset - r.pass) * side <= 0 ? 1.1 * r.ripple : 2) << f;
      // 60 dB is a factor of 0.001, so the bound is 0.0011; elsewhere only the loose bound of 2
      // applies.
      ASSERT_LT(Abs(gain), (offset - r.stop) * side >= 0 ? 1.1 * std::pow(10, -r.attenuation / 20) : 2) << f;
    }
  }
}

TEST(NarrowFIR, FiltersByConvolutionWithItsImpulseResponse) {
  const Narrow design({kFilterBandstop, 30, 10, 310});
  const Vector<> h = design.Filter({1});
  const Vector<Complex> x = Random().Values<Complex>(1500), expected(x.size() + h.size() - 1), y;
  for (int32_t i = 0; i < x.size(); ++i) {
    for (int32_t k = 0; k < h.size(); ++k) expected[i + k] += x[i] * h[k];
  }
  ErrorCode error;
  CxSigFIRnarrowFilter_head(x, &design.record, y, &error);
  EXPECT_TRUE(AllNear(y, expected, 1e-13));
}

TEST(NarrowFIR, RefusesBadRequestsAndRecords) {
  // A type of 4 is refused here, not clamped as FIRCoefs does. Around centre 5 a stop width of 20
  // would reach down to -5.
  const std::pair<NarrowRequest, ErrorCode> cases[] = {
      {{kFilterLowpass, 20, 10}, kErrFirDesign},
      {{kFilterLowpass, 10, 500}, kErrFirDesign},
      {{kFilterLowpass, 10, 20, 0, 0}, kErrFirDesign},
      {{kFilterLowpass, 10, 20, 0, 0.01, iDNaN}, kErrFirDesign},
      {{kFilterLowpass, 1e-30, 2e-30}, kErrFirDesign},
      {{kFilterLowpass, 100, 100 + 1e-12}, kErrOutOfMemory},
      {{4, 20, 10, 100}, kErrFirDesign},
      {{kFilterBandpass, 10, 20, iDInf}, kErrFirDesign},
      {{kFilterBandpass, 10, 20, 1e300}, kErrCutoffFrequencies},
      {{kFilterBandpass, 1e-7, 3e-7, 100}, kErrOutOfMemory},
      {{kFilterBandpass, 10, 20, 5}, kErrCutoffFrequencies},
  };
  for (const auto& [request, code] : cases) {
    const Narrow design(request);
    EXPECT_EQ(design.error, code) << request.pass << ", " << request.stop << ", " << request.centre;
    EXPECT_EQ(design.record.interpFactor, 0);
    EXPECT_TRUE(design.model.emptied() && design.interp.emptied());
    EXPECT_TRUE(design.Filter({1}, kErrFirDesign).emptied());
    // An empty signal is reported even with an unusable record, and it leaves the output as it
    // was.
    EXPECT_EQ(design.Filter({}, kErrEmptyInput), Vector<>{9});
  }

  // The second resize fails during the design. Both arrays must still end up empty and the factor
  // 0, so that a half-written record cannot pass for a finished one.
  HostFailResize(2);
  const Narrow half_written({kFilterLowpass, 10, 20});
  EXPECT_EQ(half_written.result, kHostInjectedFailure);
  EXPECT_EQ(half_written.error, kErrOutOfMemory);
  EXPECT_TRUE(half_written.model.emptied() && half_written.interp.emptied());
  EXPECT_EQ(half_written.record.interpFactor, 0);
}

}  // namespace
}  // namespace quern::test
