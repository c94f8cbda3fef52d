/*
 * Checks operations that take a signal in blocks and carry their state from call to call in
 * variables the caller owns. The tests pass the same state to several calls in a row, so the order
 * of the calls matters and an expected block depends on those before it. Failed allocations are
 * forced in places, to see what is left of the outputs and the state.
 */
#include "quern/transform.h"
#include "support/test.h"

namespace quern::test {
namespace {

template <class T>
void ExpectMovingSums(auto moving_sums, T unit) {
  Vector<T> sums;
  Matrix<T> history;
  int32_t position = 99;
  const auto expect = [&](Vector<> given, int32_t window, int32_t reset, Vector<> result) {
    const Vector<T> x(given.size());
    for (int32_t i = 0; i < x.size(); ++i) x[i] = unit * given[i];
    EXPECT_EQ(moving_sums(x, 2, window, sums, history, &position, reset), kOk);
    for (int32_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], unit * result[i]) << given;
  };
  // Two sums of three make the triangle 1, 2, 3, 2, 1. Windows that make no sense change nothing meanwhile.
  expect({1, 0}, 3, 0, {1, 2});
  expect({7}, 1, 0, {7});
  expect({7}, -1, 1, {7});
  expect({0, 0, 0, 0, 5}, 3, 0, {3, 2, 1, 0, 5});
  // Two samples and then five make seven, and 7 mod 3 is 1. The blocks with windows 1 and -1 did
  // not count, and neither did the initial 99.
  EXPECT_EQ(position, 1);
  expect({1, 0}, 3, 1, {1, 2});
  expect({1, 0, 0, 0}, 2, 0, {1, 2, 1, 0});

  HostFailResize(2);
  expect({7, 8}, 4, 0, {7, 8});
  EXPECT_TRUE(sums.emptied() && history.emptied());
}

TEST(MovingSums, CascadeAcrossBlocks) {
  ExpectMovingSums<double>(ReCascadedMovingAverageH, 1);
  ExpectMovingSums<Complex>(CxCascadedMovingAverageH, {1, -2});
}

TEST(GroupSums, CarryTheUnfinishedGroup) {
  Vector<> x{1, 2, 3, 4, 5, 6, 7};
  double accumulator = 100;
  uint32_t count = 1;
  int32_t written;
  ReDecimatedMovingAverageH(x, 3, &accumulator, &count, 1, &written);
  // The reset drops the 100. The groups 1+2+3 and 4+5+6 are written to the front, and 7 is carried
  // over, to give 7+1+1 = 9 below.
  EXPECT_EQ(x, (Vector<>{6, 15, 3, 4, 5, 6, 7}));
  EXPECT_EQ(written, 2);
  ReDecimatedMovingAverageH(x, 1, &accumulator, &count, 0, &written);
  EXPECT_EQ(written, 7);
  ReDecimatedMovingAverageH(x = {1, 1}, 3, &accumulator, &count, 0, &written);
  EXPECT_EQ(x, (Vector<>{9, 1}));
  EXPECT_EQ(count, 0u);

  // The state of a larger factor is dropped.
  const Vector<Complex> z{{1, 2}, {3, 4}, {5, 6}};
  Complex sum = 100;
  count = 2;
  // A count of 2 cannot belong to an unfinished group of two, so the sum of 100 is not used.
  CxDecimatedMovingAverageH(z, 2, &sum, &count, 0, &written);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(z[0], Complex(4, 6));
  EXPECT_EQ(sum, Complex(5, 6));
}

TEST(Modulator, ContinuesItsPhase) {
  const Vector<> x = Random().Values(50);
  const auto z = Random(2).Values<Complex>(50);
  const Vector<Complex> shifted = z, out;
  const double step = kTwoPi * -130 / 1000;
  double phase = 1;
  ReComplexModulatorH(x, &phase, out, -130, 1000);
  CxComplexModulatorH(shifted, &phase, -130, 1000);
  for (int32_t k = 0; k < 50; ++k) {
    EXPECT_TRUE(Close(out[k], x[k] * Polar(1, 1 + step * k), 1e-13));
    EXPECT_TRUE(Close(shifted[k], z[k] * Polar(1, 1 + step * (50 + k)), 1e-13));
  }
  // The two blocks make 100 steps of 0.13 turns, 13 whole turns, which bring the phase back to 1.
  EXPECT_NEAR(phase, 1, 1e-13);

  phase = 0;
  // Adding 2π to so small a negative phase rounds to 2π itself, which must not be stored.
  CxComplexModulatorH(shifted, &phase, -1e-20, 1);
  EXPECT_TRUE(phase >= 0 && phase < kTwoPi) << phase;
}

TEST(Modulator, DoesNothingWithoutAFrequencyOrSamples) {
  const Vector<Complex> out;
  double phase = 9;
  ReComplexModulatorH(Vector<>{1, 2}, &phase, out, 0, 1);
  ReComplexModulatorH(Vector<>(), &phase, out, 1, 4);
  CxComplexModulatorH(out, &phase, 0, 1);
  EXPECT_EQ(out, (Vector<Complex>{1, 2}));
  HostFailResize(1);
  EXPECT_EQ(ReComplexModulatorH(Vector<>{1}, &phase, out, 1, 4), kOk);
  EXPECT_TRUE(out.emptied());
  EXPECT_EQ(phase, 9);
}

}  // namespace
}  // namespace quern::test
