/*
 * Tests curve fits whose coefficients are held in a box, and the damped least-squares engine
 * beneath them. Bounded turns a Call and a pair of bounds into the export for the shape and
 * returns the Call with coefficients, fitted values, residual and status filled in. Expected
 * results come from reference fits, from clean curves to which spikes are added, or from cases
 * small enough to solve by hand. Much of the file is about robust criteria that must not settle on
 * an outlier, and about data whose scale or origin strains the range of doubles. The last tests
 * call GetNewCoef_head and the Marquardt drivers directly.
 */
#include "fitting/marquardt.h"
#include "samples.h"
#include "support/random.h"
#include "support/scale.h"

namespace quern::test {
namespace {

// Works on its own copy of the Call and returns it. The number of coefficients follows from the
// shape: four for a Gaussian, two for a line or a logarithm, otherwise three. The line fits take
// no guess, and the guess, limit and base of a Call are passed on just where the export has a
// parameter for them.
Call Bounded(Shape shape, Call c, const Vector<>& low, const Vector<>& high, int32_t method = kFitLeastSquares) {
  c.coef = Vector<>(shape == kGaussian ? 4 : shape == kLine || shape == kLogarithm ? 2 : 3);
  // These pointers lead into c, so the coefficients must have their final size before data() is
  // taken. The iteration count goes in as the limit and comes back through the same pointer.
  double *const p = c.coef.data(), *const r = &c.measure;
  int32_t* const k = &c.iterations;
  const double tol = c.tolerance;
  if (shape == kLine) {
    // The least-squares line has no iteration limit or tolerance, so c.iterations keeps the value
    // it came with.
    c.status = method == kFitLeastSquares ? BoundLinearFit_head(c.y, c.x, c.w, low, high, p, p + 1, r)
                                          : (method == kFitBisquare ? BoundLinearFitBi_head : BoundLinearFitLAR_head)(
                                                c.y, c.x, c.w, k, low, high, p, p + 1, r, tol);
  } else if (shape == kGaussian) {
    c.status = BoundGaussianFit_head(c.y, c.x, c.w, k, c.guess, low, high, method, p, p + 1, p + 2, p + 3, r, tol);
  } else if (shape == kLogarithm) {
    c.status = BoundLogFit_head(c.y, c.x, c.w, k, c.guess, low, high, method, p, p + 1, r, tol, c.base);
  } else {
    c.status = (shape == kPower ? BoundPowerFit_head : BoundExpFit_head)(c.y, c.x, c.w, k, c.guess, low, high, method,
                                                                         p, p + 1, p + 2, r, tol);
  }
  return c;
}

TEST(BoundedFit, FindsTheOptimumInTheBox) {
  constexpr double kNo = iDInf;
  const struct {
    Shape shape;
    // An empty bound leaves that side open. For the first line the slope stops at 1.5 and the
    // offset adapts: the means of x and y are 4.5 and 10, and 10 - 1.5·4.5 = 3.25. For the second
    // the offset is held at 2, and the slope through x = 0, 1, 2 becomes (1·1 + 2·3) / 5 = 1.4.
    Vector<> x, truth, lower, upper, best;  // The curves' optima are SciPy's.
  } cases[] = {
      {kLine, Steps(10), {2, 1}, {-kNo, 2}, {1.5, kNo}, {1.5, 3.25}},
      {kLine, Steps(3), {2, 1}, {-kNo, 2}, {}, {1.4, 2}},
      {kLine, Steps(10, 1.7e9), {2, 1e9}, {}, {}, {2, 1e9}},
      {kExponential,
       Steps(20),
       {300, -0.5, 100},
       {-kNo, -0.48, -kNo},
       {200, kNo, kNo},
       {200, -0.396592608, 107.587227}},
      {kExponential, Steps(20), {3e-7, -0.5, 1e-7}, {}, {}, {3e-7, -0.5, 1e-7}},
      {kPower, Steps(20, 1), {2, 1.5, 3}, {}, {kNo, 1.2, kNo}, {5.04040768, 1.2, -8.96229135}},
      {kPower, Sample(kLine, {20, 1000}, Steps(20)), {2e-4, 2.5, 300}, {}, {}, {2e-4, 2.5, 300}},
      {kGaussian,
       Steps(20, 1),
       {-3, 9.4, 2.1, 5},
       {-kNo, -kNo, 2.5, -kNo},
       {kNo, 9, kNo, kNo},
       {-2.8575933, 9, 2.5, 5.1055058}},
      {kLogarithm, Steps(20, 1), {2, 3}, {-kNo, 0}, {1.5, kNo}, {1.5, 8.7618756}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    const Vector<> y = Sample(c.shape, c.truth, c.x);
    const Call fit = Bounded(c.shape, {.y = y, .x = c.x, .tolerance = 1e-12}, c.lower, c.upper);
    ASSERT_EQ(fit.status, kOk);
    EXPECT_TRUE(AllClose(fit.coef, c.best, 1e-6));
    EXPECT_TRUE(AllClose(fit.y, Sample(c.shape, fit.coef, c.x), 1e-13));
    EXPECT_TRUE(Close(fit.measure, MeanPower(y, fit.y, {}, 2), 1e-12));
    // The least-squares line never sees the count, so 100 is what a Call starts with. The curve
    // fits must hand back the same number.
    EXPECT_EQ(fit.iterations, 100);
  }
}

TEST(BoundedFit, WithTheOffsetFixedMatchesTheFreeFitOfEachCriterion) {
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.shape);
    const int32_t m = r.truth.size();
    // The references have no offset, so the coefficient after their last one is pinned by equal
    // bounds. Four bounds go to each shape, even to the line with its two coefficients; those
    // beyond its coefficients must have no effect. A reference may have at most three
    // coefficients, or lower[m] would lie outside.
    Vector<> lower{-100, -100, -100, 0}, upper{100, 100, 100, 0};
    lower[m] = upper[m] = 0;
    const auto fit = [&](const Vector<>& y, int32_t method) {
      Call result = Bounded(r.shape, {.y = y, .x = r.x(), .w = r.w(), .tolerance = 1e-12}, lower, upper, method);
      EXPECT_EQ(result.status, kOk);
      // Drops the pinned offset, so that the lengths agree with the reference coefficients.
      result.coef = Vector<>(result.coef.begin(), result.coef.begin() + m);
      return result;
    };
    EXPECT_TRUE(AllClose(fit(r.y(), kFitLeastSquares).coef, r.least_squares, 1e-6));
    // Least absolute residuals can be nearly equal for rather different coefficients, so the
    // residual is compared here and not the curve's parameters.
    EXPECT_TRUE(Close(fit(r.with_outliers(), kFitLeastAbsolute).measure, r.least_residual, 1e-3));
    // The free offset has its share in the leverages.
    EXPECT_TRUE(AllClose(fit(r.with_outliers(), kFitBisquare).coef, r.bisquare, 1e-3));
  }
}

// There the coefficients are so correlated that damped steps alone would crawl.
TEST(BoundedFit, NarrowRangeFarFromTheOrigin) {
  const Vector<> x = Steps(30, 600);
  const std::pair<Shape, Vector<>> cases[] = {{kExponential, {2e-26, 0.1, 5}}, {kPower, {4e-6, 2.5, -30}}};
  for (const auto& [shape, truth] : cases) {
    SCOPED_TRACE(shape);
    const Vector<> clean = Sample(shape, truth, x);
    Vector<> y = clean;
    // One outlier of 2 among 30 points: a robust curve passes through the other 29, which leaves a
    // mean absolute residual of 2/30.
    y[7] += 2;
    EXPECT_TRUE(AllNear(Bounded(shape, {y, x}, {}, {}, kFitBisquare).y, clean, 1e-6));
    EXPECT_TRUE(Close(Bounded(shape, {y, x}, {}, {}, kFitLeastAbsolute).measure, 2.0 / 30, 1e-3));

    // With the rate on its bound, what is left is a line in the shape.
    const double rate = 0.8 * truth[1];
    // For a fixed rate the model is amplitude · shape(x) + offset. A line fitted against the
    // shape's values thus has the amplitude as its slope and the offset as its intercept. The true
    // rate lies above the bound, so the bound must be active.
    const Call line = LeastSquares(kLine, {clean, Sample(shape, {1, rate}, x)});
    EXPECT_TRUE(AllClose(Bounded(shape, {.y = clean, .x = x, .iterations = 10}, {}, {iDInf, rate, iDInf}).coef,
                         {line.coef[0], rate, line.coef[1]}, 1e-6));
  }
}

// Far from x = 0 the amplitude at x = 0 is astronomic, or does not exist in doubles, where that near the data does.
TEST(BoundedFit, DecaysAndGrowthsFarFromTheOrigin) {
  const Vector<> x = Tabulate(40, [](int32_t i) { return 1000 + 2.0 * i / 39; });
  const Vector<> y = Map(x, [](double v) { return 3 * std::exp(-0.5 * (v - 1000)) + 1; });
  for (const int32_t method : {kFitLeastSquares, kFitLeastAbsolute, kFitBisquare}) {
    // 3·exp(500), from mpmath.
    EXPECT_TRUE(AllClose(Bounded(kExponential, {y, x}, {}, {}, method).coef, {4.2107766535585122e217, -0.5, 1}, 1e-9));
  }

  Random random(7);
  for (int32_t trial = 0; trial < 200; ++trial) {
    const double origin = trial % 2 ? 100 : 1000, span = random.Uniform(1, 20);
    const int32_t n = random.Integer(10, 60);
    // A change by a factor of e^0.5 to e^4 over the data, with an amplitude at x = 0 that is a double.
    const double change = random.Uniform(0.5, 4) * (random.Uniform() < 0 ? -1 : 1);
    // Keeps exp(rate · origin) within e^±650, where doubles end near e^709. At origin 1000 this
    // caps the rate at 0.65; at origin 100 the cap of 6.5 is never reached, since the change is at
    // most 4 and the span at least 1.
    const double rate = std::clamp(change / span, -650 / origin, 650 / origin);
    const Vector<> truth{random.Uniform(0.5, 5) * (random.Uniform() < 0 ? -1 : 1), rate, random.Uniform(-5, 5)};
    const Vector<> t = Tabulate(n, [&](int32_t i) { return span * i / (n - 1); });
    const Vector<> clean = Sample(kExponential, truth, t);
    for (const int32_t method : {kFitLeastSquares, kFitLeastAbsolute, kFitBisquare}) {
      // The data are sampled at t but handed over at t + origin, so the fitted amplitude belongs
      // to a point far outside the data. For that reason the check below compares curves and not
      // coefficients.
      const Call fit = Bounded(kExponential, {clean, Map(t, [&](double v) { return v + origin; })}, {}, {}, method);
      ASSERT_EQ(fit.status, kOk) << trial << ", " << method;
      EXPECT_TRUE(AllNear(fit.y, clean, 1e-6 * std::abs(truth[0]))) << trial << ", " << method << ": " << fit.coef;
    }
  }
}

TEST(BoundedFit, BisquareHonoursAnActiveBound) {
  // Indexing by shape relies on References() being in the order of the Shape values.
  const Reference line = References()[kLine], curve = References()[kLogarithm];
  // The slope is expected on its lower bound of 0.21, so the intercept alone can still follow the
  // points that are not outliers. In the logarithm below, the second coefficient sits on 3.2 in
  // the same way.
  EXPECT_TRUE(AllNear(Bounded(kLine, {line.with_outliers(), line.x()}, {0.21, -9}, {9, 9}, kFitBisquare).coef,
                      {0.21, 0.895}, 0.02));
  EXPECT_TRUE(AllNear(Bounded(kLogarithm, {curve.with_outliers(), curve.x()}, {0, 3.2}, {}, kFitBisquare).coef,
                      {1.965, 3.2}, 0.02));
}

TEST(BoundedFit, EndsWithoutALimitAndTakesAWidthOfEitherSign) {
  const Vector<> x = Steps(20, 1), peak{3, 9.4, 2.1, 5};
  // A limit of -1 means no limit. The guess already reproduces the data, so the fit has to end
  // because nothing improves and not because a count runs out.
  const Call exact = Bounded(kPower, {Sample(kLine, {2, 3}, x), x, {}, {2, 1, 3}, -1}, {}, {}, kFitLeastAbsolute);
  EXPECT_TRUE(AllClose(exact.coef, {2, 1, 3}, 1e-13));
  // The lower bound forces an amplitude of 1e200, whose squared residuals overflow, and the fit
  // must report this instead of running on.
  EXPECT_EQ(Bounded(kPower, {x, x, {}, {1e200, 1, 0}, -1}, {1e200, 1, 0}, {}).status, kErrNonFinite);
  // The guessed width of -2 lies below its bound of 0. The width enters a Gaussian by its square,
  // so the fit must still arrive at 2.1.
  EXPECT_TRUE(AllClose(Bounded(kGaussian, {Sample(kGaussian, peak, x), x, {}, {3, 9, -2, 5}}, {0, 0, 0, 0}, {}).coef,
                       peak, 1e-9));
}

// A peak or a dip over x = 0, 0.5, …, 10, with one point `beyond` times as far from the offset as its tip.
Vector<> SpikedPeak(const Vector<>& peak, int32_t at, double beyond, Random* noise = nullptr) {
  Vector<> y = Sample(kGaussian, peak, Tabulate(21, [](int32_t i) { return 0.5 * i; }));
  for (double& value : y) value += noise ? 0.01 * std::abs(peak[0]) * noise->Normal() : 0;
  // Set after the noise, so the spike has exactly the requested height. Scaling by peak[0] makes
  // it point downwards for a dip.
  y[at] = peak[3] + beyond * peak[0];
  return y;
}

// Least squares from the most extreme point fit the spike alone, and then every point of the peak is an outlier.
TEST(BoundedFit, BisquarePassesOverASpike) {
  // The spike stands at x = 9, four widths from the centre, and is 5 % higher than the true tip,
  // which makes it the most extreme point.
  const Vector<> x = Tabulate(21, [](int32_t i) { return 0.5 * i; }), unit{1, 5, 1, 0}, y = SpikedPeak(unit, 18, 1.05);
  const auto fit = [&](const Vector<>& data, int32_t limit, const Vector<>& guess = {}) {
    return Bounded(kGaussian, {.y = data, .x = x, .guess = guess, .iterations = limit, .tolerance = 1e-10}, {}, {},
                   kFitBisquare);
  };
  for (const Call& robust : {Bisquare(kGaussian, {y, x}), LeastAbsolute(kGaussian, {y, x})}) {
    EXPECT_TRUE(AllClose(robust.coef, {1, 5, 1}, 1e-6));
  }
  // With a limit of 0 the starting curve has to be within 1e-2 by itself; the iterations then
  // bring it to 1e-6.
  const std::pair<int32_t, double> limits[] = {{500, 1e-6}, {0, 1e-2}};
  for (const auto& [limit, tolerance] : limits) {
    const Call peak = fit(y, limit);
    EXPECT_EQ(peak.status, kOk);
    EXPECT_TRUE(AllNear(peak.coef, unit, tolerance)) << limit << ": " << peak.coef;
  }

  // From the fit of the spike itself, the robust weights leave nothing for amplitude, centre and width to act on.
  const Call spike = fit(y, 500, {0.988407, 8.97475, 0.0387487, 0.250646});
  EXPECT_EQ(spike.status, kOk);
  // A guess that already sits on the spike is kept: the fit must end there with kOk and may not
  // fail on normal equations that have become singular.
  EXPECT_TRUE(std::abs(spike.coef[1] - 8.975) < 0.05 && spike.coef[2] < 0.1) << spike.coef;

  // Noisy peaks and dips with a spike 2 to 50 % beyond the tip anywhere.
  Random noise;
  for (const Vector<>& truth : {unit, Vector<>{-2, 4, 1.5, 5}}) {
    int32_t found = 0;
    for (int32_t trial = 0; trial < 100; ++trial) {
      const int32_t at = noise.Integer(0, 20);
      const Call peak = fit(SpikedPeak(truth, at, noise.Uniform(1.02, 1.5), &noise), 500);
      ASSERT_EQ(peak.status, kOk);
      // Holds for each trial, even for those that miss the peak: a miss may be a wrong curve, but
      // not one that runs off to huge coefficients.
      ASSERT_TRUE(std::all_of(peak.coef.begin(), peak.coef.end(), [](double c) { return std::abs(c) < 1e6; }))
          << trial << ": " << peak.coef;
      found += static_cast<bool>(AllNear(peak.coef, truth, 0.1 * std::abs(truth[0])));
    }
    // Misses are counted and not asserted one by one, since noise can make a spike pass for part
    // of the peak. Two in a hundred are allowed.
    EXPECT_GE(found, 98) << truth;
  }
}

// Data times 2^k give amplitudes and offsets times 2^k, wherever those are normal doubles: the squares of residuals
// must not leave the doubles with the data.
TEST(BoundedFit, DataOfAnyScale) {
  const struct {
    Shape shape;
    Vector<> x, truth;
  } cases[] = {
      {kExponential, Steps(20), {3, -0.3, 1}},
      {kPower, Steps(20, 1), {2, -0.7, -0.5}},
      {kGaussian, Steps(30), {-2, 12, 4, 0.5}},
  };
  for (const auto& c : cases) {
    const int32_t m = c.truth.size();
    for (const int k : ScaleExponents()) {
      // At 2^900 the coefficients are still normal doubles, but a squared residual could reach
      // 2^1800, far beyond the limit of 2^1024.
      if (k < -900 || k > 900) continue;
      Vector<> truth = c.truth;
      // Amplitude and offset scale with the data, while the rate, power, centre and width between
      // them stay as they are. ldexp changes just the exponent, so no rounding is added.
      truth[0] = std::ldexp(truth[0], k);
      truth[m - 1] = std::ldexp(truth[m - 1], k);
      const Vector<> y = Sample(c.shape, truth, c.x);
      for (const int32_t method : {kFitLeastSquares, kFitLeastAbsolute, kFitBisquare}) {
        const Call fit = Bounded(c.shape, {.y = y, .x = c.x, .tolerance = 1e-10}, {}, {}, method);
        ASSERT_EQ(fit.status, kOk);
        EXPECT_TRUE(AllClose(fit.coef, truth, 1e-6)) << c.shape << ", method " << method << ", k = " << k;
      }
    }
  }
  // Amplitudes beyond the doubles at the scale of such data.
  const Vector<> x = Steps(20, 100);
  // The data themselves are ordinary doubles: at x = 100 they are 2^1000 and 2^-1000. The
  // amplitudes at x = 0 are not, as e^30 is about 2^43 and e^-100 about 2^-144, which gives 2^1043
  // and 2^-1144.
  const Vector<> far[] = {Map(x, [](double v) { return std::ldexp(std::exp(30 - 0.3 * v), 1000); }),
                          Map(x, [](double v) { return std::ldexp(std::exp(v - 100), -1000); })};
  for (const Vector<>& y : far) {
    for (const int32_t method : {kFitLeastSquares, kFitLeastAbsolute, kFitBisquare}) {
      EXPECT_EQ(Bounded(kExponential, {.y = y, .x = x}, {}, {}, method).status, kErrNonFinite) << method;
    }
  }
}

// Peaks and dips at the edge of few points or beyond it, with noise of 0.3 % and 1 % of their depth. The curves of
// the robust start that fit a few points closely and leave out the rest must not win.
TEST(BoundedFit, RobustStartsKeepAPeakAtTheEdgeOfFewPoints) {
  // The centres lie on the last point or two units beyond it, so the data show one flank of each
  // dip.
  const struct {
    Vector<> x, y, truth;
  } cases[] = {
      {Map(Steps(8), [](double i) { return 100 + i * 10 / 7; }),
       {-2.16640269, -2.16643177, -2.16577538, -2.16594536, -2.16634629, -2.17736091, -2.22784769, -2.27350899},
       {-0.10828344836946764, 110, 1.352387493205414, -2.1656689673864498}},
      {Map(Steps(12), [](double i) { return -5 + i * 10 / 11; }),
       {-0.0592989104, -0.0568575798, -0.0570045398, -0.0560102648, -0.057037708, -0.0571883223, -0.0542344421,
        -0.0575006704, -0.0669033759, -0.0854190415, -0.119419833, -0.169421977},
       {-0.1883591031068962, 7, 1.964872742188772, -0.056101673360008215}},
      {Map(Steps(8), [](double i) { return 10000 + i * 10 / 7; }),
       {-12.7713126, -12.8447912, -12.889123, -12.9002624, -13.2671094, -14.1528258, -15.424593, -17.1408936},
       {-5.477894159115037, 10012, 2.8416179908517414, -12.826031423741622}},
  };
  for (const auto& c : cases) {
    const Vector<> truth = Sample(kGaussian, c.truth, c.x);
    for (const int32_t method : {kFitLeastAbsolute, kFitBisquare}) {
      const Call fit = Bounded(kGaussian, {.y = c.y, .x = c.x}, {}, {}, method);
      ASSERT_EQ(fit.status, kOk);
      for (int32_t i = 0; i < c.x.size(); ++i) {
        // Compares the curve at the points, within 5 % of the depth. With the tip at or outside
        // the edge, quite different coefficients can describe the same flank.
        EXPECT_NEAR(fit.y[i], truth[i], 0.05 * std::abs(c.truth[0])) << method << " at " << c.x[i] << ": " << fit.coef;
      }
    }
  }
}

// Spikes taller than the peak widen its moments, and least squares from them run off to curves of huge coefficients.
TEST(BoundedFit, BisquarePassesOverSeveralSpikes) {
  // The expected coefficients are those of a fit without the spikes and not the true ones, because
  // the noise remains in the points that a robust fit keeps.
  const struct {
    Vector<> x, y, inliers;  // SciPy's least-squares fit to the points that are not spikes.
  } cases[] = {
      {Steps(101),
       Noisy(Sample(kGaussian, {1, 40, 6, 0.2}, Steps(101)), 0.02),
       {0.99663749, 40.00510739, 6.0122989, 0.20032231}},
      {Tabulate(65, [](int32_t i) { return 600.0 * i / 64; }),
       Noisy(Sample(kGaussian, {-300, 105, 26, 330}, Tabulate(65, [](int32_t i) { return 600.0 * i / 64; })), 9),
       {-297.72205391, 104.89872136, 26.61368223, 330.29767036}},
  };
  // Pairs of an index and the amount added there, row k belonging to cases[k]. The amounts are up
  // to about four times the height of the peak, and the last one points the other way from its
  // neighbours.
  const std::pair<int32_t, double> spikes[][4] = {{{1, 4}, {3, 4}, {60, 4}, {88, 4}},
                                                  {{13, 580}, {18, 415}, {42, 905}, {51, -820}}};
  for (int32_t k = 0; k < 2; ++k) {
    Vector<> y = cases[k].y;
    for (const auto& [at, by] : spikes[k]) y[at] += by;
    const Call fit = Bounded(kGaussian, {y, cases[k].x}, {}, {}, kFitBisquare);
    EXPECT_EQ(fit.status, kOk);
    EXPECT_TRUE(AllClose(fit.coef, cases[k].inliers, 5e-3)) << fit.coef;
  }
}

// Least squares follow a spike at the far end, where the curve is least, and a robust fit from there keeps it.
TEST(BoundedFit, RobustCriteriaPassOverASpikeThatLeastSquaresFollow) {
  const Vector<> x = Steps(20), e_x = Map(x, [](double v) { return std::exp(v); });
  // The power law is sampled at e^x, where 3·(e^x)^-0.3 + 1 equals 3·exp(-0.3·x) + 1. Both shapes
  // thus see the same values, apart from rounding, and the same spike.
  const std::pair<Shape, Vector<>> cases[] = {{kExponential, x}, {kPower, e_x}};
  for (const auto& [shape, at] : cases) {
    Vector<> y = Sample(shape, {3, -0.3, 1}, at);
    // The clean curve has fallen to about 1.01 at the last point, so the spike is larger than the
    // whole range of the other values.
    y[19] += 5;
    for (const int32_t method : {kFitLeastAbsolute, kFitBisquare}) {
      const Call fit = Bounded(shape, {y, at}, {}, {}, method);
      EXPECT_EQ(fit.status, kOk);
      EXPECT_TRUE(AllClose(fit.coef, {3, -0.3, 1}, 1e-5)) << shape << ", " << method << ": " << fit.coef;
    }
  }
}

// The robust criteria over spike tables, least absolute residual and bisquare. From the least-squares warm-up alone
// they missed 24 and 14 of the exponentials, 37 and 25 of the power laws, and 271 and 42 of the Gaussians.
TEST(BoundedFit, SpikeTables) {
  const struct {
    Shape shape;
    int32_t most_least_absolute, most_bisquare;
  } tables[] = {{kExponential, 2, 4}, {kPower, 15, 4}, {kGaussian, 4, 2}};
  for (const auto& table : tables) {
    // A fixed seed for each shape makes the tables, and with them the counts of misses, the same
    // on each run. A change in the order of random draws gives other tables, to which the limits
    // above no longer apply.
    Random random(21 + table.shape);
    int32_t misses[2] = {};
    for (int32_t trial = 0; trial < 360; ++trial) {
      const Spiked data(table.shape, true, trial, random);
      for (const int32_t method : {kFitLeastAbsolute, kFitBisquare}) {
        // Relies on least absolute residual being method 1 and bisquare method 2.
        misses[method - 1] += !data.Passes(Bounded(table.shape, {data.y, data.x}, {}, {}, method));
      }
    }
    EXPECT_LE(misses[0], table.most_least_absolute) << table.shape;
    EXPECT_LE(misses[1], table.most_bisquare) << table.shape;
  }
}

TEST(BoundedFit, FewerPointsThanCoefficients) {
  // Equal bounds leave nothing to fit, so no points are needed. The coefficients come back as
  // given, even the negative width, and no iteration is counted.
  const Call none = Bounded(kGaussian, {}, {1, 2, -3, 4}, {1, 2, -3, 4});
  EXPECT_TRUE(none.status == kOk && none.coef == (Vector<>{1, 2, -3, 4}) && none.measure == 0 && none.iterations == 0);
  EXPECT_EQ(Bounded(kLine, {}, {1, 2}, {1, 2}).measure, 0);

  // One point suffices for one free coefficient: at x = 0 the curve is 2 + offset, and 7 - 2 = 5.
  EXPECT_TRUE(AllClose(Bounded(kExponential, {{7}, {0}}, {2, 0.5, -iDInf}, {2, 0.5, iDInf}).coef, {2, 0.5, 5}, 1e-12));
  // The base is 10 unless the Call says otherwise: 3·log10(10·b) = 6 gives b = 10, and with
  // natural logarithms b = e² / 10. With b pinned at 10 instead, a·log10(100) = 6 gives a = 3.
  EXPECT_TRUE(AllClose(Bounded(kLogarithm, {{6}, {10}}, {3, 0}, {3, iDInf}).coef, {3, 10}, 1e-9));
  const Call natural = Bounded(kLogarithm, {.y = {6}, .x = {10}, .base = QUERN_NATURAL_BASE}, {3, 0}, {3, iDInf});
  EXPECT_TRUE(AllClose(natural.coef, {3, std::exp(2) / 10}, 1e-14));
  EXPECT_TRUE(AllClose(Bounded(kLogarithm, {{6}, {10}}, {0, 10}, {iDInf, 10}).coef, {3, 10}, 1e-9));
  EXPECT_EQ(Bounded(kLine, {{7}, {2}}, {3, -9}, {3, 9}).coef, (Vector<>{3, 1}));
  // Three points over one x cannot fix a free line, but with the intercept pinned at 1 their mean
  // of 7 gives the slope (7 - 1) / 2 = 3.
  EXPECT_EQ(Bounded(kLine, {{5, 7, 9}, {2, 2, 2}}, {-9, 1}, {9, 1}).coef, (Vector<>{3, 1}));

  const Call lone = Bounded(kLine, {{7}, {2}}, {1, 1}, {1, 1}, kFitLeastAbsolute);
  // The pinned line gives 3 at x = 2, and the measure is the squared residual (7 - 3)² = 16 even
  // though the method asked for is least absolute residual.
  EXPECT_TRUE(lone.measure == 16 && lone.iterations == 0);
}

TEST(BoundedFit, Codes) {
  const Vector<> x = Steps(5, 1), y{1, 3, 4, 3.5, 1}, nan(Map(x, [](double) { return iDNaN; }));
  // The fits run while this table is built; the loop below only inspects their results. A Gaussian
  // accepts five upper bounds beside four lower ones, where an exponential rejects four beside
  // three. For the line, bounds that are too short are an error in least squares but a warning in
  // bisquare.
  const std::pair<Call, ErrorCode> cases[] = {
      {Bounded(kExponential, {y, x}, {0, 0}, {1, 1}), kErrInconsistentSizes},
      {Bounded(kExponential, {y, x}, {0, 0, 0}, {1, 1, 1, 1}), kErrInconsistentSizes},
      {Bounded(kGaussian, {y, x}, {0, 0, 0}, {}), kErrInconsistentSizes},
      {Bounded(kGaussian, {y, x}, {0, 0, 0, -9}, {9, 9, 9, 9, 9}), kOk},
      {Bounded(kLine, {y, x}, {0}, {1}), kErrInconsistentSizes},
      {Bounded(kLine, {y, x}, {0}, {1}, kFitBisquare), kWarnGuessLength},
      {Bounded(kLogarithm, {y, x, {}, {1}}, {}, {}), kWarnGuessLength},
      {Bounded(kPower, {y, x}, {0, iDNaN, 0}, {}), kErrNaN},
      {Bounded(kPower, {y, x}, {0, 2, 0}, {1, 1, 1}), kErrBoundsCrossed},
      {Bounded(kLine, {y, x}, {3, 0}, {2, 1}), kErrBoundsCrossed},
      {Bounded(kPower, {{1, 2}, {1, 2}}, {}, {}), kErrUnderdetermined},
      {Bounded(kLine, {{1}, {1}}, {}, {}), kErrUnderdetermined},
      {Bounded(kPower, {y, x}, {}, {}, 3), kErrInvalidSelector},
      {Bounded(kPower, {y, Steps(5)}, {}, {}), kErrNotPositive},
      {Bounded(kLogarithm, {y, Steps(5, -5)}, {}, {}), kErrLogarithmDomain},
      {Bounded(kExponential, {y, x, {1, 1, 0, 0, 0}}, {}, {}), kErrZeroValue},
      {Bounded(kLine, {y, x, {1, 1, iDInf, 1, 1}}, {}, {}), kErrNonFinite},
      {Bounded(kLine, {{1, 2}, {3, 3}}, {0, 0}, {1, 1}), kErrSingular},
      {Bounded(kGaussian, {nan, x}, {}, {}), kErrMissingInput},
      {Bounded(kGaussian, {{1, 2}, {1, 2}}, {1, 1, -iDInf, 0}, {1, 1, iDInf, 0}), kErrGaussianCoefficients},
  };
  for (const auto& [fit, code] : cases) {
    EXPECT_EQ(fit.status, code);
    // Negative codes are errors and must leave an empty curve and NaN for coefficients and
    // residual. Warnings are positive and, like kOk, keep the results. Index 1 exists for each
    // shape, as the smallest has two coefficients.
    EXPECT_EQ(fit.y.emptied() && std::isnan(fit.coef[1]) && std::isnan(fit.measure), code < 0) << code;
  }
}

TEST(GetNewCoef, DampedStepsAndErrors) {
  // Starts each coefficient at 10, so that an expected 11 stands for a step of 1. The function
  // returns 0 in each case, and failures show in the error argument alone.
  const auto step = [](const Matrix<>& alpha, const Vector<>& beta, double lambda, ErrorCode code = kOk) {
    Vector<> coef = Map(beta, [](double) { return 10; });
    ErrorCode error;
    EXPECT_EQ(GetNewCoef_head(coef, alpha, beta, &lambda, &error), 0);
    EXPECT_EQ(error, code);
    return coef;
  };
  EXPECT_TRUE(AllNear(step({{2, 1}, {1, 3}}, {4, 7}, 0), {11, 12}, 1e-14));
  // Damping multiplies the diagonal by 1 + λ and does not add λ to it: with λ = 1 the system is
  // 4·1 + 1·2 = 6 and 1·1 + 6·2 = 13.
  EXPECT_TRUE(AllNear(step({{2, 1}, {1, 3}}, {6, 13}, 1), {11, 12}, 1e-14));
  EXPECT_TRUE(AllNear(step({{1, 0}, {0, 1e-20}}, {1, 2e-20}, 0), {11, 12}, 1e-14));
  // A coefficient whose row and column are zero keeps its value, although its β is 5, and the
  // other two are solved as if it were absent.
  EXPECT_TRUE(AllNear(step({{2, 0, 1}, {0, 0, 0}, {1, 0, 3}}, {4, 5, 7}, 0), {11, 10, 12}, 1e-14));
  EXPECT_TRUE(step({{1e10}}, {1}, 1e300, kErrNonFinite).emptied());
  EXPECT_TRUE(step({{1, 2}}, {1}, 0, kErrEmptyInput).emptied());
}

// Coefficients whose sizes differ by many orders make α far from singular only in their own units.
TEST(GetNewCoef, SolvesCoefficientsOfDifferentSizesAlike) {
  // A decay a·exp(−k·t) over 5000 s from (0.9e6, 1.1e-3), with the normal equations that a caller forms.
  const Vector<> t = Tabulate(50, [](int32_t i) { return 5000.0 * i / 49; });
  const Vector<> y = Noisy(Map(t, [](double v) { return 1e6 * std::exp(-1e-3 * v); }), 1e3);
  const double a = 0.9e6, k = 1.1e-3;
  Matrix<> alpha(2, 2);
  Vector<> beta(2);
  for (int32_t i = 0; i < 50; ++i) {
    // The row holds the derivatives with respect to a and k at the starting point; α sums their
    // products and β their products with the residual.
    const double e = std::exp(-k * t[i]), row[] = {e, -a * t[i] * e}, r = y[i] - a * e;
    for (int32_t p = 0; p < 2; ++p) {
      beta[p] += row[p] * r;
      for (int32_t q = 0; q < 2; ++q) alpha(p, q) += row[p] * row[q];
    }
  }
  const struct {
    Matrix<> alpha;
    Vector<> beta, coef, step;  // The steps are mpmath's, for these very α and β.
  } cases[] = {
      {alpha, beta, {a, k}, {98339.476762379350, -1.2044266655107805e-4}},
      // diag(1e7, 1, 1e-7) on both sides of a matrix whose condition is 3.
      {{{4e14, 1e7, 0.5}, {1e7, 3, 2.5e-8}, {0.5, 2.5e-8, 1.9999999999999997e-14}},
       {1e7, 2, 3e-7},
       {0, 0, 0},
       {-7.3529411764705903e-9, 0.57058823529411765, 14470588.235294119}},
  };
  for (const auto& c : cases) {
    Vector<> coef = c.coef;
    double lambda = 0;
    ErrorCode error;
    GetNewCoef_head(coef, c.alpha, c.beta, &lambda, &error);
    ASSERT_EQ(error, kOk);
    // Subtracting the start recovers the step. The tolerance is relative to each step, so a tiny
    // one is checked as strictly as a huge one.
    for (int32_t i = 0; i < coef.size(); ++i) EXPECT_TRUE(Close(coef[i] - c.coef[i], c.step[i], 1e-9)) << i;
  }
}

// No export reaches the fits of a model that is given by its values alone.

double Decay(double x, const double* c, int32_t /*m*/, void* /*data*/) { return c[0] * std::exp(c[1] * x); }

TEST(Marquardt, DriverWithNumericalDerivatives) {
  const Reference r = References()[kExponential];
  const Vector<> x = r.x(), y = r.y(), fitted(20), covariance(4);
  // The driver takes standard deviations where the reference has weights, and a weight w
  // corresponds to a deviation of 1/√|w|.
  const Vector<> deviations = Map(r.w(), [](double w) { return 1 / std::sqrt(std::abs(w)); });
  Vector<> coef{1, -0.5};
  int32_t count;
  double mse;
  // coef is captured by reference and updated in place, so the second call goes on from where the
  // first one stopped.
  const auto fit = [&](int32_t limit) {
    return NonLinearFitWithMaxIters(x.data(), y.data(), deviations.data(), 20, Decay, nullptr, coef.data(), 2, limit,
                                    &count, fitted.data(), &mse, covariance.data());
  };
  EXPECT_EQ(fit(1), kErrNoConvergence);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(fit(-1), kOk);
  EXPECT_TRUE(AllClose(coef, r.least_squares, 1e-5));
  EXPECT_TRUE(Close(mse, MeanPower(y, fitted, {}, 2), 1e-13));
  constexpr double kQuantile = 2.100922;
  // The covariance does not yet include the scatter of the data. It is multiplied by the weighted
  // mean square times 20/18, for 20 points less 2 coefficients; element 3 is the variance of the
  // rate.
  EXPECT_TRUE(
      Close(kQuantile * std::sqrt(covariance[3] * MeanPower(y, fitted, r.w(), 2) * 20 / 18), r.half_widths[1], 1e-4));
}

TEST(Marquardt, BoundedEngineReportsItsLimitAndDamping) {
  const Vector<> x = Steps(10), y = Sample(kExponential, {3, -0.5}, x), fitted(10), upper{9, -0.5}, lower{0, -0.5};
  // The start lies outside the box and is first moved to its nearest point, {9, -0.5}. The rate is
  // pinned, so the problem is linear in the amplitude: the full step to 3 would be -6, and half of
  // it leads to 6.
  Vector<> coef{20, 0};
  int32_t limit = 0;
  double lambda = 0, residual;
  EXPECT_EQ(BoundNonLinearFit(x.data(), y.data(), nullptr, 10, kFitLeastSquares, Decay, nullptr, nullptr, coef.data(),
                              upper.data(), lower.data(), 2, &limit, &lambda, fitted.data(), &residual, nullptr, 0),
            kErrNoConvergence);
  // From the bound, a damping of 1 goes half of the way.
  EXPECT_TRUE(AllClose(coef, {6, -0.5}, 1e-9));
  // One step is taken even with a limit of 0. λ goes in as 0 and comes back as 0.4, reduced from
  // the 1 that the step used because the step succeeded.
  EXPECT_TRUE(limit == 0 && lambda == 0.4);
  EXPECT_TRUE(Close(residual, MeanPower(y, fitted, {}, 2), 1e-14));
}

}  // namespace
}  // namespace quern::test
