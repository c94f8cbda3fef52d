/*
 * Builds polynomials from chosen roots and checks that evaluation, root finding, polishing,
 * multiple-root analysis and common divisors give back what went in. Coefficients run from the
 * constant term upwards throughout. FromRoots supplies most inputs and expected values, and
 * Nearest pairs a found root with an expected one where the order of the results is not part of
 * the test. Many failure cases also check that vectors end up emptied, so several outputs start
 * with a dummy element that has to disappear.
 */
#include "numeric/polynomial.h"

#include <vector>

#include "numeric/multiple_roots.h"
#include "quern/numeric.h"
#include "support/scale.h"
#include "support/test.h"

namespace quern::test {
namespace {

using Roots = std::vector<Complex>;

// Π(x - root), of which a real polynomial takes the real parts.
template <class T = Complex>
Vector<T> FromRoots(const Roots& roots) {
  // Starts from the constant 1 and multiplies by one factor at a time. An empty list of roots
  // therefore gives {1}, which the divisor tests use as the trivial cofactor.
  Roots c{1};
  for (const Complex root : roots) {
    // The zero put in front multiplies by x, and the loop then subtracts root times the old
    // coefficients. It must run upwards, so that c[i + 1] is still an old value when it is read.
    // Roots 2 and 3 give {-2, 1} and then {6, -5, 1}.
    c.insert(c.begin(), 0);
    for (size_t i = 0; i + 1 < c.size(); ++i) c[i] -= root * c[i + 1];
  }
  Vector<T> result(c.size());
  // A real result copies one double of each coefficient and drops the imaginary part, so complex
  // roots must be listed with their conjugates.
  for (size_t i = 0; i < c.size(); ++i) std::copy_n(Parts(&c[i]), kParts<T>, Parts(&result[i]));
  return result;
}

int32_t Nearest(const Vector<Complex>& found, Complex root) {
  // Nothing marks a found root as taken, so two expected roots may match the same one. On an empty
  // vector the index is 0 and must not be used, which is why ExpectRoots asserts the size first.
  const auto nearer = [root](Complex a, Complex b) { return Abs(a - root) < Abs(b - root); };
  return static_cast<int32_t>(std::min_element(found.begin(), found.end(), nearer) - found.begin());
}

Vector<Complex> AllRoots(Vector<Complex> polynomial, ErrorCode expected = kOk, int32_t limit = 100) {
  ErrorCode error;
  // The roots replace the coefficients in the same vector. A polynomial that cannot be solved is
  // reported only through error, while the returned status stays kOk; the vector is then emptied.
  EXPECT_EQ(CxPolyRoots_head(polynomial, &limit, &error), kOk);
  EXPECT_EQ(error, expected);
  EXPECT_EQ(polynomial.emptied(), expected != kOk);
  return polynomial;
}

void ExpectRoots(const Vector<Complex>& found, const Roots& expected, double tolerance) {
  ASSERT_EQ(found.size(), std::ssize(expected));
  for (const Complex root : expected) EXPECT_TRUE(Close(found[Nearest(found, root)], root, tolerance));
}

TEST(PolyEval, ReplacesEachElement) {
  Vector<> x{2, -1, 0};
  Matrix<> grid{{1, 2}, {3, -2}};
  ErrorCode error;
  PolyEv(x, Vector<>{1, 2, 3}, &error);
  // For 2 the sum is 1 + 2 * 2 + 3 * 4 = 17. The matrix form below evaluates 5 + x^3, so -2
  // becomes -3.
  EXPECT_EQ(x, (Vector<>{17, 2, 1}));
  EvPoly2D(grid, Vector<>{5, 0, 0, 1}, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(grid, (Matrix<>{{6, 13}, {32, -3}}));

  PolyEv(x, Vector<>(), &error);
  EXPECT_EQ(error, kErrEmptyInput);
  EvPoly2D(grid, Vector<>(), &error);
  EXPECT_EQ(error, kErrEmptyInput);
  EXPECT_TRUE(x.emptied() && grid.emptied());
}

TEST(CxPolyRoots, RootsRebuildThePolynomial) {
  Random random;
  for (int32_t degree = 1; degree <= 24; ++degree) {
    Vector<Complex> c = random.Values<Complex>(degree + 1);
    // FromRoots returns a leading coefficient of 1, so the random polynomial needs the same to be
    // comparable.
    c[degree] = 1;
    const Vector<Complex> roots = AllRoots(c);
    EXPECT_TRUE(AllNear(FromRoots({roots.begin(), roots.end()}), c, 1e-10)) << "degree " << degree;
  }
}

TEST(CxPolyRoots, FindsWidelySpreadAndMultipleRoots) {
  // Coefficient errors near 2e-16 move a triple root by about their cube root, 6e-6. That is why
  // the second list gets a tolerance of 1e-4 and the first, whose roots are simple, 1e-13.
  const Roots spread{1e-6, {0, 1e-3}, -1, {1e3, 1e3}, 1e6}, triple{2, 2, 2, -1};
  ExpectRoots(AllRoots(FromRoots(spread)), spread, 1e-13);
  ExpectRoots(AllRoots(FromRoots(triple)), triple, 1e-4);
}

TEST(CxPolyRoots, DoesNotDependOnTheScaleOfTheCoefficients) {
  // The polynomial is scale * (1 + x^3), whose roots do not depend on scale. The first scale is
  // subnormal and the last lies close to overflow, so products of coefficients leave the range of
  // doubles.
  for (const double scale : {1e-310, 1e-200, 1.0, 1e200, 1e308}) {
    ExpectRoots(AllRoots({scale, 0, 0, scale}), {-1, {0.5, std::sqrt(0.75)}, {0.5, -std::sqrt(0.75)}}, 1e-14);
  }
  // The quotient of the coefficients, 1e-600, underflows to zero although both roots, of modulus
  // 1e-300, are ordinary doubles.
  ExpectRoots(AllRoots({1e-300, 0, 1e300}), {{0, 1e-300}, {0, -1e-300}}, 1e-15);
}

TEST(CxPolyRoots, ZerosAtEitherEnd) {
  EXPECT_EQ(AllRoots({0, 0, 0, 1}), (Vector<Complex>{0, 0, 0}));
  // The leading zero lowers the degree from 4 to 3. The result keeps four places, and NaN fills
  // the one that has no root.
  EXPECT_TRUE(AllNear(AllRoots({0, 2, -3, 1, 0}), {0, 2, 1, {iDNaN, iDNaN}}, 1e-15));
}

TEST(CxPolyRoots, ReportsWhatItCannotSolve) {
  AllRoots({}, kErrEmptyInput);
  AllRoots({5}, kErrInvalidPolynomial);
  AllRoots({0, 0}, kErrInvalidPolynomial);
  AllRoots({1, {0, iDNaN}, 1}, kErrInvalidPolynomial);
  // Infinite coefficients get a different code from NaN ones: they are not refused as an invalid
  // polynomial but end as a failed iteration.
  AllRoots({1, iDInf, 1}, kErrNaNInIteration);
  AllRoots({1, 1, 1, iDInf}, kErrNaNInIteration);

  // So flat near the start that no step changes its value.
  const Vector<Complex> flat{1e30, 0, 0, 1};
  // Neither a limit below one nor the greatest possible one may change the outcome.
  for (const int32_t limit : {-1, 0, kMaxInt32}) AllRoots(flat, kErrNoConvergence, limit);
}

Vector<Complex> Polished(const Vector<>& c, const Vector<>& real, const Vector<Complex>& complex, int32_t limit = 50) {
  Vector<Complex> roots;
  // The status is kOk even when a guess could not be improved and comes back as it was, so callers
  // have to compare the roots themselves. Each list of guesses has its own limit; here both get
  // the same.
  EXPECT_EQ(PolyRootsNtBst_head(c, real, limit, complex, limit, roots, 1e-12, 1e-12), kOk);
  return roots;
}

TEST(NewtonBairstow, PolishesRealRootsThenRealPairsThenConjugates) {
  const Vector<> c = FromRoots<double>({-3, 2, 5, {1, 2}, {1, -2}});
  // The output order is part of the test: the polished real guess, then the real pair with the
  // larger root first, then the conjugates with the negative imaginary part first. The guesses
  // 2.05 and 4.9 form a pair although they come after the conjugates, and {7, 7}, which has no
  // partner, is returned last and unchanged.
  EXPECT_TRUE(AllNear(Polished(c, {-2.8}, {{1.02, 2.01}, {1.02, -2.01}, 2.05, 4.9, {7, 7}}),
                      {-3, 5, 2, {1, -2}, {1, 2}, {7, 7}}, 1e-12));
  EXPECT_TRUE(AllNear(Polished({4, 0, 5, 0, 1}, {}, {{0, 1.02}, {0, -1.02}}), {{0, -1}, {0, 1}}, 1e-12));
  EXPECT_TRUE(AllNear(Polished({-2e40, 0, 1e40}, {1}, {}), {std::sqrt(2.0)}, 1e-12));
}

// The relative change of one coefficient grows for a step while the pair converges.
TEST(NewtonBairstow, PolishesPairsWhoseChangesShrinkUnevenly) {
  const std::pair<Roots, Vector<Complex>> cases[] = {
      {{2, 1, {0, 1}, {0, -1}}, {1.05, 1.95}},
      {{{1, -2}, {1, 2}, -3, 1}, {{1.05, -1.97}, {1.05, 1.97}}},
      {{{-1, -2}, {-1, 2}, -3, -2}, {{-0.95, -2.02}, {-0.95, 2.02}}},
  };
  for (const auto& [roots, guesses] : cases) {
    // Only the first two roots of a case are the target; the rest make up the other factor. They
    // are compared by position, so each case lists its pair in the order the routine returns it,
    // such as {2, 1} for the guesses 1.05 and 1.95.
    EXPECT_TRUE(AllNear(Polished(FromRoots<double>(roots), {}, guesses), {roots[0], roots[1]}, 1e-12)) << guesses;
  }
}

// A pair whose roots sum to zero, or nearly, has r heading for zero: its change must count against the size of the
// roots, not against r itself.
TEST(NewtonBairstow, PolishesPairsNearTheImaginaryAxis) {
  const std::pair<Roots, Vector<Complex>> cases[] = {
      {{{0, 1}, {0, -1}, 1, 2}, {{0, 1.02}, {0, -1.02}}},
      {{{0, 3}, {0, -3}, 1, 2}, {{0, 3.05}, {0, -3.05}}},
      {{{0, 1}, {0, -1}, 1, 2, -0.5, 4}, {{0.01, 1.02}, {0.01, -1.02}}},
      {{{1e-3, 2}, {1e-3, -2}, -1, 3}, {{0, 2.03}, {0, -2.03}}},
      {{1.5, -1.5, 1, 3}, {1.52, -1.52}},
  };
  for (const auto& [roots, guesses] : cases) {
    // Matching by distance leaves the order open, as for 1.5 and -1.5, which have equal moduli.
    // These pairs also get 100 steps instead of 50.
    ExpectRoots(Polished(FromRoots<double>(roots), {}, guesses, 100), {roots[0], roots[1]}, 1e-12);
  }
}

// A pair with a root at or near 0 has s heading for zero, where its change relative to s itself stays large.
TEST(NewtonBairstow, PolishesPairsWithARootAtOrNearZero) {
  const std::pair<Roots, Vector<Complex>> cases[] = {
      {{3, 0, {0, 1}, {0, -1}}, {3.05, 0}},
      {{3, 0, 1, 2}, {3.05, 0}},
      {{-2, 0, 5, 7}, {-2.05, 0}},
      {{3, 1e-6, {0, 1}, {0, -1}}, {3.0001, 0.9999e-6}},
  };
  for (const auto& [roots, guesses] : cases) {
    const Vector<Complex> found = Polished(FromRoots<double>(roots), {}, guesses);
    EXPECT_TRUE(Close(found[Nearest(found, roots[0])], roots[0], 1e-13)) << found;
    // The bound is relative down to a modulus of 1e-9 and fixed below that: 1e-21 for the root
    // 1e-6, and 1e-24 for a root of exactly 0.
    EXPECT_TRUE(Abs(found[Nearest(found, roots[1])] - roots[1]) < 1e-15 * std::max(Abs(roots[1]), 1e-9)) << found;
  }

  // Real pairs with a small root, and pairs of small complex roots, beside two other roots, from guesses 1 % off. A few
  // real pairs whose roots lie far apart stop on a factor between them, as the header says: 3 of these 400.
  Random random;
  int32_t missed = 0;
  for (int32_t trial = 0; trial < 400; ++trial) {
    // One draw a statement, so that every compiler draws them in the same order.
    double small = 0;
    // One trial in eight keeps a root of exactly 0, which makes 50 of the 400. The complex pairs
    // below use trials with remainder 3 modulo 4, so they never fall on one of these and always
    // have a nonzero modulus.
    if (trial % 8 != 0) {
      small = std::pow(10, -random.Integer(1, 15));
      if (random.Uniform() < 0) small = -small;
    }
    double large = random.Uniform(0.5, 8);
    if (random.Uniform() < 0) large = -large;
    const double angle = random.Uniform(0.1, 3);
    const Roots pair =
        trial % 4 == 3 ? Roots{Polar(std::abs(small), angle), Polar(std::abs(small), -angle)} : Roots{large, small};
    const double radius = random.Uniform(0.5, 8);
    const Complex other = Polar(radius, random.Uniform(0, kPi));
    Roots roots = pair;
    // The second pair is conjugate too, which keeps all coefficients of the quartic real, as
    // FromRoots<double> needs.
    roots.insert(roots.end(), {other, Conj(other)});
    // The factor is real, so real guesses stay real and a zero root is guessed exactly. Each root
    // draws its own factor, which leaves complex guesses only roughly conjugate. The braces in the
    // call below evaluate from left to right, so the order of the two draws is fixed.
    const auto off = [&](Complex root) { return root * (1 + 0.01 * random.Uniform()); };
    const Vector<Complex> found = Polished(FromRoots<double>(roots), {}, {off(pair[0]), off(pair[1])});
    bool polished = true;
    for (int32_t k = 0; k < 2; ++k) {
      const Complex root = pair[k];
      polished =
          polished && Abs(found[Nearest(found, root)] - root) <= 1e-12 * std::max(Abs(root), 1e-3 * Abs(pair[0]));
    }
    missed += !polished;
  }
  EXPECT_LE(missed, 3);
}

// Roots times 2^k, and coefficients times 2^j besides: the pairs are the same to rounding, wherever the coefficients
// are normal doubles, though the products of the divisions by the factor leave the doubles far sooner.
TEST(NewtonBairstow, PolishesPairsAtAnyScale) {
  const std::pair<Roots, Vector<Complex>> cases[] = {
      {{3, 0, {0, 1}, {0, -1}}, {3.05, 0}},
      {{3, 1e-6, {0, 1}, {0, -1}}, {3.0001, 0.9999e-6}},
      {{{1, -2}, {1, 2}, -3, 1}, {{1.05, -1.97}, {1.05, 1.97}}},
      {{{0, 1}, {0, -1}, 1, 2}, {{0, 1.02}, {0, -1.02}}},
      {{2, 1, {0, 1}, {0, -1}, 0.5}, {1.95, 1.05}},
  };
  for (const auto& [roots, guesses] : cases) {
    for (const int k : ScaleExponents()) {
      for (const int j : {-600, 0, 600}) {
        Roots scaled_roots = roots;
        for (Complex& root : scaled_roots) root = {std::ldexp(root.re, k), std::ldexp(root.im, k)};
        Vector<> c = FromRoots<double>(roots);
        const int32_t degree = c.size() - 1;
        bool normal = true;
        for (int32_t i = 0; i <= degree; ++i) {
          // Coefficient i is a sum of products of degree - i roots, so it grows by 2^(k * (degree
          // - i)), and 2^j then scales the whole polynomial. With k = 1 and j = 0, {2, -3, 1}
          // becomes {8, -6, 1}, whose roots are 2 and 4 instead of 1 and 2. Zeros are exempt
          // because isnormal rejects them.
          normal = normal && (c[i] == 0 || std::isnormal(c[i] = std::ldexp(c[i], k * (degree - i) + j)));
        }
        // A subnormal coefficient has lost digits and an infinite one everything, so the roots
        // would no longer be the scaled ones.
        if (!normal) continue;
        Vector<Complex> near(2);
        for (int32_t i = 0; i < 2; ++i) near[i] = {std::ldexp(guesses[i].re, k), std::ldexp(guesses[i].im, k)};
        const Vector<Complex> found = Polished(c, {}, near);
        const double size = std::max(Abs(scaled_roots[0]), Abs(scaled_roots[1]));
        for (int32_t i = 0; i < 2; ++i) {
          const Complex root = scaled_roots[i];
          // The floor under the bound scales with the larger root, so the same relative accuracy
          // is asked at each scale.
          EXPECT_TRUE(Abs(found[Nearest(found, root)] - root) <= 1e-12 * std::max(Abs(root), 1e-6 * size))
              << "k = " << k << ", j = " << j << ": " << found << " for " << Vector<Complex>{roots[0], roots[1]};
        }
      }
    }
  }
}

TEST(NewtonBairstow, HandsBackWhatItCannotImprove) {
  const Vector<Complex> far{{0.5, -3}, {0.5, 3}}, near{{0, -1.02}, {0, 1.02}};
  EXPECT_TRUE(AllNear(Polished({4, 0, 5, 0, 1}, {}, far), far, 1e-15));
  // These guesses do converge with 50 steps, as an earlier test shows. With 2 steps the guesses
  // themselves come back, not a half-improved pair.
  EXPECT_TRUE(AllNear(Polished({4, 0, 5, 0, 1}, {}, near, 2), near, 1e-15));
  // The derivative of x^2 + 1 is zero at 0, so Newton's method has no step to take from there. The
  // pair must come back bit for bit as well, whatever the limit.
  EXPECT_EQ(Polished({1, 0, 1}, {0}, near, kMaxInt32), (Vector<Complex>{0, near[0], near[1]}));
  EXPECT_EQ(Polished({3}, {2}, {}), Vector<Complex>{2});

  Vector<Complex> roots(2);
  // An empty polynomial is only a warning, yet the output, which started with two elements, is
  // emptied instead of receiving the guesses.
  EXPECT_EQ(PolyRootsNtBst_head(Vector<>(), Vector<>{1}, 9, near, 9, roots, 0, 0), kWarnNothingToDo);
  EXPECT_TRUE(roots.emptied());
}

// Runs the analysis once, in its constructor, and keeps the input and all outputs for inspection.
// The member initializers run before the constructor body, so each output holds one dummy 9 when
// the routine is called.
template <class T>
struct Multiple {
  Multiple(Vector<T> c, int32_t refine, double tolerance = 0) : coefficients(c) {
    // The two entry points have different types, so a conditional expression could not choose
    // between them. The bool picks the element of the pair at compile time: 0 for real, 1 for
    // complex.
    const auto entry = std::get<kIsComplex<T>>(std::pair(&MultPolyRoots_head, &CxMultPolyRoots_head));
    status = entry(coefficients, refine, estimates, refined, multiplicities, tolerance);
  }

  Vector<T> coefficients;
  Vector<Complex> estimates{9}, refined{9};
  Vector<int32_t> multiplicities{9};
  ErrorCode status;
};

// The roots descend in modulus.
template <class T>
void ExpectStructure(const Roots& distinct, const std::vector<int32_t>& multiplicities) {
  Roots all;
  for (size_t i = 0; i < distinct.size(); ++i) all.insert(all.end(), multiplicities[i], distinct[i]);
  // With 0 only the estimates are filled and the refined list must be emptied; with 7 both are
  // checked, the refined one far more strictly.
  for (const int32_t refine : {0, 7}) {
    const Multiple<T> result(FromRoots<T>(all), refine);
    ASSERT_EQ(result.status, kOk);
    const Vector<Complex>& found = refine ? result.refined : result.estimates;
    ASSERT_EQ(found.size(), std::ssize(distinct)) << result.coefficients;
    ASSERT_EQ(result.multiplicities.size(), found.size());
    ExpectRoots(result.estimates, distinct, 1e-7);
    if (!refine) {
      EXPECT_TRUE(result.refined.emptied());
    }
    for (int32_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(result.multiplicities[Nearest(found, distinct[i])], multiplicities[i]) << distinct[i];
      if (!refine) continue;
      // Moduli are compared by position, which is why the cases must be sorted. Values are matched
      // by distance, because conjugates share a modulus. For a root at 0 the bound is 0, so it
      // must be found exactly.
      EXPECT_NEAR(Abs(found[i]), Abs(distinct[i]), 1e-12 * Abs(distinct[i]));
      EXPECT_TRUE(Close(found[Nearest(found, distinct[i])], distinct[i], 1e-12));
    }
  }
}

TEST(MultPolyRoots, RecoversRootsAndMultiplicities) {
  const std::pair<Roots, std::vector<int32_t>> cases[] = {
      {{1}, {3}},
      {{3, -2, 1}, {1, 1, 1}},
      {{1, -1}, {2, 2}},
      {{2, -2, {0, 1}, {0, -1}}, {2, 2, 2, 2}},
      {{3.3, -2.1, 0.7, 0}, {2, 5, 3, 2}},
      {{4, 3, 2, 1}, {1, 2, 3, 4}},
      {{{300, 400}, {300, -400}, 110}, {3, 3, 1}},
  };
  for (const auto& [distinct, multiplicities] : cases) {
    ExpectStructure<double>(distinct, multiplicities);
    ExpectStructure<Complex>(distinct, multiplicities);
  }
  // These roots lack their conjugates, so only the complex form can represent the polynomial.
  ExpectStructure<Complex>({{1.1, 2.3}, {-0.7, 0.9}, {0, -0.3}}, {4, 1, 3});
}

TEST(MultPolyRoots, RefiningManyRootsLosesNothing) {
  // Only the two end coefficients are set, for x^40 - 1, so the test relies on a new vector being
  // filled with zeros. Neighbouring roots lie just 0.157 apart.
  const Vector<> c(41);
  c[0] = -1, c[40] = 1;
  Roots unity;
  for (int32_t k = 0; k < 40; ++k) unity.push_back(Polar(1, kTwoPi * k / 40));
  ExpectRoots(Multiple(c, 1).refined, unity, 5e-15);
}

TEST(MultPolyRoots, ToleranceDecidesWhatIsOneRoot) {
  const Vector<> c = FromRoots<double>({3, 1.001, 1});
  EXPECT_EQ(Multiple(c, 1).multiplicities, (Vector<int32_t>{1, 1, 1}));
  // The tolerance is not a distance between roots: 1.001 and 1 lie 1e-3 apart and still merge at
  // 1e-5. Moving both to 1.0005 changes the coefficients of their factor by only 2.5e-7.
  EXPECT_EQ(Multiple(c, 1, 1e-5).multiplicities, (Vector<int32_t>{1, 2}));
}

TEST(MultPolyRoots, ClosedFormsFillBothListsAndMergeNothing) {
  // The first polynomial is x^3 * (x - 1)^2 with a zero leading coefficient. The zero root is
  // counted with multiplicity 3, whereas the double root of the quadratic is listed twice with
  // multiplicity 1. Both lists are filled although refine is 0.
  const Multiple square(Vector<>{0, 0, 0, 1, -2, 1, 0}, 0), power(Vector<>{0, 0, 1}, 0);
  EXPECT_EQ(square.estimates, (Vector<Complex>{1, 1, 0}));
  EXPECT_EQ(square.refined, square.estimates);
  EXPECT_EQ(square.multiplicities, (Vector<int32_t>{1, 1, 3}));
  EXPECT_EQ(power.refined, Vector<Complex>{0});
  EXPECT_EQ(power.multiplicities, Vector<int32_t>{2});
  // Squaring these coefficients for a discriminant would overflow, while the roots are just 1 + 2i
  // and 1 - 2i.
  EXPECT_TRUE(AllNear(Multiple(Vector<>{5e200, -2e200, 1e200}, 1).refined, {{1, 2}, {1, -2}}, 1e-15));
  EXPECT_EQ(Multiple(Vector<Complex>{2, {0, 1}}, 1).refined, (Vector<Complex>{{0, 2}}));
}

TEST(MultPolyRoots, AnErrorEmptiesTheInputToo) {
  const std::pair<Vector<>, ErrorCode> cases[] = {{{}, kErrEmptyInput},
                                                  {{1, iDInf}, kErrInvalidPolynomial},
                                                  {{0, 0}, kErrZeroPolynomial},
                                                  {{7, 0}, kErrOrderTooLow}};
  for (const auto& [c, code] : cases) {
    const Multiple result(c, 1);
    EXPECT_EQ(result.status, code);
    EXPECT_TRUE(result.coefficients.emptied() && result.estimates.emptied() && result.refined.emptied() &&
                result.multiplicities.emptied());
  }
}

TEST(MultipleRootKernels, WeightedLeastSquaresLeavesAnOrthogonalResidual) {
  Random random;
  // The routine works on the copy, so a still holds the original matrix for the check of the
  // residual.
  const Matrix<Complex> a = random.Values<Complex>(6, 3), weighted = a;
  const Vector<Complex> b{{3, 4}, 0.5, -20, {0, 0.1}, 2, {0, -7}}, x(3);
  ASSERT_EQ(CxWeightedLeastSquaresQR(weighted.data(), 6, 3, b.data(), nullptr, x.data()), kOk);
  // Each weight is 1 / max(|b|, 1): 0.2 for 3 + 4i of modulus 5, and 1 for the entries below one.
  const double weights[] = {0.2, 1, 0.05, 1, 0.5, 1 / 7.0};
  for (int32_t j = 0; j < 3; ++j) {
    Complex gradient = 0;
    for (int32_t i = 0; i < 6; ++i) {
      // At a weighted least-squares solution each column of a is orthogonal to the residual scaled
      // by the squared weights, so no reference solution is needed.
      gradient += Conj(a(i, j)) * (a(i, 0) * x[0] + a(i, 1) * x[1] + a(i, 2) * x[2] - b[i]) * (weights[i] * weights[i]);
    }
    EXPECT_LT(Abs(gradient), 1e-14);
  }

  // The second pivot is zero. The expected 0.25 is kEpsilon / (4 * kEpsilon), so the division uses
  // the other pivot times kEpsilon in its place and stays finite.
  double r[] = {4, 0, 0, 0}, y[] = {8, kEpsilon};
  UpperTriSolveGuarded<double>(r, 2, y, nullptr);
  EXPECT_EQ(Vector<>(y, y + 2), (Vector<>{2, 0.25}));
}

template <class T>
void ExpectDivisor(const Roots& common, const Roots& only_a, const Roots& only_b) {
  // The leading factors 3 and -0.1 make both inputs non-monic. The expected divisor and cofactors
  // are monic, so these factors must not turn up in any of them.
  const auto product = [&](Roots roots, double leading) {
    roots.insert(roots.end(), common.begin(), common.end());
    Vector<T> c = FromRoots<T>(roots);
    for (T& coefficient : c) coefficient *= leading;
    return c;
  };
  const auto entry = std::get<kIsComplex<T>>(std::pair(&PolyGCD_H, &CxPolyGCD_H));
  Vector<T> g, u, v;
  ASSERT_EQ(entry(product(only_a, 3), product(only_b, -0.1), g, u, v, 1, 0), kOk);
  EXPECT_TRUE(AllNear(g, FromRoots<T>(common), 1e-10));
  EXPECT_TRUE(AllNear(u, FromRoots<T>(only_a), 1e-10));
  EXPECT_TRUE(AllNear(v, FromRoots<T>(only_b), 1e-10));
}

TEST(PolyGCD, RecoversTheDivisorAndBothCofactors) {
  const Roots cases[][3] = {
      {{-1}, {1}, {}},
      {{}, {1}, {2}},
      {{0}, {0}, {}},
      {{0.5, 1.5}, {}, {}},
      {{0, 0, 0.7, 0.7, -1.2}, {0.7, 2}, {0, -0.4, 1.1, {0, 1}, {0, -1}}},
  };
  for (const auto& [common, only_a, only_b] : cases) {
    ExpectDivisor<double>(common, only_a, only_b);
    // Exchanging the inputs puts the lower degree first in some calls and second in others; the
    // cofactors must change places with them.
    ExpectDivisor<double>(common, only_b, only_a);
    ExpectDivisor<Complex>(common, only_a, only_b);
  }
  ExpectDivisor<Complex>({{1, 0.5}, {0, -0.8}}, {{0.3, 0.3}, -1}, {{-0.6, 1}});
}

TEST(PolyGCD, ToleranceSelectorAndErrors) {
  const Vector<> a = FromRoots<double>({1, 2}), b = FromRoots<double>({1.00001, -1});
  Vector<> g, u{9}, v{9};
  // With tolerance 0 the roots 1 and 1.00001 stay apart and the divisor is 1; with 1e-4 they count
  // as common. Neither selector 0 nor 2 writes the cofactors, so u keeps its 9.
  EXPECT_EQ(PolyGCD_H(a, b, g, u, v, 0, 0), kOk);
  EXPECT_EQ(g, Vector<>{1});
  EXPECT_EQ(PolyGCD_H(a, b, g, u, v, 2, 1e-4), kOk);
  EXPECT_TRUE(AllNear(g, {-1, 1}, 1e-4));
  EXPECT_EQ(u, Vector<>{9});

  EXPECT_EQ(PolyGCD_H(a, Vector<>{0, 0}, g, u, v, 0, 0), kErrZeroPolynomial);
  // An error empties the cofactors too, even though selector 0 does not ask for them.
  EXPECT_TRUE(g.emptied() && u.emptied() && v.emptied());
  // The NaN in the second input is reported ahead of the zero polynomial in the first.
  EXPECT_EQ(PolyGCD_H(Vector<>{0}, Vector<>{iDNaN}, g, u, v, 0, 0), kErrInvalidPolynomial);
  EXPECT_EQ(PolyGCD_H(Vector<>(), b, g, u, v, 0, 0), kErrEmptyInput);
}

}  // namespace
}  // namespace quern::test
