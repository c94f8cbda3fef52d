/*
 * Checks the matrix exponential, power, square root and logarithm, for real and complex elements,
 * against closed forms, series, tabulated values and identities such as root times root giving the
 * matrix back. Small wrappers call the entry point that fits the element type, check its status
 * and hand on the result, so a wrapper call whose result is dropped is still a check of the
 * status. An error is a negative status and must leave the result emptied, while a warning leaves
 * values to compare. Roots and logarithms of real matrices go into a separate complex result,
 * since they need not be real.
 */
#include "linalg/matrix_functions.h"

#include <cfloat>
#include <complex>
#include <numbers>

#include "linalg/matrices.h"

namespace quern::test {
namespace {

using std::numbers::ln2;

// What the exponential promises, and with it the logarithm.
constexpr double kPadeAccuracy = 4e-8;

// The fixture holds nothing; it exists to carry the element type, which a test reads as TypeParam
// and the wrappers hand to Twin to choose the real or the complex export.
template <class T>
class MatrixFunction : public testing::Test {};
TYPED_TEST_SUITE(MatrixFunction, RealAndComplex);

// The result of an entry point that works in place, which must give this status.
template <class T>
Matrix<T> Apply(HostStatus (*function)(ArrayHandle<T, 2>, ErrorCode*), Matrix<T> a, ErrorCode expected = kOk) {
  ErrorCode status;
  // Two codes come back. The call itself returns kOk even where the computation fails, and the
  // outcome is in status.
  EXPECT_EQ(function(a, &status), kOk);
  EXPECT_EQ(status, expected);
  // Errors are negative, so kErrNonFinite requires an emptied matrix, and kOk or kWarnInaccurate
  // one that still has its elements.
  EXPECT_EQ(a.emptied(), expected < 0);
  return a;
}

template <class T>
Matrix<T> Exponential(const Matrix<T>& a, ErrorCode expected = kOk) {
  return Apply(Twin<T>(MatrixExp_head, CxMatrixExp_head), a, expected);
}

template <class T>
Matrix<T> Power(Matrix<T> a, int32_t p) {
  // The power has no separate status argument: its return value carries the error, which the
  // Errors test compares directly.
  EXPECT_EQ(Twin<T>(MatrixPower_head, CxMatrixPower_head)(a, p), kOk);
  return a;
}

Matrix<Complex> Root(const Matrix<Complex>& a, ErrorCode expected = kOk) {
  return Apply(CxMatrixSqrt_head, a, expected);
}

// Chosen by overload for a real matrix, whose root may be complex: a root of −4 is 2i. The result
// therefore goes to a matrix of its own instead of replacing the argument.
Matrix<Complex> Root(const Matrix<>& a, ErrorCode expected = kOk) {
  // Starting with one element makes the check of emptied() mean something: on an error the call
  // has to clear x, not merely leave it alone.
  Matrix<Complex> x{{7}};
  EXPECT_EQ(MatrixSqrtH(a, x), expected);
  EXPECT_EQ(x.emptied(), expected < 0);
  return x;
}

Matrix<Complex> Logarithm(const Matrix<Complex>& a, ErrorCode expected = kOk) {
  return Apply(CxMatrixLn_head, a, expected);
}

// The real counterpart of the overload above, again with a separate result that starts out with an
// element in it. Unlike MatrixSqrtH, this entry point reports through both a return value and a
// status.
Matrix<Complex> Logarithm(const Matrix<>& a, ErrorCode expected = kOk) {
  Matrix<Complex> x{{7}};
  ErrorCode status;
  EXPECT_EQ(MatrixLn_head(a, x, &status), kOk);
  EXPECT_EQ(status, expected);
  EXPECT_EQ(x.emptied(), expected < 0);
  return x;
}

// The exponential's series, for a norm of a few units.
template <class T>
Matrix<T> TaylorSeries(const Matrix<T>& a) {
  // Both start as the term for k = 0. Each pass turns aᵏ⁻¹/(k − 1)! into aᵏ/k!, so no factorial or
  // high power is formed by itself. For a norm of 5 the first term left out is at most 5⁵⁰/50! ≈
  // 3e-30.
  Matrix<T> term = Identity<T>(a.rows()), sum = term;
  for (int32_t k = 1; k < 50; ++k) {
    term = Scaled(Product(term, a), 1.0 / k);
    sum = Sum(sum, term);
  }
  return sum;
}

TYPED_TEST(MatrixFunction, ExponentialMatchesItsSeries) {
  Random random;
  for (const double size : {1e-9, 1e-3, 0.1, 0.3, 0.6, 1.5}) {
    const Matrix<TypeParam> a = Scaled(random.Values<TypeParam>(5, 5), size), expected = TaylorSeries(a);
    // The error allowed shrinks with the matrix: at size 1e-3 it is 4e-11 of the norm, and from
    // size 1 on it stays at 4e-8. The added kEpsilon leaves room for rounding where the first part
    // nearly vanishes, as at size 1e-9.
    EXPECT_TRUE(AllNear(Exponential(a), expected, kPadeAccuracy * std::min(size, 1.0) * Norm(expected) + kEpsilon));
  }
}

TYPED_TEST(MatrixFunction, ExponentialOfALargeMatrix) {
  using M = Matrix<TypeParam>;
  // The exponential of [[0, −t], [t, 0]] is the rotation by t, so its elements stay within ±1
  // although the norm of the argument is 1000.
  const double c = std::cos(1000.0), s = std::sin(1000.0);
  EXPECT_TRUE(AllNear(Exponential(M{{0, -1000}, {1000, 0}}), {{c, -s}, {s, c}}, 1e-12));
  // e^(−8e307) underflows, so the result is exactly zero and the status kOk. The next matrix also
  // has finite elements, but its diagonal adds up to −2e308, past the largest double of about
  // 1.8e308, where this one reaches −1.6e308. There an error is expected and not a zero matrix.
  EXPECT_EQ(Exponential(M{{-8e307, 1}, {0, -8e307}}), M(2, 2));
  Exponential(M{{-1e308, 1}, {0, -1e308}}, kErrNonFinite);
  Exponential(M{{1e308, 1e308}, {0, 1}}, kErrNonFinite);
}

// Scaled by its norm, the diagonal of a triangle far from normal falls below the rounding of 1. Expected values from
// mpmath at 200 digits, and exp [[a, c], [0, b]] = [[eᵃ, c·(eᵇ − eᵃ)/(b − a)], [0, eᵇ]].
TYPED_TEST(MatrixFunction, ExponentialOfATriangleFarFromNormal) {
  using M = Matrix<TypeParam>;
  // The quotient needs a ≠ b. For pair(1, 2, 1e15) the element above the diagonal is 1e15·(7.389 −
  // 2.718) ≈ 4.67e15, beside a diagonal of 2.718 and 7.389.
  const auto pair = [](double a, double b, double c) {
    return M{{std::exp(a), c * (std::exp(b) - std::exp(a)) / (b - a)}, {0, std::exp(b)}};
  };
  const struct {
    M a, expected;
  } cases[] = {
      {{{1, 1e15}, {0, 2}}, pair(1, 2, 1e15)},
      {{{1, 1e16}, {0, 2}}, pair(1, 2, 1e16)},
      {{{-5, 1e20}, {0, -6}}, pair(-5, -6, 1e20)},
      {{{-1, 1e20, 3e10, 1}, {0, 2, -1e20, 5e19}, {0, 0, 0.5, 1e20}, {0, 0, 0, -3}},
       {{3.6787944117144232e-1, 2.3403922192530693e+20, -9.9099844415596361e+39, -1.5849406788163074e+59},
        {0, 7.3890560989306502, -3.8268898854870147e+20, -6.7401030839270213e+39},
        {0, 0, 1.6487212707001281, 4.5683834352350406e+19},
        {0, 0, 0, 4.9787068367863943e-2}}},
      // A real Schur form, with the eigenvalues 1 ± 2i in a block of its own.
      {{{1, 4e10, 1e20, 2}, {-1e-10, 1, 3, 1e15}, {0, 0, -2, 1e20}, {0, 0, 0, 0.5}},
       {{-1.1312043837568137, 4.9434533440096377e+10, 8.7987257615254938e+18, 2.9925126362294551e+39},
        {-1.2358633360024095e-10, -1.1312043837568137, -3.8262535958903881e+9, -1.6674819229540476e+29},
        {0, 0, 1.3533528323661269e-1, 6.0535439498540618e+19},
        {0, 0, 0, 1.6487212707001281}}},
  };
  for (const auto& [a, expected] : cases) {
    EXPECT_LT(Norm(Difference(Exponential(a), expected)), 1e-13 * Norm(expected)) << a;
    // exp(Aᵀ) = exp(A)ᵀ, so the same table also serves for lower triangles.
    EXPECT_LT(Norm(Difference(Exponential(Transposed(a)), Transposed(expected))), 1e-13 * Norm(expected)) << a;
  }
}

TEST(ComplexMatrixFunction, ExponentialOfATriangleFarFromNormal) {
  // The expected values are worked out with std::complex, so that they do not rest on the
  // arithmetic of the library's Complex; z converts them at the end.
  const std::complex<double> a(0.5, 1), b(-1, 2), c(1e18, -3e17);
  const auto z = [](std::complex<double> w) { return Complex(w.real(), w.imag()); };
  const Matrix<Complex> expected{{z(std::exp(a)), z(c * (std::exp(b) - std::exp(a)) / (b - a))}, {0, z(std::exp(b))}};
  EXPECT_LT(Norm(Difference(Exponential(Matrix<Complex>{{z(a), z(c)}, {0, z(b)}}), expected)), 1e-13 * Norm(expected));
}

// Every element within `tolerance` of its own size, or within the least normal number where it underflows.
template <class T>
testing::AssertionResult ElementsClose(const Matrix<T>& actual, const Matrix<T>& expected, double tolerance) {
  if (actual.dims() != expected.dims()) return testing::AssertionFailure() << actual << " for " << expected;
  for (int32_t i = 0; i < actual.size(); ++i) {
    const double distance = Distance(actual[i], expected[i]);
    // Written as a negated comparison so that a NaN distance counts as a failure. Where the
    // expected element is 0 the relative part vanishes and DBL_MIN alone, about 2.2e-308, is
    // allowed.
    if (!(distance <= tolerance * Distance(expected[i], T{}) + DBL_MIN)) {
      return testing::AssertionFailure() << std::setprecision(17) << "element " << i << " is " << actual[i] << " for "
                                         << expected[i];
    }
  }
  return testing::AssertionSuccess();
}

// The closed forms of one and two eigenvalues hold at any distance between them, where e^((a + b)/2) underflows and
// cosh((a − b)/2) overflows: exp(A·h) of a stiff system. exp [[a, c], [0, b]] has c·(eᵇ − eᵃ)/(b − a) above the
// diagonal; the values are from mpmath at 400 digits, and so are those of the full blocks, which were checked against
// its expm. Each is taken as it stands and transposed, which goes the other way through the pair.
TEST(RealMatrixFunction, ExponentialOfTwoEigenvaluesAtAnyDistance) {
  // The last column is (eᵇ − eᵃ)/(b − a), or eᵃ where a = b. It is tabulated because the formula
  // in doubles would divide by zero for equal values and cancel for close ones: with a = 0 and b =
  // −1e-9 about nine of sixteen digits are lost.
  const struct {
    double a, b, divided_difference;
  } pairs[] = {
      {0, 0, 1},
      {-1, -1, 0.36787944117144233},
      {0, -1.0000000000000001e-09, 0.99999999949999996},
      {-1, -1.0000000010000001, 0.36787944098750258},
      {0, -0.001, 0.99950016662500829},
      {-1, -1.0009999999999999, 0.36769556274877158},
      {0, -1, 0.63212055882855767},
      {-1, -2, 0.23254415793482963},
      {0, -30, 0.033333333333330217},
      {-1, -31, 0.01226264803904693},
      {0, -700, 0.0014285714285714286},
      {-1, -701, 0.00052554205881634615},
      {0, -1419, 0.00070472163495419312},
      {-1, -1420, 0.00025925260124837375},
      {0, -1421, 0.00070372976776917663},
      {-1, -1422, 0.00025888771370263358},
      {0, -1500, 0.00066666666666666664},
      {-1, -1501, 0.00024525296078096157},
      {0, -10000, 0.0001},
      {-1, -10001, 3.6787944117144231e-05},
      {0, -1000000, 9.9999999999999995e-07},
      {-1, -1000001, 3.6787944117144235e-07},
      {-699.5, -700.5, 1.0275662321280067e-304},
      {-700, -705, 1.9586485131559583e-305},
      {-707, -708, 5.683308222817011e-308},
      {705, 700, 2.9902230250316882e+305},
      {-1500, 0, 0.00066666666666666664},
      {-1000000, 0, 9.9999999999999995e-07},
  };
  for (const auto& [a, b, divided_difference] : pairs) {
    for (const double c : {1.0, 1e10, 1e20}) {
      // A coupling that takes the expected element out of range is passed over: for 705 and 700,
      // 2.99e305 leaves room for c = 1 but not for 1e10.
      if (!std::isfinite(c * divided_difference)) continue;
      const Matrix<> expected{{std::exp(a), c * divided_difference}, {0, std::exp(b)}};
      for (const bool transposed : {false, true}) {
        const Matrix<> m{{a, c}, {0, b}};
        EXPECT_TRUE(ElementsClose(Exponential(transposed ? Transposed(m) : m),
                                  transposed ? Transposed(expected) : expected, 1e-14))
            << m;
      }
    }
  }

  // Full blocks, where both off-diagonal elements take part. For example {{−3, 1}, {−4, 1}} has
  // trace −2 and determinant 1, so its eigenvalue is −1 twice and its exponential is e⁻¹·(A + 2·I)
  // = e⁻¹·{{−1, 1}, {−4, 3}}.
  const struct {
    Matrix<> a, expected;
  } blocks[] = {
      {{{-1, 1}, {1, -1500}},
       {{0.36812477568305046, 0.00024558012798787092}, {0.00024558012798787092, 1.6382923195168114e-07}}},
      {{{0, 1e+20}, {9.9999999999999995e-21, -1000000}},
       {{1.0000009999995001, 100000099999850}, {1.0000009999984999e-26, 1.0000009999975e-12}}},
      {{{0, 1000}, {0.001, -2000}},
       {{1.0004998747709299, 0.50024981232304311}, {5.0024981232304317e-07, 2.501248436303263e-07}}},
      {{{-1, 1e+20}, {-9.9999999999999995e-21, -1000000}},
       {{0.36787907329218511, 36787944117199.414}, {-3.6787944117199412e-27, -3.6787980905217104e-13}}},
      {{{2, -3}, {0.0030000000000000001, -1600}},
       {{7.3890146134081762, -0.013837106066142996}, {1.3837106066142997e-05, -2.5912183735332743e-08}}},
      {{{0, 1}, {-1, -1500}},
       {{0.99933399935892098, 0.00066622296233850658}, {-0.00066622296233850658, -4.4414883895857611e-07}}},
      // One eigenvalue twice, and a pair on either side of it.
      {{{-3, 1}, {-4, 1}}, {{-0.36787944117144233, 0.36787944117144233}, {-1.4715177646857693, 1.103638323514327}}},
      {{{5, 1}, {-9.9999999999999995e-07, 5}},
       {{148.41308489600323, 148.41313436705133}, {-0.00014841313436705133, 148.41308489600323}}},
      {{{5, 1}, {9.9999999999999995e-07, 5}},
       {{148.41323330916234, 148.41318383810435}, {0.00014841318383810434, 148.41323330916234}}},
      // δ² overflows.
      {{{0.5, 9.9999999999999997e+199}, {9.9999999999999998e-201, -1e+160}},
       {{1.6487212707001282, 1.6487212707001282e+40}, {0, 1.6486970601722397e-320}}},
      {{{1, 4}, {-1, 1}}, {{-1.1312043837568135, 4.9434533440096375}, {-1.2358633360024094, -1.1312043837568135}}},
      // b·c and e^(λ₁ − λ₂) underflow, where e^λ₁ does not, and nor does D·q beside it.
      {{{-100, 1e-300}, {1e-300, 700}},
       {{3.720075976020836e-44, 12.677900684187557}, {12.677900684187557, 1.0142320547350045e+304}}},
      {{{-700, 1e-300}, {1e-300, 700}},
       {{5.273250105922315e-303, 7.2445146766786035}, {7.2445146766786035, 1.0142320547350045e+304}}},
  };
  for (const auto& [a, expected] : blocks) {
    EXPECT_TRUE(ElementsClose(Exponential(a), expected, 1e-13)) << a;
    EXPECT_TRUE(ElementsClose(Exponential(Transposed(a)), Transposed(expected), 1e-13)) << a;
  }

  // Elements between blocks of one element come from the squarings, and need the closed forms finite.
  const Matrix<> triangle{{-1, 1, 1}, {0, -1600, 1}, {0, 0, -2}};
  // The second row's last element is e⁻²/1598 ≈ 8.469e-5. The corner is the direct coupling of −1
  // and −2, 0.232544, plus about 1.454e-4 for the path through −1600.
  const Matrix<> expected{{0.36787944117144233, 0.0002300684435093448, 0.23268953596329728},
                          {0, 0, 8.4690415041685038e-05},
                          {0, 0, 0.1353352832366127}};
  EXPECT_TRUE(ElementsClose(Exponential(triangle), expected, 1e-13));
  EXPECT_TRUE(ElementsClose(Exponential(Transposed(triangle)), Transposed(expected), 1e-13));
}

TEST(ComplexMatrixFunction, ExponentialOfTwoEigenvaluesAtAnyDistance) {
  using M = Matrix<Complex>;
  // An inner pair is a real and an imaginary part. In the block with 1e20 above the diagonal 0 and
  // 1e-12·i, the quotient is 1 + 0.5e-12·i, which gives the imaginary part 5e7. That is more than
  // the 1e7 which a tolerance of 1e-13 allows there, so losing it would be noticed.
  const struct {
    M a, expected;
  } blocks[] = {
      {{{{-1500, 1}, {1, 0}}, {{0, 0}, {-1, 2}}},
       {{{0, 0}, {-0.00010198041426595346, 0.00022322468956206018}},
        {{0, 0}, {-0.15309186567422628, 0.33451182923926226}}}},
      {{{{-2000, 5}, {1000, 1000}}, {{0.001, -0.002}, {0, 0}}},
       {{{7.5224056670209879e-07, -2.4698752562637354e-07}, {0.49974423976864002, 0.50175148136707581}},
        {{5.027551021662938e-07, -1.0004921003364979e-06}, {1.0015014914802787, -0.00049674469192909369}}}},
      {{{{-1, 2}, {1, 0}}, {{0, 0}, {-1500, 1}}},
       {{{-0.15309186567422628, 0.33451182923926226}, {-0.00010198041426595346, 0.00022322468956206018}},
        {{0, 0}, {0, 0}}}},
      {{{{0.5, 1}, {1e+20, 0}}, {{0, 0}, {-1000000, 3}}},
       {{{0.89080790429312862, 1.3873511113297634}, {89080468418638.797, 138735219926303.2}}, {{0, 0}, {0, 0}}}},
      {{{{-1, 0}, {1, 0}}, {{0, 1}, {-1500, 0}}},
       {{{0.36787935952956863, 0.0002452528335398984}, {0.00024541651743733797, 1.6350174341657956e-07}},
        {{-1.6350174341657956e-07, 0.00024541651743733797}, {-1.0900101656517228e-10, 1.6372015844563388e-07}}}},
      {{{{0, 0}, {1000, 1000}}, {{0.001, -0.002}, {-2000, 5}}},
       {{{1.0015014914802787, -0.00049674469192909369}, {0.49974423976864002, 0.50175148136707581}},
        {{5.027551021662938e-07, -1.0004921003364979e-06}, {7.5224056670209879e-07, -2.4698752562637354e-07}}}},
      {{{{2, 3}, {1, 0}}, {{0, 0}, {2, 3}}},
       {{{-7.3151100949011028, 1.0427436562359045}, {-7.3151100949011028, 1.0427436562359045}},
        {{0, 0}, {-7.3151100949011028, 1.0427436562359045}}}},
      {{{{0, 1}, {10000000000, 0}}, {{0, 1e-10}, {0, -1}}},
       {{{0.35228294716333886, 1.2531625947661473}, {8337192360.0482979, 1503967264.6699777}},
        {{-1.5039672646699776e-11, 8.3371923600482987e-11}, {0.65307640009733436, -0.41427587724351217}}}},
      {{{{-700, 0}, {1, 0}}, {{0, 0}, {-2200, 1}}},
       {{{9.8596765437597708e-305, 0}, {6.5731147744555029e-308, 4.3820765163036073e-311}}, {{0, 0}, {0, 0}}}},
      {{{{0.94473310548202938, 0.94473310548202938}, {0.44626032029685964, 1.4462603202968596}},
        {{0.21079844912372867, 0.21079844912372867}, {-1e+160, 0.099574136735727889}}},
       {{{1.5071612988540235, 2.084298706211746}, {-2.341852230474502e-160, 3.1098873910480348e-160}},
        {{-1.2165967040229749e-161, 7.5707419915776289e-161}, {-1.1491966922267395e-320, 1.6205353183592887e-321}}}},
      {{{{0, 0}, {1e+20, 0}}, {{0, 0}, {0, 9.9999999999999998e-13}}},
       {{{1, 0}, {1e+20, 50000000}}, {{0, 0}, {1, 9.9999999999999998e-13}}}},
      {{{{-100, 1}, {1e-300, 0}}, {{1e-300, 0}, {700, -2}}},
       {{{2.0099656278487282e-44, 3.1303359951024495e-44}, {-5.232564746580443, -11.547604587482972}},
        {{-5.232564746580443, -11.547604587482972}, {-4.220694611026803e+303, -9.222385975746636e+303}}}},
  };
  for (const auto& [a, expected] : blocks) {
    EXPECT_TRUE(ElementsClose(Exponential(a), expected, 1e-13)) << a;
    EXPECT_TRUE(ElementsClose(Exponential(Transposed(a)), Transposed(expected), 1e-13)) << a;
  }
}

// Far from normal, the eigenvectors lose the diagonal of the logarithm below the rounding of the elements beside it.
// ln [[a, c], [0, b]] = [[ln a, c·(ln b − ln a)/(b − a)], [0, ln b]], and a Jordan block of λ gives ln λ·I + N/λ −
// N²/(2λ²) for its coupling N.
TEST(MatrixLogarithm, KeepsTheDiagonalOfATriangleFarFromNormal) {
  // As for the exponential, the quotient needs a ≠ b; pair(1, 2, 1e15) has 1e15·ln 2 ≈ 6.9e14
  // above the diagonal. Equal eigenvalues are left to the Jordan block.
  const auto pair = [](double a, double b, double c) {
    return Matrix<Complex>{{std::log(a), c * (std::log(b) - std::log(a)) / (b - a)}, {0, std::log(b)}};
  };
  // With λ = 2 the Jordan block's logarithm has c/2 = 5e7 next to the diagonal and −c²/8 =
  // −1.25e15 in the corner, beside ln 2 ≈ 0.69 on it.
  const double c = 1e8;
  const struct {
    Matrix<> a;
    Matrix<Complex> expected;
  } cases[] = {
      {{{1, 1e15}, {0, 2}}, pair(1, 2, 1e15)},
      {{{0.5, 1e20}, {0, 3}}, pair(0.5, 3, 1e20)},
      {{{2, c, 0}, {0, 2, c}, {0, 0, 2}}, {{ln2, c / 2, -c * c / 8}, {0, ln2, c / 2}, {0, 0, ln2}}},
  };
  for (const auto& [a, expected] : cases) {
    for (const bool lower : {false, true}) {
      const Matrix<Complex> x = Logarithm(lower ? Transposed(a) : a, kOk);
      const Matrix<Complex> e = lower ? Transposed(expected) : expected;
      EXPECT_LT(Norm(Difference(x, e)), 1e-13 * Norm(e)) << a;
      // The diagonal needs an absolute bound of its own: 1e-13 of a norm of 6.9e14 is about 69,
      // which would hide any error in ln 2.
      for (int32_t i = 0; i < a.rows(); ++i) EXPECT_LT(Abs(x(i, i) - e(i, i)), 1e-15) << a;
    }
  }
}

// Where an element of the exponential of a triangle overflows, a plain squaring multiplies it by the zeros beside it,
// which turns them and the finite elements that they meet into NaN. The finite ones are those of the leading triangle,
// and of a path through the overflow that a zero coupling cuts.
TYPED_TEST(MatrixFunction, ExponentialOfATriangleKeepsWhatIsFiniteBesideAnOverflow) {
  using M = Matrix<TypeParam>;
  // e1 to e3 are e⁻¹, e⁻² and e⁻³; e12 and e23 are the differences e⁻¹ − e⁻² and e⁻² − e⁻³, the
  // couplings of neighbouring eigenvalues one apart. In the four-row case the third element of the
  // first row is again e12, because (e1 − e3)/2 + (e12 − e23)/2 = e1 − e2.
  const double e1 = 0.36787944117144233, e2 = 0.1353352832366127, e3 = 0.049787068367863944;
  const double e12 = 0.23254415793482963, e23 = 0.08554821486874875;
  const struct {
    M a, expected;
  } cases[] = {
      {{{0, 1}, {0, 1421}}, {{1, iDInf}, {0, iDInf}}},
      {{{-1, 1, 1, 1}, {0, -2, 1, 1}, {0, 0, -3, 1}, {0, 0, 0, 800}},
       {{e1, e12, e12, iDInf}, {0, e2, e23, iDInf}, {0, 0, e3, iDInf}, {0, 0, 0, iDInf}}},
      {{{-1, 1, 1}, {0, 800, 0}, {0, 0, -2}}, {{e1, iDInf, e12}, {0, iDInf, 0}, {0, 0, e2}}},
  };
  for (const auto& [a, expected] : cases) {
    for (const bool transposed : {false, true}) {
      const M e = Exponential(transposed ? Transposed(a) : a);
      EXPECT_TRUE(ElementsClose(e, transposed ? Transposed(expected) : expected, 1e-14)) << a;
      // NaN is the one value unequal to itself. It is looked for separately because an infinite
      // expected element makes the bound in ElementsClose infinite as well.
      EXPECT_TRUE(std::all_of(e.begin(), e.end(), [](TypeParam x) { return x == x; })) << e;
    }
  }
}

TYPED_TEST(MatrixFunction, ExponentialOfADiagonalIsElementwise) {
  using M = Matrix<TypeParam>;
  // With a zero below the diagonal, elements that are not finite are accepted: the NaN stays in
  // its own place and e^(−∞) gives 0. With a 1 below the diagonal, as in the next call, the same
  // NaN is an error.
  EXPECT_TRUE(AllNear(Exponential(M{{3, iDNaN}, {0, -iDInf}}), {{std::exp(3.0), iDNaN}, {0, 0}}, 0));
  Exponential(M{{3, iDNaN}, {1, 0}}, kErrNonFinite);
}

TEST(PadeDegree, GrowsWithTheNormAndIsBounded) {
  const std::pair<double, int32_t> degrees[] = {{0, 1}, {0.001, 3}, {1, 4},  {2, 5},
                                                {5, 5}, {10, 6},    {20, 7}, {100, 16}};
  for (const auto& [norm, degree] : degrees) EXPECT_EQ(ExpPadeOrder(1e-8, norm), degree) << norm;
  // For a large, infinite, NaN or negative norm no particular degree is asked for, only that the
  // function returns and stays below 80.
  for (const double norm : {1e3, iDInf, iDNaN, -1.0}) EXPECT_LT(ExpPadeOrder(1e-8, norm), 80);
}

TYPED_TEST(MatrixFunction, PowersAreRepeatedProducts) {
  using T = TypeParam;
  // Adding a tenth of a random matrix to the identity keeps the matrix well away from singular, so
  // that its negative powers are accurate enough to compare.
  const Matrix<T> a = Sum(Scaled(Random().Values<T>(4, 4), 0.1), Identity<T>(4));
  Matrix<T> expected = Identity<T>(4);
  // The loop's last clause multiplies after the checks, so expected is aᵖ inside the body and the
  // identity for p = 0. The negative power is tested by a⁻ᵖ·aᵖ = I, without a second reference.
  for (int32_t p = 0; p <= 13; ++p, expected = Product(expected, a)) {
    EXPECT_TRUE(AllNear(Power(a, p), expected, 1e-13)) << p;
    EXPECT_TRUE(AllNear(Product(Power(a, -p), expected), Identity<T>(4), 1e-12)) << p;
  }
}

TYPED_TEST(MatrixFunction, ExtremeAndSingularPowers) {
  using M = Matrix<TypeParam>;
  const M cycle{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  // [[1, 1], [0, 1]]ᵖ is [[1, p], [0, 1]], and a double holds 2³¹ − 1 exactly, hence the test for
  // equality.
  EXPECT_EQ(Power(M{{1, 1}, {0, 1}}, kMaxInt32), (M{{1, kMaxInt32}, {0, 1}}));
  // The cycle has period 3 and −2³¹ leaves 1 modulo 3, so the matrix itself comes back. This
  // exponent has no positive counterpart in 32 bits.
  EXPECT_TRUE(AllNear(Power(cycle, kMinInt32), cycle, 1e-5));
  // A singular matrix takes its pseudoinverse for negative powers. The ones are 2·P for the
  // projection P with elements ½, so the pseudoinverse is P/2 and its square P/4, with elements
  // 0.125.
  EXPECT_TRUE(AllNear(Power(M{{1, 1}, {1, 1}}, -2), {{0.125, 0.125}, {0.125, 0.125}}, 1e-15));
  EXPECT_EQ(Power(M(2, 2), 0), Identity<TypeParam>(2));
}

TYPED_TEST(MatrixFunction, RootSquaresToTheMatrix) {
  for (const auto& kind : SquareKinds<TypeParam>()) {
    // Selects by rank and by name, so renaming the kind "tiny" in SquareKinds would bring it into
    // this test.
    if (kind.rank < kind.a.rows() || kind.name == "tiny") continue;
    const Matrix<Complex> x = Root(kind.a);
    // The scale is ‖x‖² and not the norm of the matrix, since the rounding error of x·x grows with
    // the elements of x, which can be large where their products cancel.
    EXPECT_LT(Residual(Product(x, x), As<Complex>(kind.a), Norm(x) * Norm(x)), kResidualBound) << kind.name;
  }
}

TYPED_TEST(MatrixFunction, RootIsThePrincipalOne) {
  using M = Matrix<TypeParam>;
  // The principal root has no eigenvalue with a negative real part. Here {{5, 2}, {4, 7}} has 3
  // and 9, where other choices of sign would square to the same matrix.
  EXPECT_TRUE(AllNear(Root(M{{33, 24}, {48, 57}}), {{5, 2}, {4, 7}}, 1e-14));
  EXPECT_TRUE(AllNear(Root(M{{0, -2}, {2, 0}}), {{1, -1}, {1, 1}}, 1e-15));
  EXPECT_TRUE(AllNear(Root(M{{0, 2}, {0, 4}}), {{0, 1}, {0, 2}}, 1e-15));
  EXPECT_TRUE(
      AllNear(Root(M{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, kWarnInaccurate), {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 1e-7));
  // A nilpotent matrix of order 2 has no square root at all. This is reported as a warning, so the
  // elements remain, and the one above the diagonal is NaN.
  EXPECT_TRUE(std::isnan(Root(M{{0, 1}, {0, 0}}, kWarnInaccurate)[1].re));
}

TEST(RealMatrixFunction, RootInPlaceDropsTheImaginaryPart) {
  const Matrix<> a{{-4, 0}, {0, 9}};
  EXPECT_TRUE(AllNear(Root(a), {{Complex(0, 2), 0}, {0, 3}}, 1e-15));
  // In place there is no room for an imaginary part: the root 2i of −4 becomes 0 and the status is
  // still kOk, so this result does not square to the matrix.
  EXPECT_TRUE(AllNear(Apply(MatrixSqrt_head, a), {{0, 0}, {0, 3}}, 1e-15));
}

TYPED_TEST(MatrixFunction, LogarithmInvertsTheSeries) {
  Random random;
  for (const double size : {0.01, 0.1, 0.3, 0.9}) {
    const Matrix<TypeParam> x = Scaled(random.Values<TypeParam>(4, 4), size);
    // The series stands in for the exponential, so an error in the library's own cannot cancel one
    // in the logarithm. Getting x back requires its eigenvalues to have imaginary parts within ±π,
    // which the small sizes ensure.
    EXPECT_TRUE(AllNear(Logarithm(TaylorSeries(x)), As<Complex>(x), kPadeAccuracy)) << size;
  }
}

TYPED_TEST(MatrixFunction, LogarithmOfADiagonalOrDefectiveMatrix) {
  using T = TypeParam;
  EXPECT_TRUE(AllNear(Logarithm(Matrix<T>{{2, 0}, {0, -1}}), {{ln2, 0}, {0, Complex(0, kPi)}}, 1e-15));

  // ln(2·I + N) = ln 2·I + N/2 − N²/8 + N³/24 − …
  const auto jordan = [](int32_t i, int32_t j) { return j == i ? 2.0 : j == i + 1 ? 1.0 : 0.0; };
  // The element d places right of the diagonal is −(−½)ᵈ/d: ½ for d = 1, −⅛ for d = 2 and 1/24 for
  // d = 3.
  const auto series = [](int32_t i, int32_t j) { return j < i ? 0 : j == i ? ln2 : -std::pow(-0.5, j - i) / (j - i); };
  for (const int32_t n : {3, 25}) {
    EXPECT_TRUE(AllNear(Logarithm(Tabulate<T>(n, n, jordan)), Tabulate<Complex>(n, n, series), 1e-10)) << n;
  }
}

TEST(RealMatrixFunction, LogarithmWarnsOfANearlyDefectiveMatrix) {
  // 2·I + N with N² = 0, whose computed eigenvectors are a basis, but barely.
  const Matrix<Complex> x = Logarithm(Matrix<>{{5, -1}, {9, -1}}, kWarnInaccurate);
  // N = {{3, −1}, {9, −3}} squares to zero, so the series ends after ln 2·I + N/2. The looser
  // tolerance goes with the warning.
  EXPECT_TRUE(AllNear(x, {{ln2 + 1.5, -0.5}, {4.5, ln2 - 1.5}}, 1e-6));
}

// Rounding decides whether the halves of the double eigenvalue −1 fall on opposite sides of the branch cut.
TEST(ComplexMatrixFunction, WrongRootOrLogarithmComesWithAWarning) {
  int32_t warnings = 0;
  for (double p = 1; p <= 6; ++p) {
    for (double q = 1; q <= 6; ++q) {
      // This is −I + N with N = {{pq, −p²}, {q², −pq}} and N² = 0, so −1 is a double eigenvalue
      // for each p and q, and i and −i are both roots of it.
      const Matrix<Complex> a{{p * q - 1, -p * p}, {q * q, -p * q - 1}}, root = a, logarithm(2, 2);
      ErrorCode status;
      CxMatrixSqrt_head(root, &status);
      warnings += status == kWarnInaccurate;
      // A wrong result is accepted if the status says so; with kOk the root has to square to the
      // matrix.
      EXPECT_TRUE(status != kOk || AllNear(Product(root, root), a, 1e-7 * Norm(a)));
      status = CxMatrixLnInvScaling(a.data(), 2, logarithm.data(), 10, 0.1);
      EXPECT_TRUE(status != kOk || AllNear(Exponential(logarithm), a, 1e-4 * Norm(a)));
    }
  }
  // Makes sure that the 36 matrices include some for which the root does warn, so the case this
  // test is about really occurs.
  EXPECT_GT(warnings, 0);
}

TEST(ComplexMatrixFunction, RootsOfASingularMatrixNeverReachTheIdentity) {
  // Repeated square roots take 4 towards 1 but leave 0 at 0, so the distance to the identity never
  // falls below 1.
  const Matrix<Complex> a{{4, 0}, {0, 0}}, logarithm(2, 2);
  EXPECT_EQ(CxMatrixLnInvScaling(a.data(), 2, logarithm.data(), 10, 0.1), kErrNoConvergence);
}

TYPED_TEST(MatrixFunction, Errors) {
  using M = Matrix<TypeParam>;
  // The infinite element has a nonzero 3 below the diagonal, which matters because a triangle may
  // hold elements that are not finite.
  for (const auto& [a, status] :
       {std::pair{M(2, 3), kErrNotSquare}, {M(), kErrEmptyInput}, {M{{1, 2}, {3, iDInf}}, kErrNonFinite}}) {
    Exponential(a, status);
    Root(a, status);
    Logarithm(a, status);
    const M power = a;
    EXPECT_EQ(Twin<TypeParam>(MatrixPower_head, CxMatrixPower_head)(power, -1), status);
    EXPECT_TRUE(power.emptied());
  }
  Exponential(M(0, 3), kErrNotSquare);
  // This matrix is both empty and not square, and the two paths of Root differ in which they
  // report: MatrixSqrtH for real elements says empty, the complex entry point not square.
  Root(M(0, 3), kIsComplex<TypeParam> ? kErrNotSquare : kErrEmptyInput);
  // These three matrices have the eigenvalue 0, which has no logarithm: in a diagonal matrix, in
  // one with distinct eigenvalues, and beside a defective double eigenvalue 1.
  Logarithm(M{{1, 0}, {0, 0}}, kErrComplexDomain);
  Logarithm(M{{0, 1}, {0, 1}}, kErrComplexDomain);
  Logarithm(M{{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}, kErrComplexDomain);
}

}  // namespace
}  // namespace quern::test
