/*
 * Compares fetching one measurement by its id with the calls that measure a pulse, cycle,
 * transition or pair of state levels directly. The Fetch helper puts a sentinel in the outputs
 * first, so a comparison also shows which of them were written. The waveforms are steps or cosines
 * whose values can be worked out by hand, and two tests scale them to very large and very small
 * samples. The last test fixes what failures leave behind.
 */
#include <numeric>

#include "measurement/waveforms.h"
#include "support/scale.h"

namespace quern::test {
namespace {

constexpr double kUntouched = -77;

// Result, start, reserved, end.
Vector<> Fetch(int32_t id, const Vector<>& x, const CallSite& site, ErrorCode expected = kOk) {
  // Failures come back in the same form as results, so callers can check what the call left in its
  // outputs.
  double result = kUntouched;
  measurement_times times{kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(
      measurements_fetch(0, id, &site.levels, &site.settings, 1, x.data(), x.size(), &result, &times, site.t0, site.dt),
      expected);
  return {result, times.start, times.reserved, times.end};
}

TEST(MeasurementsFetch, AgreesWithTheSingleMeasurements) {
  // The upper state is so thin that the automatic method takes the maximum for it.
  const Vector<> two_cycles =
      Steps({{40, 0}, {1, -0.1}, {1, 0.3}, {1, 1.2}, {1, 1}, {1, 1.05}, {1, 0.9}, {1, -0.15}, {20, 0}}, 2);
  // Two cycles of 67 samples less 5 leave 129, so the mean and RMS of the whole record differ from
  // those of one cycle and cannot be mistaken for them.
  const Vector<> x(two_cycles.begin(), two_cycles.end() - 5);
  const CallSite site{
      .levels = {80, 45, 15, kReferencePercent}, .settings = {kStateLevelsHistogram, 27}, .t0 = 3, .dt = 0.25};
  // Transition and Cycle write the levels they used back over the percentages. The rise and the
  // fall therefore get a site each, which also keeps their aberrations apart, and on the third
  // site Cycle comes last, after the pulses that still need the percentages.
  CallSite up = site, down = site, other = site;
  const Vector<> rise = up.Transition(x, kEdgeRising), fall = down.Transition(x, kEdgeFalling);
  const Vector<> positive = other.Pulse(x, kEdgeRising), negative = other.Pulse(x, kEdgeFalling),
                 cycle = other.Cycle(x);
  const Vector<> modes(3), automatic(3);
  StateLevels(x, kStateLevelsHistogram, 27, &other.slot, &modes[0], &modes[1], &modes[2], 0, 0, 1);
  StateLevels(x, kStateLevelsAutomatic, 27, &other.slot, &automatic[0], &automatic[1], &automatic[2], 0, 0, 1);
  const double sum = std::accumulate(x.begin(), x.end(), 0.0);
  const double squares = std::inner_product(x.begin(), x.end(), x.begin(), 0.0);

  // Four zeros: a measurement without an interval of its own is expected to give zero for start
  // and end.
  const Vector<> untimed(4);
  // The position of a row is the id it is fetched by, so rows cannot be reordered. Entries 2 and 3
  // of timed_as are the expected start and end. The row with 0.3 is the smaller distance of the
  // mid level from its neighbours: 80 - 45 = 35 against 45 - 15 = 30 percent of the amplitude.
  const struct {
    double result;
    const Vector<>& timed_as;
  } by_id[] = {
      {-0.15, untimed},
      {1.2, untimed},
      {1.35, untimed},
      {modes[1], untimed},
      {modes[0], untimed},
      {modes[2], untimed},
      {automatic[0], untimed},
      {automatic[1], untimed},
      {automatic[2], untimed},
      {up.used[0], untimed},
      {up.used[1], untimed},
      {up.used[2], untimed},
      {0.3 * modes[2], untimed},
      {std::sqrt(squares / x.size()), untimed},
      {sum / x.size(), untimed},
      {67 * 0.25, untimed},
      {1 / (67 * 0.25), untimed},
      {cycle[1], cycle},
      {cycle[0], cycle},
      {fall[1], fall},
      {rise[1], rise},
      {std::sqrt(squares), untimed},
      {positive[1], untimed},
      {negative[1], untimed},
      {positive[2], untimed},
      {negative[2], untimed},
      {up.aberrations[0], rise},
      {down.aberrations[1], fall},
      {up.aberrations[3], rise},
      {down.aberrations[2], fall},
      {positive[3], untimed},
      {negative[3], untimed},
      {rise[0], rise},
      {fall[0], fall},
  };
  // The direct calls above have registered cleanups for their own workspaces, so the count is
  // compared with this one and not with zero.
  const int32_t registered = HostPendingCleanups();
  for (int32_t id = 0; id < std::ssize(by_id); ++id) {
    const auto& [result, timed_as] = by_id[id];
    EXPECT_TRUE(AllNear(Fetch(id, x, site), {result, timed_as[2], kUntouched, timed_as[3]}, 1e-13)) << "id " << id;
  }
  EXPECT_EQ(HostPendingCleanups(), registered);
}

TEST(MeasurementsFetch, SumsSquaresOfAnyScale) {
  Vector<> x(200);
  const CallSite site{.levels = kUsualPercent};
  for (const double scale : {1e-170, 1e-155, 1e155, 1e170, 1e307}) {
    SCOPED_TRACE(scale);
    // Five whole cycles of 40 samples: the mean cancels to zero and the mean square is half the
    // square of the scale. The root of the sum over 200 samples is sqrt(200 / 2) = 10 times the
    // scale, which at 1e307 is 1e308 and still fits a double.
    for (int32_t i = 0; i < x.size(); ++i) x[i] = scale * std::cos(kTwoPi * (i - 0.5) / 40);
    const double rms = scale / std::sqrt(2.0);
    EXPECT_TRUE(Close(Fetch(kMeasureRms, x, site)[0], rms, 1e-14));
    EXPECT_TRUE(Close(Fetch(kMeasureCycleRms, x, site)[0], rms, 1e-14));
    EXPECT_TRUE(Close(Fetch(kMeasureRootSumSquares, x, site)[0], 10 * scale, 1e-14));
    EXPECT_LT(std::abs(Fetch(kMeasureMean, x, site)[0]), 1e-15 * scale);
    EXPECT_LT(std::abs(Fetch(kMeasureCycleMean, x, site)[0]), 1e-15 * scale);
  }
}

// Every measurement of a waveform times 2^k is its measurement times 2^k or the same, by its degree in the samples,
// under each method of finding the state levels.
TEST(MeasurementsFetch, AreHomogeneousInTheWaveform) {
  const Vector<> two_cycles =
      Steps({{40, 0}, {1, -0.1}, {1, 0.3}, {1, 1.2}, {1, 1}, {1, 1.05}, {1, 0.9}, {1, -0.15}, {20, 0}}, 2);
  const Vector<> x(two_cycles.begin(), two_cycles.end() - 5);
  // Relies on the falling slew rate having the highest id.
  constexpr int32_t kMeasurements = kMeasureFallingSlewRate + 1;
  // One for results in the units of the samples or in those per time, zero for times, ratios and
  // percentages. The bool turns into the 0 or 1 that multiplies the exponent below.
  const auto degree = [](int32_t id) {
    return id <= kMeasureCycleMean ? id != kMeasurePeriod && id != kMeasureFrequency
                                   : id == kMeasureRootSumSquares || id >= kMeasureRisingSlewRate;
  };
  for (const int32_t method : {kStateLevelsHistogram, kStateLevelsExtremes, kStateLevelsAutomatic}) {
    const CallSite site{.levels = {80, 45, 15, kReferencePercent}, .settings = {uint32_t(method), 27}, .dt = 0.25};
    Vector<> reference(kMeasurements), times(2 * kMeasurements);
    for (int32_t id = 0; id < kMeasurements; ++id) {
      const Vector<> fetched = Fetch(id, x, site);
      reference[id] = fetched[0];
      times[2 * id] = fetched[1];
      times[2 * id + 1] = fetched[3];
    }
    for (const int k : ScaleExponents()) {
      if (!ScaleFits(reference, k, 1e-12) || !ScaleFits(x, k, 1e-12)) continue;
      SCOPED_TRACE(testing::Message() << "method " << method << " at 2^" << k);
      Vector<> scaled = x, results(kMeasurements), scaled_times(2 * kMeasurements);
      // A power of two changes only the exponent, so within the normal range the scaling adds no
      // rounding of its own.
      for (double& sample : scaled) sample = std::ldexp(sample, k);
      for (int32_t id = 0; id < kMeasurements; ++id) {
        const Vector<> fetched = Fetch(id, scaled, site);
        results[id] = std::ldexp(fetched[0], -k * degree(id));
        scaled_times[2 * id] = fetched[1];
        scaled_times[2 * id + 1] = fetched[3];
      }
      EXPECT_TRUE(AllNear(results, reference, 1e-13 * LargestPart(reference)));
      EXPECT_TRUE(ScaledAgree(scaled_times, times, 0, 1e-15));
    }
  }
}

TEST(MeasurementsFetch, LeavesWhatItSaysAfterAFailure) {
  const Vector<> constant{2, 2, 2};
  const CallSite site{.levels = kUsualPercent, .settings = {kStateLevelsHistogram, 10}};
  const struct {
    int32_t id;
    ErrorCode code;
    double result;
  } cases[] = {
      {34, kErrInvalidSelector, kUntouched},         {-1, kErrInvalidSelector, kUntouched},
      {kMeasureAutomaticHigh, kErrZeroAmplitude, 0}, {kMeasureMidReference, kErrZeroAmplitude, kUntouched},
      {kMeasureFrequency, kErrZeroAmplitude, 0},     {kMeasureRiseTime, kErrZeroAmplitude, 0},
  };
  // Once the waveform is accepted, start and end are cleared even for an unknown id, while the
  // result is cleared or left depending on the measurement.
  for (const auto& failure : cases) {
    EXPECT_EQ(Fetch(failure.id, constant, site, failure.code), (Vector<>{failure.result, 0, kUntouched, 0}));
  }
  // The hysteresis is stored although the order of the levels is refused: it is the smaller of 90
  // - 50 = 40 and 50 - 60 = -10.
  EXPECT_EQ(
      Fetch(kMeasureHysteresis, constant, {.levels = {90, 50, 60, kReferenceAbsolute}}, kErrReferenceLevelOrder)[0],
      -10);
  // An empty waveform or a zero interval is refused before the outputs are written, so the four
  // sentinels remain.
  EXPECT_EQ(Fetch(kMeasureMean, {}, site, kErrEmptyWaveform), Steps({{4, kUntouched}}));
  EXPECT_EQ(Fetch(kMeasureMean, constant, {.dt = 0}, kErrMeasurementInterval), Steps({{4, kUntouched}}));

  // Null data counts as an empty waveform even with a length of 3, and is reported ahead of
  // missing records. Both records are required even for id 0, which is just the smallest sample.
  EXPECT_EQ(measurements_fetch(0, 0, nullptr, nullptr, 1, nullptr, 3, nullptr, nullptr, 0, 1), kErrEmptyWaveform);
  EXPECT_EQ(measurements_fetch(0, 0, nullptr, &site.settings, 1, constant.data(), 3, nullptr, nullptr, 0, 1),
            kErrMissingRecord);
  EXPECT_EQ(measurements_fetch(0, 0, &site.levels, nullptr, 1, constant.data(), 3, nullptr, nullptr, 0, 1),
            kErrMissingRecord);
}

}  // namespace
}  // namespace quern::test
