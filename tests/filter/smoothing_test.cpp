/*
 * Checks the median filters and the Savitzky-Golay smoother against slow but plain references. The
 * median tests sort each window anew and compare in-place results, including NaN, infinities and
 * windows longer than the signal. The smoothing tests use known integer tables, the normal
 * equations of the weighted fit, and polynomials that a fit of their own degree must return
 * unchanged. The error cases also demand emptied outputs.
 */
#include "response.h"

namespace quern::test {
namespace {

double SortedMedian(const Vector<>& x, int32_t first, int32_t last) {
  std::vector<double> window;
  // Samples beyond either end count as zeros, so they take part in the ranking.
  for (int32_t i = first; i <= last; ++i) window.push_back(i >= 0 && i < x.size() ? x[i] : 0);
  // NaN sorts below everything, even -∞. A plain < would not be a valid ordering for std::sort
  // with NaN in the window.
  std::sort(window.begin(), window.end(),
            [](double a, double b) { return a < b || (std::isnan(a) && !std::isnan(b)); });
  // For five values both indices are 2 and the middle one is averaged with itself; for four they
  // are 2 and 1.
  return (window[window.size() / 2] + window[(window.size() - 1) / 2]) / 2;
}

TEST(MedianFilter, MatchesASortOfEachWindow) {
  Random random;
  const double specials[] = {iDNaN, iDInf, -iDInf};
  const Vector<> x(120);
  for (double& v : x) v = random.Integer(0, 6) == 0 ? specials[random.Integer(0, 2)] : random.Integer(-5, 20);
  for (const auto& [left, right] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {5, 2}, {15, 15}, {3, 119}, {400, 7}}) {
    const Vector<> y = x, expected(x.size());
    for (int32_t i = 0; i < x.size(); ++i) expected[i] = SortedMedian(x, i - left, i + right);
    ASSERT_EQ(MedianFilter81_H(y, left, right), kOk);
    EXPECT_TRUE(AllNear(y, expected, 0)) << left << ", " << right;
  }
}

TEST(MedianFilter, RanksAndErrors) {
  Vector<> x{iDNaN, 5, 1, 4, 2, 8, 3}, y = x;
  ErrorCode error;
  MedianFilterWBK(x, In(1), &error);
  // The first window is {0, NaN, 5}, which ranks as NaN, 0, 5 and gives 0.
  EXPECT_EQ(x, (Vector<>{0, 1, 4, 2, 4, 3, 3}));
  // A right rank of -1 means as many samples as on the left, whereas a left rank of -1 is an
  // error.
  EXPECT_EQ(MedianFilter81_H(y, 1, -1), kOk);
  EXPECT_EQ(y, x);
  EXPECT_EQ(MedianFilter81_H(y, kMaxInt32, 6), kOk);
  // The zeros beyond the start outnumber the seven samples by far.
  EXPECT_EQ(y, Vector<>(7));

  MedianFilterWBK(x, In(7), &error);
  EXPECT_EQ(error, kErrInconsistentSizes);
  EXPECT_EQ(MedianFilter81_H(y, -1, 1), kErrMedianRank);
  EXPECT_TRUE(x.emptied() && y.emptied());
  EXPECT_EQ(MedianFilter81_H(x, 3, 3), kOk);
}

TEST(SavitzkyGolay, QuadraticOverFiveSamples) {
  Matrix<> smoothing, coefficients;
  ASSERT_EQ(SavitzkyGolayCoefH(2, 5, Vector<>(), 1, smoothing, coefficients), kOk);
  // The factors 35 and 70 clear the denominators, so the tables can be written in integers. Row i
  // of the smoothing matrix gives the fitted value at position i of the frame.
  for (double& v : smoothing) v *= 35;
  for (double& v : coefficients) v *= 70;
  EXPECT_TRUE(AllNear(
      smoothing, {{31, 9, -3, -5, 3}, {9, 13, 12, 6, -5}, {-3, 12, 17, 12, -3}, {-5, 6, 12, 13, 9}, {3, -5, -3, 9, 31}},
      1e-13));
  EXPECT_TRUE(AllNear(coefficients, {{-6, 24, 34, 24, -6}, {-14, -7, 0, 7, 14}, {10, -5, -10, -5, 10}}, 1e-13));
}

TEST(SavitzkyGolay, WeightedResidualIsOrthogonalToEveryPower) {
  const Vector<> weights{0.5, -2, 0, 1, 3, 1, 0.1, 4, 1}, x = Random().Values(9), y;
  ASSERT_EQ(SavitzkyGolayFiltH(x, 3, 9, weights, y), kOk);
  for (int32_t power = 0; power <= 3; ++power) {
    double sum = 0;
    // The fit uses the absolute weights, so -2 counts as 2 and the sample of weight 0 has no pull.
    for (int32_t i = 0; i < 9; ++i) sum += std::abs(weights[i]) * (y[i] - x[i]) * std::pow(i - 4, power);
    EXPECT_NEAR(sum, 0, 1e-12);
  }
}

TEST(SavitzkyGolay, FilterAppliesTheRowsOfTheMatrix) {
  const Vector<> weights{1, 2, 3, 4, 5, 6, 7}, x = Random().Values(60), expected(60), y;
  Matrix<> smoothing, unwanted{{9}};
  ASSERT_EQ(SavitzkyGolayCoefH(2, 7, weights, 0, smoothing, unwanted), kOk);
  // With the flag at 0 the coefficient matrix must stay as it came.
  EXPECT_EQ(unwanted, Matrix<>{{9}});
  for (int32_t i = 0; i < 60; ++i) {
    // The frame stops at the ends: row 3 serves the interior, while i = 59 uses the frame from 53
    // and row 6.
    const int32_t first = std::clamp(i - 3, 0, 53);
    for (int32_t k = 0; k < 7; ++k) expected[i] += smoothing(i - first, k) * x[first + k];
  }
  ASSERT_EQ(SavitzkyGolayFiltH(x, 2, 7, weights, y), kOk);
  EXPECT_TRUE(AllNear(y, expected, 1e-14));
}

// The matrix of the longest frame would not fit the heap.
TEST(SavitzkyGolay, HighOrdersAndLongFramesLeaveAPolynomialAlone) {
  for (const auto& [order, frame] : {std::pair{10, 89}, {8, 225}, {17, 19}, {6, 20001}}) {
    const Vector<> x(frame + 4), y;
    // A Chebyshev polynomial of degree `order` over the whole signal, which stays within ±1 at
    // high degrees. Four samples more than the frame make it slide.
    for (int32_t i = 0; i < x.size(); ++i) x[i] = std::cos(order * std::acos(2.0 * i / (x.size() - 1) - 1));
    ASSERT_EQ(SavitzkyGolayFiltH(x, order, frame, Vector<>(), y), kOk);
    EXPECT_TRUE(AllNear(y, x, 1e-7)) << order;
  }
}

TEST(SavitzkyGolay, Errors) {
  const struct {
    int32_t order, frame;
    Vector<> weights;
    ErrorCode code;
  } cases[] = {
      {0, 5, {}, kErrInvalidPolynomial}, {5, 5, {}, kErrTooFewPoints},          {2, 5, {1, 1}, kErrLengthMismatch},
      {2, 4, {}, kErrEvenLength},        {2, 5, {0, 1, 0, 1, 0}, kErrSingular}, {1, 3, {1, iDNaN, 1}, kErrNonFinite},
      {40, 65, {}, kErrSingular},
  };
  for (const auto& c : cases) {
    Matrix<> smoothing{{9}}, coefficients{{9}};
    Vector<> y{9};
    EXPECT_EQ(SavitzkyGolayCoefH(c.order, c.frame, c.weights, 0, smoothing, coefficients), c.code);
    // The 70 samples exceed the longest frame here, so the signal's length cannot be the cause of
    // a code.
    EXPECT_EQ(SavitzkyGolayFiltH(Vector<>(70), c.order, c.frame, c.weights, y), c.code);
    EXPECT_TRUE(smoothing.emptied() && coefficients.emptied() && y.emptied());
  }
  EXPECT_EQ(SavitzkyGolayFiltH(Vector<>(4), 2, 5, Vector<>(), Vector<>()), kErrInconsistentSizes);
}

}  // namespace
}  // namespace quern::test
