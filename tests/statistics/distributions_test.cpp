/*
 * Checks the normal, t, chi-square and F distributions and their inverses against closed forms,
 * limits and known quantiles. Calls that return a number go mostly through Checked, which verifies
 * both the returned status and the error code, or through Value, which expects no error.
 * Tolerances differ on purpose: the normal pair is a coarse approximation, the other distributions
 * are held to nearly full precision, and their quantiles to a one-sided band.
 */
#include "quern/statistics.h"
#include "support/test.h"

namespace quern::test {
namespace {

// The result of an export that must report `expected`.
template <class Export, class... Arguments>
double Checked(ErrorCode expected, Export function, Arguments... arguments) {
  // Starts as a number, so that a NaN in the result must come from the call.
  double result = 0;
  ErrorCode error = 1;
  // The exports take pointers, so the arguments' types must match exactly: a double has to be
  // written 1.0, not 1.
  EXPECT_EQ(function(&arguments..., &result, &error), kOk);
  EXPECT_EQ(error, expected);
  return result;
}

template <class Export, class... Arguments>
double Value(Export function, Arguments... arguments) {
  return Checked(kOk, function, arguments...);
}

TEST(Normal, StaysWithinTheErrorOfItsApproximations) {
  double p;
  for (double x = -6; x <= 6; x += 0.125) {
    const double exact = 0.5 * std::erfc(-x / std::sqrt(2.0));
    EXPECT_EQ(NormDist_head(&x, &p), kOk);
    EXPECT_NEAR(p, exact, 1.2e-5);
    // The inverse gets the exact probability rather than p, so the errors of the two
    // approximations do not mix.
    EXPECT_NEAR(Value(InvNdist_head, exact), x, 4.5e-4);
  }
  NormDist_head(In(0.0), &p);
  // Pins the approximation itself, which misses 0.5 by about 1.6e-7 at 0.
  EXPECT_NEAR(p, 0.5000001555492, 1e-13);
  EXPECT_EQ(Value(InvNdist_head, 0.0), -iDInf);
  EXPECT_EQ(Value(InvNdist_head, 1.0), iDInf);
  EXPECT_TRUE(std::isnan(Value(InvNdist_head, iDNaN)));
}

TEST(Distributions, MatchTheirClosedForms) {
  for (const double x : {1e-9, 0.3, 1.0, 2.5, 40.0, 1e200, iDInf}) {
    SCOPED_TRACE(x);
    // The lower tail as atan2(1, x) / π keeps its digits for huge x, where 0.5 - atan(x) / π would
    // cancel, and is 0 at infinity. For x = 1 it is 0.25.
    EXPECT_TRUE(Close(Value(TDist_head, -x, 1), std::atan2(1, x) / kPi, 1e-14));
    EXPECT_TRUE(Close(Value(TDist_head, x, 2), 0.5 + 0.5 / std::sqrt(1 + 2 / (x * x)), 1e-14));
    EXPECT_TRUE(Close(Value(ChiSquare_head, x, 1), std::erf(std::sqrt(x / 2)), 1e-14));
    EXPECT_TRUE(Close(Value(ChiSquare_head, x, 2), -std::expm1(-x / 2), 1e-14));
    EXPECT_TRUE(Close(Value(FDist_head, x, 1, 1), 2 / kPi * std::atan(std::sqrt(x)), 1e-14));
    // For x = 1 this is (3/4)^3 = 0.421875.
    EXPECT_TRUE(Close(Value(FDist_head, x, 6, 2), std::pow(1 + 1 / (3 * x), -3), 1e-13));
  }
  EXPECT_EQ(Value(TDist_head, 0.0, 7), 0.5);
  EXPECT_NEAR(Value(TDist_head, 1e-4, kMaxInt32), 0.5 + 1e-4 / std::sqrt(kTwoPi), 1e-12);
  EXPECT_NEAR(Value(FDist_head, 1.0, 2'000'000, 2'000'000), 0.5, 1e-11);
  EXPECT_EQ(Value(FDist_head, -1.0, 3, 4), 0);
  // With 0 degrees of freedom the distribution is a step: 0 at x = 0 and 1 above it. A NaN passes
  // through without an error here.
  EXPECT_EQ(Value(ChiSquare_head, 0.0, 0), 0);
  EXPECT_EQ(Value(ChiSquare_head, 0.1, 0), 1);
  EXPECT_TRUE(std::isnan(Value(ChiSquare_head, iDNaN, 0)));
}

// Callers pass such a number for infinitely many. Expected values from mpmath and the limit as chi-square.
TEST(Distributions, HoldForHugeDegreesOfFreedom) {
  EXPECT_TRUE(Close(Value(TDist_head, -2.5, kMaxInt32), 0.006209665362761335, 1e-13));
  for (double x = 0.125; x < 4; x += 0.125) {
    SCOPED_TRACE(x);
    // With huge second degrees of freedom, 4F follows chi-square with 4 degrees, taken here at 4x.
    // Swapping the degrees turns x into 1 / x and the probability into its complement.
    const double chi_square_of_four = 1 - (1 + 2 * x) * std::exp(-2 * x);
    EXPECT_NEAR(Value(TDist_head, x, kMaxInt32), 0.5 * std::erfc(-x / std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(Value(FDist_head, x, 4, kMaxInt32), chi_square_of_four, 1e-9);
    EXPECT_NEAR(Value(FDist_head, 1 / x, kMaxInt32, 4), 1 - chi_square_of_four, 1e-9);
  }
}

TEST(Quantiles, LieJustBelowTheTrueOnes) {
  const std::pair<double, double> kFoundAndTrue[] = {
      {Value(InvTdist_head, 0.975, 10), 2.228138851986274},
      {Value(InvTdist_head, 1e-6, 1), -1 / std::tan(1e-6 * kPi)},
      {Value(InvTdist_head, 1 - 0x1p-17, 1), 1 / std::tan(0x1p-17 * kPi)},
      {Value(InvChiSquare_head, 0.95, 2), -2 * std::log(0.05)},
      {Value(InvChiSquare_head, 0.5, 30000), 29999.333335967},
      {Value(InvFDist_head, 0.9, 2, 2), 9},
      {Value(InvFDist_head, 0.995, 1, 1), std::pow(std::tan(0.995 * kPi / 2), 2)},
  };
  // Accepts results from 1e-4 below the true quantile up to the quantile itself, so for 9 from
  // 8.9999 to 9.
  for (const auto& [found, exact] : kFoundAndTrue) EXPECT_NEAR(found, exact - 0.5e-4, 0.5e-4);
  EXPECT_TRUE(Close(Value(InvTdist_head, 1e-200, 1), -1e200 / kPi, 1e-14));
  // The true quantile, about -3e319, is beyond the range of a double.
  EXPECT_EQ(Value(InvTdist_head, 1e-320, 1), -iDInf);
  // The true quantile is about 3.9e-5, less than the 1e-4 by which a result may fall short, and
  // the result is 0.
  EXPECT_EQ(Value(InvChiSquare_head, 0.005, 1), 0);
  EXPECT_EQ(Value(InvTdist_head, 0.0, 3), -iDInf);
  EXPECT_EQ(Value(InvChiSquare_head, 1.0, 3), iDInf);
  EXPECT_EQ(Value(InvFDist_head, 0.0, 3, 4), 0);
}

TEST(Distributions, ErrorsLeaveNaN) {
  // Where both arguments are bad, the t and F inverses report the degrees of freedom for a
  // probability of 2, but the chi-square inverse reports the probability for a NaN.
  for (const double result : {
           Checked(kErrDegreesOfFreedom, TDist_head, 1.0, 0),
           Checked(kErrDegreesOfFreedom, ChiSquare_head, 1.0, -1),
           Checked(kErrDegreesOfFreedom, FDist_head, 1.0, 1, 0),
           Checked(kErrNaN, TDist_head, iDNaN, 1),
           Checked(kErrNaN, FDist_head, iDNaN, 1, 1),
           Checked(kErrProbability, InvNdist_head, 1.5),
           Checked(kErrProbability, InvTdist_head, iDNaN, 1),
           Checked(kErrProbability, InvChiSquare_head, iDNaN, 0),
           Checked(kErrProbability, InvFDist_head, iDNaN, 1, 1),
           Checked(kErrDegreesOfFreedom, InvTdist_head, 2.0, 0),
           Checked(kErrDegreesOfFreedom, InvChiSquare_head, 0.5, 0),
           Checked(kErrDegreesOfFreedom, InvFDist_head, 2.0, 0, 1),
       }) {
    EXPECT_TRUE(std::isnan(result));
  }
}

}  // namespace
}  // namespace quern::test
