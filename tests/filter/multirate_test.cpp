/*
 * Checks multirate FIR filtering in four element types against a direct evaluation of its
 * definition. A Stream holds what a caller keeps between calls: Feed hands the state, skip and
 * phase to the entry, which moves them on, so blocks fed in order continue one signal. The tests
 * compare a signal fed whole with the same signal fed in blocks, look at the state after a block,
 * and damage single fields to see the stream end.
 */
#include <tuple>

#include "response.h"

namespace quern::test {
namespace {

template <class T, class Real = T>
struct Stream {
  Vector<T> Feed(const Vector<T>& block, uint8_t reset, ErrorCode expected = kOk) {
    const std::tuple entries(&ppMultiRateFIRH_DBL, &ppMultiRateFIRH_CDB, &ppMultiRateFIRH_SGL, &ppMultiRateFIRH_CSG);
    // Complex elements add 1 and a float Real adds 2, so ComplexSingle with float takes entry 3.
    // The order of the tuple has to match this.
    const auto entry = std::get<kIsComplex<T> + 2 * std::is_same_v<Real, float>>(entries);
    // The output goes in with one element, so an empty result is the entry's doing.
    Vector<T> y(1);
    EXPECT_EQ(entry(block, y, state, mode, up, down, taps, &reset, &remove_delay, &skip, &phase, gain), expected);
    return y;
  }

  // Stuffs with zeros, convolves and picks, as the definition says.
  Vector<T> Expected(const Vector<T>& x) const {
    const int64_t u = mode % 2 ? up : 1, d = mode / 2 ? down : 1;
    std::vector<T> y;
    for (int64_t t = remove_delay ? taps.size() / 2 : 0; t < x.size() * u; t += d) {
      T sum = 0;
      // Steps over the taps that would meet a stuffed zero: with u = 3 and t = 4, j = 1 meets x[1]
      // and j = 4 meets x[0].
      for (int64_t j = t % u; j < taps.size() && j <= t; j += u) sum += x[(t - j) / u] * taps[j];
      y.push_back(sum * static_cast<Real>(gain * u));
    }
    return y;
  }

  int32_t mode;
  uint32_t up, down;
  Vector<Real> taps;
  uint8_t remove_delay = 0;
  double gain = 0.5;
  Vector<T> state{};
  uint32_t skip = 0, phase = 0;
};

template <class T, class Real>
void CheckAgainstTheDefinition(double tolerance) {
  Random random;
  const Vector<T> x = random.Values<T>(700);
  const uint32_t shapes[][3] = {{1, 1, 1}, {3, 2, 7}, {2, 3, 32}, {4, 6, 45}, {7, 5, 3}, {2, 9, 301}, {5, 47, 131}};
  for (int32_t mode = kMultiRateFilter; mode <= kMultiRateResample; ++mode) {
    for (const auto& shape : shapes) {
      // Even lengths run without delay removal, since they have no middle tap to start from.
      for (uint8_t remove_delay = 0; remove_delay <= shape[2] % 2; ++remove_delay) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << shape[2] << " taps, delay " << +remove_delay);
        Stream<T, Real> stream{mode, shape[0], shape[1], random.Values<Real>(shape[2]), remove_delay};
        const Vector<T> whole = stream.Feed(x, 0);
        ASSERT_TRUE(AllNear(whole, stream.Expected(x), tolerance));

        std::vector<T> joined;
        // Sizes run 0, 1, 4, 13, 40, 121, 164 and so on. The empty first block carries the reset
        // that clears what the whole run left behind, and its warning must not end the stream.
        for (int32_t first = 0, size = 0; first < x.size(); first += size, size = (size * 3 + 1) % 200) {
          const Vector<T> block = Slice(x, first, std::min(first + size, x.size()));
          Append(stream.Feed(block, size == 0 && first == 0, size == 0 ? kWarnNothingToDo : kOk), &joined);
        }
        // Equality is exact, so the cuts may not even change the rounding.
        ASSERT_EQ(Vector<T>(joined), whole);
      }
    }
  }
}

TEST(MultiRate, EveryModeAndTypeFollowsTheDefinitionInBlocksOfAnySize) {
  CheckAgainstTheDefinition<double, double>(1e-13);
  CheckAgainstTheDefinition<Complex, double>(1e-13);
  CheckAgainstTheDefinition<float, float>(5e-5);
  CheckAgainstTheDefinition<ComplexSingle, float>(5e-5);
}

TEST(MultiRate, LaysOutItsState) {
  const Vector<> x{1, 2, 3}, taps{1, 10, 100, 1000, 10000};
  // Plain filtering keeps the last four inputs, oldest first. Decimation keeps unscaled partial
  // sums of outputs to come: 3·100 + 2·1000 + 1·10000 = 12300 for t = 4 and 3·10000 for t = 6.
  const Vector<> states[] = {{0, 1, 2, 3}, {2, 3, 0}, {12300, 30000, 0, 0}, {2, 3, 0}};
  for (int32_t mode = kMultiRateFilter; mode <= kMultiRateResample; ++mode) {
    Stream<double> stream{mode, 2, 2, taps};
    stream.Feed(x, 1);
    EXPECT_EQ(stream.state, states[mode]);
    EXPECT_EQ(stream.phase, mode == kMultiRateDecimate ? 1u : 0u);
  }
}

TEST(MultiRate, TakesExtremeFactorsAndCounters) {
  const Vector<> x{1, 2, 3};
  Stream<double> stream{kMultiRateResample, kMaxInt32, kMaxInt32 - 1, {2, 4}};
  // The first output is 1·2·0.5·up, which is kMaxInt32; the other three fall on stuffed zeros.
  EXPECT_EQ(stream.Feed(x, 1), (Vector<>{kMaxInt32, 0, 0, 0}));
  for (int32_t mode = kMultiRateFilter; mode <= kMultiRateResample; ++mode) {
    stream = {mode, 1, 1, {2, 4}};
    stream.Feed(x, 1);
    stream.skip = 5;
    EXPECT_TRUE(stream.Feed(x, 0).emptied());
    // Three of the five skipped outputs went with the previous block and two go here. Skipped
    // inputs still enter the state, hence 0.5·(2·3 + 4·2) = 7.
    EXPECT_EQ(stream.Feed(x, 0), Vector<>{7});
  }
}

TEST(MultiRate, AnErrorEndsTheStream) {
  using Damage = void (*)(Stream<double>&);
  const std::pair<Damage, ErrorCode> cases[] = {
      {[](auto& s) { s.taps = {}; }, kErrOrderTooLow},
      {[](auto& s) { s.up = 0; }, kErrNotPositive},
      {[](auto& s) { s.down = 1u << 31; }, kErrNotPositive},
      {[](auto& s) { s.mode = 4; }, kErrInvalidSelector},
      {[](auto& s) { s.skip = 1u << 31; }, kErrNegativeIndex},
      {[](auto& s) { s.phase = 1u << 31; }, kErrNegativeIndex},
      {[](auto& s) { s.phase = 3; }, kErrIndexOutOfRange},
      {[](auto& s) { s.state = {1}; }, kErrStateSize},
      {[](auto& s) { s.state = {}, s.remove_delay = 1; }, kErrEvenLength},
      {[](auto&) { HostFailResize(1); }, kErrOutOfMemory},
  };
  for (const auto& [damage, code] : cases) {
    Stream<double> stream{kMultiRateDecimate, 1, 3, {1, 2, 3, 4}};
    stream.Feed({1, 2}, 1);
    damage(stream);
    EXPECT_TRUE(stream.Feed({1, 2}, 0, code).emptied());
    EXPECT_TRUE(stream.state.emptied() && stream.skip == 0 && stream.phase == 0);
  }
}

}  // namespace
}  // namespace quern::test
