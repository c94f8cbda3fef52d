/*
 * Times chosen edges between the outer reference levels and measures the aberrations before and
 * after them, in percent of the amplitude. The edge matters to both, since its duration and its
 * neighbours bound the windows in which aberrations are sought. Times come from the returned
 * vector, aberrations and levels from the call site, where each call replaces those of the one
 * before. Mirrored waveforms check falling edges against rising ones, and NaNs are placed both
 * where they hide an edge and where they do not.
 */
#include <algorithm>

#include "measurement/waveforms.h"

namespace quern::test {
namespace {

TEST(TransMeas, TimesTheChosenEdge) {
  // It rises from 10 to 20, falls from 30 to 35, and jumps up after 40.
  Vector<> x(50);
  // The smaller of a rising and a falling ramp, cut off at 0 and 1, makes the first two edges, and
  // the step from sample 40 to 41 makes the third.
  for (int32_t i = 0; i < 50; ++i) x[i] = i > 40 ? 1 : std::clamp(std::min((i - 10) / 10.0, (35 - i) / 5.0), 0.0, 1.0);
  const struct {
    int32_t polarity, number;
    double first, second;
  } cases[] = {{kEdgeRising, 1, 11, 19}, {kEdgeFalling, 1, 30.5, 34.5}, {kEdgeRising, 2, 40.1, 40.9}};
  for (const auto& edge : cases) {
    // Each edge needs a new site, because Transition replaces the percentages in levels with the
    // values it used.
    CallSite site{.levels = kUsualPercent, .t0 = 7, .dt = 0.5};
    const double duration = (edge.second - edge.first) / 2;
    // The first rise passes 0.1 at 11 and 0.9 at 19, so it lasts 8 * 0.5 = 4. The slew rate is
    // expected to be positive for the falling edge as well.
    EXPECT_TRUE(AllNear(site.Transition(x, edge.polarity, edge.number),
                        {0.8 / duration, duration, 7 + edge.first / 2, 7 + edge.second / 2}, 1e-13));
    EXPECT_EQ(site.status, kOk);
    EXPECT_TRUE(AllNear(site.used, {0.1, 0.5, 0.9}, 1e-15));
    EXPECT_EQ(site.levels.high, site.used[2]);
  }
}

TEST(TransMeas, StartsAtTheLastCrossingOfTheFirstLevel) {
  // The waveform first passes 0.1 at 0.125 but falls back to 0, so the edge starts between 0 and
  // 0.2, at 2.5, and ends between 0.8 and 1, at 5.5. The NaN lies between these crossings and
  // hides neither.
  EXPECT_TRUE(AllNear(CallSite().Transition({0, 0.8, 0, 0.2, iDNaN, 0.8, 1, 0.5, 1}, kEdgeRising),
                      {0.8 / 3, 3, 2.5, 5.5}, 1e-15));
}

// Between -0.25 and 1.25, three bins have their centres at 0, 0.5 and 1.
TEST(TransMeas, FindsTheAberrationsBetweenTheNeighbouringEdges) {
  // clang-format off
  const Vector<> x{
      1.25, 1, 1, -0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // The edge before, with its own aberrations.
      0.08, -0.2, 0, 0, 0, 0, 0,  // More than three durations ahead.
      -0.1, 0, 0.05, 0.95, 1.1, 0.97,  // The edge itself.
      1, 1, 1, 1, 1, 1.2, 0.93,  // More than three durations behind.
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.25, 0, 0};  // The edge after.
  // clang-format on
  const Vector<> mirrored = x;
  for (double& sample : mirrored) sample = 1 - sample;

  CallSite site{.settings = {kStateLevelsExtremes, 3}};
  site.Transition(x, kEdgeRising);
  // With states at 0 and 1 these are -0.2 and 0.08 before the edge, and 0.93 and 1.2 after it. The
  // 1.25 and -0.25 belong to the neighbouring edges and stay out.
  EXPECT_TRUE(AllNear(site.aberrations, {20, 8, 7, 20}, 1e-12));
  site.Transition(mirrored, kEdgeFalling);
  // Mirroring swaps below and above within each pair.
  EXPECT_TRUE(AllNear(site.aberrations, {8, 20, 20, 7}, 1e-12));
  // This flag limits the windows to three durations. The edge lasts 0.8 / 0.9 of a sample, so they
  // reach less than three samples, and the extremes left are -0.1 and 0 before it, 0.97 and 1.1
  // after it.
  site.flag = kStateFallbackBoth;
  site.Transition(x, kEdgeRising);
  EXPECT_TRUE(AllNear(site.aberrations, {10, 0, 3, 10}, 1e-12));
}

// A NaN away from the edges is passed over, wherever it falls in the windows of the aberrations: at their first sample
// (14), in the settling before the high state (27), anywhere else that holds no extreme.
TEST(TransMeas, PassesOverNaNInTheWindowsOfTheAberrations) {
  // clang-format off
  const Vector<> x{
      1.25, 1, 1, -0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0.08, -0.2, 0, 0, 0, 0, 0,
      -0.1, 0, 0.05, 0.95, 1.1, 0.97,
      1, 1, 1, 1, 1, 1.2, 0.93,
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.25, 0, 0};
  // clang-format on
  const double extremes[] = {1.25, -0.25, 0.08, -0.2, 1.2, 0.93};
  // The first sample, where a NaN would spoil the states, and samples beside the three edges,
  // where it could hide a crossing. Index 3 is not listed because its value, -0.25, is among the
  // extremes.
  const int32_t crossings[] = {0, 2, 25, 26, x.size() - 3, x.size() - 2};
  for (int32_t i = 0; i < x.size(); ++i) {
    if (std::ranges::count(crossings, i) || std::ranges::count(extremes, x[i])) continue;
    SCOPED_TRACE(i);
    Vector<> broken = x;
    broken[i] = iDNaN;
    CallSite site{.settings = {kStateLevelsExtremes, 3}};
    site.Transition(broken, kEdgeRising);
    EXPECT_EQ(site.status, kOk);
    EXPECT_TRUE(AllNear(site.aberrations, {20, 8, 7, 20}, 1e-12));
  }
}

TEST(TransMeas, SeesAnOvershootOnTheFirstSampleAfterTheEdge) {
  const Vector<> x = Steps({{50, 0}, {1, 1.3}, {50, 1}});
  // Over 0 to 1.3 the bins are 0.00013 wide, so their centres lie close enough to 0 and 1 for the
  // overshoot of 0.3 to come out as 30 within 0.02.
  CallSite site{.settings = {kStateLevelsHistogram, 10'000}};
  site.Transition(x, kEdgeRising);
  EXPECT_NEAR(site.aberrations[3], 30, 0.02);
}

TEST(TransMeas, TakesAberrationsAboutTheHistogramAfterFallingBack) {
  const Vector<> x = Steps({{97, 0}, {3, 1}});
  CallSite site{.settings = {kStateLevelsAutomatic, 10}};
  site.Transition(x, kEdgeRising);
  // Three samples of 100 are too few for a state, so the high one becomes the maximum, 1, while
  // the low one stays at the bin centre 0.05, an amplitude of 0.95. A negative value means that
  // the extreme lies on the other side of the state.
  EXPECT_TRUE(AllNear(site.aberrations, {5 / 0.95, -5 / 0.95, 0, 0}, 1e-13));
  site.flag = kStateFallbackBoth;
  site.Transition(x, kEdgeRising);
  // Now the aberrations refer to the histogram's states, 0.05 and 0.95, with an amplitude of 0.9,
  // and not to the extremes 0 and 1.
  EXPECT_TRUE(AllNear(site.aberrations, {5 / 0.9, -5 / 0.9, -5 / 0.9, 5 / 0.9}, 1e-13));
}

TEST(TransMeas, ReportsWhatItCannotMeasure) {
  const Vector<> step = Steps({{50, 0}, {5, 1}}), broken = Steps({{5, 0}, {5, 1}, {1, iDNaN}}, 4);
  // The last crossing of 0.1, between 0.05 and 0.5, is hidden by the NaN. Starting from the
  // visible one on the way to 0.2 would give too long a duration, so the call has to fail.
  Vector<> hidden = Steps({{1, 0}, {1, 0.2}, {2, 0}, {1, 0.05}, {1, iDNaN}, {1, 0.5}, {20, 1}, {1, 0.5}, {21, 0}});
  Vector<> mirrored = hidden;
  for (double& sample : mirrored) sample = 1 - sample;
  const struct {
    Vector<> x;
    reference_levels levels;
    int32_t polarity, number;
    ErrorCode code;
  } cases[] = {
      {step, kUsualAbsolute, kEdgeRising, 0, kErrPulseNumber},
      {step, kUsualAbsolute, kEdgeEither, 1, kErrInvalidSelector},
      {{}, kUsualAbsolute, kEdgeRising, 1, kErrEmptyWaveform},
      {{1, 1}, kUsualPercent, kEdgeRising, 1, kErrZeroAmplitude},
      {step, {90, 95, 10, kReferencePercent}, kEdgeRising, 1, kErrReferenceLevelOrder},
      {step, {50, 50, 50, kReferencePercent}, kEdgeRising, 1, kErrReferenceLevelOrder},
      {step, kUsualAbsolute, kEdgeFalling, 1, kErrTooFewEdges},
      {step, kUsualAbsolute, kEdgeRising, kMaxInt32, kErrTooFewEdges},
      {broken, kUsualAbsolute, kEdgeRising, 1, kErrNonFinite},
      {broken, kUsualAbsolute, kEdgeFalling, 1, kErrNonFinite},
      {{0, iDNaN, 0.5, 1}, kUsualAbsolute, kEdgeRising, 1, kErrNonFinite},
      // The waveform leaves the low level once in sight, and again behind a NaN.
      {hidden, kUsualAbsolute, kEdgeRising, 1, kErrNonFinite},
      {mirrored, kUsualAbsolute, kEdgeFalling, 1, kErrNonFinite},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(&failure - cases);
    CallSite site{.levels = failure.levels};
    EXPECT_EQ(site.Transition(failure.x, failure.polarity, failure.number), Vector<>(4));
    // The aberrations are cleared along with the results, so a failure leaves no values from an
    // earlier call.
    EXPECT_EQ(site.aberrations, Vector<>(4));
    EXPECT_EQ(site.status, failure.code);
  }

  // The high level is one epsilon above the others, too little to move a crossing at 49.5, so the
  // duration is 0. The two times are still returned.
  CallSite site{.levels = {0.5 + kEpsilon, 0.5, 0.5, kReferenceAbsolute}};
  EXPECT_EQ(site.Transition(step, kEdgeRising), (Vector<>{0, 0, 49.5, 49.5}));
  EXPECT_EQ(site.status, kErrDuration);
}

}  // namespace
}  // namespace quern::test
