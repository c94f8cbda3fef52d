/*
 * Checks the equal-width histogram and the one with caller-given intervals, including what each
 * leaves behind when the host cannot resize an output. The first passes on the host's failure as
 * its status, while the second returns kOk and reports it only in the error code.
 */
#include "quern/statistics.h"
#include "support/test.h"

namespace quern::test {
namespace {

TEST(Histogram, CountsEveryNumberOnce) {
  // The bins span the smallest to the largest number, and the last includes its upper end: 0 to 4
  // in four bins puts both 3 and 4 in the last. If all numbers are equal, the last bin takes them
  // all.
  const struct {
    Vector<> x;
    Vector<int32_t> counts;
    Vector<> centres;
  } cases[] = {
      {{0, 1, 2, 3, 4}, {1, 1, 1, 2}, {0.5, 1.5, 2.5, 3.5}},
      {{2, 2}, {0, 0, 2}, {2, 2, 2}},
      {{iDNaN, 0, 4, iDNaN}, {1, 1}, {1, 3}},
      {{-1, 0.3, 0.1 + 0.2}, {1, 2}, {-0.675, -0.025}},   // 0.3 rounds to the far edge of the last bin.
      {{-1e308, 1e307, 1e308}, {1, 2}, {-5e307, 5e307}},  // The width of the range overflows,
      {{0, 0x1p-1060}, {1, 1}, {0x1p-1062, 0x3p-1062}},   // and here its reciprocal.
  };
  for (const auto& expected : cases) {
    Vector<int32_t> counts;
    Vector<> centres;
    ErrorCode error;
    EXPECT_EQ(histgran_head(expected.x, In(expected.counts.size()), counts, centres, &error), kOk);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(counts, expected.counts) << expected.x;
    // For the range of 2^-1060 this tolerance underflows to 0, so those centres must be exact.
    EXPECT_TRUE(AllNear(centres, expected.centres, 2 * kEpsilon * std::abs(expected.centres[0])));
  }
}

TEST(Histogram, ReturnsTheHostsStatusAndEmptiesBothOutputs) {
  Vector<int32_t> counts{1};
  Vector<> centres;
  ErrorCode error;
  HostFailResize(2);
  EXPECT_EQ(histgran_head(Vector<>{1, 2}, In(2), counts, centres, &error), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
  EXPECT_TRUE(counts.emptied() && centres.emptied());
}

TEST(GeneralHistogram, HonoursTheEndsOfEachInterval) {
  const Vector<HistInterval> intervals{
      {0, 1, kIntervalLowerClosed}, {0, 2, kIntervalOpen}, {1, 2, kIntervalUpperClosed}, {3, 4, kIntervalClosed}};
  Vector<int32_t> counts;
  HistSummary summary;
  ErrorCode error;
  // Intervals may overlap: 0.5 counts in the first two. Outside all of them are -1, 2.5 in the
  // gap, 5 and the NaN, which is counted with 5 as above the last.
  GenHistH(Vector<>{-1, 0, 0.5, 1, 2, 2.5, 3, 4, 5, iDNaN}, intervals, counts, &summary, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(counts, (Vector<int32_t>{2, 2, 1, 2}));
  EXPECT_EQ(std::tuple(summary.outside, summary.belowFirst, summary.aboveLast), std::tuple(4, 1, 2));

  HostFailResize(1);
  EXPECT_EQ(GenHistH(Vector<>{1}, intervals, counts, &summary, &error), kOk);
  EXPECT_EQ(error, kErrOutOfMemory);
  EXPECT_TRUE(counts.emptied());
  // The failed call also clears the 4 left by the call before.
  EXPECT_EQ(summary.outside, 0);

  GenHistH(Vector<>{1}, Vector<HistInterval>(), counts, &summary, &error);
  EXPECT_EQ(error, kOk);
}

}  // namespace
}  // namespace quern::test
