/*
 * Checks the complex Bessel, Hankel, spherical and Airy functions for values, scaling and returned
 * codes. The Bessel tests go through Evaluate, which picks the function for a Kind, and mostly
 * through Bessel, which also requires that the call did not fail. Tables hold unscaled values
 * only, and the scaled results are derived from them by an exponential factor. Identities cover
 * what tables cannot: a Wronskian over a wide range of orders, and closed forms for spherical
 * order 0. Arguments are passed by pointer, and In supplies a pointer for a plain value.
 */
#include "quern/special.h"
#include "support/test.h"

namespace quern::test {
namespace {

// These hold for the stand-in and for AMOS itself. Tables are from mpmath.

enum Kind { J, Y, I, K, H1, H2 };

// The order of the enumerators is part of the logic. It indexes the function array here, and also
// the expected values and the scaling shifts in the table test, so a new Kind must be added in all
// of them.
ErrorCode Evaluate(Kind kind, double order, Complex z, int32_t scaling, Complex* out) {
  // The Hankel functions share one entry point that takes an extra selector. They must be handled
  // first, since the array below has four entries and H1 would index past its end.
  if (kind >= H1)
    return TS_CxBesselHr(&order, &z, In<int32_t>(kind == H1 ? kHankelFirstKind : kHankelSecondKind), &scaling, out);
  return std::array{TS_CxBesselJr, TS_CxBesselYr, TS_CxBesselIr, TS_CxBesselKr}[kind](&order, &z, &scaling, out);
}

// EXPECT_FALSE does not stop the test, so the value is returned even after a failed call. Warnings
// have to pass: the Wronskian test reaches sizes near 1e8, far beyond the 32769 at which J already
// reports kWarnInaccurate.
Complex Bessel(Kind kind, double order, Complex z, int32_t scaling = kBesselUnscaled) {
  Complex value;
  EXPECT_FALSE(Failed(Evaluate(kind, order, z, scaling, &value)));
  return value;
}

// A relative rounding error in z or the order shifts the phase or exponent in proportion to their
// size, so the bound grows with them. Order 200.5 near |z| = 200 allows about 2e-11, and small
// inputs keep 1e-13.
double Tolerance(double order, Complex z) { return 1e-13 * std::max({1.0, order, Abs(z)}); }

TEST(ComplexBessel, PlainAndScaledInEveryRegion) {
  // The six values follow the order of Kind. H1 is J + iY and H2 is J - iY, which the first row
  // shows plainly: J = 1 and Y = -293.248 give imaginary parts of -293.248 and 293.248.
  const std::tuple<double, Complex, std::vector<Complex>> kCases[] = {
      {0,
       {1e-200, 0},
       {{1.0, 0.0},
        {-293.2480438468798, 0.0},
        {1.0, 0.0},
        {460.6329501144676, 0.0},
        {1.0, -293.2480438468798},
        {1.0, 293.2480438468798}}},
      {0.3,
       {0.5, -1},
       {{1.0713468974843936, -0.16346112765811027},
        {-0.4197803290946267, -1.0082466971222004},
        {0.6995200028674927, -0.41632166601305837},
        {0.04237816409574659, 0.6917380738870995},
        {2.079593594606594, -0.583241456752737},
        {0.0631002003621931, 0.25631920143651643}}},
      {2.5,
       {-3, 2.5},
       {{0.9113450274621612, 1.1926639900702634},
        {-1.1924061375067236, 0.9661552596974252},
        {0.8419646634423718, -1.985247875923564},
        {-2.6509332967874304, 6.2922409663639325},
        {-0.054810232235264066, 0.0002578525635397703},
        {1.8775002871595863, 2.385070127576987}}},
      {7.75,
       {-15, 0},
       {{-0.09340135347705741, 0.09340135347705741},
        {-0.12646373600360344, -0.31326644295771827},
        {31740.673687830527, -31740.673687830527},
        {4.664926868939859e-07, -141020.09757284794},
        {0.21986508948066086, -0.03306238252654603},
        {-0.4066677964347757, 0.21986508948066086}}},
      {1,
       {-0.5, -12},
       {{-8383.843942998561, -16080.275158839851},
        {-16080.275158113021, 8383.843941735062},
        {-0.034912781963125084, 0.2510319196267921},
        {0.5744779181263028, 0.1596463707174597},
        {-16767.687884733623, -32160.55031695287},
        {-1.2634989526545604e-06, -7.268298146580112e-07}}},
      {2,
       {30, -25},
       {{1084236868.4992235, 4324306903.500776},
        {4324306903.500776, -1084236868.4992235},
        {592349976462.8291, 285234401085.1848},
        {1.88901851688637e-14, 4.718280972903048e-15},
        {2168473736.998447, 8648613807.001553},
        {1.478565223216464e-12, -1.076192913960764e-12}}},
      {40.25,
       {8, 1},
       {{1.4976515599157955e-25, -7.581151273111972e-25},
        {-1.970365213872096e+21, -1.0250975841756056e+22},
        {6.290058116424202e-25, -1.5345516942667557e-24},
        {2.819379460398748e+21, 6.786150048114537e+21},
        {1.0250975841756056e+22, -1.970365213872096e+21},
        {-1.0250975841756056e+22, 1.970365213872096e+21}}},
      {60,
       {-45, 20},
       {{-0.024926012984538903, 0.055352893525820866},
        {0.01687099073007843, 0.04625884755529596},
        {26073.243053395334, -9857.110759431293},
        {-30967.026747241744, -81911.50883168647},
        {-0.07118486053983486, 0.0722238842558993},
        {0.02133283457075706, 0.038481902795742436}}},
      {200.5,
       {200, 1},
       {{0.07031718966769106, 0.011964565255069563},
        {-0.14247602202255472, 0.02087440892262996},
        {4.544915536099473e+43, 2.888483782928103e+44},
        {9.236486339936474e-49, -5.967047685335727e-48},
        {0.049442780745061095, -0.13051145676748516},
        {0.09119159859032101, 0.15444058727762427}}},
      {30.5,
       {1, 100},
       {{-1.005143565988548e+40, 2.625472209191458e+39},
        {-2.625472209191458e+39, -1.005143565988548e+40},
        {-0.10655210376645521, -0.03993708395013803},
        {0.010951370821590815, 0.04832287333033023},
        {-7.665526037084546e-44, 2.8286038650142813e-43},
        {-2.010287131977096e+40, 5.250944418382916e+39}}},
  };
  for (const auto& [order, z, expected] : kCases) {
    const Complex iz(-z.im, z.re), shifts[] = {-std::abs(z.im), -std::abs(z.im), -std::abs(z.re), z, -iz, iz};
    for (const Kind kind : {J, Y, I, K, H1, H2}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", order " << order);
      EXPECT_TRUE(Close(Bessel(kind, order, z), expected[kind], Tolerance(order, z)));
      EXPECT_TRUE(
          Close(Bessel(kind, order, z, kBesselScaled), expected[kind] * Exp(shifts[kind]), Tolerance(order, z)));
    }
  }
}

// Neighbouring orders often come from different methods, so this finds a method that is used where it does not hold.
TEST(ComplexBessel, SatisfiesTheWronskianAlongTheTurningPoints) {
  // Growing by a factor of 1.31 gives about eighty orders, from far below 1 to nearly 1e8.
  for (double order = 0.07; order < 1e8; order *= 1.31) {
    // Distance is counted in units of cbrt(order + 1), the width of the turning region. At order
    // 999 the unit is 10, so |z| runs from 859 to 1139 in steps of 17.5.
    for (double distance = -14; distance <= 14; distance += 1.75) {
      for (const double angle : {0.0, 0.5, 3.0}) {
        const double size = order + distance * std::cbrt(order + 1);
        // Small orders with a negative distance would give a negative radius.
        if (size <= 0) continue;
        const Complex z = Polar(size, kPi / 2 - angle / std::pow(size + 2, 2.0 / 3));
        const Complex first = Bessel(I, order, z) * Bessel(K, order + 1, z),
                      second = Bessel(I, order + 1, z) * Bessel(K, order, z);
        // The identity is I(n) K(n+1) + I(n+1) K(n) = 1 / z. The error is measured against the
        // sizes of the two products and not against 1 / z, because they can partly cancel.
        EXPECT_LE(Abs(first + second - 1.0 / z), Tolerance(order, z) * (Abs(first) + Abs(second))) << order << ' ' << z;
      }
    }
  }
}

TEST(ComplexBessel, TheCutBelongsToTheUpperHalfPlane) {
  // An imaginary part of -0.0 would put the angle at -pi if its sign were honoured. The result
  // must instead match a point just above the axis. The order has to be fractional, because J of
  // whole order is the same on both sides.
  for (const Kind kind : {J, Y, I, K, H1, H2}) {
    EXPECT_TRUE(Close(Bessel(kind, 0.3, {-6, -0.0}), Bessel(kind, 0.3, {-6, 1e-14}), 1e-12)) << kind;
  }
}

TEST(ComplexBessel, Codes) {
  // Scaling rescues I_1(800) but not K_300(1), whose size comes from the order and not from
  // exp(-z). Y_0 reports overflow at 1e-306, although the table above accepts 1e-200. A large
  // argument first brings a warning, as at 32769, and then an error, as at 1.1e9.
  const std::tuple<Kind, double, Complex, int32_t, ErrorCode> kCases[] = {
      {J, -1, 1.0, 0, kErrBesselInput},       {J, iDNaN, 1.0, 0, kErrBesselInput},
      {I, 1, {1, iDNaN}, 0, kErrBesselInput}, {Y, 1, 1.0, kMaxInt32, kErrBesselInput},
      {K, 0, 0.0, 0, kErrBesselInput},        {H2, 0, 0.0, 0, kErrBesselInput},
      {I, 1, 800.0, 0, kErrOverflow},         {I, 1, 800.0, 1, kOk},
      {K, 300, 1.0, 1, kErrOverflow},         {Y, 0, 1e-306, 0, kErrOverflow},
      {J, 1, 32769.0, 0, kWarnInaccurate},    {J, 1, 1.1e9, 0, kErrSignificanceLost},
      {J, 2e9, 1.0, 0, kErrSignificanceLost}, {H1, 1, iDInf, 0, kErrSignificanceLost}};
  Complex out;
  for (const auto& [kind, order, z, scaling, code] : kCases) {
    EXPECT_EQ(Evaluate(kind, order, z, scaling, &out), code) << kind << ' ' << order << ' ' << z;
  }
  EXPECT_EQ(TS_CxBesselHr(In(1.0), In(Complex(1)), In(3), In(0), &out), kErrBesselInput);
  // Zero is a valid argument for J and I, unlike K above. Underflow is no failure either: K_1(800)
  // is below the range of a double and comes back as exactly 0.
  EXPECT_EQ(Bessel(J, 0, 0.0), Complex(1));
  EXPECT_EQ(Bessel(I, 2, 0.0), Complex(0));
  EXPECT_EQ(Bessel(K, 1, 800.0), Complex(0));
}

TEST(ComplexBessel, SphericalFormsHaveNoCut) {
  Complex out;
  for (const Complex z : {Complex(1), Complex(-6), Complex(-6, -0.0), Complex(-2, -3)}) {
    // These are the closed forms of order 0. Half their sum is sin(z) / z, and the Y combination
    // is -cos(z) / z. Neither contains a root of z, so -6 must give the same result with either
    // sign of zero.
    const Complex i(0, 1), outgoing = -i * Exp(i * z) / z, incoming = i * Exp(-i * z) / z;
    EXPECT_EQ(TS_CxBesselJs(In(0.0), &z, In(0), &out), kOk);
    EXPECT_TRUE(Close(out, 0.5 * (outgoing + incoming), 1e-13));
    EXPECT_EQ(TS_CxBesselYs(In(0.0), &z, In(0), &out), kOk);
    EXPECT_TRUE(Close(out, 0.5 * i * (incoming - outgoing), 1e-13));
    EXPECT_EQ(TS_CxBesselHs(In(0.0), &z, In(2), In(0), &out), kOk);
    EXPECT_TRUE(Close(out, incoming, 1e-13));
  }
  // Unlike J, the spherical form rejects z = 0. The next case overflows because order 1 behaves
  // like -1 / (z * z), about -1e380 here.
  EXPECT_EQ(TS_CxBesselJs(In(0.0), In(Complex(0)), In(0), &out), kErrBesselInput);
  EXPECT_EQ(TS_CxBesselYs(In(1.0), In(Complex(1e-190)), In(0), &out), kErrOverflow);
}

TEST(ComplexAiry, PlainAndScaledInEverySector) {
  // The values are Ai, Ai', Bi, Bi', which is the order of the selectors and differs from the
  // output order of TS_Airy.
  const std::pair<Complex, std::vector<Complex>> kCases[] = {
      {{0.5, -1},
       {{0.15711844649998616, 0.24103981384021078},
        {-0.2651057728146005, -0.18295697728822785},
        {0.6881452731134824, -0.3708153907370108},
        {0.04877551921017306, -0.25046403727982797}}},
      {{4, 1},
       {{-0.0005055853902985223, -0.0009439303892777887},
        {0.0008247137308896743, 0.002073793327210202},
        {-26.349770948134935, 68.41904117387088},
        {-69.67618872139339, 126.56087305204463}}},
      {{-1, 5},
       {{-102.62354422405033, 130.24641276085075},
        {366.86319905190294, -11.36468158857753},
        {-130.2468380001211, -102.6235528902939},
        {11.364084008835317, 366.86242451228406}}},
      {{-8, 0},
       {{-0.0527050503563862, 0.0},
        {0.9355609381983065, 0.0},
        {-0.33125158075113786, 0.0},
        {-0.1594504978129814, 0.0}}},
      {{-30, -2},
       {{-1423.826324142095, -6757.816766844603},
        {37279.08460183246, -6625.1819514354665},
        {-6757.816770983658, 1423.82632341295},
        {-6625.181956221382, -37279.08457928603}}},
  };
  Complex out;
  for (const auto& [z, expected] : kCases) {
    const Complex zeta = 2.0 / 3 * z * Sqrt(z);
    for (const int32_t selector : {kAiryAi, kAiryAiPrime, kAiryBi, kAiryBiPrime}) {
      for (const int32_t scaling : {kBesselUnscaled, kBesselScaled}) {
        // Multiplying by the scaling flag gives exp(0) = 1 for unscaled calls. Ai and Ai' are
        // scaled by exp(zeta), Bi and Bi' by exp(-|Re zeta|). At z = -8 zeta is about -15.1i, so
        // Ai only turns in phase and Bi is unchanged.
        const Complex scale = Exp(scaling * (selector < kAiryBi ? zeta : -std::abs(zeta.re)));
        EXPECT_EQ(TS_CxAiry(&z, &selector, &scaling, &out), kOk);
        EXPECT_TRUE(Close(out, expected[selector - 1] * scale, Tolerance(0, z))) << z << ' ' << selector;
      }
    }
  }
}

TEST(ComplexAiry, Codes) {
  // Selectors run from 1 to 4, so 0 and 5 test both ends. At 200 zeta is about 1886: Ai underflows
  // and still returns kOk, while Bi overflows.
  const std::tuple<Complex, int32_t, ErrorCode> kCases[] = {
      {1.0, 0, kErrInvalidSelector},          {1.0, 5, kErrInvalidSelector},
      {iDNaN, kAiryAi, kErrBesselInput},      {200.0, kAiryAi, kOk},
      {200.0, kAiryBi, kErrOverflow},         {-1025.0, kAiryAi, kWarnInaccurate},
      {-1.1e6, kAiryBi, kErrSignificanceLost}};
  Complex out;
  for (const auto& [z, selector, code] : kCases) EXPECT_EQ(TS_CxAiry(&z, &selector, In(0), &out), code) << z;
}

}  // namespace
}  // namespace quern::test
