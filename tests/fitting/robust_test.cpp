/*
 * Tests the bisquare and least-absolute-residual fits against stored references, spiked curves and
 * a brute-force optimum. Most tests go through the wrappers of samples.h, which take a Call by
 * value and return it with the results filled in, so one Call can serve several fits.
 * Design-matrix fits use General instead, whose members are overwritten in place, so there the
 * order of calls matters. LeastByEnumeration supplies the exact answer for lines, with or without
 * bounds.
 */
#include "samples.h"

namespace quern::test {
namespace {

Vector<> Raised(Vector<> y, int32_t i, double by) {
  y[i] += by;
  return y;
}

TEST(Bisquare, ReachesTheFixedPointOfItsWeights) {
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.shape);
    const Call fit = Bisquare(r.shape, {.y = r.with_outliers(), .x = r.x(), .w = r.w(), .tolerance = 1e-10});
    ASSERT_EQ(fit.status, kOk);
    // The exponential and the power refit to a tolerance of their own.
    EXPECT_TRUE(AllClose(fit.coef, r.bisquare, r.shape == kExponential || r.shape == kPower ? 1e-4 : 1e-6));
    EXPECT_TRUE(AllNear(fit.y, Sample(r.shape, fit.coef, r.x()), 1e-13));
    // The measure uses the caller's weights, not the final bisquare ones, so the rejected outliers
    // still count in it.
    EXPECT_TRUE(Close(fit.measure, MeanPower(r.with_outliers(), fit.y, r.w(), 2), 1e-13));
  }
}

TEST(Bisquare, OneWildPointIsRejectedAndNotAllOthers) {
  // The spike is at the centre of x, so least squares keep the slope and rise by 1000 / 21, about
  // 47.6. All twenty good points then miss by the same 47.6 and the wild one by 952.4; a scale
  // taken from the spread of the residuals must not reject the twenty as well.
  const Vector<> x = Steps(21), y = Raised(x, 10, 1000);
  EXPECT_TRUE(AllNear(Bisquare(kLine, {y, x}).coef, {1, 0}, 1e-12));

  Vector<> coef, fitted;
  double mse = -1;
  int32_t passes = 50;
  // This function takes x before y and returns the constant term first, hence {0, 1} here against
  // {1, 0} above. The 1 near the end asks for coefficients alone, so mse keeps its -1.
  EXPECT_EQ(BiPolyFit_head(x, y, 1, None(), 0, Vector<int32_t>(), None(), fitted, coef, &mse, &passes, 1, 0), kOk);
  EXPECT_TRUE(AllNear(coef, {0, 1}, 1e-12));
  EXPECT_EQ(mse, -1);
}

TEST(Bisquare, SpikeBesideAPeak) {
  // At index 34, x is 8.5 and the peak has fallen to about 0.02, so the spike of 8 stands alone
  // and is taller than the peak of 5. The fit starts from the true coefficients and must not leave
  // them for the spike.
  const Vector<> x = Sample(kLine, {0.25, 0}, Steps(41)), peak{5, 4.2, 1.3};
  EXPECT_TRUE(AllClose(Bisquare(kGaussian, {Raised(Sample(kGaussian, peak, x), 34, 8), x, {}, peak}).coef, peak, 1e-5));
}

// Least squares follow a spike at the far end, where the curve is least, and a robust fit from there keeps it.
TEST(RobustFit, PassesOverASpikeThatLeastSquaresFollow) {
  // The power law at e^x is the exponential at x, so both shapes get the same y. At the last point
  // the curve is about 0.01 and the spike adds 5.
  const Vector<> x = Steps(20), e_x = Map(x, [](double v) { return std::exp(v); });
  const std::pair<Shape, Vector<>> cases[] = {{kExponential, x}, {kPower, e_x}};
  for (const auto& [shape, at] : cases) {
    const Vector<> y = Raised(Sample(shape, {3, -0.3}, at), 19, 5);
    for (const auto fit : {Bisquare, LeastAbsolute}) {
      const Call robust = fit(shape, {y, at});
      EXPECT_EQ(robust.status, kOk);
      EXPECT_TRUE(AllClose(robust.coef, {3, -0.3}, 1e-6)) << shape << ": " << robust.coef;
    }
  }
}

// Steep curves on eight points with noise of a few tenths of a percent of the largest value and no outlier. A curve
// through the flat tail that leaves out the one or two large values has the smaller spread of residuals, but those
// values are the curve, and the bisquare fit must keep them.
TEST(RobustFit, KeepsTheLargeValuesOfASteepCurveOnFewPoints) {
  // In each case the exponent changes by 10 over the eight points, so one end dwarfs the other.
  // The second takes exp near 610, not far from overflow at about 709, and the squares of the
  // third's x, up to 1e400, do not fit in a double.
  const struct {
    Shape shape;
    Vector<> x, y, guess, truth;
  } cases[] = {
      {kExponential,
       Map(Steps(8), [](double i) { return 3 + i / 7; }),
       {-4.23489, -1.03474, -0.235517, -0.0360701, -0.0015006, -0.00491794, -0.00327678, -0.014557},
       {},
       {-45269767846601.11, -10}},
      {kExponential,
       Map(Steps(8), [](double i) { return 60 + i / 7; }),
       {23.0806, -33.0325, 180.025, -55.9574, -714.241, -2659.39, -10120.7, -42430.6},
       {},
       {-5.096393450960959e-261, 10}},
      {kExponential,
       Map(Steps(8), [](double i) { return i / 7 * 1e200; }),
       {1.27818, 0.317959, 0.0538153, 0.000999981, 0.00821769, 0.0143276, 0.00213866, -0.000626944},
       {},
       {1.2710146262334852, -1e-199}},
  };
  for (const auto& c : cases) {
    const Call fit = Bisquare(c.shape, {c.y, c.x, {}, c.guess});
    ASSERT_EQ(fit.status, kOk);
    // Curves are compared rather than coefficients, which are poorly determined far from x = 0:
    // near x = 60, a change of 0.01 in the rate is offset by a factor of e^0.6, about 1.8, in the
    // amplitude.
    const Vector<> truth = Sample(c.shape, c.truth, c.x), fitted = Sample(c.shape, fit.coef, c.x);
    double largest = 0, worst = 0;
    for (int32_t i = 0; i < c.x.size(); ++i) {
      largest = std::max(largest, std::abs(truth[i]));
      worst = std::max(worst, std::abs(fitted[i] - truth[i]));
    }
    EXPECT_LT(worst, 0.03 * largest) << c.shape << ": " << fit.coef;
  }
}

// Spike tables of every curve, bisquare and least absolute residual. From the least-squares start alone they missed
// 1 and 2 of the exponentials, 2 and 6 of the power laws, 73 and 65 of the Gaussians, and 1 and 1 of the logarithms.
TEST(RobustFit, SpikeTablesOfEveryCurve) {
  const struct {
    Shape shape;
    int32_t most_bisquare, most_least_absolute;
  } tables[] = {{kExponential, 0, 1}, {kPower, 1, 3}, {kGaussian, 8, 20}, {kLogarithm, 0, 1}};
  for (const auto& table : tables) {
    Random random(11 + table.shape);
    int32_t misses[2] = {};
    // Spiked draws trial % 8 + 1 spikes, so 360 trials give 45 tables for each number of draws.
    // Both fits see the same table.
    for (int32_t trial = 0; trial < 360; ++trial) {
      const Spiked data(table.shape, false, trial, random);
      misses[0] += !data.Passes(Bisquare(table.shape, {data.y, data.x}));
      misses[1] += !data.Passes(LeastAbsolute(table.shape, {data.y, data.x}));
    }
    EXPECT_LE(misses[0], table.most_bisquare) << table.shape;
    EXPECT_LE(misses[1], table.most_least_absolute) << table.shape;
  }
}

TEST(RobustFit, CountsPassesAndSparesTheDataOnRequest) {
  const Reference r = References()[kLine];
  Call call{.y = r.with_outliers(), .x = r.x(), .iterations = 0};
  // Even with no iterations allowed, the bisquare fit makes and reports one pass, while the least
  // absolute fit returns its least-squares start.
  EXPECT_EQ(Bisquare(kLine, call).iterations, 1);
  EXPECT_EQ(LeastAbsolute(kLine, call).coef, LeastSquares(kLine, call).coef);

  for (const auto fit : {Bisquare, LeastAbsolute}) {
    EXPECT_EQ(fit(kLine, {Steps(5), Steps(5)}).iterations, 0);
    // Two points fix the line, even when one has zero weight: the slope is (5 - 1) / (3 - 1) = 2
    // and the intercept 1 - 2 = -1.
    const Call two = fit(kLine, {{1, 5}, {1, 3}, {0, 1}});
    EXPECT_EQ(two.coef, (Vector<>{2, -1}));
    EXPECT_TRUE(two.iterations == 0 && two.measure == 0);

    call.coefficients_only = 1;
    const Call spared = fit(kLine, call);
    EXPECT_TRUE(spared.y == call.y && spared.measure == -1);
    EXPECT_EQ(fit(kLine, {.y = {1}, .x = {1}, .coefficients_only = 1}).y, Vector<>{1});
  }
}

// Arguments and results of the design-matrix fits. FitWeights replaces w with the final weights
// and passes with the count used, so a second call starts from what the first one left.
struct General {
  Matrix<> h;
  Vector<> y, w = {};
  int32_t passes = 100;
  Vector<> coef = {}, fitted = {};
  Matrix<> covariance = {};
  double measure = 0;

  ErrorCode FitWeights() {
    return GenBisquareFit_Weight_head(h, y, w, 0, 1, &passes, coef, fitted, covariance, &measure, 1e-10);
  }
};

TEST(GenBisquareFit, AgreesWithTheLineInAnyUnitOfWeight) {
  const Reference r = References()[kLine];
  for (const double unit : {1.0, 0.01, 50.0}) {
    General g{Powers(r.x(), 2), r.with_outliers(), Sample(kLine, {unit, 0}, r.w())};
    Matrix<> start_covariance;
    // This must come before FitWeights, which overwrites w. The covariance of the robust fit has
    // to equal the one that least squares find with the original weights.
    GenLSFit80_head(g.h, g.y, g.w, 0, 1, g.coef, g.fitted, start_covariance, &g.measure);
    ASSERT_EQ(g.FitWeights(), kOk);
    EXPECT_TRUE(AllClose(g.coef, {r.bisquare[1], r.bisquare[0]}, 1e-6));
    EXPECT_TRUE(g.w[6] == 0 && g.w[14] == 0 && std::count(g.w.begin(), g.w.end(), 0) == 2);
    // Here w already holds the final weights, so the two rejected points add nothing to the
    // measure.
    EXPECT_TRUE(Close(g.measure, MeanPower(g.y, g.fitted, g.w, 2), 1e-13));
    EXPECT_EQ(g.covariance, start_covariance);
  }
}

TEST(GenBisquareFit, ExactDataAndErrors) {
  // Three coefficients pass through three points exactly, so no pass is needed and the missing
  // weights come back as ones.
  General exact{Powers(Steps(3), 3), {1, 4, 2}};
  EXPECT_EQ(exact.FitWeights(), kOk);
  EXPECT_TRUE(exact.passes == 0 && exact.w == (Vector<>{1, 1, 1}));

  General g{Powers(Steps(3), 2), {1, 4, 2}, {1, 2, 3}};
  EXPECT_EQ(GenBisquareFit_head(g.h, g.y, g.w, 0, 0, &g.passes, g.coef, g.fitted, g.covariance, &g.measure, 0), kOk);
  EXPECT_EQ(g.w, (Vector<>{1, 2, 3}));
  // The value is finite, but its square of 1e400 overflows, so the failure shows up during
  // iteration and not in the check of the input.
  g.y[0] = 1e200;
  EXPECT_EQ(g.FitWeights(), kErrNaNInIteration);
  EXPECT_TRUE(g.w.emptied() && g.coef.emptied());
  g.y[0] = iDNaN;
  EXPECT_EQ(g.FitWeights(), kErrNonFinite);
}

TEST(LeastAbsolute, ComesNearTheLeastResidual) {
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.shape);
    // With so high a limit on iterations, the tolerance decides when the fit ends.
    const Call fit = LeastAbsolute(
        r.shape, {.y = r.with_outliers(), .x = r.x(), .w = r.w(), .iterations = kMaxInt32, .tolerance = 1e-7});
    ASSERT_EQ(fit.status, kOk);
    EXPECT_TRUE(Close(fit.measure, r.least_residual, r.shape == kLine ? 1e-7 : 1e-3));
    EXPECT_TRUE(Close(fit.measure, MeanPower(r.with_outliers(), Sample(r.shape, fit.coef, r.x()), r.w(), 1), 1e-13));
  }
}

TEST(LeastAbsolute, DesignMatrixAndPolynomial) {
  const Reference r = References()[kLine];
  General g{Powers(r.x(), 2), r.with_outliers(), r.w()};
  ASSERT_EQ(GenLARFit_head(g.h, g.y, g.w, 0, 1, In(100), g.coef, g.fitted, g.covariance, &g.measure, 1e-7, 0), kOk);
  EXPECT_TRUE(Close(g.measure, r.least_residual, 1e-3));
  EXPECT_TRUE(AllNear(g.fitted, Sample(kLine, {g.coef[1], g.coef[0]}, r.x()), 1e-13));
  EXPECT_EQ(g.covariance.rows(), 2);

  const auto polynomial = [&](int32_t order, const Vector<int32_t>& powers, const Vector<>& values) {
    EXPECT_EQ(
        LARPolyFit_head(r.x(), g.y, order, g.w, 0, powers, values, g.fitted, g.coef, &g.measure, In(100), 0, 1e-7, 0),
        kOk);
    EXPECT_TRUE(Close(MeanPower(g.y, g.fitted, g.w, 1), r.least_residual, 1e-3));
    return g.measure;
  };
  EXPECT_TRUE(Close(polynomial(1, {}, {}), r.least_residual, 1e-3));
  // Fixing the coefficient of x² at 0 leaves a line, so the least residual is unchanged, but the
  // measure returned is now the mean square.
  const double squared = polynomial(2, {2}, {0});
  EXPECT_TRUE(Close(squared, MeanPower(g.y, g.fitted, g.w, 2), 1e-13));
}

// An optimal line within the box runs through two points, through one along an edge, or is a corner.
double LeastByEnumeration(const Call& c, const Vector<>& lower, const Vector<>& upper) {
  double least = iDInf;
  const auto consider = [&](double slope, double intercept) {
    // Clamping makes each candidate feasible, so extra ones cannot push the minimum below the
    // optimum. It also yields the corners: if the best intercept for an edge slope lies outside
    // the box, so does that of some point, and it is clamped to the corner.
    const Vector<> line{std::clamp(slope, lower[0], upper[0]), std::clamp(intercept, lower[1], upper[1])};
    least = std::min(least, MeanPower(c.y, Sample(kLine, line, c.x), c.w, 1));
  };
  for (int32_t i = 0; i < c.y.size(); ++i) {
    const auto through = [&](double slope) { consider(slope, c.y[i] - slope * c.x[i]); };
    for (int32_t j = 0; j < i; ++j) through((c.y[i] - c.y[j]) / (c.x[i] - c.x[j]));
    for (const double slope : {lower[0], upper[0]}) through(slope);
    // The divisions need distinct, nonzero x. The caller's x step by 1 from 100 or -5.5 and never
    // reach 0.
    for (const double intercept : {lower[1], upper[1]}) through((c.y[i] - intercept) / c.x[i]);
  }
  return least;
}

TEST(LARLinearFit, IsOptimalWithOffsetsTiesAndBounds) {
  Random random;
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE(trial);
    const int32_t n = random.Integer(3, 24);
    const double origin = trial % 3 ? 100 : -5.5;
    // Whole numbers put many points on one line.
    Call c{
        Map(Steps(n),
            [&](double i) { return trial % 2 ? std::round(i / 2 + random.Normal()) : i / 2 + 1 / random.Uniform(); }),
        Steps(n, origin)};
    if (trial % 5 == 0) c.w = random.Values(n);
    EXPECT_NEAR(LeastAbsolute(kLine, c).measure, LeastByEnumeration(c, {-1e9, -1e9}, {1e9, 1e9}), 1e-11);

    // The data scatter about i / 2, which in terms of x = origin + i has the slope 1/2 and the
    // intercept -origin / 2, or -50 for an origin of 100. The box is drawn around there, so its
    // bounds often matter.
    const Vector<> lower{random.Uniform(), -origin / 2 + 20 * random.Uniform()};
    const Vector<> upper{lower[0] + random.Uniform(0, 1), lower[1] + random.Uniform(0, 20)};
    double slope, intercept, residual;
    // The fit gets a temporary copy of y, because the enumeration below still needs the data.
    ASSERT_EQ(
        BoundLinearFitLAR_head(Vector<>(c.y), c.x, c.w, &c.iterations, lower, upper, &slope, &intercept, &residual, 0),
        kOk);
    EXPECT_NEAR(residual, LeastByEnumeration(c, lower, upper), 1e-11);
  }
  EXPECT_EQ(LeastAbsolute(kLine, {Steps(4), {0, 0, 1, 2}}).status, kErrDegenerateLayout);
  EXPECT_TRUE(std::isnan(LeastAbsolute(kLine, {Raised(Steps(40), 3, iDNaN), Steps(40)}).measure));
}

}  // namespace
}  // namespace quern::test
