/*
 * Measures pulses and single cycles of waveforms whose crossings of the mid level are known, and
 * checks the results, the status and the levels used. A call site carries levels and settings into
 * a call and keeps what comes back, so calls on one site can affect each other: Cycle and
 * Transition overwrite its levels, while Pulse does not. Expected times are positions in samples,
 * multiplied by dt and shifted by t0. Further tests cover noise, NaN, refused arguments, and
 * extreme amplitudes and time axes.
 */
#include "measurement/waveforms.h"

namespace quern::test {
namespace {

TEST(PulseMeas, MeasuresTheChosenPulse) {
  // The crossings are at 3.5, 5.5, 11.5, 15.5 and 27.5.
  const Vector<> x = Steps({{4, 2}, {2, 6}, {6, 2}, {4, 6}, {12, 2}, {3, 6}});
  // The first rising pulse runs from 3.5 to 5.5 and its period to 11.5, which gives 8 * 0.5 = 4, 2
  // * 0.5 = 1 and a centre of 100 + 4.5 * 0.5. The falling pulse from 5.5 to 11.5 gets the period
  // from the rise before it to the rise that ends it, again 3.5 to 11.5.
  CallSite site{.levels = kUsualPercent, .t0 = 100, .dt = 0.5};
  EXPECT_EQ(site.Pulse(x, kEdgeRising), (Vector<>{4, 1, 0.25, 102.25}));
  EXPECT_EQ(site.Pulse(x, kEdgeEither), (Vector<>{4, 1, 0.25, 102.25}));
  EXPECT_EQ(site.Pulse(x, kEdgeFalling), (Vector<>{4, 3, 0.75, 104.25}));
  EXPECT_EQ(site.Pulse(x, kEdgeRising, 2), (Vector<>{8, 2, 0.25, 106.75}));
  EXPECT_EQ(site.Pulse(x, kEdgeFalling, 2), (Vector<>{8, 6, 0.75, 110.75}));
  EXPECT_EQ(site.status, kOk);
  EXPECT_TRUE(AllNear(site.used, {2.4, 4, 5.6}, 1e-15));
  // Still the percentage: Pulse reports its levels only through used, which lets one site serve
  // all five calls.
  EXPECT_EQ(site.levels.mid, 50);
}

TEST(PulseMeas, NeedsNoPeriodForASinglePulse) {
  const Vector<> x = Steps({{4, 0}, {3, 1}, {4, 0}});
  CallSite site;
  // The crossings at 3.5 and 6.5 give the width of 3 and the centre of 5. Period and duty cycle
  // are 0, because no third crossing ends the cycle.
  EXPECT_EQ(site.Pulse(x, kEdgeRising, 1, true), (Vector<>{0, 3, 0, 5}));
  EXPECT_EQ(site.status, kOk);
  site.Pulse(x, kEdgeFalling, 1, true);
  EXPECT_EQ(site.status, kErrTooFewCrossings);
  site.Pulse(x, kEdgeRising);
  EXPECT_EQ(site.status, kErrTooFewCrossings);
}

TEST(PulseMeas, IgnoresNoiseWithinTheHysteresis) {
  // The band is 50 ± 30: 79 and 21 lie inside it, and 80 and 20 do not. Products of the tiny samples would underflow.
  for (const double scale : {1.0, 0x1p-600}) {
    const Vector<> x{20, 20, 79, 21, 79, 80, 20, 80};
    for (double& sample : x) sample *= scale;
    CallSite site{.levels = {90 * scale, 50 * scale, 20 * scale, kReferenceAbsolute}};
    // The rise is the first crossing of 50, between 20 and 79, although only the 80 at sample 5
    // confirms the high state. The crossings between 79 and 21 stay within the band and do not
    // count.
    const double rise = 1 + 30.0 / 59;
    EXPECT_TRUE(AllNear(site.Pulse(x, kEdgeRising),
                        {6.5 - rise, 5.5 - rise, (5.5 - rise) / (6.5 - rise), (5.5 + rise) / 2}, 1e-14));
  }
}

TEST(PulseMeas, TakesNoSampleOnTheMidLevelForAState) {
  CallSite site{.levels = {0, 0, 0, kReferenceAbsolute}};
  // Crossings are placed on the first sample at the level, here 1, 5 and 8, so the period is 7,
  // the width 4 and the centre 3.
  EXPECT_EQ(site.Pulse({-1, 0, 0, 0, 1, 0, 0, -1, 0, 1}, kEdgeRising), (Vector<>{7, 4, 4.0 / 7, 3}));
}

TEST(PulseMeas, ReportsWhatItCannotMeasure) {
  const Vector<> square = Steps({{5, 0}, {5, 1}}, 4);
  // Four repeats hold four rises but only three full periods, so pulse 4 is missing. Twice 1 << 30
  // no longer fits an int32_t, so such numbers also test the arithmetic on the pulse number.
  const struct {
    Vector<> x;
    CallSite site;
    int32_t polarity, number;
    ErrorCode code;
  } cases[] = {
      {square, {}, kEdgeRising, 0, kErrPulseNumber},
      {square, {}, 2, 1, kErrInvalidSelector},
      {square, {}, kEdgeRising, 4, kErrTooFewCrossings},
      {square, {}, kEdgeRising, 1 << 30, kErrTooFewCrossings},
      {square, {}, kEdgeRising, kMaxInt32, kErrTooFewCrossings},
      {square, {.levels = {0.9, 0.5, 0.6, kReferenceAbsolute}}, kEdgeRising, 1, kErrReferenceLevelOrder},
      {square, {.levels = kUsualPercent, .dt = 0}, kEdgeRising, 1, kErrMeasurementInterval},
      {Steps({{20, 3}}), {.levels = kUsualPercent}, kEdgeRising, 1, kErrTooFewCrossings},
      {Steps({{5, 0}, {5, 1}, {1, iDNaN}}, 4), {}, kEdgeRising, 1, kErrNonFinite},
      {Steps({{5, 0}, {5, 1}, {1, iDNaN}}, 4), {}, kEdgeFalling, 1, kErrNonFinite},
      {{0, 1, iDNaN, 0, iDNaN, 1, 0, 1}, {}, kEdgeRising, 1, kErrNonFinite},  // The slopes still alternate.
      {{0, iDInf, 0, 1}, {}, kEdgeRising, 1, kErrNonFinite},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(&failure - cases);
    CallSite site = failure.site;
    // Pulse fills its outputs with -1 before the call, so the zeros show that these failures clear
    // them.
    EXPECT_EQ(site.Pulse(failure.x, failure.polarity, failure.number), Vector<>(4));
    EXPECT_EQ(site.status, failure.code);
  }

  CallSite site;
  // Both neighbours of the NaN are high, whereas in the table it stands between a high and a low
  // sample.
  EXPECT_EQ(site.Pulse({0, 1, iDNaN, 1, 0, 1}, kEdgeRising), (Vector<>{4, 3, 0.75, 2})) << "this NaN hides nothing";
  site.settings = {3, 0};
  // A bin count of 0 is refused with the outputs untouched, ahead of the unknown method, and even
  // though absolute levels need no states.
  EXPECT_EQ(site.Pulse(square, kEdgeRising), (Vector<>{-1, -1, -1, -1}));
  EXPECT_EQ(site.status, kErrHistogramBinCount);
  site.settings.bins = 1;
  site.Pulse(square, kEdgeRising);
  EXPECT_EQ(site.status, kErrStateLevelMethod);
}

TEST(CycleRMSAverage, AveragesOneCycleOfASine) {
  Vector<> x(100);
  for (int32_t i = 0; i < x.size(); ++i) x[i] = 1 + 2 * std::cos(kTwoPi * (i - 0.5) / 20);
  CallSite site{.levels = kUsualPercent, .t0 = 3, .dt = 2};
  // The first crossing is the fall at 5.5 and cycles are counted from it, so the second runs from
  // 25.5 to 45.5. The RMS is the root of 1 + 2 * 2 / 2 = 3.
  EXPECT_TRUE(AllNear(site.Cycle(x, 2), {1, std::sqrt(3.0), 3 + 2 * 25.5, 3 + 2 * 45.5}, 1e-13));
  EXPECT_EQ(site.status, kOk);
  EXPECT_NEAR(site.levels.mid, 1, 1e-15);
  // The levels now hold values of the waveform while the units still say percent, so this site
  // would not do for a second call.
  EXPECT_EQ(site.levels.units, kReferencePercent);
  EXPECT_EQ(site.used, (Vector<>{site.levels.low, site.levels.mid, site.levels.high}));
}

// Levels in percent of amplitudes from 2e306 up overflowed in their products, and histograms of levels more than the
// largest double apart in their widths.
TEST(PulseMeas, TakesLevelsInPercentOfAnyAmplitude) {
  const struct {
    double amplitude;
    uint32_t method;
  } cases[] = {{1e307, kStateLevelsExtremes}, {1e308, kStateLevelsExtremes}, {1e308, kStateLevelsHistogram}};
  for (const auto& [amplitude, method] : cases) {
    SCOPED_TRACE(amplitude);
    const Vector<> x = Steps({{10, -amplitude}, {10, amplitude}}, 5);
    CallSite site{.levels = kUsualPercent, .settings = {method, 10}};
    EXPECT_TRUE(AllNear(site.Pulse(x, kEdgeRising), {20, 10, 0.5, 14.5}, 1e-13));
    EXPECT_EQ(site.status, kOk);
    // Ten bins across twice the amplitude are 0.2 of it wide, which puts the centres of the outer
    // ones at 0.9.
    const double extreme = method == kStateLevelsHistogram ? 0.9 * amplitude : amplitude;
    EXPECT_TRUE(AllNear(site.used, {-0.8 * extreme, 0, 0.8 * extreme}, 1e-15 * amplitude));
    const Vector<> transition = site.Transition(x, kEdgeRising);
    EXPECT_EQ(site.status, kOk);
    EXPECT_TRUE(Close(transition[0], 1.6 * extreme / transition[1], 1e-13));
    // About the histogram's states at ±0.9 of the extremes, which lie a tenth of them beyond.
    const double tenth = 100.0 / 18;
    EXPECT_TRUE(AllNear(site.aberrations, {tenth, -tenth, -tenth, tenth}, 1e-12));
  }
}

// The squares of samples below 1e-154 lose digits or vanish, and those from 1e155 up overflow.
TEST(CycleRMSAverage, SumsSquaresOfAnyScale) {
  Vector<> x(200);
  for (const double scale : {1e-170, 1e-155, 1e155, 1e170, 1e307}) {
    for (int32_t i = 0; i < x.size(); ++i) x[i] = scale * std::cos(kTwoPi * (i - 0.5) / 40);
    CallSite site{.levels = kUsualPercent};
    const Vector<> cycle = site.Cycle(x);
    EXPECT_EQ(site.status, kOk);
    EXPECT_TRUE(Close(cycle[1], scale / std::sqrt(2.0), 1e-14)) << scale;
    EXPECT_LT(std::abs(cycle[0]), 1e-15 * scale);
  }
}

TEST(Measurements, DoNotDependOnTheTimeAxis) {
  const Vector<> x{0, 0, 1, 2, 3, 0, -1, 0, 4, 5, 0};
  // Doubles near 1.7e9 are about 2.4e-7 apart and those near 1.7e18 are 256 apart, both more than
  // dt. Differences of absolute times would lose the widths, so these have to come from sample
  // positions.
  for (const auto& [t0, dt] : {std::pair{1.7e9, 1e-9}, {1.7e18, 1}, {5, 0}}) {
    CallSite site{.t0 = t0, .dt = dt};
    const Vector<> cycle = site.Cycle(x), pulse = site.Pulse(x, kEdgeRising);
    EXPECT_EQ(site.status, kOk);
    // The crossings at 1.5, 4.83 and 7.125 enclose samples 2 to 7, whose sum is 5. They also give
    // the width of 10 / 3 and the period of 5.625 samples.
    EXPECT_EQ(cycle[0], 5.0 / 6);
    EXPECT_TRUE(Close(pulse[1], (10.0 / 3) * dt, 1e-15));
    EXPECT_TRUE(Close(pulse[2], (10.0 / 3) / 5.625, 1e-15));
    // A zero dt is accepted with these absolute levels, but it makes the duration of an edge zero,
    // which leaves no slew rate to compare.
    if (dt == 0) continue;
    EXPECT_TRUE(Close(site.Transition(x, kEdgeRising)[1], 0.8 * dt, 1e-15));
  }
}

}  // namespace
}  // namespace quern::test
