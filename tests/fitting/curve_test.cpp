// The least-squares fits of the named curves, and what all fits of those curves share.

#include "samples.h"
#include "support/scale.h"

namespace quern::test {
namespace {

// Each reference curve is fitted with its weights at a tolerance of 1e-12. The coefficients are
// compared with the stored optimum, while the fitted values and the measure are compared with ones
// recomputed from what this very call returned.
TEST(CurveFit, FindsTheWeightedOptimum) {
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.shape);
    const Call fit = LeastSquares(r.shape, {.y = r.y(), .x = r.x(), .w = r.w(), .tolerance = 1e-12});
    ASSERT_EQ(fit.status, kOk);
    EXPECT_TRUE(AllClose(fit.coef, r.least_squares, 1e-7));
    // Evaluating the model at fit.coef, not at the stored coefficients, lets the limit be 1e-13:
    // the 1e-7 allowed between the two sets of coefficients does not enter here.
    EXPECT_TRUE(AllNear(fit.y, Sample(r.shape, fit.coef, r.x()), 1e-13));
    // The exponent 2 makes this the weighted mean of squared residuals, the measure that the
    // least-squares criterion reports.
    EXPECT_TRUE(Close(fit.measure, MeanPower(r.y(), fit.y, r.w(), 2), 1e-13));
  }
}

// The forms that return coefficients through pointers must reach the same optimum as the full fits
// and must leave y as it was. They are called directly, since LeastSquares would hide which form
// runs.
TEST(CurveFit, CoefficientFormsLeaveTheData) {
  for (const Reference& r : References()) {
    // The conditional below has no branch for the straight line, which would otherwise fall
    // through to the logarithm. Its coefficient forms are tested in linear_test.cpp.
    if (r.shape == kLine) continue;
    // Const here covers the vector, not its elements: data() of the const coef still yields a
    // writable double*, through which the fits store their results. The size comes from truth, so
    // p + 2 exists for the Gaussian with its three coefficients.
    const Vector<> y = r.y(), x = r.x(), w = r.w(), coef(r.truth.size());
    double* const p = coef.data();
    // Passed by address, so it is declared within the loop: each curve begins with a limit of 100
    // whatever the preceding call left in it.
    int32_t k = 100;
    EXPECT_EQ(r.shape == kExponential ? ExpFitCoef80_head(y, x, w, kExpFitIterated, None(), p, p + 1, &k, 1e-12, 0)
              : r.shape == kPower     ? PowerFitCoef_head(y, x, w, None(), p, p + 1, &k, 1e-12, 0)
              : r.shape == kGaussian  ? GaussianPeakFitCoef_head(y, x, w, None(), p, p + 1, p + 2, &k, 1e-12, 0)
                                      : LogFitCoef_head(y, x, w, p, p + 1, 10),
              kOk);
    EXPECT_TRUE(AllClose(coef, r.least_squares, 1e-7));
    EXPECT_EQ(y, r.y());
  }
}

// The three criteria share one signature and so run through one table. Bad lengths, too few points
// and bad weights must give the same codes for each of them, and missing weights or an unusable
// guess must be treated alike.
TEST(CurveFit, SharedRulesOfAllCriteria) {
  for (const auto fit : {LeastSquares, Bisquare, LeastAbsolute}) {
    for (const Reference& r : References()) {
      SCOPED_TRACE(r.shape);
      const Vector<> y = r.with_outliers(), x = r.x();
      // All three weight vectors have the length of the data, 20, so the errors they provoke come
      // from their values. In lone a single point keeps a nonzero weight, too little to determine
      // a curve.
      Vector<> lone(20), nan = r.w(), infinite = r.w();
      lone[3] = 1;
      nan[3] = iDNaN;
      infinite[3] = iDInf;
      // Steps(19, 1) is one abscissa short of the 20 data, and the weights {1} are 19 short. A
      // single point is refused with a code that depends on the shape: the Gaussian has its own.
      const std::pair<Call, ErrorCode> errors[] = {
          {{y, Steps(19, 1)}, kErrLengthMismatch},
          {{y, x, {1}}, kErrLengthMismatch},
          {{{1}, {1}}, r.shape == kGaussian ? kErrTooFewValues : kErrNeedTwoValues},
          {{y, x, lone}, kErrZeroValue},
          {{y, x, nan}, kErrNonFinite},
          {{y, x, infinite}, kErrNonFinite},
      };
      for (const auto& [call, code] : errors) {
        const Call failed = fit(r.shape, call);
        EXPECT_EQ(failed.status, code);
        // A failed fit must not leave numbers that could pass for a result: the fitted values are
        // emptied, and the measure and the coefficients become NaN.
        EXPECT_TRUE(failed.y.emptied() && std::isnan(failed.measure));
        EXPECT_TRUE(std::all_of(failed.coef.begin(), failed.coef.end(), qkIsNaN));
      }

      // Twenty zero weights mean the same as no weights, unlike the single nonzero weight above,
      // which is an error. The comparison is exact, so both calls have to perform the same
      // arithmetic.
      const Call plain = fit(r.shape, {y, x}), zeros = fit(r.shape, {y, x, Vector<>(20)});
      EXPECT_EQ(zeros.coef, plain.coef);
      EXPECT_EQ(zeros.measure, plain.measure);
      // What follows concerns starting guesses, which are tried here for the exponential, the
      // power and the Gaussian.
      if (r.shape == kLine || r.shape == kLogarithm) continue;
      // One value is too few for a curve with two or three coefficients. The fit warns, drops the
      // guess and begins from its own start, so the coefficients equal those of plain to the last
      // bit.
      const Call short_guess = fit(r.shape, {y, x, {}, {1}});
      EXPECT_EQ(short_guess.status, kWarnGuessLength);
      EXPECT_EQ(short_guess.coef, plain.coef);
      // A NaN within the guess also sends the fit back to its own start. The four values are more
      // than any of these curves needs.
      EXPECT_EQ(fit(r.shape, {y, x, {}, {iDNaN, 1, 1, 1}}).coef, plain.coef);
    }
  }
}

// A fit is homogeneous in y: for y·2^k the amplitude and the fitted values are those for y times 2^k, the mean square
// residual times 4^k, the mean absolute one times 2^k, and the other coefficients stay, wherever these are doubles.
// The squares of residuals of data far from 1 must not leave the doubles with them. The floor of the measure is
// absolute, and is set below every scale visited.
TEST(CurveFit, HoldsAtAnyScaleOfY) {
  // Builds a new Call from y and x alone, so a guess or a floor given by the loop below does not
  // reach the fit.
  const auto linearised = [](Shape shape, Call c) {
    return LeastSquares(shape, {.y = c.y, .x = c.x, .exp_method = kExpFitLinearised});
  };
  // Gives ExpFit_head the signature of the other criteria. The coefficients need their two
  // elements before the call, because their addresses are passed. The returned y is still the
  // input data, as this form delivers no fitted values.
  const auto deviations = [](Shape, Call c) {
    c.coef = Vector<>(2);
    c.status = ExpFit_head(c.y, c.x, c.w, &c.coef[0], &c.coef[1], &c.measure);
    return c;
  };
  const struct {
    const char* name;
    Call (*fit)(Shape, Call);
    // The power of the scale with which the measure grows: 2 for a mean square, 1 for a mean
    // absolute residual. Doubling y multiplies the first by 4 and the second by 2.
    int degree;
    bool exponential_only = false;
  } criteria[] = {{"least squares", LeastSquares, 2},
                  {"bisquare", Bisquare, 2},
                  {"least absolute", LeastAbsolute, 1},
                  {"linearised", linearised, 2, true},
                  {"with deviations", deviations, 2, true}};
  constexpr double kFloor = 1e-300;
  Random random(17);
  for (int trial = 0; trial < 3; ++trial) {
    // The rate lies between 0.025 and 0.2, so over x = 0 to 19 the exponent stays within 3.8 and
    // the exponential changes by a factor of 45 at most. The middle trial has a negative amplitude
    // and grows; the other two decay.
    const double amplitude = random.Uniform(0.5, 5) * (trial % 2 ? -1 : 1), rate = random.Uniform(0.5, 4) / 20;
    // Braced initialisers are evaluated from left to right, so the random draws have a fixed
    // order; inserting or moving one changes the curves after it. The amplitude comes first in
    // each truth, which the scaling below relies on. The straight line is absent because both its
    // coefficients scale with y.
    const struct {
      Shape shape;
      Vector<> x, truth;
    } curves[] = {
        {kExponential, Steps(20), {amplitude, trial == 1 ? rate : -rate}},
        {kPower, Steps(20, 1), {amplitude, random.Uniform(-2, 2)}},
        {kGaussian, Steps(30), {amplitude, random.Uniform(10, 20), random.Uniform(2, 6)}},
        {kLogarithm, Steps(20, 1), {amplitude, random.Uniform(0.5, 3)}},
    };
    for (const auto& c : curves) {
      // The last trial with noise of 1 %, which only an iteration that runs at that scale fits.
      const Vector<> y = Noisy(Sample(c.shape, c.truth, c.x), trial == 2 ? 0.01 * std::abs(amplitude) : 0);
      // From the curve's own start, and from a guess off the truth, from which only the iteration comes back.
      Vector<> off = Map(c.truth, [](double value) { return 0.9 * value; });
      // With the factor 0.9 already applied, the amplitude ends at 0.9 · 1.3 = 1.17 times the
      // truth, while the other coefficients are 10 % too small.
      off[0] *= 1.3;
      for (const auto& criterion : criteria) {
        for (const Vector<>& guess : {None(), off}) {
          if (criterion.exponential_only && c.shape != kExponential) continue;
          // The two exponential wrappers do not pass a guess on, so a guessed run would repeat the
          // unguessed one.
          if (guess.size() && (criterion.exponential_only || c.shape == kLogarithm)) continue;
          // The fit at the original scale, k = 0, against which the scaled ones are judged. It
          // uses the same guess and floor, so a difference can come from the scale alone.
          const Call reference = criterion.fit(c.shape, {.y = y, .x = c.x, .guess = guess, .floor = kFloor});
          ASSERT_EQ(reference.status, kOk) << criterion.name << ", " << c.shape;
          // The first two trials are free of noise, so the optimum is the curve that made the
          // data. In the third the optimum moves off the truth, and just the agreement between
          // scales is checked.
          if (trial < 2) {
            EXPECT_TRUE(AllClose(reference.coef, c.truth, 1e-6)) << criterion.name << ", " << c.shape;
          }
          // Separates the amplitude, which must follow 2^k, from the other coefficients, which
          // must not move. For a logarithm a·log(b·x) too, scaling y changes a and leaves b.
          const Vector<> lead{reference.coef[0]}, rest(&reference.coef[1], reference.coef.end());
          // The measure of an exact fit is nearly zero, so a relative comparison of measures would
          // compare rounding errors. The tolerance is taken from the size of the data instead,
          // raised to the degree of the criterion.
          const double scale = std::pow(LargestPart(y), criterion.degree);
          for (const int k : ScaleExponents()) {
            if (!ScaleFits(reference.y, k, 1e-6) || !ScaleFits(y, k, 1e-6)) continue;
            // Small noisy data within range meet absolute floors that the caller cannot lower, as that of the start
            // of the robust logarithm from the line through log x.
            if (trial == 2 && k < 0 && k > -400) continue;
            Vector<> scaled_guess = guess;
            // The guess has to describe the scaled data, so its amplitude moves with them; the
            // remaining entries are independent of the scale.
            if (guess.size()) scaled_guess[0] = std::ldexp(guess[0], k);
            const Call fit =
                criterion.fit(c.shape, {.y = TimesPowerOfTwo(y, k), .x = c.x, .guess = scaled_guess, .floor = kFloor});
            SCOPED_TRACE(testing::Message() << criterion.name << ", " << c.shape << ", trial " << trial
                                            << (guess.size() ? ", guessed" : "") << ", k = " << k);
            EXPECT_EQ(fit.status, kOk);
            EXPECT_TRUE(ScaledAgree(Vector<>{fit.coef[0]}, lead, k, 1e-6));
            EXPECT_TRUE(ScaledAgree(Vector<>(&fit.coef[1], fit.coef.end()), rest, 0, 1e-6));
            EXPECT_TRUE(ScaledAgree(fit.y, reference.y, k, 1e-6));
            const double bound = std::ldexp(scale, criterion.degree * k);
            // The measure can leave the doubles while y does not: for k = 600 a mean square grows
            // by 2^1200, beyond the largest double, just under 2^1024, and for k = -600 it
            // vanishes. The coefficients and fitted values are still checked there, the measure is
            // not.
            if (std::isnormal(bound * 1e-6) && bound < DBL_MAX / 2) {
              EXPECT_LE(std::abs(fit.measure - std::ldexp(reference.measure, criterion.degree * k)), 1e-6 * bound);
            }
          }
        }
      }
    }
  }
}

TEST(CurveFit, RefusesWhatIsOutsideTheModel) {
  // Over x = 0 to 20 an exponential with rate 0.5 is harmless, but moved to x = 2000 to 2020 its
  // amplitude becomes e^-1000, and with rate -0.5 it becomes e^1000. Doubles end near e^709, so
  // neither can be returned.
  const Vector<> x = Steps(5, 1), years = Steps(21, 2000);
  // In the scaled cases the data are representable but the amplitude at x = 0 is not: e^30 ·
  // 2^1000 is about 2^1043, and e^-100 · 2^-1000 is about 2^-1144. The logarithm raised by 1000
  // would need b = e^1000. Steps(5) begins at 0, outside the domain of the power and the
  // logarithm, and equal abscissas leave a line without a slope.
  const std::tuple<Shape, Call, ErrorCode> cases[] = {
      {kExponential, {.y = x, .x = x, .exp_method = 2}, kErrInvalidSelector},
      {kExponential, {{0, 0, 1, 0, 0}, x}, kErrTooFewPoints},
      {kExponential, {Sample(kExponential, {1, 0.5}, Steps(21)), years}, kErrNonFinite},
      {kExponential, {Sample(kExponential, {1, -0.5}, Steps(21)), years}, kErrNonFinite},
      // Amplitudes beyond the doubles at the scale of the data, of data far from 1.
      {kExponential,
       {Map(Steps(20, 100), [](double v) { return std::ldexp(std::exp(30 - 0.3 * v), 1000); }), Steps(20, 100)},
       kErrNonFinite},
      {kExponential,
       {Map(Steps(20, 100), [](double v) { return std::ldexp(std::exp(v - 100), -1000); }), Steps(20, 100)},
       kErrNonFinite},
      {kPower, {x, Steps(5)}, kErrNotPositive},
      {kLogarithm, {x, Steps(5)}, kErrLogarithmDomain},
      {kLogarithm, {.y = x, .x = x, .base = 1}, kErrNotPositive},
      {kLogarithm, {.y = x, .x = x, .base = -1}, kErrNotPositive},
      {kLogarithm, {Map(x, [](double v) { return 1000 + std::log(v); }), x}, kErrNonFinite},
      {kGaussian, {x, x, {}, {1, 1, 0}}, kErrGaussianCoefficients},
      {kGaussian, {{100, 1, 1, 1, 1}, x}, kErrGaussianCoefficients},
      {kGaussian, {x, {1, 2, iDInf, 4, 5}}, kErrNonFinite},
      {kLine, {{1, 2}, {3, 3}}, kErrSingular},
  };
  for (const auto fit : {LeastSquares, Bisquare, LeastAbsolute}) {
    // The expected code does not depend on the criterion: a model that cannot describe the data is
    // refused before it matters how residuals are judged.
    for (const auto& [shape, call, code] : cases) EXPECT_EQ(fit(shape, call).status, code) << call.y;
  }
}

TEST(CurveFit, AllocatesNothingWithinAnIteration) {
  for (const auto fit : {LeastSquares, Bisquare, LeastAbsolute}) {
    for (const Reference& r : References()) {
      // Counts the allocations of one whole call, including those for its arguments. That share is
      // the same for both limits, so 30 permitted iterations may cost no more than one; a buffer
      // created inside the loop would make the counts differ. The tight tolerance keeps the fits
      // from stopping early.
      const auto allocations = [&](int32_t limit) {
        const int64_t before = AllocationCount();
        fit(r.shape, {.y = r.with_outliers(), .x = r.x(), .iterations = limit, .tolerance = 1e-12});
        return AllocationCount() - before;
      };
      EXPECT_EQ(allocations(30), allocations(1));
    }
  }
}

TEST(ExpFit, LinearisedIsALineThroughTheLogarithms) {
  double a, b, mse;
  for (const double size : {-3.0, 1e-200, 1e200}) {
    const Vector<> y = Sample(kExponential, {size, -0.5}, Steps(8));
    // One value has the opposite sign, yet the exact curve must still be found. So the logarithm
    // has to be that of the magnitude, and a single stray sign must not decide the sign of the
    // amplitude.
    y[5] = -y[5];
    EXPECT_EQ(ExpFitCoef_head(y, Steps(8), &a, &b), kOk);
    EXPECT_TRUE(AllClose({a, b}, {size, -0.5}, 1e-12));
  }
  // With σ = y the logarithms 0, 2 and 1 have equal weights.
  const Vector<> y{1, std::exp(2), std::exp(1)};
  // A deviation σ of y is σ/|y| in its logarithm, here 1 for each point. The line through 0, 2, 1
  // at x = 0, 1, 2 has mean 1 and slope (1 - 0)/2 = 0.5, hence log a = 1 - 0.5 = 0.5.
  EXPECT_EQ(ExpFit_head(Vector<>(y), Steps(3), y, &a, &b, &mse), kOk);
  EXPECT_TRUE(AllClose({std::log(a), b}, {0.5, 0.5}, 1e-14));
}

TEST(ExpFit, CountsItsSteps) {
  // From b = 0 the first step is the least-squares line 1 + x.
  Call call{.y = {1, 2, 3}, .x = Steps(3), .guess = {2, 0}, .iterations = 0};
  Call fit = LeastSquares(kExponential, call);
  // A limit of 0 still permits one step; a negative limit, below, permits none.
  EXPECT_EQ(fit.iterations, 1);
  // At a = 2, b = 0 the linearised model is a + 2·b·x. Matching it to 1 + x gives a = 1 and b =
  // 0.5.
  EXPECT_TRUE(AllClose(fit.coef, {1, 0.5}, 1e-14));
  call.iterations = -1;
  fit = LeastSquares(kExponential, call);
  EXPECT_EQ(fit.iterations, 0);
  // Without a step the guess comes back unchanged, which makes -1 the way to look at a starting
  // point.
  EXPECT_EQ(fit.coef, call.guess);
  call.exp_method = kExpFitLinearised;
  // The linearised method does not iterate and reports -1, distinct from an iteration that took 0
  // steps.
  EXPECT_EQ(LeastSquares(kExponential, call).iterations, -1);
}

// The guess is far too small and decays far too fast: at x = 2 it gives 0.01·e^-4, about 0.0002,
// where the data are about 2.2. The curve hardly responds to its rate there, so an unchecked step
// can land anywhere.
TEST(ExpFit, RecoversFromStepsThatGoAstray) {
  const Vector<> x = Steps(20), truth{3, -0.15};
  EXPECT_TRUE(
      AllClose(LeastSquares(kExponential, {Sample(kExponential, truth, x), x, {}, {0.01, -2}}).coef, truth, 1e-5));
}

TEST(PowerFit, LeavesAStartThatExplainsNothing) {
  const Vector<> x = Steps(30, 1);
  // From x = 4 on the curve, 10/64 = 0.16 and falling, lies below the noise of 0.2, so the first
  // few points carry the information. The value at x = 26 is then pushed down by 5, where the
  // curve itself is below 0.001.
  Vector<> y = Noisy(Sample(kPower, {10, -3}, x), 0.2);
  y[25] -= 5;
  EXPECT_TRUE(AllClose(LeastSquares(kPower, {y, x}).coef, {10.00728, -2.94270}, 1e-3));  // SciPy's optimum.
}

TEST(LogFit, BasesAndNegativeAbscissas) {
  // The abscissas run from -6 to -1, and b = -3 makes b·x positive throughout, from 18 down to 3.
  const Vector<> x = Steps(6, -6), y = Map(x, [](double v) { return 2 * std::log(-3 * v); });
  EXPECT_TRUE(AllClose(LeastSquares(kLogarithm, {.y = y, .x = x, .base = QUERN_NATURAL_BASE}).coef, {2, -3}, 1e-14));
  // Changing the base rescales a and not b: 2·ln u equals 2·ln 2 · log2 u.
  EXPECT_TRUE(AllClose(LeastSquares(kLogarithm, {.y = y, .x = x, .base = 2}).coef, {2 * std::log(2), -3}, 1e-14));
  // Flat data give a = 0, for which b has no influence. The result is pinned to -1, whose sign
  // keeps b·x positive for these negative abscissas.
  EXPECT_EQ(LeastSquares(kLogarithm, {{4, 4}, {-1, -2}}).coef, (Vector<>{0, -1}));
}

TEST(GaussianPeakFit, ConvergesAtEveryScale) {
  const Vector<> x = Steps(11), truth{1000, 4.4, 1.3}, y = Sample(kGaussian, truth, x);
  EXPECT_TRUE(AllClose(LeastSquares(kGaussian, {y, x}).coef, truth, 1e-8));
  // The sign of a width does not change the curve, so a guess of -1 must still lead to the
  // positive width 1.3.
  EXPECT_TRUE(AllClose(LeastSquares(kGaussian, {y, x, {}, {500, 4, -1}}).coef, truth, 1e-8));

  Random random;
  for (int trial = 0; trial < 50; ++trial) {
    // The unit of x spans eight decades and the origin lies up to many grid widths away, so limits
    // or steps in absolute units of x would fail in some trials.
    const double unit = std::pow(10, random.Uniform(-4, 4)), origin = 1000 * random.Uniform();
    const Vector<> at = Sample(kLine, {unit, unit * origin}, Steps(30));
    // The centre falls between steps 8 and 22 of a grid of 30 and the width between 1 and 6 steps,
    // so the summit is inside the data. Heights cover ten decades, with alternating sign.
    const Vector<> peak{std::pow(10, random.Uniform(-2, 8)) * (trial % 2 ? 1 : -1),
                        unit * (origin + random.Uniform(8, 22)), unit * random.Uniform(1, 6)};
    const Vector<> exact = Sample(kGaussian, peak, at), noisy = Noisy(exact, 0.02 * peak[0]);
    // The curve behind the data is itself a candidate, so a least-squares optimum cannot have a
    // larger mean square than it has. This needs no reference optimum for the random data.
    EXPECT_LE(LeastSquares(kGaussian, {noisy, at}).measure, MeanPower(noisy, exact, {}, 2));
  }
}

TEST(GaussianPeakFit, NarrowPeakPlateauAndIgnoredSpike) {
  const Vector<> x{3, 0, 2, 1.2, 3.5, 2.1}, narrow{-7, 2.05, 0.3};
  Vector<> y = Sample(kGaussian, narrow, x);
  // Far larger than the peak of -7, this value would be taken for the summit if its weight of 0
  // were not respected when the start is chosen. The abscissas are also out of order.
  y[5] = -100;
  const Call fit = LeastSquares(kGaussian, {y, x, {1, 1, 1, 1, 1, 0}});
  EXPECT_TRUE(AllClose(fit.coef, narrow, 1e-13));
  // For exact samples the start is already the solution, so no step is taken.
  EXPECT_EQ(fit.iterations, 0);

  // The limit of -1 exposes the start itself. For a flat top of three equal values the centre is
  // their middle, 2, and the amplitude lies above the plateau.
  const Call start = LeastSquares(kGaussian, {.y = {0, 5, 5, 5, 0}, .x = Steps(5), .iterations = -1});
  EXPECT_TRUE(AllClose(start.coef, {6, 2, std::sqrt(2)}, 1e-15));
}

// Only the summit reaches a tenth of itself. The Gaussian through it and its neighbours is exact for exact samples, and
// for noisy ones a start.
TEST(GaussianPeakFit, StepsOnFromTheGaussianThroughThreePoints) {
  const Vector<> x = Steps(11), y = Noisy(Sample(kGaussian, {10, 5.2, 0.35}, x), 0.05);
  const Call fit = LeastSquares(kGaussian, {.y = y, .x = x, .tolerance = 1e-12});
  EXPECT_TRUE(AllClose(fit.coef, {10.51558721, 5.218785974, 0.3341757063}, 1e-8));  // SciPy's optimum.
  // Without this the test could pass on the start alone; noisy samples have to be refined by
  // iteration.
  EXPECT_GT(fit.iterations, 0);
}

// Confidence and prediction bands of each curve are computed at the stored optimum, not at a fresh
// fit, so that errors of the iteration do not enter the comparison with the stored half-widths.
TEST(Bands, AgreeWithTheLinearisedModel) {
  for (const Reference& r : References()) {
    SCOPED_TRACE(r.shape);
    const Vector<> y = r.y(), x = r.x(), w = r.w(), &c = r.least_squares, half(c.size());
    Vector<> up, down, up_coef, down_coef, new_up, new_down;
    double* const h = half.data();
    switch (r.shape) {
      case kLine:
        ConfBndLinear_head(y, x, w, up, down, up_coef, down_coef, h, h + 1, c[0], c[1], 0.95);
        PredBndLinear_head(y, x, w, new_up, new_down, c[0], c[1], 0.95);
        break;
      case kExponential:
        ConfBndExp_head(y, x, w, up, down, up_coef, down_coef, h, h + 1, c[0], c[1], 0.95);
        PredBndExp_head(y, x, w, new_up, new_down, c[0], c[1], 0.95);
        break;
      case kPower:
        ConfBndPower_head(y, x, w, up, down, up_coef, down_coef, h, h + 1, c[0], c[1], 0.95);
        PredBndPower_head(y, x, w, new_up, new_down, c[0], c[1], 0.95);
        break;
      case kGaussian:
        ConfBndGauss_head(y, x, w, up, down, up_coef, down_coef, h, h + 1, h + 2, c[0], c[1], c[2], 0.95);
        PredBndGauss_head(y, x, w, new_up, new_down, c[0], c[1], c[2], 0.95);
        break;
      case kLogarithm:
        ConfBndLog_head(y, x, w, up, down, up_coef, down_coef, h, h + 1, 10, c[0], c[1], 0.95);
        PredBndLog_head(y, x, w, new_up, new_down, 10, c[0], c[1], 0.95);
    }
    // The statuses of the calls above are not examined, so this stops a failed one before element
    // 4 is read.
    ASSERT_TRUE(up.size() == 20 && new_up.size() == 20);
    // The bands hold absolute ordinates. Subtracting the curve at one sample turns them into
    // half-widths, checked above and below for symmetry.
    const double f = Sample(r.shape, c, x)[4];
    EXPECT_TRUE(AllClose(half, r.half_widths, 1e-4));
    EXPECT_TRUE(AllClose({up[4] - f, f - down[4], new_up[4] - f, f - new_down[4]},
                         {r.confidence, r.confidence, r.prediction, r.prediction}, 1e-4));
    // The coefficient bounds are c ± h. This relates outputs of the same call, so it can be far
    // stricter than the comparison with the stored values.
    EXPECT_TRUE(AllClose({up_coef[1] - c[1], c[0] - down_coef[0]}, {h[1], h[0]}, 1e-12));
  }
}

TEST(Bands, DoNotDependOnOriginOrUnit) {
  // Indexing with a Shape relies on References() listing the curves in the order of the
  // enumeration.
  const Reference line = References()[kLine], decay = References()[kExponential];
  const double slope = line.least_squares[0];
  // Moving x by 1e5 turns the intercept into b - 1e5·slope and leaves the slope. The polynomial
  // form takes the constant term first, so halves[1] belongs to the slope, which is entry 0 of the
  // line.
  const Vector<> far = Steps(20, 1e5 + 1), coef{line.least_squares[1] - 1e5 * slope, slope};
  Vector<> up, down, up_coef, down_coef, halves, w = line.w();
  ASSERT_EQ(ConfBndPoly_head(line.y(), far, w, coef, up, down, up_coef, down_coef, halves, 0.95), kOk);
  EXPECT_TRUE(AllClose({halves[1], (up[4] - down[4]) / 2}, {line.half_widths[0], line.confidence}, 1e-4));
  ASSERT_EQ(PredBndPoly_head(line.y(), far, w, coef, up, down, 0.95), kOk);
  EXPECT_TRUE(Close((up[4] - down[4]) / 2, line.prediction, 1e-4));

  // With y in a unit 1e-12 times as large, the half-width of the amplitude shrinks by that factor
  // and that of the rate stays. The call writes into halves, which has two elements from the
  // polynomial call above.
  ConfBndExp_head(Sample(kLine, {1e-12, 0}, decay.y()), decay.x(), w, up, down, up_coef, down_coef, &halves[0],
                  &halves[1], 1e-12 * decay.least_squares[0], decay.least_squares[1], 0.95);
  EXPECT_TRUE(AllClose(halves, {1e-12 * decay.half_widths[0], decay.half_widths[1]}, 1e-4));

  // Changed last, because the calls above need the full weights. A point of weight 0 has an
  // unbounded variance, so its prediction band is infinite while the call still succeeds.
  w[2] = 0;
  ASSERT_EQ(PredBndPoly_head(line.y(), far, w, coef, up, down, 0.95), kOk);
  EXPECT_TRUE(up[2] == iDInf && down[2] == -iDInf);
}

TEST(Bands, Errors) {
  const Vector<> x = Steps(4, 1), three = Steps(3), two = Steps(2);
  // Created with one element each, so that finding them emptied shows that the failing call did
  // it.
  Vector<> up(1), down(1), up_coef(1), down_coef(1);
  double h[3] = {1, 1, 1};
  EXPECT_EQ(ConfBndGauss_head(x, x, None(), up, down, up_coef, down_coef, h, h + 1, h + 2, 1, 1, 0, 0.9),
            kErrGaussianCoefficients);
  EXPECT_TRUE(up.emptied() && down.emptied() && up_coef.emptied() && down_coef.emptied());
  // On failure the half-widths are set to 0, not to NaN as the coefficients of a failed fit are.
  EXPECT_EQ(Vector<>(h, h + 3), Vector<>(3));

  // The same zero width gives a different code from that of the confidence band.
  EXPECT_EQ(PredBndGauss_head(x, x, None(), up, down, 1, 1, 0, 0.9), kErrNonFinite);
  // Lengths 3 and 4 also disagree, so this pins the order of the checks: the number of values
  // comes before the lengths. The call with base 0 below likewise reports the base and not its
  // unequal lengths.
  EXPECT_EQ(PredBndGauss_head(three, x, None(), up, down, 1, 1, 1, 0.9), kErrNeedFourValues);
  EXPECT_EQ(PredBndExp_head(two, two, None(), up, down, 1, 1, 0.9), kErrTooFewValues);
  EXPECT_EQ(PredBndExp_head(x, x, two, up, down, 1, 1, 0.9), kErrLengthMismatch);
  EXPECT_EQ(PredBndLinear_head(x, x, None(), up, down, 1, iDInf, 0.9), kErrNonFinite);
  EXPECT_EQ(PredBndLog_head(x, two, None(), up, down, 0, 1, 1, 0.9), kErrNotPositive);
  EXPECT_EQ(PredBndPower_head(three, three, None(), up, down, 1, 1, 0.9), kErrNotPositive);
  // Four coefficients for four points leave no degree of freedom to estimate the scatter.
  EXPECT_EQ(PredBndPoly_head(x, x, None(), x, up, down, 0.9), kErrTooFewPoints);
  EXPECT_EQ(PredBndPoly_head(x, x, None(), None(), up, down, 0.9), kErrEmptyInput);
  // The level must lie strictly between 0 and 1, and a NaN has to be refused as well, although it
  // compares false with both limits.
  for (const double level : {0.0, 1.0, iDNaN})
    EXPECT_EQ(PredBndLinear_head(x, x, None(), up, down, 1, 0, level), kErrProbability);
}

}  // namespace
}  // namespace quern::test
