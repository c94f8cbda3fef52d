/*
 * Runs the filter core on random signals and coefficients, real and complex, against a plain
 * evaluation of the difference equation. The signal goes through in blocks, with the two state
 * arrays as the only link between them, so an error in carrying them over shows in the output.
 */
#include "signal/iir.h"

#include "support/test.h"

namespace quern::test {
namespace {

// Filters a signal cut at random places, and compares it with the difference equation, bit for bit.
template <class Input, class Coefficient>
void ExpectDifferenceEquation(int32_t na, int32_t nb) {
  using Output = decltype(Input{} * Coefficient{});
  constexpr int32_t kSamples = 1500;
  Random random(100 * na + nb);
  const auto x = random.Values<Input>(kSamples);
  const auto a = random.Values<Coefficient>(na), b = random.Values<Coefficient>(nb);
  if (na > 0) a[0] = a[0] + 2.0 * na;

  Vector<Output> expected(kSamples), y(kSamples), a_state(std::max(na - 1, 0));
  for (int32_t i = 0; i < kSamples; ++i) {
    // The order of the terms, highest delay first, and the division at the end decide the
    // rounding, so changing either breaks the exact comparison.
    for (int32_t k = std::min(nb - 1, i); k >= 0; --k) expected[i] = MulAdd(b[k], x[i - k], expected[i]);
    for (int32_t k = std::min(na - 1, i); k >= 1; --k) expected[i] -= a[k] * expected[i - k];
    if (na > 0) expected[i] /= a[0];
  }

  Vector<Input> b_state(nb - 1);
  for (int32_t done = 0, count; done < kSamples; done += count) {
    // The first block outlasts the longest filter; the later ones are so short that 600 taps reach
    // back over several blocks.
    count = std::min(done == 0 ? 700 : random.Integer(1, 90), kSamples - done);
    ASSERT_EQ(IIRFilterCore(x.data() + done, count, a.data(), a_state.data(), na, b.data(), b_state.data(), nb,
                            y.data() + done),
              kOk);
  }
  EXPECT_TRUE(AllNear(y, expected, 0)) << na << ' ' << nb;
}

TEST(IirCore, FollowsTheDifferenceEquationAcrossBlocks) {
  for (const int32_t na : {0, 1, 2, 5, 70}) {
    for (const int32_t nb : {1, 2, 7, 75, 600}) {
      ExpectDifferenceEquation<double, double>(na, nb);
      ExpectDifferenceEquation<Complex, double>(na, nb);
      ExpectDifferenceEquation<double, Complex>(na, nb);
      ExpectDifferenceEquation<Complex, Complex>(na, nb);
    }
  }
}

TEST(IirCore, FlushesTinyOutputsOnlyWithADenominator) {
  const double a[] = {1, -1}, b[] = {1};
  double y = 1e-310, state = 0;
  // Without a state for the denominator the recursion is left out, and the subnormal value passes
  // unchanged.
  IIRFilterCore(&y, 1, a, nullptr, 2, b, nullptr, 1, &y);
  EXPECT_EQ(y, 1e-310);
  IIRFilterCore(&y, 1, a, &state, 2, b, nullptr, 1, &y);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(state, 0);
}

}  // namespace
}  // namespace quern::test
