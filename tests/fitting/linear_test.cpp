/*
 * Checks linear least squares at three levels, from general observation matrices through straight
 * lines to polynomials, and then the statistics that judge a fit. Solve and FitPolynomial run one
 * call and gather its status and outputs in a Solution, so that tests can loop over solvers or
 * tabulate failing calls. The expected values are certified results, small cases worked by hand,
 * or data made from known coefficients. Ill-conditioned problems also establish which solvers must
 * succeed and which must report an error. The tests share no state.
 */
#include "samples.h"

namespace quern::test {
namespace {

// The outcome of one fit. The covariance is filled by Solve and stays empty after FitPolynomial.
// The mean square has no initialiser, so it means nothing until a call has written it.
struct Solution {
  ErrorCode status;
  Vector<> coef, fitted;
  Matrix<> covariance;
  double mse;
};

Solution Solve(const Matrix<>& h, const Vector<>& y, int32_t method, const Vector<>& w = {}) {
  Solution s;
  // The 1 asks for the covariance; a 0 in its place, as in WeightsAndDeviations, leaves the matrix
  // empty. Empty weights give an unweighted fit.
  s.status = GenLSFit80_head(h, y, w, method, 1, s.coef, s.fitted, s.covariance, &s.mse);
  return s;
}

// The data and the certified values of the next three tests are those of NIST's Statistical Reference Datasets.

TEST(GenLSFit, Longley) {
  const Vector<> y{60323, 61122, 60171, 61187, 63221, 63639, 64989, 63761,
                   66019, 67857, 68169, 66513, 68655, 69564, 69331, 70551};
  const Matrix<> h{{1, 83, 234289, 2356, 1590, 107608, 1947},    {1, 88.5, 259426, 2325, 1456, 108632, 1948},
                   {1, 88.2, 258054, 3682, 1616, 109773, 1949},  {1, 89.5, 284599, 3351, 1650, 110929, 1950},
                   {1, 96.2, 328975, 2099, 3099, 112075, 1951},  {1, 98.1, 346999, 1932, 3594, 113270, 1952},
                   {1, 99, 365385, 1870, 3547, 115094, 1953},    {1, 100, 363112, 3578, 3350, 116219, 1954},
                   {1, 101.2, 397469, 2904, 3048, 117388, 1955}, {1, 104.6, 419180, 2822, 2857, 118734, 1956},
                   {1, 108.4, 442769, 2936, 2798, 120445, 1957}, {1, 110.8, 444546, 4681, 2637, 121950, 1958},
                   {1, 112.6, 482704, 3813, 2552, 123366, 1959}, {1, 114.2, 502601, 3931, 2514, 125368, 1960},
                   {1, 115.7, 518173, 4806, 2572, 127852, 1961}, {1, 116.9, 554894, 4007, 2827, 130081, 1962}};
  const Vector<> certified{-3482258.63459582, 15.0618722713733,    -0.0358191792925910, -2.02022980381683,
                           -1.03322686717359, -0.0511041056535807, 1829.15146461355};
  // Runs through every selector value that is accepted; -1 and 7 are refused in the Errors test.
  for (int32_t method = 0; method <= 6; ++method) {
    SCOPED_TRACE(method);
    const Solution s = Solve(h, y, method);
    ASSERT_EQ(s.status, kOk);
    // The columns rise together over the years and are nearly dependent, which magnifies rounding.
    // Methods 0 to 3 are held to 3e-10, the others to 1e-5; one common limit would hide a loss of
    // accuracy in the first group.
    EXPECT_TRUE(AllClose(s.coef, certified, method <= 3 ? 3e-10 : 1e-5));
    // The mean square divides by the 16 observations, whereas the residual variance divides by 16
    // - 7 = 9 degrees of freedom, hence the factor 16/9. The covariance is that for unit variance,
    // so the root of the product is the standard error of the intercept.
    EXPECT_TRUE(Close(std::sqrt(s.covariance(0, 0) * s.mse * 16 / 9), 890420.383607373, 1e-5));
  }
}

TEST(GenLSFit, WamplerAndPontius) {
  const Vector<> x = Steps(21), ones{1, 1, 1, 1, 1, 1}, tenths{1, 0.1, 0.01, 1e-3, 1e-4, 1e-5};
  // The 5 is the degree, one less than the number of coefficients, which are stored from the
  // constant term upwards as in the results of Solve.
  const Vector<> first = Map(x, [&](double v) { return qkPolEvalRev(ones.data(), 5, v); });
  // Rounded to five decimals, which the exact values have, since the smallest coefficient is 1e-5
  // and x is an integer. This removes the errors gathered while evaluating the polynomial.
  const Vector<> second = Map(x, [&](double v) { return std::round(1e5 * qkPolEvalRev(tenths.data(), 5, v)) / 1e5; });
  // The remainder makes the loads run twice from 150000 to 3000000, matching the two series of 20
  // deflections.
  const Vector<> load = Map(Steps(40), [](double i) { return 150000 * (1 + std::fmod(i, 20)); });
  const Vector<> deflection{.11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,  .98292,  1.09146,
                            1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
                            .11052,  .22018,  .32939,  .43886,  .54798,  .65739,  .76596,  .87474,  .98300,  1.09150,
                            1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829};
  for (const int32_t method : {kLeastSquaresSvd, kLeastSquaresQr}) {
    EXPECT_TRUE(AllClose(Solve(Powers(x, 6), first, method).coef, ones, 1e-8));
    EXPECT_TRUE(AllClose(Solve(Powers(x, 6), second, method).coef, tenths, 1e-11));
    EXPECT_TRUE(AllClose(Solve(Powers(load, 3), deflection, method).coef,
                         {0.673565789473684e-3, 0.732059160401003e-6, -0.316081871345029e-14}, 1e-11));
  }
  // The entries of HᵀH range from 40 to beyond 8e25, the fourth power of the largest load.
  // Rounding then destroys positive definiteness, and the Cholesky method must say so, not return
  // poor coefficients.
  EXPECT_EQ(Solve(Powers(load, 3), deflection, kLeastSquaresCholesky).status, kErrNotPositiveDefinite);
}

TEST(GenLSFit, Filip) {
  const Vector<> x{-6.860120914, -4.324130045, -4.358625055, -4.358426747, -6.955852379, -6.661145254, -6.355462942,
                   -6.118102026, -7.115148017, -6.815308569, -6.519993057, -6.204119983, -5.853871964, -6.109523091,
                   -5.79832982,  -5.482672118, -5.171791386, -4.851705903, -4.517126416, -4.143573228, -3.709075441,
                   -3.499489089, -6.300769497, -5.953504836, -5.642065153, -5.031376979, -4.680685696, -4.329846955,
                   -3.928486195, -8.56735134,  -8.363211311, -8.107682739, -7.823908741, -7.522878745, -7.218819279,
                   -6.920818754, -6.628932138, -6.323946875, -5.991399828, -8.781464495, -8.663140179, -8.473531488,
                   -8.247337057, -7.971428747, -7.676129393, -7.352812702, -7.072065318, -6.774174009, -6.478861916,
                   -6.159517513, -6.835647144, -6.53165267,  -6.224098421, -5.910094889, -5.598599459, -5.290645224,
                   -4.974284616, -4.64454848,  -4.290560426, -3.885055584, -3.408378962, -3.13200249,  -8.726767166,
                   -8.66695597,  -8.511026475, -8.165388579, -7.886056648, -7.588043762, -7.283412422, -6.995678626,
                   -6.691862621, -6.392544977, -6.067374056, -6.684029655, -6.378719832, -6.065855188, -5.752272167,
                   -5.132414673, -4.811352704, -4.098269308, -3.66174277,  -3.2644011};
  const Vector<> y{0.8116, 0.9072, 0.9052, 0.9039, 0.8053, 0.8377, 0.8667, 0.8809, 0.7975, 0.8162, 0.8515, 0.8766,
                   0.8885, 0.8859, 0.8959, 0.8913, 0.8959, 0.8971, 0.9021, 0.909,  0.9139, 0.9199, 0.8692, 0.8872,
                   0.89,   0.891,  0.8977, 0.9035, 0.9078, 0.7675, 0.7705, 0.7713, 0.7736, 0.7775, 0.7841, 0.7971,
                   0.8329, 0.8641, 0.8804, 0.7668, 0.7633, 0.7678, 0.7697, 0.77,   0.7749, 0.7796, 0.7897, 0.8131,
                   0.8498, 0.8741, 0.8061, 0.846,  0.8751, 0.8856, 0.8919, 0.8934, 0.894,  0.8957, 0.9047, 0.9129,
                   0.9209, 0.9219, 0.7739, 0.7681, 0.7665, 0.7703, 0.7702, 0.7761, 0.7809, 0.7961, 0.8253, 0.8602,
                   0.8809, 0.8301, 0.8664, 0.8834, 0.8898, 0.8964, 0.8963, 0.9074, 0.9119, 0.9228};
  const Vector<> certified{-1467.48961422980,      -2772.17959193342,      -2316.37108160893,     -1127.97394098372,
                           -354.478233703349,      -75.1242017393757,      -10.8753180355343,     -1.06221498588947,
                           -0.670191154593408e-01, -0.246781078275479e-02, -0.402962525080404e-04};
  // A polynomial of degree 10 over x from about -8.8 to -3.1 has nearly dependent columns whose
  // entries reach 2.7e9. The SVD and QR methods must still give six digits.
  for (const int32_t method : {kLeastSquaresSvd, kLeastSquaresQr}) {
    const Solution s = Solve(Powers(x, 11), y, method);
    EXPECT_TRUE(AllClose(s.coef, certified, 1e-6));
    // As for Longley, the mean square is converted to a residual variance, now with 82 points and
    // 82 - 11 = 71 degrees of freedom. Element (10, 10) belongs to the highest power.
    EXPECT_TRUE(Close(std::sqrt(s.covariance(10, 10) * s.mse * 82 / 71), 0.896632837373868e-5, 1e-6));
  }
  EXPECT_EQ(Solve(Powers(x, 11), y, kLeastSquaresCholesky).status, kErrNotPositiveDefinite);
}

TEST(GenLSFit, WeightsAndDeviations) {
  // HᵀWH = ((6, 6), (6, 8)) and HᵀWy = (13, 17).
  const Matrix<> h = Powers({0, 1, 2}, 2);
  const Vector<> y{0, 2.25, 4};
  for (int32_t method = 0; method <= 6; ++method) {
    // The weight -4 counts by its magnitude: the first element of HᵀWH above is 1 + 4 + 1 = 6.
    const Solution s = Solve(h, y, method, {1, -4, 1});
    EXPECT_TRUE(AllNear(s.coef, {1.0 / 6, 2}, 1e-14));
    EXPECT_TRUE(AllNear(s.fitted, {1.0 / 6, 13.0 / 6, 25.0 / 6}, 1e-14));
    EXPECT_TRUE(AllNear(s.covariance, {{2.0 / 3, -0.5}, {-0.5, 0.5}}, 1e-14));
    // The residuals -1/6, 1/12 and -1/6 give the weighted sum 1/36 + 4/144 + 1/36 = 1/12, and
    // dividing by the 3 points gives 1/36.
    EXPECT_TRUE(Close(s.mse, 1.0 / 36, 1e-13));
  }
  // Provides a filled covariance, so that the check at the end shows that the next call emptied
  // it.
  Solution s = Solve(h, y, 0);
  // Deviations act as weights 1/σ²: 0.5 gives 4 and -1 gives 1. The 0 has to count as 1 for the
  // coefficients to agree with those above, and the surplus fourth value is ignored, whereas
  // weights of the wrong length are an error.
  EXPECT_EQ(GenLSFit_head(h, y, Vector<>{0, 0.5, -1, 7}, 0, 0, s.coef, s.fitted, s.covariance, &s.mse), kOk);
  EXPECT_TRUE(AllNear(s.coef, {1.0 / 6, 2}, 1e-14));
  EXPECT_TRUE(s.covariance.emptied());
}

TEST(GenLSFit, DependentAndExtremeColumns) {
  // The third column is the sum of the first two, so the coefficients are not unique, but the
  // fitted values are.
  const Matrix<> h{{1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}};
  const Vector<> y{3, 6, 9, 12, 15};
  const Solution scaled = Solve(h, y, kLeastSquaresSvd);
  EXPECT_TRUE(AllNear(scaled.fitted, y, 1e-13));
  EXPECT_TRUE(AllNear(scaled.coef, {0, 0, 0}, 3));
  // Each (3 - t, 3 - t, t) fits exactly. Its squared length 2(3 - t)² + t² is least at t = 2,
  // which gives (1, 1, 2). The unscaled SVD returns this shortest solution; the scaled one may
  // return another, so above it is just bounded.
  EXPECT_TRUE(AllNear(Solve(h, y, kLeastSquaresUnscaledSvd).coef, {1, 1, 2}, 1e-13));

  // The squares of these columns, near 1e-500 and 1e500, are not doubles. The methods therefore
  // have to scale before forming any norm.
  const Matrix<> extreme{{1e-250, 0}, {1e-250, 1e250}, {1e-250, 2e250}};
  for (const int32_t method : {kLeastSquaresSvd, kLeastSquaresQr}) {
    EXPECT_TRUE(AllClose(Solve(extreme, {1, 3, 5}, method).coef, {1e250, 2e-250}, 1e-14));
  }
}

TEST(GenLSFit, Errors) {
  const Matrix<> h = Powers({0, 1, 2}, 2);
  const Vector<> y{1, 2, 3};
  // Powers(y, 4) has four columns for three rows, and a matrix without columns has nothing to fit.
  // With every abscissa 0 the second column vanishes, which QR and LU must report as singular.
  const std::pair<Solution, ErrorCode> cases[] = {
      {Solve(h, {1, 2}, 0), kErrLengthMismatch},
      {Solve(h, y, 0, {1, 1}), kErrLengthMismatch},
      {Solve(Matrix<>(3, 0), y, 0), kErrOrderTooLow},
      {Solve(Powers(y, 4), y, 0), kErrTooFewPoints},
      {Solve(h, y, -1), kErrInvalidSelector},
      {Solve(h, y, 7), kErrInvalidSelector},
      {Solve(h, y, 0, {1, iDInf, 1}), kErrNonFinite},
      {Solve(Powers({0, 0, 0}, 2), y, kLeastSquaresQr), kErrSingular},
      {Solve(Powers({0, 0, 0}, 2), y, kLeastSquaresLu), kErrSingular},
  };
  for (const auto& [s, code] : cases) {
    EXPECT_EQ(s.status, code);
    // Failure empties the arrays and sets the mean square to NaN, so no stale or partial result
    // remains.
    EXPECT_TRUE(s.coef.emptied() && s.fitted.emptied() && s.covariance.emptied() && std::isnan(s.mse));
  }
}

TEST(LinFit, FarFromTheOriginAndTheUnit) {
  const Vector<> y = Sample(kLine, {2, 1}, Steps(10));
  EXPECT_TRUE(AllClose(LeastSquares(kLine, {y, Steps(10, 1.7e9)}).coef, {2, 1 - 3.4e9}, 1e-15));
  // The squares of such abscissas would underflow to 0 or overflow, although slope and intercept
  // are ordinary doubles.
  for (const double unit : {1e-200, 1e200}) {
    EXPECT_TRUE(AllClose(LeastSquares(kLine, {y, Sample(kLine, {unit, 0}, Steps(10))}).coef, {2 / unit, 1}, 1e-14));
  }
}

TEST(LinFit, CoefficientFormsAndEqualAbscissas) {
  const Vector<> y{1, 3, 9};
  double slope, intercept;
  ErrorCode error;
  // The return value is 0 here and also in the failing call below; the outcome is reported through
  // the last argument.
  EXPECT_EQ(LinFitCoef_head(y, Steps(3), &slope, &intercept, &error), 0);
  // The slope is (9 - 1)/2 = 4, and the intercept is the mean 13/3 less 4 · 1, which is 1/3.
  EXPECT_TRUE(AllClose({slope, intercept}, {4, 1.0 / 3}, 1e-14));
  // The zero weight removes the third point, leaving the line through (0, 1) and (1, 3).
  LinFitCoef80_head(y, Steps(3), Vector<>{1, 5, 0}, &slope, &intercept, &error);
  EXPECT_TRUE(AllClose({slope, intercept}, {2, 1}, 1e-14));
  EXPECT_EQ(y, (Vector<>{1, 3, 9}));

  // The one differing abscissa has weight 0, so the points that count share x = 0.1. Their
  // weighted mean with weights 3 and 7 may round to a neighbour of 0.1; that tiny spread must not
  // be taken for a slope.
  EXPECT_EQ(LinFitCoef80_head(y, Vector<>{5, 0.1, 0.1}, Vector<>{0, 3, 7}, &slope, &intercept, &error), 0);
  EXPECT_EQ(error, kErrSingular);
  EXPECT_TRUE(std::isnan(slope) && std::isnan(intercept));
}

// Each entry of powers names a term whose coefficient is held at the entry of values in the same
// place; the remaining terms are fitted. The solver is fixed to the SVD.
Solution FitPolynomial(const Vector<>& x, const Vector<>& y, int32_t order, const Vector<int32_t>& powers = {},
                       const Vector<>& values = {}) {
  Solution s;
  s.status = PolyFit80_head(x, y, order, kLeastSquaresSvd, powers, values, s.fitted, s.coef, &s.mse);
  return s;
}

TEST(PolyFit, HighOrders) {
  // The 40 points cover 0 to 10, since 39 · 10/39 = 10.
  const Vector<> x = Sample(kLine, {10.0 / 39, 0}, Steps(40)), y = Map(x, [](double v) { return std::sin(v); });
  Solution s;
  EXPECT_EQ(PolyFit_head(x, y, 15, kLeastSquaresSvd, s.fitted, s.coef, &s.mse), kOk);
  EXPECT_TRUE(AllNear(s.fitted, y, 1e-6));
  s = FitPolynomial(x, y, 30);
  // An order that is too high is reduced with a warning, not refused. The result keeps the
  // requested length of 31: the term of degree 25 is still in use, and the five above it are zero.
  EXPECT_EQ(s.status, kWarnOrderClamped);
  EXPECT_TRUE(AllNear(s.fitted, y, 1e-6));
  EXPECT_NE(s.coef[25], 0);
  EXPECT_EQ(Vector<>(s.coef.begin() + 26, s.coef.end()), Vector<>(5));
}

TEST(PolyFit, FixedTermsAndWeights) {
  const Vector<> x{0, 1, 2}, y{1, 6, 17};
  // Power 1 is listed twice and the later value, 2, wins over 9; the powers -1 and 4 lie outside
  // the order 3 and are ignored. With the cubic term held at 0, three points determine the two
  // free terms of 1 + 2x + 3x².
  EXPECT_TRUE(AllNear(FitPolynomial(x, y, 3, {1, 3, 1, -1, 4}, {9, 0, 2, 9, 9}).coef, {1, 2, 3, 0}, 1e-13));

  // With both terms fixed nothing is left to solve, yet the outputs must be filled: 1 + 5x misses
  // the last value by 6, and 36/3 = 12.
  Solution s = FitPolynomial(x, y, 1, {0, 1}, {1, 5});
  EXPECT_EQ(s.fitted, (Vector<>{1, 6, 11}));
  EXPECT_EQ(s.mse, 12);
  // A constant fitted with weights 3, 2, 0 is (3 + 12)/5 = 3. The squares sum to 3 · 4 + 2 · 9 =
  // 30, divided by all three points, including the one of weight 0.
  EXPECT_EQ(PolyFit81_head(x, y, 0, Vector<>{3, 2, 0}, 1, Vector<int32_t>(), None(), s.fitted, s.coef, &s.mse), kOk);
  EXPECT_TRUE(AllClose({s.coef[0], s.mse}, {3, 10}, 1e-14));

  EXPECT_EQ(FitPolynomial(x, y, -1).status, kErrNegativeOrder);
  EXPECT_EQ(FitPolynomial(x, y, 3).status, kErrTooFewPoints);
  // Fixing power 7 removes no unknown from a cubic, so four unknowns still face three points, in
  // contrast to the successful cubic above.
  EXPECT_EQ(FitPolynomial(x, y, 3, {7}, {1}).status, kErrTooFewPoints);
  EXPECT_EQ(FitPolynomial(x, y, 1, {0}, {}).status, kErrLengthMismatch);
}

TEST(GoodnessOfFit, ValuesAndErrors) {
  // Returns the sum of squared residuals, the coefficient of determination and the root mean
  // square error, in that order, and checks the status on the way.
  const auto goodness = [](const Vector<>& y, const Vector<>& fitted, const Vector<>& w, int32_t dof,
                           ErrorCode code = kOk) {
    Vector<> out(3);
    EXPECT_EQ(GoodnessOfFit_head(y, fitted, w, dof, &out[0], &out[1], &out[2]), code);
    return out;
  };
  const Vector<> far = Steps(10, 1e8);
  const Vector<> near = Map(far, [](double v) { return v + (std::fmod(v, 2) ? 0.125 : -0.125); });
  // Each residual is 0.125, so the squares sum to 10/64 = 0.15625, and ten consecutive integers
  // have 82.5 about their mean. Passing 0 degrees of freedom stands for n - 2, here 8. The offset
  // of 1e8 would spoil a spread computed from raw squares.
  EXPECT_TRUE(AllClose(goodness(far, near, {}, 0), {0.15625, 1 - 0.15625 / 82.5, std::sqrt(0.15625 / 8)}, 1e-15));
  // Weights keep their sign here: the unit residuals give -1 + 2 + 3 = 4. The spread is taken
  // about the unweighted mean 3, as -4 + 2 + 27 = 25, hence 1 - 4/25 = 0.84, and with 2 degrees of
  // freedom the last value is the root of 4/2.
  EXPECT_TRUE(AllClose(goodness({1, 2, 6}, {2, 3, 5}, {-1, 2, 3}, 2), {4, 0.84, std::sqrt(2)}, 1e-15));

  // In doubles 0.1 + 0.1 + 0.1 is slightly more than 0.3, so a mean formed that way could give
  // equal data a spurious spread. They must count as having none: an exact fit yields 1, any other
  // iDInf.
  const Vector<> flat{0.1, 0.1, 0.1};
  EXPECT_EQ(goodness(flat, flat, {}, 1)[1], 1);
  EXPECT_EQ(goodness(flat, Steps(3), {}, 1)[1], iDInf);
  // Three degrees of freedom are too many for three points. The lambda's vector starts with zeros,
  // so the NaN shows that the failing call wrote to it.
  EXPECT_TRUE(std::isnan(goodness(flat, flat, {}, 3, kErrDegreesOfFreedom)[0]));
  goodness({}, {}, {}, 0, kErrEmptyInput);
  goodness({1}, {1}, {}, 0, kErrNeedTwoValues);
  goodness(flat, flat, {1}, 0, kErrLengthMismatch);
}

}  // namespace
}  // namespace quern::test
