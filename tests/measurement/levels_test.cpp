/*
 * Checks how the high and low states of a waveform are found from a histogram, from the extremes
 * or by an automatic choice, and how the workspace is kept between calls. The first test runs a
 * table of waveforms through one slot, so different bin counts follow one another in it. The
 * second follows a slot from its first allocation through reuse and a larger histogram to a failed
 * allocation and a fresh start.
 */
#include "measurement/waveforms.h"

namespace quern::test {
namespace {

TEST(StateLevels, ByEveryMethod) {
  // Ten bins over 0 to 1 are 0.1 wide and a state is the centre of its bin, hence 0.05 and 0.95
  // below.
  const Vector<> square = Steps({{50, 0}, {50, 1}});
  // Of 100 samples, 6 in the upper state are enough for the automatic method to keep the
  // histogram's level, and 5 are not.
  const Vector<> spike_of_5 = Steps({{95, 0}, {5, 1}}), spike_of_6 = Steps({{94, 0}, {6, 1}});
  // Levels further apart than the largest double, whose amplitude of 1.8e308 overflows, and closer than the smallest
  // normal one per bin.
  const Vector<> widest = Steps({{50, -1e308}, {50, 1e308}});
  const Vector<> narrowest = Steps({{5, 0}, {20, 0.1525e-306}, {20, 1e-306}});
  // In the row with two NaNs inside, they count towards the lowest bin: 1 + 2 = 3 samples there
  // beat the 2 at level 2, so the low state is 0.5. A NaN in front makes both levels NaN.
  const struct {
    Vector<> x;
    int32_t method, bins;
    uint32_t flag;
    ErrorCode code;
    double high, low;
    double scale = 1;
  } cases[] = {
      {square, kStateLevelsHistogram, 10, 0, kOk, 0.95, 0.05},
      {square, kStateLevelsHistogram, 1, 0, kOk, 0.5, 0.5},
      {square, kStateLevelsExtremes, 10, 0, kOk, 1, 0},
      {{0, 2, 2, 3, 3, 7, 7, 8, 8, 10}, kStateLevelsHistogram, 10, 0, kOk, 8.5, 2.5},  // Ties go outwards.
      {{0, 4, 4, 5, 5, 5, 6, 6, 10}, kStateLevelsHistogram, 10, 0, kOk, 6.5, 4.5},     // The middle is left out.
      {spike_of_6, kStateLevelsAutomatic, 10, kStateFallbackBoth, kOk, 0.95, 0.05},
      {spike_of_5, kStateLevelsAutomatic, 10, kStateFallbackEach, kOk, 1, 0.05},
      {spike_of_5, kStateLevelsAutomatic, 10, kStateFallbackBoth, kOk, 1, 0},
      {{0, 2, 2, iDNaN, iDNaN, 10}, kStateLevelsHistogram, 10, 0, kOk, 9.5, 0.5},
      {{iDNaN, 0, 1}, kStateLevelsHistogram, 10, 0, kOk, iDNaN, iDNaN},
      {{3, 3}, kStateLevelsExtremes, 10, 0, kOk, 3, 3},
      {{3, 3}, kStateLevelsHistogram, 10, 0, kErrZeroAmplitude, 0, 0},
      {{3, 3}, kStateLevelsAutomatic, 10, 0, kErrZeroAmplitude, 0, 0},
      {{}, 3, 10, 2, kErrEmptyWaveform, 0, 0},
      {square, 3, 10, 2, kErrInvalidSelector, 0, 0},
      {square, -1, 10, 0, kErrStateLevelMethod, 0, 0},
      {square, kStateLevelsExtremes, 0, 0, kErrHistogramBinCount, 7, 7},
      {widest, kStateLevelsHistogram, 10, 0, kOk, 0.9e308, -0.9e308, 1e308},
      {widest, kStateLevelsAutomatic, 10, kStateFallbackEach, kOk, 0.9e308, -0.9e308, 1e308},
      {widest, kStateLevelsAutomatic, 10, kStateFallbackBoth, kOk, 0.9e308, -0.9e308, 1e308},
      {widest, kStateLevelsHistogram, 1, 0, kOk, 0, 0, 1e308},
      {narrowest, kStateLevelsHistogram, 1000, 0, kOk, 0.9995e-306, 0.1525e-306, 1e-306},
  };
  pulse_workspace* slot = nullptr;
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    // The 7s show whether a failure clears the levels or, as with a bin count of 0, leaves them;
    // the 0 matches their difference.
    const Vector<> out{7, 7, 0};
    EXPECT_EQ(
        StateLevels(expected.x, expected.method, expected.bins, &slot, &out[0], &out[1], &out[2], expected.flag, 0, 1),
        expected.code);
    EXPECT_TRUE(AllNear(out, {expected.high, expected.low, expected.high - expected.low}, 1e-15 * expected.scale));
  }
}

TEST(StateLevels, KeepsOneWorkspaceInTheSlot) {
  const Vector<> x{0, 1};
  pulse_workspace* slot = nullptr;
  const auto measure = [&](int32_t bins) {
    double high, low, amplitude;
    return StateLevels(x, kStateLevelsHistogram, bins, &slot, &high, &low, &amplitude, 0, 0, 1);
  };
  EXPECT_EQ(measure(0), kErrHistogramBinCount);
  // A refused bin count must not leave a workspace behind.
  EXPECT_EQ(slot, nullptr);

  ASSERT_EQ(measure(10), kOk);
  const int64_t allocations = AllocationCount();
  EXPECT_EQ(measure(10), kOk);
  EXPECT_EQ(AllocationCount(), allocations);
  // A larger histogram must not register a second cleanup for the same slot.
  EXPECT_EQ(measure(20), kOk);
  EXPECT_EQ(HostPendingCleanups(), 1);

  // The failed allocation gives up the old workspace too: the slot is emptied and its cleanup
  // withdrawn, so the next call can start afresh.
  EXPECT_EQ(measure(kMaxInt32), kErrOutOfMemory);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(HostPendingCleanups(), 0);
  EXPECT_EQ(measure(10), kOk);
}

}  // namespace
}  // namespace quern::test
