/*
 * Feeds signals with known extrema to a streaming peak detector, whole and in blocks, and compares
 * locations, amplitudes and second derivatives. Stream plays the caller: it owns the record, the
 * state and the buffer that carry a stream from one call to the next, and it gathers the results
 * of all calls. A stream opens with the first-block flag and closes with the last-block flag or
 * with a failure, after which buffer and state must be cleared. The last test covers a separate
 * detector of runs above a threshold.
 */
#include <algorithm>
#include <vector>

#include "quern/peak.h"
#include "support/test.h"

namespace quern::test {
namespace {

constexpr uint32_t kWholeStream = kPeakFirstBlock | kPeakLastBlock;

// The caller's side of a stream. It collects the extrema of all calls.
struct Stream {
  // The count starts at -1, which no successful call can leave behind, since Feed compares it with
  // the size of the output.
  explicit Stream(int32_t width, int32_t polarity = kPeakMaxima, double threshold = 0, int32_t flat = kPeakModePlain)
      : record{nullptr, threshold, width, polarity, outputs[0], outputs[1], outputs[2], -1, 0}, mode(flat) {}

  ErrorCode Feed(const Vector<>& block, uint32_t flags) {
    record.data = block;
    record.flags = flags;
    // The detector gets the address of this local handle. A change of size made through it has to
    // show in buffer, whose size FeedCut and ended() check.
    RealVector handle = buffer;
    // Preset to 1, so that a call which returns its status without storing it is noticed.
    ErrorCode stored = 1;
    const ErrorCode status = mode == kPeakModePlain ? PeakD(&record, &state, &handle, &stored)
                                                    : PeakD2010(&record, &state, &handle, &stored, mode);
    EXPECT_EQ(stored, status);
    // After a failure the count is not touched, so it means something only on success.
    if (status == kOk) {
      EXPECT_EQ(record.count, outputs[0].size());
    }
    // Each call reports only its own extrema, so they are added to the lists before the next call
    // replaces them.
    Append(outputs[0], &locations);
    Append(outputs[1], &amplitudes);
    Append(outputs[2], &second_derivatives);
    return status;
  }

  // Between the two blocks the buffer moves.
  void FeedCut(const Vector<>& x, int32_t cut) {
    // The first block must hold at least one full window, so cut may not be less than the width.
    ASSERT_EQ(Feed({x.begin(), x.begin() + cut}, kPeakFirstBlock), kOk);
    ASSERT_EQ(buffer.size(), 5 * record.width + 3);
    // The copy has the same contents at another address, so the second call fails if the detector
    // kept a pointer into the old buffer.
    buffer = Vector<>(buffer);
    ASSERT_EQ(Feed({x.begin() + cut, x.end()}, kPeakLastBlock), kOk);
  }

  bool ended() const { return buffer.emptied() && state.historyWidth == 0 && state.windowCount == 0 && !state.fit; }

  // Members are initialized in the order of their declaration, and the initializer of record uses
  // the outputs. They must therefore stay above it.
  Vector<> outputs[3], buffer;
  PeakDetectCluster record;
  PeakDetectState state{};
  int32_t mode;
  std::vector<double> locations, amplitudes, second_derivatives;
};

TEST(PeakD, FindsTheVertexOfAParabola) {
  // The last width is too great for a pseudo-inverse of unscaled abscissae.
  for (const int32_t width : {3, 4, 5, 8, 21, 400'001}) {
    for (const int32_t polarity : {kPeakMaxima, kPeakMinima}) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", polarity " << polarity);
      // The vertex falls between samples. With width 5 it is at 4.25, the nearest sample is
      // 99.9875 and the threshold 99.8. A parabola fitted to any full window recovers the same
      // vertex, so exactly one extremum with second derivative 2 * curvature is expected.
      const double vertex = width / 2 + 2.25, curvature = (polarity == kPeakMaxima ? -1.0 : 1.0) / width;
      const Vector<> x = Tabulate(width + 4, [=](int32_t i) { return 100 + curvature * (i - vertex) * (i - vertex); });
      Stream stream(width, polarity, 100 + curvature);
      ASSERT_EQ(stream.Feed(x, kWholeStream), kOk);
      EXPECT_TRUE(AllNear(Vector<>(stream.locations), {vertex}, 1e-12 * width));
      EXPECT_TRUE(AllNear(Vector<>(stream.amplitudes), {100.0}, 1e-12 * width));
      EXPECT_TRUE(AllNear(Vector<>(stream.second_derivatives), {2 * curvature}, 1e-11 / width));
      EXPECT_TRUE(stream.ended());
    }
  }
}

TEST(PeakD, KeepsToThresholdAndPolarity) {
  const Vector<> x{0, 2, 0, -1, 0, 4, 0, -3, 0};
  const struct {
    int32_t polarity;
    double threshold;
    std::vector<double> locations;
  } cases[] = {
      {kPeakMaxima, 1, {1, 5}}, {kPeakMaxima, 3, {5}}, {kPeakMinima, 0, {3, 7}}, {kPeakMinima, -2, {7}}, {2, 0, {}}};
  for (const auto& expected : cases) {
    Stream stream(3, expected.polarity, expected.threshold);
    ASSERT_EQ(stream.Feed(x, kWholeStream), kOk);
    EXPECT_TRUE(AllNear(Vector<>(stream.locations), expected.locations, 1e-14));
  }
}

TEST(PeakD, FindsEveryPeakOfALongSine) {
  constexpr int32_t kPeaks = 1500;
  constexpr double kPeriod = 20.3;
  Stream stream(5);
  // 30450 samples are exactly 1500 periods of 20.3, with a crest a quarter into each. The
  // tolerances allow for fitting a parabola to a sine.
  ASSERT_EQ(stream.Feed(Tabulate(30'450, [](int32_t i) { return std::sin(kTwoPi * i / kPeriod); }), kWholeStream), kOk);
  EXPECT_TRUE(
      AllNear(Vector<>(stream.locations), Tabulate(kPeaks, [](int32_t k) { return (k + 0.25) * kPeriod; }), 0.03));
  EXPECT_TRUE(AllNear(Vector<>(stream.amplitudes), Tabulate(kPeaks, [](int32_t) { return 1; }), 0.003));
}

TEST(PeakD, DoesNotDependOnWhereTheStreamIsCut) {
  const Vector<> x = Tabulate(80, [](int32_t i) { return std::sin(0.45 * i) + 0.4 * std::sin(0.17 * i); });
  for (const int32_t width : {3, 4, 5, 6, 11}) {
    Stream whole(width);
    ASSERT_EQ(whole.Feed(x, kWholeStream), kOk);
    // Without enough peaks the comparisons below would hold trivially.
    ASSERT_GE(whole.locations.size(), 3u);
    for (int32_t cut = width; cut < x.size(); ++cut) {
      Stream parts(width);
      parts.FeedCut(x, cut);
      // The results must be equal to the last bit, not just close, so the fit may not depend on
      // where a window lies within its block.
      EXPECT_EQ(parts.locations, whole.locations) << "width " << width << ", cut " << cut;
      EXPECT_EQ(parts.amplitudes, whole.amplitudes);
    }

    // Later blocks may be shorter than the width.
    Random random(width);
    for (int32_t trial = 0; trial < 50; ++trial) {
      Stream parts(width);
      int32_t start = random.Integer(width, 3 * width);
      ASSERT_EQ(parts.Feed(Slice(x, 0, start), kPeakFirstBlock), kOk);
      while (start < x.size()) {
        // Capping end at the length makes the final block exact, so the last-block flag is sent
        // once and the blocks between carry no flag.
        const int32_t end = std::min(x.size(), start + random.Integer(1, 2 * width));
        ASSERT_EQ(parts.Feed(Slice(x, start, end), end == x.size() ? kPeakLastBlock : 0), kOk);
        start = end;
      }
      EXPECT_EQ(parts.locations, whole.locations) << "width " << width << ", trial " << trial;
      EXPECT_EQ(parts.amplitudes, whole.amplitudes);
    }
  }

  // A peak held back at the end of the first block is reported by a last block shorter than the width.
  const Vector<> gaussian = Tabulate(103, [](int32_t i) { return std::exp(-0.5 * std::pow((i - 96) / 3.0, 2)); });
  Stream whole(5, kPeakMaxima, 0.1), parts(5, kPeakMaxima, 0.1);
  ASSERT_EQ(whole.Feed(gaussian, kWholeStream), kOk);
  ASSERT_EQ(parts.Feed(Slice(gaussian, 0, 100), kPeakFirstBlock), kOk);
  // Samples 94 to 98 around the top are already in the first block, but a later window might still
  // see the same peak better, so nothing may be reported yet.
  EXPECT_TRUE(parts.locations.empty());
  ASSERT_EQ(parts.Feed(Slice(gaussian, 100, 103), kPeakLastBlock), kOk);
  EXPECT_TRUE(AllNear(Vector<>(parts.locations), {96.0}, 0.01));
  EXPECT_EQ(parts.locations, whole.locations);
}

TEST(PeakD, ReportsAPeakOnceThatSeveralWindowsSee) {
  const Vector<> x{0, 0, 1, 3, 4, 3, 1, 0, 0, 0, 0};
  for (const int32_t width : {3, 4}) {
    // Both blocks hold at least one full window here, so the cut passes through and around the
    // hump at index 4.
    for (int32_t cut = width; cut <= x.size() - width; ++cut) {
      Stream stream(width, kPeakMaxima, 2);
      stream.FeedCut(x, cut);
      EXPECT_TRUE(AllNear(Vector<>(stream.locations), {4.0}, 0.1)) << "width " << width << ", cut " << cut;
    }
  }

  // Of two windows that see one hump, the one with the higher vertex wins, be it the earlier or the later.
  for (const Vector<>& hump : {Vector<>{0, 2, 5, 2, 1}, Vector<>{1, 2, 5, 2, 0}}) {
    Stream stream(4), first(4), second(4);
    ASSERT_EQ(stream.Feed(hump, kWholeStream), kOk);
    // With width 4 the five samples hold two windows. Each is also fed as a stream of its own, and
    // the higher of the two amplitudes must be what the full stream reports. The mirrored hump
    // exchanges the windows.
    ASSERT_EQ(first.Feed({hump.begin(), hump.end() - 1}, kWholeStream), kOk);
    ASSERT_EQ(second.Feed({hump.begin() + 1, hump.end()}, kWholeStream), kOk);
    EXPECT_EQ(stream.amplitudes, std::vector{std::max(first.amplitudes.at(0), second.amplitudes.at(0))});
  }
}

TEST(PeakD, FindsTheSameOnAHighPlateau) {
  for (const int32_t width : {3, 4, 5, 7}) {
    const auto peaks_above = [width](double base) {
      Stream stream(width);
      EXPECT_EQ(stream.Feed(Tabulate(60, [=](int32_t i) { return base + (i / 12 % 2); }), kWholeStream), kOk);
      return stream.locations;
    };
    // Both bases represent the steps of 1 exactly, so equal locations mean that the base does not
    // cost the fit any digits. The signal is high from 12 to 23 and from 36 to 47, and the bound
    // below allows two peaks for each stretch.
    EXPECT_EQ(peaks_above(1e9), peaks_above(1)) << width;
    EXPECT_LE(peaks_above(1).size(), 4u);
  }
}

TEST(PeakD2010, MagnifiesFlatDataAndLeavesThemAlone) {
  const auto ripple = [](int32_t i) { return 5 + 1e-9 * std::sin(i / 5.3); };
  const Vector<> x = Tabulate(120, ripple);
  const Vector<> crests = Tabulate(4, [](int32_t k) { return 5.3 * kTwoPi * (k + 0.25); });

  // The threshold 5 refers to the original values, which the crests exceed by only 1e-9.
  Stream plain(7), whole(7, kPeakMaxima, 5, kPeakModeMagnifyFlat);
  ASSERT_EQ(plain.Feed(x, kWholeStream), kOk);
  EXPECT_TRUE(plain.locations.empty());
  ASSERT_EQ(whole.Feed(x, kWholeStream), kOk);
  // The magnified values may not be written back into the caller's data.
  EXPECT_EQ(x, Tabulate(120, ripple));
  EXPECT_TRUE(AllNear(Vector<>(whole.locations), crests, 0.03));
  // The amplitudes must be on the original scale: the tolerance is a five-hundredth of the
  // ripple's height.
  EXPECT_TRUE(AllNear(Vector<>(whole.amplitudes), Tabulate(4, [](int32_t) { return 5 + 1e-9; }), 2e-12));
  EXPECT_TRUE(Close(whole.second_derivatives.at(0), -1e-9 / (5.3 * 5.3), 0.05));

  for (int32_t cut = 7; cut <= 113; ++cut) {
    Stream parts(7, kPeakMaxima, 5, kPeakModeMagnifyFlat);
    parts.FeedCut(x, cut);
    // Magnified results need only agree closely between different cuts, whereas the plain mode
    // must repeat them exactly.
    EXPECT_TRUE(AllNear(Vector<>(parts.locations), whole.locations, 1e-9)) << cut;
    EXPECT_TRUE(AllNear(Vector<>(parts.amplitudes), whole.amplitudes, 1e-14)) << cut;
  }

  // The troughs lie near 25, 58.3 and 91.6. A window of 7 around the middle one contains sample
  // 60, so the NaN removes that trough and leaves the other two.
  x[60] = iDNaN;
  Stream valleys(7, kPeakMinima, 5, kPeakModeMagnifyFlat);
  ASSERT_EQ(valleys.Feed(x, kWholeStream), kOk);
  EXPECT_TRUE(AllNear(Vector<>(valleys.locations), {5.3 * 1.5 * kPi, 5.3 * 5.5 * kPi}, 0.03));
}

TEST(PeakD, EndsTheStreamOnEveryFailure) {
  const struct {
    void (*spoil)(Stream&);
    ErrorCode code;
  } cases[] = {
      {[](Stream& stream) { stream.record.width = 2; }, kErrInvalidSelector},
      {[](Stream& stream) { stream.record.width = kPeakMaxWidth + 1; }, kErrInvalidSelector},
      {[](Stream& stream) { stream.record.width = 4; }, kErrStateSize},
      {[](Stream& stream) { stream.state = {}; }, kErrStateSize},
      {[](Stream& stream) { stream.buffer = Vector<>(17); }, kErrStateSize},
      {[](Stream& stream) { stream.state.windowCount = -1; }, kErrNegativeIndex},
      {[](Stream& stream) { stream.state.windowCount = kMaxInt32 - 4; }, kErrLengthTooLarge},
      {[](Stream&) { FailAllocation(1); }, kErrOutOfMemory},
  };
  const Vector<> x{0, 1, 0, 1, 0};
  for (const auto& failure : cases) {
    Stream stream(3);
    // Each case first opens a stream that works, so that there is a buffer and a state for the
    // failure to clear.
    ASSERT_EQ(stream.Feed(x, kPeakFirstBlock), kOk);
    // A marker that has to survive the call: failing empties the outputs but leaves the count
    // alone.
    stream.record.count = -7;
    failure.spoil(stream);
    EXPECT_EQ(stream.Feed(x, 0), failure.code);
    EXPECT_TRUE(stream.ended());
    EXPECT_TRUE(std::all_of(stream.outputs, stream.outputs + 3, [](const auto& output) { return output.emptied(); }));
    EXPECT_EQ(stream.record.count, -7);
  }

  Stream stream(3);
  HostFailResize(3);
  // The host's own error code is passed on unchanged, and a failure in the very first block clears
  // up as well.
  EXPECT_EQ(stream.Feed(x, kPeakFirstBlock), kHostInjectedFailure);
  EXPECT_TRUE(stream.ended() && stream.outputs[0].emptied());
}

TEST(PeakD, ChecksBeforeItSizesTheBuffer) {
  const Vector<> x{0, 1, 0};
  // The greatest width is a valid selector, so the complaint is that three samples are too few for
  // it.
  EXPECT_EQ(Stream(kPeakMaxWidth).Feed(x, kPeakFirstBlock), kErrPeakWidth);

  Stream stream(3);
  stream.record.data = x;
  stream.record.flags = kPeakFirstBlock;
  RealVector none = nullptr;
  ErrorCode error;
  // A null handle and a null pointer to the handle are both refused with the same code.
  EXPECT_EQ(PeakD(&stream.record, &stream.state, &none, &error), kErrMissingInput);
  EXPECT_EQ(PeakD(&stream.record, &stream.state, nullptr, &error), kErrMissingInput);
}

TEST(PeakDetector, FindsRunsThatAreLongEnough) {
  const struct {
    Vector<> x;
    int32_t width;
    ErrorCode code;
    Vector<int32_t> starts;
  } cases[] = {
      {{1, 1, 0, 1, 1, 1, 0}, 2, kOk, {0, 3}},
      {{1, 1, 0, 1, 1, 1, 0}, 3, kOk, {3}},
      {{1, 0, 2, 0, 1}, 1, kOk, {0, 2, 4}},
      {{0, 1, iDNaN, 1, 1, 1}, 2, kOk, {1}},
      {{0, 0, 0}, 1, kOk, {}},
      {{1, 1}, 2, kErrPeakWidth, {}},
      {{1, 1}, 0, kErrPeakWidth, {}},
      {{}, 0, kErrEmptyInput, {}},
  };
  for (const auto& expected : cases) {
    const Vector<int32_t> starts(9);
    int32_t count = -1;
    ErrorCode error;
    EXPECT_EQ(PeakDetector(expected.x, In(1.0), &expected.width, starts, &count, &error), expected.code);
    EXPECT_EQ(error, expected.code);
    // The nine elements must shrink to the number of runs found, and to none on an error, where
    // the count is 0.
    EXPECT_EQ(starts, expected.starts);
    EXPECT_EQ(count, expected.starts.size());
  }
}

}  // namespace
}  // namespace quern::test
