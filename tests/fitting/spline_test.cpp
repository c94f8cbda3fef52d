/*
 * Tests cubic splines, polynomial and rational interpolation at a point, the smoothing spline and
 * the B-spline fit. Small wrappers call the library and gather status and results in a struct, so
 * that each case is one expression. Spline values take two steps: SecondDerivatives fills y2, and
 * SplineAt evaluates with the same y, x and y2. Expected values come from closed forms, from small
 * systems solved by hand or from stored high-precision results.
 */
#include "samples.h"

namespace quern::test {
namespace {

const double kNatural = QUERN_NATURAL_END;

ErrorCode SecondDerivatives(const Vector<>& y, const Vector<>& x, double first, double last, const Vector<>& y2) {
  ErrorCode status;
  // The call itself returns kOk even for rejected input; the verdict arrives through status. y2 is
  // an output despite its const, and callers read it afterwards.
  EXPECT_EQ(Spline_head(y, x, &first, &last, y2, &status), kOk);
  return status;
}

struct Value {
  ErrorCode status;
  double y, dy;
};

// The vectors are taken as handles so that a test can pass nullptr for one of them.
Value SplineAt(RealVector y, RealVector x, RealVector y2, double x0) {
  Value v{};
  EXPECT_EQ(SpInterp_head(&y, &x, &y2, &x0, &v.y, &v.status), kOk);
  return v;
}

Value Interpolate(decltype(PolyInterp_head) method, const Vector<>& y, const Vector<>& x, double x0) {
  Value v{};
  EXPECT_EQ(method(y, x, &x0, &v.y, &v.dy, &v.status), kOk);
  return v;
}

TEST(Spline, ReproducesACubicFromItsEndSlopes) {
  const auto cubic = [](double x) { return x * x * x - 2 * x * x + 3; };
  const auto slope = [](double x) { return 3 * x * x - 4 * x; };
  // The points may rise, fall or be out of order, and two are enough when both end slopes are
  // given. A cubic is its own spline, so y2 must be 6x - 4 at each point, and -2 and 5, outside
  // all the sets, must continue the same cubic.
  for (const Vector<>& x : {Vector<>{-1, 0.5, 1, 2.25, 4}, {4, 2.25, 1, 0.5, -1}, {0, 2, 1, 4}, {1, 3}}) {
    SCOPED_TRACE(x);
    const Vector<> y = Map(x, cubic), y2;
    ASSERT_EQ(SecondDerivatives(y, x, slope(x[0]), slope(x[x.size() - 1]), y2), kOk);
    EXPECT_TRUE(AllNear(y2, Map(x, [](double v) { return 6 * v - 4; }), 1e-13));
    for (const double x0 : {-2.0, 0.7, 3.0, 5.0}) EXPECT_NEAR(SplineAt(y, x, y2, x0).y, cubic(x0), 1e-12);
  }
}

TEST(Spline, NaturalEndsAndTheChoiceOfInterval) {
  const Vector<> y{0, 1, 0, 1}, y2;
  for (const double direction : {1, -1}) {
    const Vector<> x{0, direction, 2 * direction, 3 * direction};
    // An infinite slope asks for a natural end just as kNatural does. With unit steps the inner
    // equations are 4a + b = -12 and a + 4b = 12, which give -4 and 4. Mirroring x leaves second
    // derivatives unchanged.
    ASSERT_EQ(SecondDerivatives(y, x, kNatural, iDInf, y2), kOk);
    EXPECT_TRUE(AllNear(y2, {0, -4, 4, 0}, 1e-14));
    // Beyond the ends the outermost cubic goes on: at 4 it gives 2, where the tangent at 3 would
    // give about 2.67.
    const double cases[][2] = {{-1, -1}, {0, 0}, {0.5, 0.75}, {1, 1}, {1.5, 0.5}, {2.5, 0.25}, {3, 1}, {4, 2}};
    for (const auto& [x0, y0] : cases) EXPECT_NEAR(SplineAt(y, x, y2, direction * x0).y, y0, 1e-14) << x0;
  }
  // A slope of 9.9e29 is still taken as a slope and not as a natural end. With zero curvature at
  // the far end, 2·y2[0] = 6·(0 - slope), hence -3 times the slope.
  ASSERT_EQ(SecondDerivatives({0, 0}, {0, 1}, 9.9e29, kNatural, y2), kOk);
  EXPECT_TRUE(AllClose(y2, {-3 * 9.9e29, 0}, 1e-15));
}

// For these orders of x the conditions on the second derivatives are singular, exactly or but for the rounding of x.
TEST(Spline, UnsortedPointsWithoutASpline) {
  // The steps 2, -1, 2 give the elimination pivots 4, 1, 1 and 0. The other two sets have the same
  // steps scaled by 0.1 and 0.3, where rounding can leave a tiny last pivot instead. The status
  // stays kOk in all three, so NaN is the sign that no spline exists.
  for (const Vector<>& x : {Vector<>{0, 2, 1, 3}, {0, 0.2, 0.1, 0.3}, {0.1, 0.7, 0.4, 1}}) {
    const Vector<> y2;
    ASSERT_EQ(SecondDerivatives({1, -1, 2, 0.5}, x, 0.1, -0.2, y2), kOk);
    EXPECT_TRUE(std::all_of(y2.begin(), y2.end(), [](double v) { return std::isnan(v); })) << x << ": " << y2;
  }
}

TEST(Spline, Errors) {
  // In the last case the equal values are not neighbours, so comparing adjacent points would miss
  // them.
  const std::pair<Vector<>, ErrorCode> cases[] = {{{}, kErrEmptyInput},
                                                  {{1}, kErrNeedTwoValues},
                                                  {{1, 1}, kErrEqualAbscissas},
                                                  {{0, 1, 1, 2}, kErrEqualAbscissas},
                                                  {{0, 1, 2, 1}, kErrEqualAbscissas}};
  for (const auto& [x, code] : cases) {
    // y2 starts with three elements, so finding it emptied shows that the failed call cleared it.
    const Vector<> y2(3);
    EXPECT_EQ(SecondDerivatives(Steps(x.size()), x, 0, 0, y2), code) << x;
    EXPECT_TRUE(y2.emptied());
  }
  const Vector<> one{1}, two{1, 2};
  EXPECT_EQ(SecondDerivatives(one, two, 0, 0, None()), kErrLengthMismatch);
  EXPECT_EQ(SplineAt(two, two, one, 0).status, kErrLengthMismatch);
  EXPECT_EQ(SplineAt(one, one, one, 0).status, kErrEqualAbscissas);
  const Value missing = SplineAt(two, two, nullptr, 0);
  EXPECT_EQ(missing.status, kErrEmptyInput);
  EXPECT_TRUE(std::isnan(missing.y));
}

TEST(PolyInterp, ValueAndLastCorrection) {
  const Vector<> x{0, 3, 1, 2, 5}, y = Map(x, [](double v) { return v * v * v * v - v; });
  // Without one point, a monic quartic is missed by the product of the distances to the others.
  const double cases[][2] = {{-1, 5}, {1.5, 5}, {2.75, 5}, {4.5, 0}};
  for (const auto& [x0, left_out] : cases) {
    double product = 1;
    for (const double node : x) product *= node == left_out ? 1 : x0 - node;
    const Value v = Interpolate(PolyInterp_head, y, x, x0);
    EXPECT_NEAR(v.y, x0 * x0 * x0 * x0 - x0, 1e-12);
    EXPECT_NEAR(v.dy, product, 1e-12);
  }
}

TEST(RatInterp, ReproducesRationalFunctionsOfAnySize) {
  // The second and third have a zero at a point, and the last comes within rounding of one.
  double (*const functions[])(double) = {
      [](double x) { return 1 / (1 + x * x); }, [](double x) { return (x - 2) / (1 + x * x); },
      [](double x) { return (x - 1) * (x - 3) / (2 + x); }, [](double x) { return x - 2 + 1e-16; }};
  for (const auto f : functions) {
    for (const int32_t n : {5, 6}) {
      // The tolerance is relative, so nothing in the method may depend on the absolute size of the
      // data. With five points, 4.9 also tests extrapolation.
      for (const double scale : {1e-12, 1.0, 1e5}) {
        const Vector<> x = Steps(n), y = Map(x, [&](double v) { return scale * f(v); });
        for (const double x0 : {0.5, 2.3, 4.9}) {
          EXPECT_TRUE(Close(Interpolate(RatInterp_head, y, x, x0).y, scale * f(x0), 1e-8)) << y << " at " << x0;
        }
      }
    }
  }
}

TEST(RatInterp, EqualNeighboursOfAnySize) {
  const auto f = [](double x) { return (3 + x * x) / (1 + x * x); };
  // f is even and the points are -1.5, -0.5, 0.5, 1.5 and 2.5, so the neighbours at -0.5 and 0.5
  // share the value 2.6 and their difference is zero.
  const Vector<> x = Steps(5, -1.5);
  for (const double scale : {1.0, 1e5, 1e12}) {
    const Vector<> y = Map(x, [&](double v) { return scale * f(v); });
    EXPECT_TRUE(Close(Interpolate(RatInterp_head, y, x, 0.2).y, scale * f(0.2), 1e-13));
    EXPECT_TRUE(Close(Interpolate(RatInterp_head, {scale, scale, scale, scale}, Steps(4), 0.2).y, scale, 1e-15));
  }
}

TEST(RatInterp, EstimateIsTheGainFromTheLastPoint) {
  for (const Vector<>& y : {Vector<>{1, 3, 2, 5, 4.5}, {1, 3, 0, 5, 4.5}}) {
    for (const int32_t first : {0, 1}) {
      const double x0 = first ? 3.8 : 1.4;
      const Value all = Interpolate(RatInterp_head, y, Steps(5), x0);
      // Near the start the last point is the one left out, and near the end the first, so x0
      // changes along with the slice. The second y has a zero at a point.
      const Value fewer = Interpolate(RatInterp_head, Slice(y, first, first + 4), Steps(4, first), x0);
      EXPECT_NEAR(all.dy, all.y - fewer.y, 1e-12);
    }
  }
}

TEST(PointInterpolation, SpecialCasesAndErrors) {
  const auto expect = [](Value v, ErrorCode status, double y = iDNaN, double dy = iDNaN) {
    EXPECT_EQ(v.status, status);
    // On an error both results must be NaN, the default here; Distance has to count two NaNs as
    // equal for this to pass.
    EXPECT_EQ(Distance(v.y, y) + Distance(v.dy, dy), 0) << v.y << ", " << v.dy;
  };
  for (const auto method : {PolyInterp_head, RatInterp_head}) {
    expect(Interpolate(method, {7}, {1}, 3), kOk, 7, 0);
    expect(Interpolate(method, {0, 0, 0}, {1, 2, 4}, 3), kOk, 0, 0);
    expect(Interpolate(method, {1, 2, 3}, {1, 2, 1}, 3), kErrEqualAbscissas);
    expect(Interpolate(method, {1, 2}, {1}, 3), kErrLengthMismatch);
    expect(Interpolate(method, {}, {}, 3), kErrEmptyInput);
  }
  // x0 falls on a point, so the first match, 6, is returned with no correction, although the
  // abscissa 2 occurs twice.
  expect(Interpolate(RatInterp_head, {5, 6, 7}, {1, 2, 2}, 2), kOk, 6, 0);
  // Through two points the rational function is 1 / (a + bx). Here that is 1e8 / (1 - x / 2), with
  // its pole at 2; the next case is x / (2 - x).
  expect(Interpolate(RatInterp_head, {1e8, 2e8}, {0, 1}, 2), kErrPole);
  expect(Interpolate(RatInterp_head, {0, 1, -3}, {0, 1, 3}, 2), kErrPole);
  // Poles that rounding, or the disturbance of the data, leaves a little short of infinite.
  expect(Interpolate(RatInterp_head, {0, -1, 2, 1.5}, {0, 0.5, 2, 3}, 1), kErrPole);           // x/(x − 1)
  expect(Interpolate(RatInterp_head, {-1, -2, 2, 1, 0.5}, {0, 0.5, 1.5, 2, 3}, 1), kErrPole);  // 1/(x − 1)
  expect(Interpolate(RatInterp_head, {-0.5, -1, 1, 0.5}, {-2, -1, 1, 2}, 0), kErrPole);        // 1/x
}

struct Smoothed {
  ErrorCode status;
  Vector<> y;
  double criterion;
};

Smoothed Smooth(const Vector<>& y, const Vector<>& x, double p, const Vector<>& w = {}, const Vector<>& lambda = {}) {
  // The fit overwrites y in place. The criterion starts at -1, which shows whether the call has
  // set it.
  Smoothed s{kOk, y, -1};
  s.status = CubicSplineFit_head(s.y, x, w, lambda, &s.criterion, p);
  return s;
}

// The expected values solve the five-diagonal system for the second derivatives in 90 digits.
TEST(CubicSplineFit, WeightedValuesAndCriterion) {
  const Vector<> x{0, 0.5, 1.5, 2, 3.5, 4, 6}, y{1, 2.5, 2, 4, 3, 5.5, 4};
  const Vector<> w{1, 2, -0.5, 1, 3, 1, 2}, lambda{1, 0.5, -2, 1, 4, 1};
  const auto expect = [](const Smoothed& s, const Vector<>& values, double criterion) {
    ASSERT_EQ(s.status, kOk);
    EXPECT_TRUE(AllNear(s.y, values, 1e-11));
    EXPECT_NEAR(s.criterion, criterion, 1e-11);
  };
  expect(
      Smooth(y, x, 0.6, w, lambda),
      {1.55387735145, 2.160717009923, 2.952097958702, 3.182665293261, 3.638390551084, 3.874019034445, 4.088391834198},
      3.333662000883);
  // A p outside 0 to 1, or NaN, makes the fit choose its own p, so all three give the same curve.
  for (const double p : {-1.0, 2.0, iDNaN}) {
    expect(
        Smooth(y, x, p, w, lambda),
        {1.25917266328, 2.293965450174, 3.090403944229, 3.279554255402, 3.465670747987, 4.323593781188, 4.053767091853},
        4.456761051264);
  }
  expect(Smooth({1, 2.5, 2}, {0, 0.5, 1.5}, 0.6, {1, 2, -0.5}, {1, 0.5}),
         {1.595744680851, 2.053191489362, 2.595744680851}, 0.619616719481);
  // At p = 0 the result is the weighted least-squares line, and weights count by magnitude: 4·3 /
  // (1 + 4 + 1) = 2, where a signed -4 would give 6. A straight line has no roughness, so the
  // criterion is 0.
  expect(Smooth({0, 3, 0}, {0, 1, 2}, 0, {1, -4, 1}), {2, 2, 2}, 0);
  // An infinite weight pins the curve to its point.
  EXPECT_NEAR(Smooth({0, 3, 0}, {0, 1, 2}, 0.5, {1, iDInf, 1}).y[1], 3, 1e-14);
}

TEST(CubicSplineFit, HeavySmoothingOfManyClosePointsTendsToTheLine) {
  const int32_t n = 20000;
  Random random;
  Vector<> x = random.Values(n);
  // Smoothing with p below 1 requires rising x.
  std::sort(x.begin(), x.end());
  const Vector<> y = Noisy(Map(x, [](double v) { return std::exp(v); }), 0.1), line = y;
  double slope, intercept, mse;
  // LinFit_head writes the fitted values over line, which starts as a copy of y; these are what
  // the smoothing must approach.
  ASSERT_EQ(LinFit_head(line, x, None(), &slope, &intercept, &mse), kOk);
  for (const double p : {0.0, 1e-16, 1e-200}) EXPECT_TRUE(AllNear(Smooth(y, x, p).y, line, 1e-10)) << p;
}

TEST(CubicSplineFit, CasesThatLeaveTheDataAlone) {
  const Vector<> y{1, 4, 2, 8, 5, 7, 3};
  const Vector<> fine = Map(Steps(7), [](double i) { return 1e-6 * i; }), falling = Map(fine, std::negate<>());
  // With points 1e-6 apart, the p that the fit chooses leaves the data as they are. At p = 1
  // falling x are accepted as well, though equal ones are still an error.
  for (const Smoothed& s : {Smooth(y, fine, -1), Smooth(y, falling, 1, Vector<>(7))}) {
    EXPECT_EQ(s.status, kOk);
    EXPECT_EQ(s.y, y);
    EXPECT_EQ(s.criterion, 0);
  }
  // Two points are returned as they are, even with equal abscissas.
  EXPECT_EQ(Smooth({1, 2}, {3, 3}, 0.5).y, (Vector<>{1, 2}));
}

TEST(CubicSplineFit, Errors) {
  // v serves as y, x and weights in turn. As lambda it is one too long, since there is one lambda
  // for each interval between points.
  const Vector<> v{1, 2, 3};
  const std::pair<Smoothed, ErrorCode> cases[] = {
      {Smooth(v, {1, 2}, 0.5), kErrLengthMismatch},    {Smooth(v, v, 0.5, {1, 1}), kErrLengthMismatch},
      {Smooth(v, v, 0.5, v, v), kErrLengthMismatch},   {Smooth({1}, {1}, 0.5), kErrNeedTwoValues},
      {Smooth(v, {3, 2, 1}, 0.5), kErrEqualAbscissas}, {Smooth(v, {1, 2, 2}, 1), kErrEqualAbscissas},
      {Smooth(v, v, 0.5, {1, 1, 0}), kErrZeroValue},   {Smooth(v, v, 0.5, v, {1, 0}), kErrZeroValue}};
  for (const auto& [s, code] : cases) {
    EXPECT_EQ(s.status, code);
    EXPECT_TRUE(s.y.emptied() && std::isnan(s.criterion));
  }
}

struct FittedCurve {
  ErrorCode status;
  Matrix<> points, control;
  double mse;
};

FittedCurve FitCurve(const Matrix<>& points, int32_t degree, int32_t num_control, int32_t method = kParametersUniform,
                     const Vector<>& w = {}, const Vector<>& t = {}) {
  // The control matrix starts nonempty and mse at -1, so a test can tell results that were cleared
  // from results that were never touched.
  FittedCurve c{kOk, points, Matrix<>(1, 1), -1};
  c.status = BSplineFit_head(c.points, w, t, degree, num_control, method, c.control, &c.mse);
  return c;
}

// The expected values come from SciPy's B-splines and a dense least-squares solver.
TEST(BSplineFit, EachChoiceOfParameters) {
  const Matrix<> points{{0, 0}, {1, 2}, {1.5, 2.5}, {4, 3}, {5, 1}, {5.5, 0}, {8, -1}, {9, 2}};
  const Vector<> w{1, 2, -1, 0.5, 1, 3, 1, 2};
  // Rows are indexed by the method's value and hold the two coordinates of the middle control
  // point, then the error.
  const double expected[][3] = {{3.4897559726, 3.5059036873, 0.3517497919},
                                {3.3099126494, 4.1514970073, 0.0972045182},
                                {3.4714952616, 3.9511910025, 0.1827376857}};
  for (const int32_t method : {kParametersUniform, kParametersChordLength, kParametersCentripetal}) {
    const FittedCurve c = FitCurve(points, 2, 5, method, w);
    ASSERT_EQ(c.status, kOk);
    ASSERT_EQ(c.control.dims(), (std::array{5, 2}));
    EXPECT_TRUE(
        AllNear(Vector<>{c.control(2, 0), c.control(2, 1), c.mse}, {expected[method], expected[method] + 3}, 1e-9));
  }
}

TEST(BSplineFit, ReproducesACubicOverAnyRangeOfParameters) {
  const int32_t n = 3000;
  // The parameters run from 25 to 3004², unevenly spaced, and both coordinates are polynomials in
  // them of degree 3 or less, so the fit must return the points themselves.
  const Vector<> t = Map(Steps(n, 5), [](double i) { return i * i; });
  Matrix<> points(n, 2);
  for (int32_t i = 0; i < n; ++i) {
    points(i, 0) = std::pow(t[i] / 1e7, 3);
    points(i, 1) = 1 - t[i] / 1e7;
  }
  // Times 2^-1070 the parameters are subnormal but still exact, as they are whole multiples of
  // that unit. A common factor must not change the curve, so the fit may use them in ratios but
  // not take, say, their reciprocals.
  for (const double unit : {1.0, 0x1p-1070}) {
    for (const int32_t num_control : {4, 700}) {
      const Vector<> parameters = Map(t, [unit](double v) { return unit * v; });
      EXPECT_TRUE(AllNear(FitCurve(points, 3, num_control, kParametersUniform, {}, parameters).points, points, 1e-13));
    }
  }
}

TEST(BSplineFit, ErrorIsNotLostInAnOffset) {
  // By symmetry the best line is level at the mean, 0.25 above 1e8. The residuals -0.25, 0.5 and
  // -0.25 give 0.375 / 3 = 0.125.
  const FittedCurve c = FitCurve({{1e8}, {1e8 + 0.75}, {1e8}}, 1, 2);
  EXPECT_TRUE(AllNear(c.points, {{1e8 + 0.25}, {1e8 + 0.25}, {1e8 + 0.25}}, 1e-7));
  EXPECT_NEAR(c.mse, 0.125, 1e-7);  // The fitted values are multiples of 1.5e-8.
}

TEST(BSplineFit, Errors) {
  const Matrix<> p{{1}, {2}, {4}};
  // A bad method is rejected even when parameters are given and it is not needed. Parameters must
  // not fall, yet equal ones pass that check and fail later, as {5, 5, 5} does in the solver.
  // Coinciding points have no chord length to divide by, hence the non-finite error.
  const std::pair<FittedCurve, ErrorCode> cases[] = {
      {FitCurve(p, 1, 2, 0, {1, 1}), kErrLengthMismatch},
      {FitCurve(p, 1, 2, 0, {}, {1, 2}), kErrLengthMismatch},
      {FitCurve(p, 0, 2), kErrOrderTooLow},
      {FitCurve(p, 2, 2), kErrTooFewPoints},
      {FitCurve({{1}}, 1, 2), kErrNeedTwoValues},
      {FitCurve(p, 1, 2, 3, {}, {1, 2, 3}), kErrInvalidSelector},
      {FitCurve(p, 1, 2, 0, {0, iDNaN, 1}), kErrNonFinite},
      {FitCurve(p, 1, 2, 0, {1, 1, 0}), kErrZeroValue},
      {FitCurve(Matrix<>(3, 0), 1, 2), kErrEmptyInput},
      {FitCurve(p, 1, 2, 0, {}, {1, 3, 2}), kErrEqualAbscissas},
      {FitCurve(p, 1, 2, 0, {}, {1, 2, iDInf}), kErrNonFinite},
      {FitCurve({{1}, {iDNaN}, {4}}, 1, 2), kErrNonFinite},
      {FitCurve({{1}, {1}, {1}}, 1, 2, kParametersChordLength), kErrNonFinite},
      {FitCurve(p, 1, 2, 0, {}, {5, 5, 5}), kErrNotPositiveDefinite},
      {FitCurve(p, 2, 4), kErrNotPositiveDefinite},
      {FitCurve(Random().Values(200, 1), 3, 200), kErrNotPositiveDefinite}};  // Regular, but hopelessly conditioned.
  for (const auto& [c, code] : cases) {
    EXPECT_EQ(c.status, code);
    EXPECT_TRUE(c.points.emptied() && c.control.emptied() && std::isnan(c.mse));
  }

  // Running out of memory is a different kind of failure: unlike the errors above, it leaves the
  // points and mse as they were before the call.
  const FittedCurve unsized = FitCurve(Matrix<>(3, 2), 1, kMaxInt32);
  EXPECT_EQ(unsized.status, kHostOutOfMemory);
  EXPECT_EQ(unsized.points, Matrix<>(3, 2));
  EXPECT_EQ(unsized.mse, -1);
}

}  // namespace
}  // namespace quern::test
