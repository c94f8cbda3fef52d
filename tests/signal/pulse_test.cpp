/*
 * Checks the measurement of a pulse and the search for trigger points in multichannel blocks.
 * Measure gathers the ten pulse results in the order of the enum, so a test can pick one by name.
 * Triggers keeps its outputs from call to call, as a caller working block by block would, and the
 * last samples or the armed flags of one block are handed to the next.
 */
#include "quern/signal.h"
#include "support/test.h"

namespace quern::test {
namespace {

enum { kTop, kBase, kAmplitude, kDelay, kWidth, kSlewRate, kFall, kRise, kOvershoot, kPreshoot, kResults };

Vector<> Measure(const Vector<>& x, ErrorCode expected = kOk) {
  // A result the call fails to write stays at −1 and shows up in the comparison.
  Vector<> results = std::vector(kResults, -1.0);
  double* r = results.data();
  ErrorCode error;
  PulseParameters(x, r, r + 1, r + 2, r + 3, r + 4, r + 5, r + 6, r + 7, r + 8, r + 9, &error);
  EXPECT_EQ(error, expected);
  return results;
}

TEST(Pulse, MeasuresFromTheCentresOfItsBins) {
  // Over 0 … 101 the bins are one wide, so the levels are 1.5 and 91.5, and the references 10.5, 46.5 and 82.5.
  const Vector<> x{1.5, 0, 1.5, 31.5, 61.5, 91.5, 101, 91.5, 91.5, 46.5, 1.5, 1.5};
  // The middle reference is crossed at 3.5 and 9, hence the delay and the width of 5.5. The rise
  // runs from 2.3 to 4.7, and 72 / 2.4 gives the slew rate of 30.
  EXPECT_TRUE(AllNear(Measure(x), {91.5, 1.5, 90, 3.5, 5.5, 30, 1.6, 2.4, 9.5, 1.5}, 1e-13));
  for (double& sample : x) sample = -sample;
  // Overshoot is taken above the higher level and preshoot below the lower one, whichever way the
  // pulse points, so the two change places.
  EXPECT_TRUE(AllNear(Measure(x), {-91.5, -1.5, -90, 3.5, 5.5, -30, 1.6, 2.4, 1.5, 9.5}, 1e-13));
  EXPECT_EQ(Measure({}, kErrEmptyInput), Vector<>(int32_t{kResults}));
}

TEST(Pulse, CopesWithMissingEdges) {
  // The 10 % and 90 % references for samples from 0 to 1: the base is half a bin of 1/101, and the
  // amplitude 100/101.
  const double low = 1. / 202 + 10. / 101, high = 1 - low;
  // A pulse that never falls ends at the last sample: 4 − 1.5 = 2.5. A rise already under way at
  // sample 0 counts from there, unless the first step goes up; then that step is extended back to
  // the low reference, for {0.3, 0.6, …} by (0.3 − low) / 0.3 ≈ 0.65 samples.
  const struct {
    Vector<> x;
    int result;
    double expected;
  } cases[] = {
      {{0, 0, 1, 1, 1}, kWidth, 2.5},
      {{0, 0, 1, 1, 1}, kFall, 2},
      {{0, 0, 0, 1}, kDelay, 3},
      {{2, 2, 2}, kDelay, 0},
      {{2, 2, 2}, kSlewRate, 1e30},
      {{iDNaN, 0, 1, 0}, kDelay, 0},
      {{50.5, 100.5, 101, 100.5, 0, 0.5, 0.5}, kDelay, 0},
      {{0.3, 0.3, 1, 1, 1, 0, 0, 0, 0}, kRise, 1 + (high - 0.3) / 0.7},
      {{0.3, 0.29, 1, 1, 1, 0, 0, 0, 0}, kRise, 1 + (high - 0.29) / 0.71},
      {{0.3, 0.6, 1, 1, 1, 0, 0, 0, 0}, kRise, 1 + (high - 0.6) / 0.4 + (0.3 - low) / 0.3},
      {{0.5, 0, 0.5, 90.5, 0.5, 100.5, 101, 100.5}, kFall, 8. / 9},  // The first pulse only touches 90 %.
  };
  for (const auto& pulse : cases) EXPECT_TRUE(Close(Measure(pulse.x)[pulse.result], pulse.expected, 1e-13)) << pulse.x;
}

using Ints = Vector<int32_t>;

// Each starts with what an earlier call might have left.
struct Triggers {
  Ints indices{9, 9, 9, 9, 9, 9, 9, 9, 9}, counts{9, 9}, found{1, 1};
  Vector<> last;

  ErrorCode FromSamples(const Matrix<>& block, const Vector<>& levels, const Vector<>& previous,
                        const Vector<>& hysteresis, const Ints& slopes, int32_t most) {
    ErrorCode error;
    Triggerh(block, levels, previous, hysteresis, slopes, most, indices, counts, found, last, &error);
    return error;
  }
};

TEST(Trigger, ArmsBeyondTheHysteresis) {
  const Matrix<> block{{1, 1, 1, 1, 1}, {3, 2.05, 2, 2.05, 1}, {-1, -0.05, 0.2, -0.5, 0.3}};
  const Vector<> levels{5, 2}, hysteresis{0, -0.1, 0.1};
  const Ints slopes{kTriggerRising, kTriggerFalling}, armed;
  Triggers out;
  // The third channel has no level or slope of its own and is searched for rises through 0. In the
  // second, 2.05 lies within the hysteresis and does not arm again. The old form packs the indices
  // channel after channel, and a channel without any takes up one 0.
  EXPECT_EQ(out.FromSamples(block, levels, {}, hysteresis, slopes, 2), kOk);
  EXPECT_EQ(out.indices, (Ints{0, 2, 2, 4, 0, 0}));
  EXPECT_EQ(out.counts, (Ints{0, 1, 2}));
  EXPECT_EQ(out.found, (Ints{0, 1, 1}));
  EXPECT_EQ(out.last, (Vector<>{1, 1, 0.3}));

  // Here each channel has its own row of two.
  EXPECT_EQ(Triggerh_86(block, levels, armed, hysteresis, slopes, 2, out.indices, out.counts, out.found), kOk);
  EXPECT_EQ(out.indices, (Ints{0, 0, 2, 0, 2, 4}));
  EXPECT_EQ(out.counts, (Ints{0, 1, 2}));
  EXPECT_EQ(out.found, (Ints{0, 1, 1}));
  EXPECT_EQ(armed, (Ints{1, 0, 0}));

  // The first channel was left armed, in both senses.
  const Matrix<> next{{6, 0, 6}};
  EXPECT_EQ(Triggerh_86(next, levels, armed, hysteresis, slopes, 1, out.indices, out.counts, out.found), kOk);
  EXPECT_TRUE(out.indices == Ints{0} && out.counts == Ints{1} && armed[0] == 0);
  EXPECT_EQ(out.FromSamples(next, levels, out.last, hysteresis, slopes, 3), kOk);
  EXPECT_EQ(out.indices, (Ints{0, 2, 0}));
  // With no earlier sample, the 6 at the start has nothing to rise from.
  EXPECT_EQ(out.FromSamples(next, levels, {}, hysteresis, slopes, 3), kOk);
  EXPECT_EQ(out.indices, (Ints{2, 0, 0}));
}

TEST(Trigger, StoresFiftyIndicesACallButCountsAll) {
  const Matrix<> block(3, 80);
  for (int32_t i = 80; i < 240; ++i) block[i] = i % 2 - 1;
  const Ints expected(300);
  // The silent first channel takes place 0; then come 1, 3, … 79 of the second channel and the
  // first ten of the third.
  for (int32_t k = 0; k < 50; ++k) expected[1 + k] = 2 * (k % 40) + 1;
  Triggers out;
  EXPECT_EQ(out.FromSamples(block, {}, {}, {}, {}, 100), kOk);
  EXPECT_EQ(out.counts, (Ints{0, 40, 40}));
  EXPECT_EQ(out.indices, expected);
}

TEST(Trigger, EmptiesItsOutputsUpToAFailedResize) {
  for (int32_t nth = 1; nth <= 4; ++nth) {
    const Ints indices(1), counts(1), found(1), slopes;
    const Vector<> last(1), none;
    ErrorCode error;
    HostFailResize(nth);
    EXPECT_EQ(Triggerh(Matrix<>(2, 3), none, last, none, slopes, 1, indices, counts, found, last, &error),
              kHostInjectedFailure);
    EXPECT_EQ(error, kErrOutOfMemory);
    // The outputs are resized in this order, so those after the failing one keep their single
    // element.
    EXPECT_EQ((Ints{indices.size(), counts.size(), found.size(), last.size()}), (Ints{0, nth < 2, nth < 3, nth < 4}));
  }
}

TEST(Trigger, CopesWithNothingToFind) {
  Triggers out;
  EXPECT_EQ(out.FromSamples(Matrix<>(2, 0), {4, 5}, {7}, {}, {}, 0), kOk);
  EXPECT_TRUE(out.indices.emptied());
  // With no samples a channel keeps its previous value, or takes its level if it has none.
  EXPECT_EQ(out.last, (Vector<>{7, 5}));
  EXPECT_EQ(out.FromSamples(Matrix<>(2, 3), {}, {}, {}, {}, -1), kErrNegativeSize);
  EXPECT_TRUE(out.counts.emptied() && out.found.emptied() && out.last.emptied());
  EXPECT_EQ(Triggerh_86(Matrix<>(2, 3), out.last, Ints(), out.last, Ints(), -1, out.indices, out.counts, out.found),
            kErrNegativeSize);
}

}  // namespace
}  // namespace quern::test
