/*
 * Checks means, moments, medians, modes and sorting against values worked out by hand or by a
 * plain sort. Many of these exports write the result and an error code through pointers and return
 * a separate status, so a call can return kOk and still report an error. Inputs are chosen at the
 * edges: long sums, extreme scales, ties, NaN and empty vectors.
 */
#include "statistics/descriptive.h"

#include "quern/statistics.h"
#include "support/test.h"

namespace quern::test {
namespace {

TEST(Moments, OfASmallSample) {
  const Vector<> x{2, 4, 4, 4, 5, 5, 7, 9};
  double value, deviation;
  ErrorCode error;
  EXPECT_EQ(Mean_head(x, &value, &error), kOk);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(value, 5);
  // The squares sum to 232, and 232 / 8 = 29.
  RMS_head(x, &value, &error);
  EXPECT_DOUBLE_EQ(value, std::sqrt(29.0));
  // The deviations from the mean are -3, -1, -1, -1, 0, 0, 2 and 4. Their cubes sum to 42, and 42
  // / 8 = 5.25, so a moment is central and divides by n, not n - 1.
  for (const auto& [order, moment] : {std::pair{1, 0.0}, {2, 4.0}, {3, 5.25}, {4, 44.5}, {6, 611.5}}) {
    Moment_head(x, &order, &value, &error);
    EXPECT_EQ(value, moment) << "order " << order;
  }
  EXPECT_EQ(MeanStdDev(x.data(), x.size(), &value, &deviation), kOk);
  EXPECT_EQ(deviation, 2);
  EXPECT_EQ(CxRMS_head(Vector<Complex>{{3, 4}, {0, -5}}, &value), kOk);
  EXPECT_EQ(value, 5);
}

// A plain running sum of a million equal terms drifts by about 1e-11; pairwise sums keep nearly every digit. The count
// is no multiple of the runs, so the last run is a short one.
TEST(Moments, LongSumsKeepTheirDigits) {
  constexpr int32_t n = 999'998;
  const double low = 0.1, high = 0.7;
  Vector<> x(n), constant(n);
  Vector<Complex> z(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = i % 2 ? high : low;
    constant[i] = low;
    z[i] = {low, -low};
  }
  double value;
  ErrorCode error;
  Mean_head(constant, &value, &error);
  EXPECT_NEAR(value, low, 1e-16);
  RMS_head(constant, &value, &error);
  EXPECT_NEAR(value, low, 1e-16);
  CxRMS_head(z, &value);
  EXPECT_NEAR(value, std::sqrt(2.0) * low, 2e-16);
  Mean_head(x, &value, &error);
  EXPECT_NEAR(value, (low + high) / 2, 1e-15);
  // As n is even, low and high occur equally often, and each element lies 0.3 from the mean 0.4.
  // An even moment of order k is therefore 0.3^k.
  const double half_gap = (high - low) / 2;
  for (const int32_t order : {2, 4}) {
    Moment_head(x, &order, &value, &error);
    EXPECT_NEAR(value / std::pow(half_gap, order), 1, 1e-14) << "order " << order;
  }
  double mean, deviation;
  MeanStdDev(x.data(), n, &mean, &deviation);
  EXPECT_NEAR(deviation, half_gap, 1e-15);
}

// The squares of samples from 1e155 up overflow, and those below 1e-154 lose digits or vanish.
TEST(Moments, RootsOfMeanSquaresOfAnyScale) {
  for (const double scale : {1e-170, 1e-155, 1e155, 1e170}) {
    double value;
    ErrorCode error;
    RMS_head(Vector<>{3 * scale, 4 * scale}, &value, &error);
    EXPECT_TRUE(Close(value, std::sqrt(12.5) * scale, 1e-15)) << scale;
    EXPECT_EQ(CxRMS_head(Vector<Complex>{{3 * scale, 4 * scale}, {0, -5 * scale}}, &value), kOk);
    EXPECT_TRUE(Close(value, 5 * scale, 1e-15)) << scale;
  }
}

TEST(Moments, ErrorsLeaveNaN) {
  double value = 0;
  ErrorCode error;
  for (const auto statistic : {Mean_head, Median_head, RMS_head}) {
    // Reset on each pass, so that a NaN left by the previous statistic cannot pass the check.
    value = 0;
    EXPECT_EQ(statistic(Vector<>(), &value, &error), kOk);
    EXPECT_EQ(error, kErrEmptyInput);
    EXPECT_TRUE(std::isnan(value));
  }
  Moment_head(Vector<>{1, 2}, In(0), &value, &error);
  EXPECT_EQ(error, kErrOrderTooLow);
  Median_head(Vector<>{1, iDNaN}, &value, &error);
  EXPECT_EQ(error, kErrNaN);
}

TEST(MeanSquaredError, DoesNotCancelAndKeepsItsResultWithTheWarning) {
  double mse;
  ErrorCode error;
  // Subtracting before squaring gives exactly 0. Expanding the square would leave the rounding of
  // terms near 1e16.
  MSE_head(Vector<>{1e8 + 0.1, 0.1}, Vector<>{1e8 + 0.1, 0.1}, &mse, &error);
  EXPECT_EQ(mse, 0);
  // Only the two common pairs count: (1 + 9) / 2 = 5.
  MSE_head(Vector<>{1, 2, 3}, Vector<>{2, 5}, &mse, &error);
  EXPECT_EQ(error, kWarnLengthMismatch);
  EXPECT_EQ(mse, 5);
}

TEST(Median, AgreesWithASort) {
  Random random;
  for (const int32_t n : {1, 2, 3, 16, 17, 18, 100, 1001, 20000}) {
    for (int shape = 0; shape < 4; ++shape) {
      Vector<> x(n);
      for (int32_t i = 0; i < n; ++i) {
        // Random values, many ties, a falling run, and a rise followed by a fall. The array is
        // built for each element, so both random draws happen whatever the shape.
        x[i] = std::array{random.Uniform(), 1.0 * random.Integer(0, 2), 1.0 * -i, 1.0 * std::min(i, n - i)}[shape];
      }
      const Vector<> original = x;
      double median;
      ErrorCode error;
      Median_head(x, &median, &error);
      EXPECT_EQ(x, original);
      std::sort(x.begin(), x.end());
      // For odd n both indices name the middle element; for n = 100 they are 49 and 50.
      EXPECT_EQ(median, (x[(n - 1) / 2] + x[n / 2]) / 2) << "n " << n << ", shape " << shape;
    }
  }
}

TEST(Median, OfHugeValuesIsFinite) {
  double median;
  ErrorCode error;
  // Adding the two middle values first would give 3e308, which overflows.
  Median_head(Vector<>{1.5e308, 1.5e308}, &median, &error);
  EXPECT_EQ(median, 1.5e308);
}

TEST(Mode, ExactAndBinned) {
  // With 0 bins equal values are counted, where 0.1 + 0.2 passes for 0.3, NaNs are ignored, and a
  // vector without repeats has no mode. With bins the modes are the centres of the fullest ones: 0
  // to 4 in four bins holds 2, 1, 0 and 2 values, hence 0.5 and 3.5.
  const struct {
    Vector<> x;
    int32_t bins;
    Vector<> modes;
    ErrorCode status = kOk;
  } cases[] = {
      {{3, 2, 1, 3, 2}, 0, {2, 3}},
      {{1, 1, 2, 2, 2, iDNaN, iDNaN, iDNaN, iDNaN}, 0, {2}},
      {{0.3, 0.1 + 0.2, 7}, 0, {0.3}},
      {{-iDInf, 1, 1, 2}, 0, {1}},
      {{1, 2, 3}, 0, {}},
      {{4}, 3, {}},
      {{4, 4}, 3, {4}},
      {{0, 0.5, 1.5, 3.5, 4}, 4, {0.5, 3.5}},
      {{1, 1, iDInf}, 4, {}, kErrNonFinite},
      {{}, 0, {}, kErrEmptyInput},
  };
  for (const auto& [x, bins, expected, status] : cases) {
    // The stale 99 shows that a call without modes empties the output.
    Vector<> modes{99};
    EXPECT_EQ(ModeH(x, bins, modes), status) << x;
    EXPECT_EQ(modes, expected) << x;
  }
}

TEST(SortWithNaN, PutsNaNFirstInBothDirections) {
  Vector<> x{3, iDNaN, 1, iDNaN, 2}, sorted(5);
  EXPECT_EQ(SortWithNaN(x.data(), 5, 0, sorted.data()), kOk);
  // AllNear takes two NaNs as equal, which == would not.
  EXPECT_TRUE(AllNear(sorted, {iDNaN, iDNaN, 1, 2, 3}, 0));
  EXPECT_EQ(SortWithNaN(x.data(), 5, 1, nullptr), kOk);
  EXPECT_TRUE(AllNear(x, {iDNaN, iDNaN, 3, 2, 1}, 0));
}

}  // namespace
}  // namespace quern::test
