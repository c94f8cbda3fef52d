/*
 * Checks decimation and resampling against plain reference sums, and against themselves when a
 * signal is cut into blocks. RationalBySums serves ratios of integers, Interpolate serves times on
 * a continuous axis, and both work on the whole signal. The stream helpers feed the same signal
 * block by block, carry the state from call to call, flag the first call and join the outputs.
 * Equal results then show that history, phase and time grid survive a cut. Further tests trace
 * small inputs by hand or pin down error codes and what an error leaves in the arguments.
 */
#include <functional>
#include <numeric>
#include <tuple>
#include <vector>

#include "quern/signal.h"
#include "support/test.h"

namespace quern::test {
namespace {

// Cuts x into blocks, empty ones too, and joins what process(block, first) returns for each.
template <class T, class Process>
Vector<T> Stream(const Vector<T>& x, int32_t longest, Process process) {
  Random random(longest);
  std::vector<T> joined;
  // An empty block leaves done as it is but counts as a call, so the flag goes to the first call
  // even when that has no samples. An empty x gives no call.
  for (int32_t done = 0, calls = 0; done < x.size(); ++calls) {
    const int32_t count = std::min(random.Integer(0, longest), x.size() - done);
    Append(process(Slice(x, done, done + count), calls == 0), &joined);
    done += count;
  }
  return joined;
}

TEST(Decimation, DropsTheIncompleteGroup) {
  Vector<> x{1, 2, 6, 4, 5, 9, 7};
  Vector<Complex> z{{1, 2}, {3, 6}, 5};
  ErrorCode error;
  DecimateWBK(x, In(3), In(uint8_t{0}), &error);
  EXPECT_EQ(x, (Vector<>{1, 4}));
  EXPECT_EQ(CxDecimate_H(z, 2, 1), kOk);
  EXPECT_EQ(z, (Vector<Complex>{{2, 4}}));

  DecimateWBK(x, In(3), In(uint8_t{1}), &error);
  EXPECT_EQ(error, kErrDecimationFactor);
  EXPECT_TRUE(x.emptied());
  // z holds one value and the factor is 1, so its length would not change; the expected error
  // shows that the resize is attempted and its failure reported even then.
  HostFailResize(1);
  EXPECT_EQ(CxDecimate_H(z, 1, 0), kErrOutOfMemory);
}

template <class T>
void ExpectContinuousDecimation(auto decimate) {
  constexpr int32_t kSkip = 6;
  const auto x = Random().Values<T>(101);
  for (const int32_t factor : {1, 4, 9}) {
    for (const int32_t average : {0, 1}) {
      std::vector<T> expected;
      // A mean needs a full group, a picked sample only itself: of the 95 values after the skip, a
      // factor of 9 makes 10 means but 11 picked samples. The step is capped, since a pointer
      // beyond the end of x is undefined even when it is not read.
      for (const T* group = x.begin() + kSkip; x.end() - group >= (average ? factor : 1);
           group += std::min<ptrdiff_t>(factor, x.end() - group)) {
        expected.push_back(average ? std::accumulate(group, group + factor, T{}) / factor : *group);
      }
      for (const int32_t longest : {3, 30}) {
        // The first call has to use next_index but ignore pending and sum, whose stale values
        // would spoil the first mean; a pending count of -1 is refused in later calls.
        int32_t next_index = kSkip, pending = -1;
        T sum = 7;
        const auto y = Stream(x, longest, [&](Vector<T> block, bool first) {
          EXPECT_EQ(decimate(block, factor, average, &next_index, first, &pending, &sum), kOk);
          return block;
        });
        EXPECT_EQ(y, Vector<T>(expected)) << factor << ' ' << average;
      }
    }
  }
}

TEST(Decimation, ContinuesAcrossBlocks) {
  ExpectContinuousDecimation<double>(DecimateContinuous_H);
  ExpectContinuousDecimation<Complex>(CxDecimateContinuous_H);
}

// The flag for the first call is 0, so the state is read and checked. In the first row factor and
// next_index are both wrong and the factor is reported. In the last, one pending sample would
// already complete a group of 1.
TEST(Decimation, RefusesStateThatDoesNotFit) {
  struct {
    int32_t factor, next_index, pending;
    ErrorCode code;
  } cases[] = {{0, -1, 0, kErrNotPositive},
               {2, -1, 0, kErrNegativeIndex},
               {2, 3, -1, kErrNegativeIndex},
               {2, 7, 1, kErrStateSize},
               {1, 0, 1, kErrStateSize}};
  for (auto& bad : cases) {
    const Vector<> x(4);
    double sum = 0;
    EXPECT_EQ(DecimateContinuous_H(x, bad.factor, 1, &bad.next_index, 0, &bad.pending, &sum), bad.code);
    EXPECT_TRUE(x.emptied());
  }
}

template <class T>
Vector<T> RationalBySums(const Vector<T>& x, int32_t up, int32_t down, int32_t phase, const Vector<>& h) {
  std::vector<T> y;
  // Times count positions of the upsampled signal, where sample i lies at i * up. An output is due
  // once its last tap lies before the end: for 3 samples, up 2 and 3 taps, time + 1 < 6 gives
  // times 0 to 4. This also keeps at / up below x.size().
  for (int32_t time = phase; time + h.size() / 2 < x.size() * up; time += down) {
    T sum{};
    for (int32_t k = 0; k < h.size(); ++k) {
      const int32_t at = time - h.size() / 2 + k;
      // Positions before the signal count as zero, like those stuffed between samples. The taps
      // are not reversed: h[0] meets the earliest position.
      if (at >= 0 && at % up == 0) sum = MulAdd(h[k], x[at / up], sum);
    }
    // Only one in up positions holds a sample, which lowers the gain by that factor; this restores
    // it.
    y.push_back(sum * static_cast<double>(up));
  }
  return y;
}

template <class T>
void ExpectRational(auto one_channel, auto many_channels) {
  // The rows include a single tap, a ratio not in lowest terms (4/6), a phase of 50 that lies 12.5
  // samples in, and steps of 17 positions with a filter 7 wide, so that some samples meet no tap.
  const struct {
    int32_t up, down, num_taps, phase;
  } cases[] = {{1, 1, 3, 0}, {3, 1, 3, 0}, {5, 3, 1, 2}, {3, 2, 41, 0}, {4, 6, 21, 50}, {2, 17, 7, 0}};
  Random random;
  for (const auto& setting : cases) {
    const Vector<T> x = random.Values<T>(900), history, y;
    const Vector<> h = random.Values(setting.num_taps);
    const Vector<T> expected = RationalBySums(x, setting.up, setting.down, setting.phase, h);
    for (const int32_t longest : {3, 200}) {
      // The count is stale, and in the second run history still holds samples of the first. The
      // flag for the first call has to discard both, while phase is taken as given.
      int32_t phase = setting.phase, count = 5;
      const auto joined = Stream(x, longest, [&](Vector<T> block, bool first) {
        EXPECT_EQ(one_channel(block, setting.up, setting.down, first, &phase, h, history, &count, y), kOk);
        return y;
      });
      EXPECT_TRUE(AllNear(joined, expected, 0)) << setting.up << '/' << setting.down;
    }

    // Two channels, x and -x. A history without rows is sized, and its stale count dropped, without being asked.
    const Matrix<T> histories, both;
    int32_t phase = setting.phase, count = 5;
    const auto joined = Stream(x, 2000, [&](Vector<T> block, bool /*first*/) {
      const Matrix<T> channels(2, block.size());
      std::transform(block.begin(), block.end(), std::copy(block.begin(), block.end(), channels.begin()),
                     std::negate());
      EXPECT_EQ(many_channels(channels, setting.up, setting.down, 0, &phase, h, histories, &count, both), kOk);
      for (int32_t m = 0; m < both.cols(); ++m) EXPECT_EQ(both(1, m), -both(0, m));
      return Vector<T>(both.begin(), both.begin() + both.cols());
    });
    EXPECT_TRUE(AllNear(joined, expected, 0));
    EXPECT_EQ(many_channels(Matrix<T>(3, 4), 1, 1, 0, &phase, h, histories, &count, both), kErrInconsistentSizes);
  }
}

TEST(RationalResampling, FollowsItsSumsAcrossBlocks) {
  ExpectRational<double>(RationalResample_H, RationalResampleMultiCh_H);
  ExpectRational<Complex>(CxRationalResample_H, CxRationalResampleMCh_H);
}

TEST(RationalResampling, KeepsWhatTheNextOutputNeeds) {
  const Vector<> history, y;
  int32_t phase = 0, count = 0;
  EXPECT_EQ(RationalResample_H(Vector<>{2, 4, 8}, 2, 1, 1, &phase, Vector<>{.25, .5, .25}, history, &count, y), kOk);
  EXPECT_EQ(y, (Vector<>{2, 3, 4, 6, 8}));
  // The next output, at position 5, covers 4 to 6, of which only 4 holds a sample, the 8. So one
  // value is kept and the phase becomes 5 - 4 = 1, counted from that value. The length of 2 is the
  // room in history, not the number of valid samples.
  EXPECT_EQ(std::tuple(phase, count, history.size(), history[0]), std::tuple(1, 1, 2, 8));
}

TEST(RationalResampling, EmptiesItsHistoryOnAnError) {
  // A negative phase is reported before an up of 0. A count of 3 exceeds the 2 values of history.
  // With 9 samples and 7 taps the next output, at 6, covers 3 to 9, so six samples would have to
  // be kept where there is room for 2. In the last row 65537 · 32768 = 2147516416 exceeds an
  // int32_t.
  struct {
    int32_t n, up, num_taps, phase, count;
    ErrorCode code;
  } cases[] = {{4, 0, 3, -1, 0, kErrNegativeIndex}, {4, 0, 3, 0, 0, kErrNotPositive},
               {4, 1, 4, 0, 0, kErrEvenLength},     {4, 1, 3, 0, 3, kErrStateSize},
               {9, 1, 7, 0, 0, kErrOverflow},       {65537, 32768, 3, 0, 0, kErrOverflow}};
  for (auto& bad : cases) {
    const Vector<> history(2), y(1);
    EXPECT_EQ(
        RationalResample_H(Vector<>(bad.n), bad.up, 1, 0, &bad.phase, Vector<>(bad.num_taps), history, &bad.count, y),
        bad.code);
    EXPECT_TRUE(history.emptied() && y.emptied());
  }
}

// A triangle as prototype, with four values to a sample. It interpolates linearly.
Vector<> Triangle() { return {1. / 16, 2. / 16, 3. / 16, 4. / 16, 3. / 16, 2. / 16, 1. / 16}; }

// The value at a time, from every sample that the prototype covers.
template <class T>
T Interpolate(const Vector<T>& x, double time, const Vector<>& h, double step, int32_t mode) {
  // Sample j falls `step` prototype values from the centre for each sample between j and time. For
  // Triangle, a step of 4 and time 0.5, samples 0 and 1 fall at 1 and 5, both with 2/16; times 4,
  // that is their mean.
  T sum{};
  for (int32_t j = 0; j < x.size(); ++j) {
    const double position = 0.5 * (h.size() - 1) + step * (j - time);
    // Both ends belong to the prototype. Skipping the rest keeps the indices below in range; at a
    // whole position floor and ceil coincide, so the last value is not paired with one beyond it.
    if (position < 0 || position > h.size() - 1) continue;
    const double linear = std::lerp(h[static_cast<int32_t>(position)], h[static_cast<int32_t>(std::ceil(position))],
                                    position - std::floor(position));
    sum += x[j] * (step * (mode == kResampleNearest ? h[std::lround(position)] : linear));
  }
  return sum;
}

template <class T, class State>
void ExpectConstantRate(auto resample) {
  const struct {
    Vector<> h;
    double dt, start;
    int32_t mode, anti_alias;
  } cases[] = {
      {Triangle(), 0.875, 0, kResampleLinear, 0},  // So short that the next output can precede the history.
      {Triangle(), 0.375, -2.3, kResampleLinear, 1},
      {Random().Values(32), 2.37, 1.103, kResampleNearest, 0},
      {Random().Values(33), 2.37, 30.1, kResampleLinear, 1},
      {Random().Values(9), 11.3, 0.01, kResampleLinear, 0},
  };
  const Vector<T> x = Random().Values<T>(80), history, y;
  const Vector<> taps;
  for (const auto& setting : cases) {
    // Prototype values per sample. Anti-aliasing stretches the filter at intervals above 1: at
    // 2.37 the step falls from 4 to 1.69, and 33 values reach 9.48 samples to either side instead
    // of 4.
    const double step = 4 / (setting.anti_alias ? std::max(setting.dt, 1.0) : 1);
    std::vector<T> expected;
    // Repeated addition of dt rounds a little at each step, so the comparison below needs a
    // tolerance.
    for (double time = setting.start; time + 0.5 * (setting.h.size() - 1) / step < x.size(); time += setting.dt) {
      expected.push_back(Interpolate(x, time, setting.h, step, setting.mode));
    }
    const ResampleConstSpec settings = {setting.dt, setting.mode, setting.start, setting.h, 4};
    for (const int32_t longest : {2, 200}) {
      // history and taps are shared by the runs and may hold data of an earlier one, so the first
      // call has to set up the state anew.
      State state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
      const auto joined = Stream(x, longest, [&](Vector<T> block, bool first) {
        int32_t count;
        EXPECT_EQ(resample(block, &state, &settings, first, y, &count, setting.anti_alias), kOk);
        EXPECT_EQ(std::count(y.begin() + count, y.end(), T{}), y.size() - count);
        return Vector<T>(y.begin(), y.begin() + count);
      });
      EXPECT_TRUE(AllNear(joined, expected, 1e-11)) << setting.dt << ' ' << longest;
    }
  }
}

TEST(ConstantRate, KeepsItsTimeGridAcrossBlocks) {
  ExpectConstantRate<double, ResampleState>(Resample_Const);
  ExpectConstantRate<Complex, CxResampleState>(CxResample_Const);
}

TEST(ConstantRate, ReadsNothingBeyondThePrototype) {
  const Vector<> h = std::vector(34, 1.0), history, taps, y;
  h[33] = iDNaN;
  (*h.handle())->dims[0] = 33;
  // The length is now 33, so the NaN lies right behind the prototype. At 2.5 the step is 4/2.5 =
  // 1.6, and for the output at 0 sample 10 falls on 16 + 16 = 32, the last value. Reading one
  // further would carry the NaN into y, even at a weight of 0.
  const ResampleConstSpec settings = {2.5, kResampleLinear, 0, h, 4};
  ResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
  int32_t count;
  ASSERT_EQ(Resample_Const(Vector<>(std::vector(50, 1.0)), &state, &settings, 1, y, &count, 1), kOk);
  EXPECT_FALSE(HasNonFinite(y.data(), y.size()));
}

TEST(ConstantRate, ChecksItsSettingsAndItsState) {
  const Vector<> h = Triangle(), none, history, taps, y;
  const std::pair<ResampleConstSpec, ErrorCode> bad_settings[] = {
      {{1, 0, 0, none, 4}, kErrEmptyInput},   {{1, 0, 0, h, 0}, kErrNotPositive},
      {{0, 0, 0, h, 4}, kErrSampleInterval},  {{iDInf, 0, 0, h, 4}, kErrNonFinite},
      {{1, 0, iDNaN, h, 4}, kErrNonFinite},   {{1, 0, 3e9, h, 4}, kErrLengthTooLarge},
      {{1e-300, 0, 0, h, 4}, kErrOutOfMemory}};
  int32_t count;
  for (const auto& [settings, code] : bad_settings) {
    // dt is 1, as in a stream under way. An error has to set it to 0, which a later call refuses,
    // as the first of bad_states shows.
    ResampleState state = {history, 0, taps, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(Resample_Const(h, &state, &settings, 1, y, &count, 0), code);
    EXPECT_TRUE(history.emptied() && taps.emptied() && y.emptied() && state.dt == 0 && count == 0);
  }

  const ResampleConstSpec settings = {1, 0, 0, h, 4};
  // Triangle spans 1.5 samples, so an output needs up to 2 taps and 2 values of history. Each row
  // spoils one thing, such as dt, the count, the room in history, the taps or frac.
  const struct {
    int32_t history, history_count, taps;
    double dt, frac;
  } bad_states[] = {{2, 0, 2, 0, 0}, {2, 3, 2, 1, 0}, {2, -1, 2, 1, 0},
                    {1, 0, 2, 1, 0}, {2, 0, 2, 1, 5}, {2, 1, 0, 1, 0}};
  for (const auto& bad : bad_states) {
    const Vector<Complex> x(4), kept(bad.history), z;
    const Vector<> kept_taps(bad.taps);
    CxResampleState state = {kept, bad.history_count, kept_taps, 0, 0, 0, 0, bad.dt, bad.frac, 0};
    EXPECT_EQ(CxResample_Const(x, &state, &settings, 0, z, &count, 0), kErrBufferTooSmall);
    // A refused state keeps its history, whereas bad settings empty it.
    EXPECT_TRUE(kept.size() == bad.history && state.historyCount == bad.history_count);
  }
}

// A low-pass filter with its cutoff at 1/40 of the Nyquist frequency: a sinc under a Hamming window, as SciPy's
// firwin(257, 1/40) makes it. Its end taps are -0.0047 of its peak.
Vector<> LowPass257() {
  Vector<> h(257);
  double sum = 0;
  for (int32_t k = 0; k < h.size(); ++k) {
    const double x = kPi * (k - 128) / 40;
    h[k] = (k == 128 ? 1 : std::sin(x) / x) * (0.54 - 0.46 * std::cos(2 * kPi * k / 256));
    sum += h[k];
  }
  for (double& tap : h) tap /= sum;
  return h;
}

// x in blocks that end at the cuts, which ascend.
template <class T, class State>
Vector<T> ResampleInBlocks(auto resample, const Vector<T>& x, const std::vector<int32_t>& cuts,
                           const ResampleConstSpec& settings, int32_t anti_alias) {
  const Vector<T> history, y;
  const Vector<> taps;
  State state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
  std::vector<T> joined;
  // There is one more pass than there are cuts: the last block runs to the end of x, so without
  // cuts one call takes everything.
  for (size_t i = 0, done = 0; i <= cuts.size(); ++i) {
    const int32_t end = i < cuts.size() ? cuts[i] : x.size();
    int32_t count;
    EXPECT_EQ(resample(Slice(x, done, end), &state, &settings, i == 0, y, &count, anti_alias), kOk);
    Append(Slice(y, 0, count), &joined);
    done = end;
  }
  return joined;
}

// An output whose time lands on a whole sample, or just beside one, has a tap more or less than its neighbours; so
// however a stream is cut, its times must be those that one call would take.
template <class T, class State>
void ExpectTheSameOutputsWhereverCut(auto resample) {
  // The outputs counted are those whose filter ends before sample 200. 257 values at 32 to a
  // sample reach 4 samples, so times below 196 are due: at 0.3 the last is 653 · 0.3 = 195.9,
  // which makes 654.
  const struct {
    Vector<> h;
    double dt, start;
    int32_t mode, anti_alias, num_outputs;
  } cases[] = {
      {LowPass257(), 0.3, 0, kResampleLinear, 0, 654},
      {LowPass257(), 0.7, 0, kResampleLinear, 0, 281},  // 280 · 0.7 lies below 196, for the double nearest 0.7.
      {LowPass257(), 1.0 / 3, 0.5, kResampleNearest, 1, 587},
      {Random().Values(257), 2.2, 1.1, kResampleLinear, 1, 87},
      {Random().Values(100), 0.1, -3.7, kResampleLinear, 0, 2022},
  };
  const Vector<T> x = Random(5).Values<T>(200);
  Random random;
  for (const auto& setting : cases) {
    const ResampleConstSpec settings = {setting.dt, setting.mode, setting.start, setting.h, 32};
    const Vector<T> whole = ResampleInBlocks<T, State>(resample, x, {}, settings, setting.anti_alias);
    EXPECT_EQ(whole.size(), setting.num_outputs) << setting.dt;
    EXPECT_EQ((ResampleInBlocks<T, State>(resample, x, {37, 101}, settings, setting.anti_alias)), whole) << setting.dt;
    for (const int32_t longest : {3, 40}) {
      std::vector<int32_t> cuts;
      // The first cut is at 0, so the first call gets no samples, and a step of 0 gives another
      // empty block.
      for (int32_t cut = 0; cut < x.size(); cut += random.Integer(0, longest)) cuts.push_back(cut);
      EXPECT_EQ((ResampleInBlocks<T, State>(resample, x, cuts, settings, setting.anti_alias)), whole) << setting.dt;
    }
  }
}

TEST(ConstantRate, GivesTheSameOutputsWhereverTheStreamIsCut) {
  ExpectTheSameOutputsWhereverCut<double, ResampleState>(Resample_Const);
  ExpectTheSameOutputsWhereverCut<Complex, CxResampleState>(CxResample_Const);
}

// With a single tap, every time of the grid before the end is due, the last one too, however near the end it falls.
// The grid's interval is dt to the nearest multiple of 2^-52, and its times are exact.
TEST(ConstantRate, HasRoomForTheLastTimeOfItsGrid) {
  const Vector<> h{1}, history, taps, y;
  for (const auto& [n, dt, start] : {std::tuple{24, 1.0 / 49, 0.0}, {15, 1.0 / 6, -3.0}}) {
    // Integers in units of 2^-52 make the count exact. For 1/49 the interval rounds up, so output
    // 1176 falls just past 24, and 0 to 1175 are due. The products fit an int64_t while n - start
    // stays below 2^11.
    const auto interval = static_cast<int64_t>(std::round(std::ldexp(dt, 52)));
    int32_t due = 0;
    while (due * interval < static_cast<int64_t>(std::ldexp(n - start, 52))) ++due;
    const ResampleConstSpec settings = {dt, kResampleLinear, start, h, 1};
    ResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
    int32_t count;
    EXPECT_EQ(Resample_Const(Vector<>(n), &state, &settings, 1, y, &count, 0), kOk);
    EXPECT_EQ(count, due);
  }
}

// y has room for ceil((historyCount + n)/dt) outputs, of the grid's own interval, and the first block with a single
// tap fills it. A grid that starts before the first sample needs more.
TEST(ConstantRate, SizesItsOutputByTheSamplesAndTheInterval) {
  const Vector<> h{1}, history, taps, y;
  // At 0.3, 20/0.3 = 66.7 gives 67. A start of -2.5 adds three times before the first sample to
  // the 20 from 0.5 to 19.5, hence 23.
  const struct {
    double dt, start;
    int32_t size;
  } cases[] = {{1, 0, 20}, {0.5, 0, 40}, {2, 0, 10}, {1.0 / 49, 0, 980}, {0.3, 0, 67}, {1, 0.5, 20}, {1, -2.5, 23}};
  for (const auto& [dt, start, size] : cases) {
    const ResampleConstSpec settings = {dt, kResampleLinear, start, h, 1};
    ResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
    int32_t count;
    EXPECT_EQ(Resample_Const(Vector<>(20), &state, &settings, 1, y, &count, 0), kOk);
    EXPECT_EQ(y.size(), size) << dt << ' ' << start;
    EXPECT_EQ(count, size) << dt << ' ' << start;
  }

  // Each block of a stream, the history's samples included, at an interval of 3/4.
  const Vector<> low_pass = LowPass257();
  const ResampleConstSpec settings = {0.75, kResampleLinear, 0, low_pass, 32};
  ResampleState state = {history, 0, taps, 0, 0, 0, 0, 0, 0, 0};
  const Vector<> x = Random().Values(300);
  for (int32_t done = 0, block = 1; done < x.size(); done += block, block += 17) {
    // historyCount has to be read before the call, which updates it for the next block.
    const int32_t end = std::min(x.size(), done + block), samples = state.historyCount + (end - done);
    int32_t count;
    ASSERT_EQ(Resample_Const(Slice(x, done, end), &state, &settings, done == 0, y, &count, 0), kOk);
    // This is ceil(samples / 0.75) in integers: 1 sample gives 2. y has this size even where the
    // filter still holds outputs back.
    EXPECT_EQ(y.size(), (4 * samples + 2) / 3) << done;
  }
}

TEST(VariableRate, ServesTheTimesThatItCanAndRebasesTheRest) {
  const Vector<> h = Triangle(), x{0, 1, 2, 3, 4, 5}, times{0.5, 1.25, 4.75, 5.5, 9};
  const ResampleVariableSpec settings = {kResampleLinear, 0, h, 4};
  double last_time = 0;
  int32_t count, consumed;
  ASSERT_EQ(Resample_Variable(x, times, &settings, &last_time, &count, &consumed), kOk);
  EXPECT_EQ(times, (Vector<>{0.5, 1.25, 4.75, 0.5, 4}));
  EXPECT_EQ(std::tuple(count, consumed, last_time), std::tuple(3, 5, -0.25));

  for (const auto& [time, code] : {std::pair{iDNaN, kErrNonFinite}, {-3e9, kErrLengthTooLarge}}) {
    const Vector<> bad{1, time};
    EXPECT_EQ(Resample_Variable(x, bad, &settings, &last_time, &count, &consumed), code);
    EXPECT_EQ(std::tuple(count, consumed, bad[0]), std::tuple(0, 0, 1));
  }
}

TEST(VariableRate, StretchesItsFilterByEachInterval) {
  const Vector<> h = Random().Values(17), times{3.1, 3.4, 5.7, 9.4, 30};
  const Vector<Complex> x = Random().Values<Complex>(20), y, expected(5);
  for (int32_t i = 0; i < 4; ++i) {
    // The first interval runs from last_time: 3.1 - 1.5 = 1.6 gives a step of 2.5. The next, 0.3,
    // leaves the step at 4, as intervals below 1 do not narrow the filter.
    const double interval = times[i] - (i > 0 ? times[i - 1] : 1.5);
    expected[i] = Interpolate(x, times[i], h, 4 / std::max(interval, 1.0), kResampleLinear);
  }
  const ResampleVariableSpec settings = {kResampleLinear, 1, h, 4};
  double last_time = 1.5;
  int32_t count, consumed;
  ASSERT_EQ(CxResample_Variable(x, y, times, &settings, &last_time, &count, &consumed), kOk);
  EXPECT_EQ(count, 4);
  // y has an entry for each time, and the one not served has to be 0, like expected[4].
  EXPECT_TRUE(AllNear(y, expected, 1e-13));
}

// Cut where a short interval is left and a long one follows, whose wider filter reaches further back.
TEST(VariableRate, KeepsWhatALaterIntervalNeeds) {
  const Vector<> h = Random().Values(17);
  const Vector<Complex> x = Random().Values<Complex>(45), whole, first, second;
  const ResampleVariableSpec settings = {kResampleLinear, 1, h, 4};
  const auto resample = [&](const Vector<Complex>& block, const Vector<Complex>& y, const Vector<>& times,
                            double last_time, int32_t served) {
    int32_t count, consumed;
    EXPECT_EQ(CxResample_Variable(block, y, times, &settings, &last_time, &count, &consumed), kOk);
    EXPECT_EQ(count, served);
    return consumed;
  };
  resample(x, whole, {3.1, 3.4, 5.7, 9.4, 20}, 1.5, 5);
  const Vector<> times{3.1, 3.4, 5.7, 9.4, 20};
  // Of the times left, 9.4 reaches back 2 · 3.7 samples, to about 2, but 20 follows an interval of
  // 10.6 and reaches back 21.2, past the start, so nothing can be consumed yet.
  const int32_t consumed = resample(Slice(x, 0, 12), first, times, 1.5, 3);
  EXPECT_EQ(consumed, 0);
  resample(Slice(x, consumed, x.size()), second, Slice(times, 3, 5), 5.7 - consumed, 2);

  std::vector<Complex> joined;
  Append(Slice(first, 0, 3), &joined);
  Append(Slice(second, 0, 2), &joined);
  EXPECT_TRUE(AllNear(Vector<Complex>(joined), whole, 1e-13));
}

// Times that the caller adds after a cut: one that needs no sample before `consumed` gives what one call gives, bit for
// bit, while one after a much wider interval would need samples that were passed on.
TEST(VariableRate, ServesATimeAddedAfterACutAsOneCallWould) {
  Vector<> h(65);
  for (int32_t k = 0; k < h.size(); ++k) {
    const double x = kPi * (k - 32) / 8;
    h[k] = (k == 32 ? 1 : std::sin(x) / x) * (0.54 - 0.46 * std::cos(2 * kPi * k / 64)) / 8;
  }
  const ResampleVariableSpec settings = {kResampleLinear, 1, h, 8};
  const Vector<Complex> x = Random().Values<Complex>(200);
  // After 51.5 the intervals are 1, 1.5 and 18.5, and the filters reach back to 48.5, 47 and -4.
  // So 53 just gets by with the samples from 47 on, and 70 does not.
  for (const double added : {52.5, 53.0, 70.0}) {
    const Vector<Complex> whole, first, second;
    double last_time = 49;
    int32_t count, consumed;
    ASSERT_EQ(CxResample_Variable(x, whole, Vector<>{50.25, 51.5, added}, &settings, &last_time, &count, &consumed),
              kOk);
    ASSERT_EQ(count, 3);
    last_time = 49;
    ASSERT_EQ(CxResample_Variable(x, first, Vector<>{50.25, 51.5}, &settings, &last_time, &count, &consumed), kOk);
    // 51.5 follows an interval of 1.25, so its filter reaches back 5 samples to 46.5, and 47 is
    // the first sample under it.
    ASSERT_EQ(std::tuple(count, consumed), std::tuple(2, 47));
    EXPECT_EQ(Slice(first, 0, 2), Slice(whole, 0, 2));
    ASSERT_EQ(CxResample_Variable(Slice(x, consumed, x.size()), second, Vector<>{added - consumed}, &settings,
                                  &last_time, &count, &consumed),
              kOk);
    ASSERT_EQ(count, 1);
    // The filter after an interval r reaches back r·(65 - 1)/(2·8) samples.
    const bool needs_no_earlier = added - (added - 51.5) * 4 >= 47;
    EXPECT_EQ(second[0] == whole[2], needs_no_earlier) << added;
  }
}

// The caller's side of a stream: what is left of the times goes back with the signal from `consumed` on and the next
// block. With a filter that the intervals stretch, a cut must not round them either.
TEST(VariableRate, GivesTheSameOutputsWhereverTheStreamIsCut) {
  Random random(3);
  const Vector<Complex> x = random.Values<Complex>(300);
  std::vector<double> all_times;
  for (double time = 0.3; time < 320; time += random.Uniform(0, 6)) all_times.push_back(time);
  for (const auto& h : {Triangle(), LowPass257()}) {
    const ResampleVariableSpec settings = {kResampleLinear, 1, h, h.size() == 7 ? 4 : 32};
    // `first` is the first sample not yet consumed and `end` the end of what has been fed. The
    // times left come back already rebased, and last_time with them.
    const auto in_blocks = [&](int32_t longest) {
      std::vector<Complex> joined;
      std::vector<double> times = all_times;
      double last_time = 0.1;
      for (int32_t first = 0, end = 0; end < x.size() && !times.empty();) {
        // For the reference, longest is the whole length and the block is not drawn at random, so
        // one call takes everything.
        end = std::min(x.size(), end + (longest < x.size() ? random.Integer(0, longest) : longest));
        const Vector<> left(times);
        const Vector<Complex> y;
        int32_t count, consumed;
        EXPECT_EQ(CxResample_Variable(Slice(x, first, end), y, left, &settings, &last_time, &count, &consumed), kOk);
        Append(Slice(y, 0, count), &joined);
        times.assign(left.begin() + count, left.end());
        first += consumed;
      }
      return joined;
    };
    const std::vector<Complex> whole = in_blocks(x.size());
    EXPECT_GT(whole.size(), 40);
    for (const int32_t longest : {4, 30}) EXPECT_EQ(in_blocks(longest), whole);
  }

  // The time that is left needs the samples from 3 on, but 0.957… - 3 would round, and the interval with it.
  const Vector<> h = Triangle();
  const ResampleVariableSpec settings = {kResampleLinear, 1, h, 4};
  const Vector<Complex> whole, first, second;
  const double time = 6.075979130658972, last_time = 0.957361711556158;
  double last = last_time;
  int32_t count, consumed;
  // The interval of 5.12 stretches the reach of 0.75 to 3.84, so the filter runs from 2.24 to
  // 9.91: within 10 samples, but not within 5.
  ASSERT_EQ(CxResample_Variable(Slice(x, 0, 10), whole, Vector<>{time}, &settings, &last, &count, &consumed), kOk);
  ASSERT_EQ(count, 1);
  last = last_time;
  const Vector<> left{time};
  ASSERT_EQ(CxResample_Variable(Slice(x, 0, 5), first, left, &settings, &last, &count, &consumed), kOk);
  ASSERT_EQ(count, 0);
  ASSERT_EQ(CxResample_Variable(Slice(x, consumed, 10), second, left, &settings, &last, &count, &consumed), kOk);
  EXPECT_EQ(second, whole);
}

}  // namespace
}  // namespace quern::test
