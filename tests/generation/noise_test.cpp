/*
 * Runs the noise generators through one std::function signature, so that tables of sources can
 * share the same loops. Each factory binds the parameters of a distribution, and its lambda hides
 * how that generator takes its scalars and reports its code. The caller owns the random state: a
 * positive seed restarts it, while 0 or -1 continues from where the last call left it. Periodic
 * noise and the shuffles get tests of their own, against a computed spectrum and fixed orders.
 */
#include <functional>
#include <tuple>
#include <vector>

#include "quern/generation.h"
#include "support/test.h"

namespace quern::test {
namespace {

// Every kind of noise behind one signature: `samples` values into `out`, and the code.
using Source = std::function<ErrorCode(Vector<>& out, int32_t samples, int32_t seed, RandomState* state)>;

Source Uniform(double amplitude) {
  return [=](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) {
    ErrorCode error;
    // The return value stays kOk even when the generator refuses its input. The verdict is in
    // `error`, which the lambda hands on.
    EXPECT_EQ(white(out, &samples, &amplitude, &seed, &error, state), kOk);
    return error;
  };
}

// The spare that it starts with is one that a seed must clear.
Source Normal(double sigma) {
  // The lambda is mutable because the spare must outlive the call: a later block without a seed
  // has to find what the block before it left over. Each Source owns its own spare.
  return [=, spare = GaussSpare{1, 99}](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) mutable {
    ErrorCode error;
    EXPECT_EQ(Gauss(out, &samples, &sigma, &seed, &error, state, &spare), kOk);
    return error;
  };
}

Source Periodic(double amplitude) {
  return [=](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) {
    ErrorCode error;
    EXPECT_EQ(PeriodNoise(&samples, &amplitude, &seed, out, &error, state), kOk);
    return error;
  };
}

Source Gamma(int32_t order) {
  return [=](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) {
    return GammaNoiseH(out, samples, order, seed, state);
  };
}

Source Poisson(double mean) {
  return [=](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) {
    return PoissonNoiseH(out, samples, seed, state, mean);
  };
}

// Its cache claims to be for these parameters, and holds nonsense.
Source Binomial(int32_t trials, double p) {
  return [=](Vector<>& out, int32_t samples, int32_t seed, RandomState* state) {
    // Built anew on each call, so a later block cannot lean on what an earlier one worked out and
    // stored here.
    BinomialCache cache = {p, 1 - p, -1e9, -1e9, 1.0 * trials, -1e9, trials};
    // Starts with one element so that a refusal shows. Had the generator failed without emptying
    // it, the 1 would be copied to `out` and the caller's check of emptied() would fail.
    Vector<uint32_t> counts{1};
    const ErrorCode status = BinomialNoiseH(counts, samples, trials, seed, state, &cache, p);
    out = std::vector<double>(counts.begin(), counts.end());
    return status;
  };
}

auto Words(RandomState state) { return std::tuple(state.s1, state.s2, state.s3); }

// The figures are from a model in Python. The final state pins the number of draws, and so every rejection.
TEST(Noise, SeededSequencesAreFixedAndContinueAcrossCalls) {
  const struct {
    Source source;
    int32_t seed;
    double last, tolerance;
    RandomState state;
  } cases[] = {
      {Uniform(2), 7, 1.08140164872834, 0, {4506, 8139, 10702}},
      {Uniform(2), 2'000'000'000, -0.4389897293220919, 0, {-21621, 11745, 21742}},
      {Normal(2), 7, 0.22145938300526388, 2 * kEpsilon, {15087, 16299, 547}},
      {Gamma(5), 7, 10.001031134147565, kEpsilon, {10745, 14070, 6118}},
      {Gamma(6), 7, 6.1791698992774915, 0, {17925, 28434, 7620}},
      {Poisson(11.5), 7, 8, 0, {21035, 19458, 22795}},
      {Poisson(12), 7, 11, 0, {1647, 4545, 15638}},
      {Binomial(24, 0.3), 7, 8, 0, {10233, 22048, 2023}},
      {Binomial(25, 0.3), 7, 8, 0, {23163, 4880, 2246}},
      {Binomial(100, 0.995), 7, 100, 0, {11215, 18066, 2096}},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    Vector<> whole, block;
    // Starts at zero, but the positive seed decides the sequence. The joined run below begins with
    // the used state instead and must still match.
    RandomState state = {};
    ASSERT_EQ(expected.source(whole, 1000, expected.seed, &state), kOk);
    EXPECT_TRUE(Close(whole[999], expected.last, expected.tolerance));
    EXPECT_EQ(Words(state), Words(expected.state));

    std::vector<double> joined;
    // The blocks add up to 1000. The seeds 0 and -1 must leave the state alone, or the second and
    // third block would not continue the sequence. The odd length of 333 ends the first block in
    // the middle of a pair, which matters to a generator that keeps a spare.
    for (const auto& [samples, seed] : {std::pair(333, expected.seed), {2, 0}, {665, -1}}) {
      ASSERT_EQ(expected.source(block, samples, seed, &state), kOk);
      Append(block, &joined);
    }
    EXPECT_EQ(whole, Vector<>(joined));
  }
}

TEST(Noise, HasTheMeanAndVarianceOfItsDistribution) {
  constexpr int32_t kSamples = 20'000;
  const struct {
    Source source;
    // Worked from the parameters: Uniform(3) spans -3 to 3 and has the variance 3²/3 = 3, and
    // Binomial(10, 0.8) has the mean 8 and the variance 10 · 0.8 · 0.2 = 1.6.
    double mean, variance;
  } cases[] = {
      {Uniform(3), 0, 3},
      {Normal(2), 0, 4},
      {Gamma(1), 1, 1},
      {Gamma(kMaxInt32), kMaxInt32, kMaxInt32},
      {Poisson(0), 0, 0},
      {Poisson(3), 3, 3},
      {Poisson(500), 500, 500},
      {Poisson(9e12), 9e12, 9e12},
      {Poisson(3e14), 3e14, 3e14},
      {Poisson(1e18), 1e18, 1e18},
      {Poisson(kMaxDouble), kMaxDouble, 0},  // No other double lies within reach.
      {Binomial(0, 0.5), 0, 0},
      {Binomial(30, 0), 0, 0},
      {Binomial(30, 1), 30, 0},
      {Binomial(10, 0.8), 8, 1.6},
      {Binomial(1000, 0.0005), 0.5, 0.5},
      {Binomial(kMaxInt32, 0.75), 0.75 * kMaxInt32, 0.1875 * kMaxInt32},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    Vector<> x;
    RandomState state;
    ASSERT_EQ(expected.source(x, kSamples, 12345, &state), kOk);
    double sum = 0, squares = 0;
    for (const double value : x) {
      // The mean comes off before summing. Otherwise the case of kMaxDouble would overflow at the
      // second sample, and at 1e18 the sum would round away much of the deviation.
      sum += value - expected.mean;
      squares += AbsSquared(value - expected.mean);
    }
    // Allows four standard errors, for Uniform(3) 4 · √(3 / 20000) ≈ 0.049. Where the variance is
    // 0 so is the allowance, and the samples must average the mean exactly.
    EXPECT_NEAR(sum / kSamples, 0, 4 * std::sqrt(expected.variance / kSamples));
    // The squares are about the known mean and not that of the samples, so the divisor is kSamples
    // and not one less.
    EXPECT_TRUE(Close(squares / kSamples, expected.variance, 0.06));
  }
}

TEST(Noise, RefusesBadParametersBeforeItSeeds) {
  for (const Source& source : {Gamma(0), Poisson(-1), Poisson(iDNaN), Poisson(iDInf), Binomial(-1, 0.5),
                               Binomial(5, -0.1), Binomial(5, 1.1), Binomial(50, iDNaN)}) {
    // With 0 samples the count is wrong as well, and the code for the bad parameter must win over
    // kErrEmptyInput.
    for (const int32_t samples : {0, 4}) {
      Vector<> x{1};
      RandomState state = {1, 2, 3};
      EXPECT_EQ(source(x, samples, 7, &state), kErrInvalidSelector);
      EXPECT_TRUE(x.emptied());
      // Seeding with 7 would have replaced these words, so finding them unchanged shows that the
      // refusal came first.
      EXPECT_EQ(Words(state), std::tuple(1, 2, 3));
    }
  }
  for (const Source& source : {Uniform(1), Normal(1), Periodic(1), Gamma(1), Poisson(1), Binomial(1, 0.5)}) {
    Vector<> x{1};
    RandomState state = {};
    EXPECT_EQ(source(x, 0, 7, &state), kErrEmptyInput);
    EXPECT_TRUE(x.emptied());
  }
}

TEST(Noise, NeverWaitsForAGeneratorThatIsStuck) {
  // The seeds 0 and -1 keep the zero state set below, and the two large seeds must lead to the
  // same outcome.
  for (const int32_t seed : {0, -1, 47333376, 189333504}) {
    Vector<> x;
    for (const Source& source : {Normal(1), Gamma(1), Gamma(6)}) {
      RandomState state = {};
      // A method that redraws until a value suits it would loop for good on a state that does not
      // move, so these have to give up with a code.
      EXPECT_EQ(source(x, 2, seed, &state), kErrInternal);
      EXPECT_TRUE(x.emptied());
    }
    RandomState state = {};
    EXPECT_EQ(Uniform(3)(x, 2, seed, &state), kOk);
    // A stuck generator yields the same draw each time, here the one that maps to the lower limit,
    // -3.
    EXPECT_EQ(x, (Vector<>{-3, -3}));
    EXPECT_EQ(Poisson(50)(x, 2, seed, &state), kOk);
    EXPECT_EQ(Binomial(50, 0.5)(x, 2, seed, &state), kOk);
  }
}

TEST(PeriodicNoise, HasAFlatSpectrumAndFixedPhases) {
  Vector<> x;
  RandomState state;
  // The lengths 1 and 2 have no bin between zero and half the sampling rate, so their samples must
  // all vanish.
  for (const int32_t n : {1, 2, 3, 8, 47}) {
    ASSERT_EQ(Periodic(3)(x, n, 7, &state), kOk);
    for (int32_t k = 0; k <= n / 2; ++k) {
      Complex bin = 0;
      // One term of a Fourier sum. Taking k · i modulo n keeps the angle below a full turn, and
      // with it the rounding error: for n = 8, k = 3 and i = 5, the step is 15 % 8 = 7.
      for (int32_t i = 0; i < n; ++i) bin += Polar(x[i], kTwoPi * (k * i % n) / n);
      // A sinusoid of amplitude A fills its bin with A · n / 2, so scaling by 2 / n gives back the
      // amplitude, 3. The bins at zero and at half the sampling rate stay empty.
      EXPECT_NEAR(Abs(bin) * 2 / n, k == 0 || 2 * k == n ? 0 : 3, 1e-13) << n << ' ' << k;
    }
  }
  ASSERT_EQ(Periodic(2)(x, 7, 2'000'000'000, &state), kOk);
  EXPECT_NEAR(x[6], -0.7788796944550571, 1e-11);
  EXPECT_EQ(Words(state), std::tuple(-19752, 13249, 24381));
}

TEST(PeriodicNoise, ReturnsWhicheverWantOfMemoryItMet) {
  Vector<> x;
  RandomState state;
  ErrorCode error;
  HostFailResize(1);
  // When the host refuses the resize, its own code is returned and kErrOutOfMemory is stored. When
  // an allocation fails, both are kErrOutOfMemory.
  EXPECT_EQ(PeriodNoise(In(8), In(1.0), In(7), x, &error, &state), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
  FailAllocation(1);
  EXPECT_EQ(PeriodNoise(In(8), In(1.0), In(7), x, &error, &state), kErrOutOfMemory);
  EXPECT_EQ(error, kErrOutOfMemory);
  EXPECT_TRUE(x.emptied());
}

// Checks one shuffle with the seed 7. `order[i]` is the old index of the element that ends up at
// i: with the biased order, data[0] becomes 10 · 3 = 30. `method` is empty for the exports that
// take no such argument.
template <class T, class Shuffle, class... Method>
void ExpectShuffle(Shuffle shuffle, const Vector<int32_t>& order, Method... method) {
  Vector<T> data(order.size());
  for (int32_t i = 0; i < data.size(); ++i) data[i] = 10 * i;
  Vector<int32_t> indices;
  RandomState state;
  ASSERT_EQ(shuffle(data, indices, 7, &state, method...), kOk);
  EXPECT_EQ(indices, order);
  for (int32_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i], T(10 * order[i]));

  HostFailResize(1);
  EXPECT_EQ(shuffle(data, indices, 7, &state, method...), kErrOutOfMemory);
  // A failure empties the caller's data too and not just the indices, which is why the next call
  // finds no input.
  EXPECT_TRUE(data.emptied() && indices.emptied());
  EXPECT_EQ(shuffle(data, indices, 7, &state, method...), kErrEmptyInput);
}

TEST(Shuffle, MovesEveryElementTypeInTheSeededOrder) {
  // One seed gives two orders, one for the plain exports and one for those with 2012 in their
  // name. The methods 1 and 2 must agree on the latter.
  const Vector<int32_t> biased{3, 2, 0, 4, 7, 1, 6, 5}, unbiased{2, 6, 5, 3, 0, 7, 1, 4};
  ExpectShuffle<double>(RiffleArrayDBL_head, biased);
  ExpectShuffle<Complex>(RiffleArrayCDB_head, biased);
  ExpectShuffle<int32_t>(RiffleArrayInt_head, biased);
  ExpectShuffle<double>(RiffleArrayDBL2012_head, unbiased, 1);
  ExpectShuffle<Complex>(RiffleArrayCDB2012_head, unbiased, 1);
  ExpectShuffle<int32_t>(RiffleArrayInt2012_head, unbiased, 2);

  Vector<int32_t> order;
  RandomState state;
  EXPECT_EQ(RiffleIntNum_head(order, 8, 7, &state), kOk);
  EXPECT_EQ(order, biased);
  EXPECT_EQ(RiffleIntNum2012_head(order, 8, 7, &state, 1), kOk);
  EXPECT_EQ(order, unbiased);
}

}  // namespace
}  // namespace quern::test
