/*
 * Runs the one-, two- and three-way analyses of variance and the contingency test on data whose
 * sums of squares are known beforehand. Design builds balanced data from separate effects and adds
 * up the square of each; ExpectTable then rebuilds mean squares, F and tail probabilities from
 * those and compares them with the table returned. The functions under test report bad input
 * through the error argument while still returning kOk, so the two are checked apart.
 */
#include "quern/statistics.h"
#include "support/test.h"

namespace quern::test {
namespace {

double UpperTail(double f, double d1, double d2) {
  double below;
  ErrorCode error;
  // FDist_head gives the probability below f. Taking it from 1 leaves an absolute error, which is
  // why the tails are later compared with EXPECT_NEAR and not relatively.
  FDist_head(&f, In(static_cast<int32_t>(d1)), In(static_cast<int32_t>(d2)), &below, &error);
  return 1 - below;
}

struct OneWay {
  OneWay(const Vector<>& x, const Vector<int32_t>& levels, int32_t k) {
    EXPECT_EQ(Anova1Way_head(x, levels, &k, &ss_a, &ms_a, &f, &p, &ss_e, &ms_e, &ss_t, &error), kOk);
  }

  double ss_a, ms_a, f, p, ss_e, ms_e, ss_t;
  ErrorCode error;
};

TEST(OneWayAnova, OfUnequalGroups) {
  // Levels are labels in no order, here groups {1, 3}, {5, 6, 7} and {10} with means 2, 6 and 10
  // around 16/3. Between them lies 2 · (10/3)² + 3 · (2/3)² + (14/3)² = 136/3, within them 2 + 2 +
  // 0 = 4. With 2 and 3 degrees of freedom, F = (68/3) / (4/3) = 17.
  const OneWay result({1, 5, 3, 10, 6, 7}, {7, -2, 7, 9, -2, -2}, 3);
  EXPECT_EQ(result.error, kOk);
  EXPECT_DOUBLE_EQ(result.ss_a, 136.0 / 3);
  EXPECT_DOUBLE_EQ(result.ms_a, 68.0 / 3);
  EXPECT_DOUBLE_EQ(result.ss_e, 4);
  EXPECT_DOUBLE_EQ(result.ms_e, 4.0 / 3);
  EXPECT_DOUBLE_EQ(result.ss_t, 148.0 / 3);
  EXPECT_DOUBLE_EQ(result.f, 17);
  EXPECT_NEAR(result.p, std::pow(3.0 / 37, 1.5), 1e-15);
}

TEST(OneWayAnova, DoesNotCancel) {
  const Vector<int32_t> halves{0, 0, 0, 1, 1, 1};
  EXPECT_DOUBLE_EQ(OneWay({1e8 + 1, 1e8 + 2, 1e8 + 3, 1e8 + 4, 1e8 + 5, 1e8 + 6}, halves, 2).f, 13.5);
  // The total is about 1.5e18, where neighbouring doubles lie 256 apart, so the 4 within the
  // groups can't be found by subtraction.
  EXPECT_DOUBLE_EQ(OneWay({1, 2, 3, 1e9 + 4, 1e9 + 5, 1e9 + 6}, halves, 2).ss_e, 4);
  // Three times 0.1, summed and divided by 3, needn't give 0.1 again. The spread within the groups
  // must still be exactly 0, so that F is infinite for the steps and undefined for the constant
  // data, which is no error.
  const OneWay steps({0.1, 0.1, 0.1, 0.2, 0.2, 0.2}, halves, 2), constant({0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, halves, 2);
  EXPECT_EQ(steps.f, iDInf);
  EXPECT_EQ(steps.p, 0);
  EXPECT_EQ(constant.error, kOk);
  EXPECT_TRUE(std::isnan(constant.p));
}

TEST(OneWayAnova, Errors) {
  // The data has three levels. A k of 6 equals the number of observations and leaves no degrees of
  // freedom for the error; 2 meets a third level it has no room for; 4 leaves one level without
  // observations.
  for (const auto& [k, code] :
       {std::pair{1, kErrTooFewLevels}, {6, kErrTooFewLevels}, {2, kErrLevelIndex}, {4, kErrTooFewObservations}}) {
    const OneWay result({1, 2, 3, 4, 5, 6}, {7, 7, 2, 2, 9, 9}, k);
    EXPECT_EQ(result.error, code);
    EXPECT_TRUE(std::isnan(result.ss_t));
  }
  EXPECT_EQ(OneWay({1, 2, 3}, {1, 2}, 2).error, kErrLengthMismatch);
  EXPECT_EQ(OneWay({}, {}, 2).error, kErrEmptyInput);
}

// A 2 × 3 × c design whose every effect is a product of contrasts, so that its sum of squares is known.
struct Design {
  // The vectors take their size from x, which must therefore stay the first member declared.
  Design(int32_t c, int32_t r) : x(6 * c * r), a(x.size()), b(x.size()), third(x.size()) {
    for (int32_t i = 0; i < x.size(); ++i) {
      // Each block of r observations belongs to one cell. As 5 shares no factor with 6 or 12, the
      // blocks visit every cell once but out of order: for c = 1 the cells are 0, 5, 4, 3, 2, 1.
      const int32_t cell = i / r * 5 % (6 * c);
      a[i] = cell % 2 * 2 - 1, b[i] = cell / 2 % 3 - 1, third[i] = c > 1 ? cell / 6 * 2 - 1 : 0;
      const double u = a[i], v = b[i], w = third[i];
      // The order is A, B, C, AB, AC, BC, ABC and error, as in the rows of the three-way table.
      // Each factor's contrast sums to 0 over its levels, so the effects don't mix. With c = 1 the
      // contrast w is 0 and its effects vanish.
      const double parts[] = {3 * u, 5 * v,     2 * w,           1.5 * u * v,
                              u * w, 4 * v * w, 0.5 * u * v * w, 2.0 * (i % r) - (r - 1)};
      // Every part is a multiple of 0.5, so the sum with 1e9 is exact, while a method that squares
      // the raw values would lose the effects.
      x[i] = 1e9;
      for (int32_t k = 0; k < 8; ++k) x[i] += parts[k], squares[k] += parts[k] * parts[k];
    }
  }

  Vector<> x;
  Vector<int32_t> a, b, third;
  double squares[8] = {};
};

constexpr int32_t kNoTest = -1;

// `against` has the row whose mean square divides that of each effect.
void ExpectTable(const Matrix<>& table, const double* p, const std::vector<double>& squares,
                 const std::vector<double>& degrees, const std::vector<int32_t>& against) {
  ASSERT_EQ(table.dims(), (std::array{static_cast<int32_t>(squares.size()), 4}));
  for (int32_t i = 0; i < table.rows(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Close(table(i, kAnovaSumOfSquares), squares[i], 1e-14));
    EXPECT_EQ(table(i, kAnovaDegreesOfFreedom), degrees[i]);
    EXPECT_TRUE(Close(table(i, kAnovaMeanSquare), squares[i] / std::max(degrees[i], 1.0), 1e-14));
    if (i == table.rows() - 1) break;
    // These are the values a row holds when it has no test: 0 if it has no degrees of freedom, and
    // −1 if it has some but no row to be divided by.
    double f = degrees[i] == 0 ? 0 : -1, tail = f;
    if (const int32_t j = against[i]; j != kNoTest) {
      f = squares[i] / degrees[i] / (squares[j] / degrees[j]);
      tail = UpperTail(f, degrees[i], degrees[j]);
    }
    EXPECT_TRUE(Close(table(i, kAnovaF), f, 1e-14));
    EXPECT_NEAR(p[i], tail, 1e-14);
  }
  EXPECT_EQ(table(table.rows() - 1, kAnovaF), 0);
}

TEST(TwoWayAnova, FixedMixedAndWithoutReplicates) {
  Matrix<> table;
  double p[3];
  const auto analyse = [&](const Design& design, int32_t r, int32_t a, int32_t b) {
    ErrorCode error;
    EXPECT_EQ(Anova2Way_head(design.x, design.a, design.b, &r, &a, &b, table, p, p + 1, p + 2, &error), kOk);
    return error;
  };
  Design twice(1, 2), once(1, 1);
  const std::vector squares{twice.squares[0], twice.squares[1], twice.squares[3], twice.squares[7]};
  // A negative number of levels marks a random factor. Then the other factor is tested against the
  // interaction: A has F = 108 / (12/6) = 54 when B is fixed, but 108 / (18/2) = 12 when B is
  // random.
  for (const int32_t a : {2, -2}) {
    for (const int32_t b : {3, -3}) {
      EXPECT_EQ(analyse(twice, 2, a, b), kOk);
      ExpectTable(table, p, squares, {1, 2, 2, 6}, {b < 0 ? 2 : 3, a < 0 ? 2 : 3, 3});
    }
  }
  EXPECT_EQ(analyse(once, 1, 2, 3), kOk);
  // Without replicates the interaction can't be told from the error. Its sum of squares moves to
  // the last row, and its own row stays at 0.
  ExpectTable(table, p, {once.squares[0], once.squares[1], 0, once.squares[3]}, {1, 2, 0, 2}, {3, 3, kNoTest});

  EXPECT_EQ(analyse(once, 1, -2, 3), kErrRandomEffect);
  EXPECT_EQ(analyse(twice, 4, 3, (1 << 30) + 1), kErrLevelArrayLength);  // 12, modulo 2^32.
  EXPECT_EQ(analyse(twice, 2, kMinInt32, 3), kErrLevelArrayLength);
  EXPECT_EQ(analyse(twice, 2, 1, 6), kErrTooFewLevels);
  EXPECT_EQ(analyse(twice, 2, 3, 2), kErrLevelIndex);
  // This moves one observation to another cell, so two cells no longer hold the same number.
  twice.a[0] = -twice.a[0];
  EXPECT_EQ(analyse(twice, 2, 2, 3), kErrUnbalancedCells);
  EXPECT_TRUE(table.emptied());
  EXPECT_TRUE(std::isnan(p[2]));
}

TEST(ThreeWayAnova, ChoosesEachDenominatorByTheRandomFactors) {
  enum : int32_t { AB = 3, AC, BC, ABC, E, None = kNoTest };
  // The index has bit 4 for a random A, 2 for B and 1 for C. An effect is divided by its
  // interaction with the one random factor it lacks, by the error if it lacks none, and has no
  // test if it lacks two. With B and C random, index 3, A has none, B and C use BC, and AB and AC
  // use ABC.
  const std::vector<int32_t> kAgainst[] = {{E, E, E, E, E, E, E},          {AC, BC, E, ABC, E, E, E},
                                           {AB, E, BC, E, ABC, E, E},      {None, BC, BC, ABC, ABC, E, E},
                                           {E, AB, AC, E, E, ABC, E},      {AC, None, AC, ABC, E, ABC, E},
                                           {AB, AB, None, E, ABC, ABC, E}, {None, None, None, ABC, ABC, ABC, E}};
  const Design design(2, 3);
  Matrix<> table;
  double p[7];
  const auto analyse = [&](int32_t r, int32_t a, int32_t b, int32_t c) {
    ErrorCode error;
    ANOVA3Way_head(design.x, design.a, design.b, design.third, &r, &a, &b, &c, table, p, p + 1, p + 2, p + 3, p + 4,
                   p + 5, p + 6, &error);
    return error;
  };
  for (int32_t random = 0; random < 8; ++random) {
    EXPECT_EQ(analyse(3, random & 4 ? -2 : 2, random & 2 ? -3 : 3, random & 1 ? -2 : 2), kOk);
    // Two pointers in braces can't become a list of doubles, so this is the range of all eight
    // sums.
    ExpectTable(table, p, {design.squares, design.squares + 8}, {1, 2, 1, 2, 1, 2, 2, 24}, kAgainst[random]);
  }
  EXPECT_EQ(analyse(1, 6, 3, 2), kErrTooFewObservations);
  EXPECT_EQ(analyse(2, 2, 3, 2), kErrLevelArrayLength);
  EXPECT_TRUE(table.emptied());
}

TEST(Contingency, TestsIndependence) {
  double chi_square, p;
  const auto test = [&](const Matrix<int32_t>& counts) {
    ErrorCode error;
    EXPECT_EQ(Contingency_head(counts, &chi_square, &p, &error), kOk);
    return error;
  };
  EXPECT_EQ(test({{10, 20}, {30, 40}}), kOk);
  // With row sums 30 and 70 and column sums 40 and 60, this is 100 · (400 − 600)² / (30 · 70 · 40
  // · 60) = 50/63.
  EXPECT_DOUBLE_EQ(chi_square, 50.0 / 63);
  EXPECT_NEAR(p, std::erfc(std::sqrt(25.0 / 63)), 1e-15);
  // The counts add up to 3 · kMaxInt32, past an int32_t, so totals need a wider type. Rows and
  // columns determine each other fully, which makes the statistic equal to that total.
  EXPECT_EQ(test({{kMaxInt32, 0, kMaxInt32}, {0, kMaxInt32, 0}}), kOk);
  EXPECT_DOUBLE_EQ(chi_square, 3.0 * kMaxInt32);
  EXPECT_EQ(test({{1, 2}, {-3, 4}}), kErrNegativeCount);
  EXPECT_EQ(test(Matrix<int32_t>(1, 3)), kErrDegenerateLayout);
  // The second column sums to 0, so its expected counts would be 0 and the statistic would divide
  // by them.
  EXPECT_EQ(test({{1, 0}, {3, 0}}), kErrDegenerateLayout);
  EXPECT_TRUE(std::isnan(chi_square) && std::isnan(p));
}

}  // namespace
}  // namespace quern::test
