/*
 * Compares the generators of waves, patterns, pulses and modulated signals with direct formulas or
 * samples worked by hand. Two adapters, one for each calling style, turn a call into a single
 * vector: the samples on success, or the code as one element on failure. Tables can therefore hold
 * good and refused calls side by side. The periodic waves and the modulators also carry their
 * phase from call to call, so their tests split a signal into blocks and compare it with one
 * unbroken formula.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "quern/generation.h"
#include "support/test.h"

namespace quern::test {
namespace {

// The samples, or the code if the generator failed and emptied its output.
using Outcome = Vector<>;

// The product makes a double of the code, as a braced list of doubles does not accept an integer
// variable. The result looks just like a wave of one sample with that value.
Outcome Refused(ErrorCode code) { return {1.0 * code}; }

// Both adapters end here, so each call through them also checks that the output is emptied exactly
// when the code is an error.
Outcome OutcomeOf(ErrorCode code, const Vector<>& out) {
  EXPECT_EQ(out.emptied(), code != kOk);
  return code == kOk ? out : Refused(code);
}

// Calls a generator that takes its scalars by pointer and stores its code.
template <class Generator, class... Arguments>
Outcome Stored(Generator generator, Arguments... arguments) {
  // Arithmetic arguments become pointers, while the phase pointer and the table handle pass
  // through. The parameter must stay a reference: the address is then that of an argument of
  // Stored, which lives until the generator returns. The pointer takes the type of the literal, so
  // callers write 2.0 for a double and 2 for an integer.
  const auto pass = []<class T>(const T& argument) {
    if constexpr (std::is_arithmetic_v<T>) {
      return &argument;
    } else {
      return argument;
    }
  };
  const Vector<> out{99};
  // A value to be overwritten. A generator that forgot to store its code would show up as a
  // refusal with 99.
  ErrorCode error = 99;
  EXPECT_EQ(generator(out, pass(arguments)..., &error), kOk);
  return OutcomeOf(error, out);
}

// Calls one that returns its code.
template <class Generator, class... Arguments>
Outcome Returned(Generator generator, const Vector<>& x, Arguments... arguments) {
  // The vector is both input and output. A pulse shape reads its times from it if it has elements,
  // while a ramp just replaces them, such as the {9} in the cases below.
  const Vector<> out = x;
  return OutcomeOf(generator(out, arguments...), out);
}

TEST(PeriodicWave, FollowsItsDefinitionAcrossBlocks) {
  // One period with entries at 0°, 90°, 180° and 270°. Joined by straight lines, they trace the
  // triangle wave.
  const Vector<> table{0, 1, 0, -1};
  const auto triangle = [](double angle) { return std::asin(std::sin(angle)) * 2 / kPi; };
  using Wave = std::function<Outcome(int32_t, double, double*)>;
  // Each definition takes an angle in radians and has amplitude 1. The square wave has a duty
  // cycle of 25%, so it is high in the first quadrant, where sine and cosine are both positive.
  // The sawtooth climbs from 0 to 1 at 180° and goes on from -1.
  const struct {
    Wave wave;
    std::function<double(double)> definition;
  } cases[] = {
      {[](int32_t n, double f, double* phase) { return Stored(SineWaveWBK, n, -2.0, f, phase); },
       [](double angle) { return std::sin(angle); }},
      {[](int32_t n, double f, double* phase) { return Stored(SquareWaveWBK, n, -2.0, f, phase, 25.0); },
       [](double angle) { return std::sin(angle) > 0 && std::cos(angle) > 0 ? 1 : -1; }},
      {[](int32_t n, double f, double* phase) { return Stored(TriangleWaveWBK, n, -2.0, f, phase); }, triangle},
      {[](int32_t n, double f, double* phase) { return Stored(SawtoothWaveWBK, n, -2.0, f, phase); },
       [](double angle) { return std::atan(std::tan(angle / 2)) * 2 / kPi; }},
      {[&](int32_t n, double f, double* phase) {
         return Stored(ArbitraryWaveWBK, n, -2.0, f, phase, table.handle(), 1);
       },
       triangle},
  };
  for (const auto& c : cases) {
    // In cycles per sample: a slow wave, one that runs backwards and one that makes more than a
    // full turn between samples.
    for (const double frequency : {0.0137, -0.31, 1.2501}) {
      SCOPED_TRACE(testing::Message() << &c - cases << " at " << frequency);
      constexpr double kStart = -400.7;
      double phase = kStart;
      int32_t done = 0;
      for (const int32_t n : {1, 2, 97}) {
        // The angle of sample i of the current block, counted from the very first sample and left
        // unreduced.
        const auto degrees = [&](int32_t i) { return kStart + 360 * frequency * (done + i); };
        const Vector<> expected = Tabulate(n, [&](int32_t i) { return -2 * c.definition(degrees(i) * kPi / 180); });
        EXPECT_TRUE(AllNear(c.wave(n, frequency, &phase), expected, 1e-11));
        // The phase handed back belongs to the sample after the block and is reduced to one turn.
        // At the frequency 0.0137 the first block moves it from -400.7 to -395.768, which comes
        // back as 324.232.
        EXPECT_NEAR(phase, degrees(n) - 360 * std::floor(degrees(n) / 360), 1e-9);
        done += n;
      }
      phase = kStart;
      EXPECT_EQ(c.wave(0, frequency, &phase), Refused(kErrEmptyInput));
      // A refused call leaves the phase as it was, not even reduced.
      EXPECT_EQ(phase, kStart);
    }
  }
}

TEST(PeriodicWave, ReducesItsPhaseExactly) {
  Random random;
  // Adding 360 to -1e-20 rounds to 360 itself, so a reduced phase can equal the full turn. The
  // steps next to ±360e9 and the largest double test the reduction far from zero.
  std::vector<double> phases = {-1e-20, -5e-324, std::nextafter(360e9, 0), std::nextafter(-360e9, -iDInf), kMaxDouble};
  for (int exponent = 0; exponent < 70; ++exponent) phases.push_back(std::ldexp(random.Uniform(), exponent));
  for (double phase : phases) {
    const double rest = std::fmod(phase, 360);
    // With the frequency 0 the phase does not advance, so what comes back is just the reduced
    // phase.
    Stored(SawtoothWaveWBK, 1, 1.0, 0.0, &phase);
    EXPECT_EQ(phase, rest < 0 ? rest + 360 : rest);
  }
}

TEST(PeriodicWave, JumpsOnTheSampleThatMeetsTheEdge) {
  // The lambda has its own copy of the phase, so each call starts where its argument says. At a
  // quarter cycle per sample the samples fall on 0°, 90°, 180° and 270°.
  const auto square = [](double phase, double duty) { return Stored(SquareWaveWBK, 4, 1.0, 0.25, &phase, duty); };
  EXPECT_EQ(square(0, 50), (Vector<>{1, 1, -1, -1}));
  EXPECT_EQ(square(0, -10), (Vector<>{-1, -1, -1, -1}));
  // The phase reduces to 360, the very end of the period, and must still count as high at a duty
  // cycle of 100%.
  EXPECT_EQ(square(-1e-20, 100), (Vector<>{1, 1, 1, 1}));
  double phase = 0;
  EXPECT_EQ(Stored(SawtoothWaveWBK, 4, 1.0, 0.25, &phase), (Vector<>{0, 0.5, -1, -0.5}));
}

TEST(SineWave, StaysAccurateAndWithinItsAmplitude) {
  double phase = 30;
  const Vector<> slow = Stored(SineWaveWBK, 100'000, 1.0, 1e-5, &phase);
  EXPECT_TRUE(AllNear(slow, Tabulate(100'000, [](int32_t i) { return std::sin(kTwoPi * 1e-5 * i + kPi / 6); }), 1e-13));
  phase = 0;
  // The bound has no tolerance, so rounding must not carry a peak past the amplitude. At 20
  // samples a cycle the peaks fall on samples.
  for (const double y : Stored(SineWaveWBK, 10'000, -3.0, 0.05, &phase)) ASSERT_LE(std::abs(y), 3);

  // Near ¼ and ¾ the recurrence is barely stable, and over a million samples it would drift by 2e-3.
  for (const double frequency : {0.2500016, 0.25, 0.2499999, 0.749999728854, -0.2500016, 1.2500016}) {
    phase = 0;
    const Vector<> wave = Stored(SineWaveWBK, 1'000'000, 1.0, frequency, &phase);
    double worst = 0;
    // The stride 7 shares no factor with 4. Near a quarter cycle per sample, the samples looked at
    // still visit all four quarters of the wave.
    for (int32_t i = 0; i < wave.size(); i += 7) {
      // The phase in turns, with the product of index and frequency taken exactly.
      const double product = i * frequency, rounding = std::fma(i, frequency, -product);
      // Whole turns are dropped before the rounding part is added, so that fewer of its digits are
      // lost beside a product as large as a million.
      const long double turns = (product - std::floor(product)) + static_cast<long double>(rounding);
      const auto exact = static_cast<double>(std::sin(2 * std::numbers::pi_v<long double> * turns));
      worst = std::max(worst, std::abs(wave[i] - exact));
    }
    EXPECT_LT(worst, 1e-12) << frequency;
  }
}

TEST(ArbitraryWave, HoldsEntriesAndRefusesPositionsThatOverflow) {
  const Vector<> table{1, 2, 3, 4}, none;
  const auto wave = [](const Vector<>& period, double frequency, double* phase) {
    return Stored(ArbitraryWaveWBK, 5, 2.0, frequency, phase, period.handle(), 0);
  };
  double phase = 270;
  // Without interpolation an entry holds for 90° here. The samples lie at 270°, 315°, 0°, 45° and
  // 90°, which pick the entries 4, 4, 1, 1 and 2, doubled by the amplitude.
  EXPECT_EQ(wave(table, 0.125, &phase), (Vector<>{8, 8, 2, 2, 4}));
  // An empty table is no error: the samples are zero, and the phase is set to 0.
  EXPECT_EQ(wave(none, 0.125, &phase), Vector<>(5));
  EXPECT_EQ(phase, 0);
  phase = -1e-20;
  // The phase rounds to 360, which would be position 4 in a table of four. It must wrap to the
  // first entry.
  EXPECT_EQ(wave(table, 0, &phase), (Vector<>{2, 2, 2, 2, 2}));

  // Even 1e306 is too much: times 360 it is 3.6e308, beyond the largest double of about 1.8e308.
  for (const double frequency : {iDNaN, 1e308, 2e307, 1e306}) {
    phase = 10;
    EXPECT_EQ(wave(table, frequency, &phase), Refused(kErrNonFinite));
    EXPECT_EQ(phase, 10);
  }
  phase = 1e308;
  // The phase is finite, but as a position in 1000 entries it is 1e308 / 360 · 1000 ≈ 2.8e308,
  // which overflows.
  EXPECT_EQ(wave(Vector<>(1000), 0, &phase), Refused(kErrNonFinite));
}

TEST(Pattern, GivesItsSamplesOrItsCode) {
  // The third sample of the chirp below: after two steps it has made 0.25 · 2 + (0.5 - 0.25) / 4 ·
  // 2² / 2 = 0.625 turns, and sin(1.25π) is -√½.
  const double half_root = std::sqrt(0.5);
  // Two cycles over 10 samples take 5 samples each, and 30% of that is 1.5, so the samples 0 and 1
  // of a cycle are high. If both the cycles and the duty cycle are bad, the code for the cycles
  // wins. RampPtrn reaches its end value with the last sample, while RampPtrn80 from 0 to 1 in
  // four samples stops at 0.75.
  const std::pair<Outcome, Outcome> cases[] = {
      {Stored(SinePtrn, 3, 2.0, 90.0, 1.0), {2, -1, -1}},
      {Stored(ChirpWBK, 4, 1.0, 0.25, 0.5), {0, std::sin(9 * kPi / 16), -half_root, std::sin(kPi / 16)}},

      {Stored(Square, 10, 2.0, 30.0, 2.0), {2, 2, 0, 0, 0, 2, 2, 0, 0, 0}},
      {Stored(Square, 7, 2.0, 50.0, 2.0), {2, 2, 0, 0, 2, 2, 0}},
      {Stored(Square, 2, 2.0, 100.0, 1.0), {2, 2}},
      {Stored(Square, 2, 2.0, 1e300, 1.0), {2, 2}},
      {Stored(Square, 2, 2.0, 1e-8, 1e-300), {2, 2}},
      {Stored(Square, 4, 2.0, 0.0, 1.0), Refused(kErrDutyCycle)},
      {Stored(Square, 4, 2.0, iDNaN, 1.0), Refused(kErrDutyCycle)},
      {Stored(Square, 5, 2.0, 0.0, 2.5), Refused(kErrCycleCount)},
      {Stored(Square, 4, 2.0, 50.0, iDNaN), Refused(kErrCycleCount)},
      {Stored(Square, -4, 2.0, 50.0, 1.0), Refused(kErrCycleCount)},

      {Stored(ImpulsePtrn, 3, 2.0, 2), {0, 0, 2}},
      {Stored(ImpulsePtrn, 3, 2.0, 3), Refused(kErrIndexOutOfRange)},
      {Stored(ImpulsePtrn, 3, 2.0, -1), Refused(kErrIndexOutOfRange)},
      {Stored(PulsePtrn, 5, 2.0, 3, 2), {0, 0, 0, 2, 2}},
      {Stored(PulsePtrn, 2, 2.0, 2, 0), {0, 0}},
      {Stored(PulsePtrn, 5, 2.0, 3, 3), Refused(kErrPulseDoesNotFit)},
      {Stored(PulsePtrn, 5, 2.0, 3, -1), Refused(kErrPulseDoesNotFit)},
      {Stored(PulsePtrn, 5, 2.0, kMaxInt32, kMaxInt32), Refused(kErrPulseDoesNotFit)},

      {Stored(SincWave, 4, 2.0, 1.0, 0.5), {0, 4 / kPi, 2, 4 / kPi}},
      {Stored(SincWave, 4, 2.0, 1.0, 0.0), Refused(kErrSampleInterval)},

      {Stored(RampPtrn, 5, 1.0, 0.0), {1, 0.75, 0.5, 0.25, 0}},
      {Stored(RampPtrn, 1, 3.0, 3.0), {3}},
      {Stored(RampPtrn, 1, 3.0, 4.0), Refused(kErrNeedTwoValues)},
      {Stored(RampPtrn, 0, 3.0, 3.0), Refused(kErrNeedTwoValues)},
      {Returned(RampPtrn80, {9}, 4, 1, 0, 1), {0, 0.25, 0.5, 0.75}},
      {Returned(RampPtrn80, {9}, 0, 1, 0, 1), Refused(kErrEmptyRamp)},
      {Returned(RampPtrn85, {9}, 4, 0, kRampLogarithmic, 1, 0.001), {1, 0.1, 0.01, 0.001}},
      {Returned(RampPtrn85, {9}, 4, 0, kRampLogarithmic, 1, 0), Refused(kErrNotPositive)},
      {Returned(RampPtrn85, {9}, 4, 0, 2, 1, 2), Refused(kErrInvalidSelector)},
  };
  for (const auto& c : cases) EXPECT_TRUE(AllNear(c.first, c.second, 2e-15)) << "case " << &c - cases;
  // The last sample must be the end value to the bit, which adding up rounded steps would not
  // ensure.
  EXPECT_EQ(Stored(RampPtrn, 50, 0.1, 1e-3)[49], 1e-3);
}

TEST(Pattern, ReportsAFailedResizeInItsOwnStyle) {
  // Stored does not fit here, as it expects kOk to be returned. On a failed resize ImpulsePtrn
  // returns the host's code and RampPtrn returns kOk, though both store kErrOutOfMemory.
  const Vector<> out{1};
  ErrorCode error;
  HostFailResize(1);
  EXPECT_EQ(ImpulsePtrn(out, In(3), In(1.0), In(0), &error), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
  EXPECT_TRUE(out.emptied());
  HostFailResize(1);
  EXPECT_EQ(RampPtrn(out, In(3), In(0.0), In(1.0), &error), kOk);
  EXPECT_EQ(error, kErrOutOfMemory);
}

TEST(PulseShape, UsesItsOwnTimesOrThoseOfTheCaller) {
  const Vector<> none;
  // With an empty vector the times come from the count, the delay and the step; otherwise these
  // three are ignored, even a count of -1. The first triangle is 2 wide with its peak a quarter of
  // the way along, at t = -0.5, and falls from 3 to 0 at t = 1, so it is 2 at t = 0. The last
  // triangle case has a step of 0, which passes because times are given, and so the check of the
  // skew is reached.
  const std::pair<Outcome, Outcome> cases[] = {
      {Returned(AperiodTriangleH, none, 7, 3, 0.5, 0.5, 2, 0.25), {0, 0, 3, 2, 1, 0, 0}},
      {Returned(AperiodTriangleH, {-2, -1, -0.5, 0, 1, iDNaN}, -1, 3, 9, -1, 2, 0.25), {0, 0, 3, 2, 0, 0}},
      {Returned(AperiodTriangleH, none, 4, 2, 0, 1, 2, 0), {2, 1, 0, 0}},
      {Returned(AperiodTriangleH, none, 4, 2, 0, 1, 2, 1), {0, 1, 2, 0}},
      {Returned(AperiodTriangleH, none, 0, 2, 0, 0, 0, 2), Refused(kErrEmptyInput)},
      {Returned(AperiodTriangleH, none, 4, 2, 0, 0, 0, 2), Refused(kErrNotPositive)},
      {Returned(AperiodTriangleH, none, 4, 2, 0, 0, 1, 2), Refused(kErrSampleInterval)},
      {Returned(AperiodTriangleH, {1}, 4, 2, 0, 0, 1, 2), Refused(kErrProbability)},

      // The extremes lie at t = ±1/(2π·frequency).
      {Returned(GaussMonopulseH, none, 3, 0.25, 0.25, 2 / kPi, 3), {-3, 0, 3}},
      {Returned(GaussMonopulseH, {0.5}, 0, 0, 0, 2 / kPi, 3), {6 * std::exp(-1.5)}},
      {Returned(GaussMonopulseH, none, 3, 0, 0, 0, 3), Refused(kErrNotPositive)},

      // Twice scipy.signal.gausspulse([-0.1, 0, 0.1, 0.2], fc=3, bw=0.5, bwr=-6).
      {Returned(GaussPulseH, none, 4, 2, 0.1, 0.1, 3, 0.5, 6),
       {-0.570307137105794, 2.0, -0.570307137105794, -1.173203709888767}},
      {Returned(GaussPulseH, {1}, 4, 2, 0.1, 0.1, 3, 0.5, 0), Refused(kErrNotPositive)},

      {Returned(PeriodicSincH, none, 3, 3, 3, kPi / 2, kPi), {-1, 1, 3}},
      {Returned(PeriodicSincH, none, 3, 0, 3, 1, 0), Refused(kErrNotPositive)},
  };
  for (const auto& c : cases) EXPECT_TRUE(AllNear(c.first, c.second, 2e-15)) << "case " << &c - cases;
}

TEST(PeriodicSinc, IsTheMeanOfItsCosinesAtAndNearItsPeaks) {
  // Fifteen whole turns from -7 to 7, each with four offsets: on the peak, two close beside it and
  // one well away. On a peak the usual quotient of sines is 0 / 0, and close to it both sines are
  // tiny.
  Vector<> times = Tabulate(60, [](int32_t i) {
    return kTwoPi * (i / 4 - 7) + std::array{0.0, 1e-14, -1e-7, 2.0}[i % 4];
  });
  for (const int32_t order : {1, 4, 7}) {
    const Vector<> expected = Tabulate(times.size(), [&](int32_t i) {
      double sum = 0;
      // The multiples lie evenly about zero, -1.5, -0.5, 0.5 and 1.5 for order 4. An even order
      // therefore gives -1 after an odd number of turns.
      for (int32_t k = 0; k < order; ++k) sum += std::cos((k - (order - 1) / 2.0) * times[i]);
      return sum / order;
    });
    EXPECT_TRUE(AllNear(Returned(PeriodicSincH, times, 0, order, 1, 0, 0), expected, 2e-14)) << order;
  }
}

TEST(Modulator, FollowsTheDeviationsAcrossBlocks) {
  constexpr double kDt = 0.01, kCarrier = 13;
  for (const auto modulate : {FreqMod, PhasMod}) {
    Vector<> deviations = Random().Values(50);
    // Two outliers of opposite sign. The peak must be chosen by magnitude but keep its sign, so
    // -2.9 has to win over 2.1.
    deviations[20] = 2.1, deviations[40] = -2.9;
    double turns = 0, last_angle = 0;
    const Vector<> expected = Tabulate(50, [&](int32_t i) {
      // The reference relies on Tabulate going through the indices in order, as `turns` adds up. A
      // frequency deviation joins the sum and stays in it, while a phase deviation, in degrees,
      // shifts just its own sample. The advance comes before the sine, so even the first sample
      // has moved by one step.
      turns += (kCarrier + (modulate == FreqMod ? deviations[i] : 0)) * kDt;
      last_angle = kTwoPi * (turns + (modulate == PhasMod ? deviations[i] / 360 : 0));
      return std::sin(last_angle);
    });

    Vector<> data = deviations;
    double phase, peak = 0, state = 0;
    // The data are replaced in place, which is why the peak is compared with the untouched
    // deviations. `state` and `peak` go on to the second call, so the two blocks must join without
    // a seam.
    EXPECT_EQ(modulate(1, &phase, data.data(), &peak, &state, kDt, kCarrier), kOk);
    EXPECT_EQ(peak, deviations[0]);
    modulate(49, &phase, data.data() + 1, &peak, &state, kDt, kCarrier);
    EXPECT_TRUE(AllNear(data, expected, 1e-13));
    EXPECT_EQ(peak, -2.9);
    // The phase may differ from the reference by whole turns, which the remainder removes.
    EXPECT_NEAR(std::remainder(phase - last_angle * 180 / kPi, 360), 0, 1e-10);
  }
}

}  // namespace
}  // namespace quern::test
