#include "linalg/matrix_functions.h"

#include <complex>
#include <numbers>

#include "linalg/matrices.h"

namespace quern::test {
namespace {

using std::numbers::ln2;

// What the exponential promises, and with it the logarithm.
constexpr double kPadeAccuracy = 4e-8;

template <class T>
class MatrixFunction : public testing::Test {};
TYPED_TEST_SUITE(MatrixFunction, RealAndComplex);

// The result of an entry point that works in place, which must give this status.
template <class T>
Matrix<T> Apply(HostStatus (*function)(ArrayHandle<T, 2>, ErrorCode*), Matrix<T> a, ErrorCode expected = kOk) {
  ErrorCode status;
  EXPECT_EQ(function(a, &status), kOk);
  EXPECT_EQ(status, expected);
  EXPECT_EQ(a.emptied(), expected < 0);
  return a;
}

template <class T>
Matrix<T> Exponential(const Matrix<T>& a, ErrorCode expected = kOk) {
  return Apply(Twin<T>(MatrixExp_head, CxMatrixExp_head), a, expected);
}

template <class T>
Matrix<T> Power(Matrix<T> a, int32_t p) {
  EXPECT_EQ(Twin<T>(MatrixPower_head, CxMatrixPower_head)(a, p), kOk);
  return a;
}

Matrix<Complex> Root(const Matrix<Complex>& a, ErrorCode expected = kOk) {
  return Apply(CxMatrixSqrt_head, a, expected);
}

Matrix<Complex> Root(const Matrix<>& a, ErrorCode expected = kOk) {
  Matrix<Complex> x{{7}};
  EXPECT_EQ(MatrixSqrtH(a, x), expected);
  EXPECT_EQ(x.emptied(), expected < 0);
  return x;
}

Matrix<Complex> Logarithm(const Matrix<Complex>& a, ErrorCode expected = kOk) {
  return Apply(CxMatrixLn_head, a, expected);
}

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
    EXPECT_TRUE(AllNear(Exponential(a), expected, kPadeAccuracy * std::min(size, 1.0) * Norm(expected) + kEpsilon));
  }
}

TYPED_TEST(MatrixFunction, ExponentialOfALargeMatrix) {
  using M = Matrix<TypeParam>;
  const double c = std::cos(1000.0), s = std::sin(1000.0);
  EXPECT_TRUE(AllNear(Exponential(M{{0, -1000}, {1000, 0}}), {{c, -s}, {s, c}}, 1e-12));
  EXPECT_EQ(Exponential(M{{-8e307, 1}, {0, -8e307}}), M(2, 2));
  Exponential(M{{-1e308, 1}, {0, -1e308}}, kErrNonFinite);
  Exponential(M{{1e308, 1e308}, {0, 1}}, kErrNonFinite);
}

// Scaled by its norm, the diagonal of a triangle far from normal falls below the rounding of 1. Expected values from
// mpmath at 200 digits, and exp [[a, c], [0, b]] = [[eᵃ, c·(eᵇ − eᵃ)/(b − a)], [0, eᵇ]].
TYPED_TEST(MatrixFunction, ExponentialOfATriangleFarFromNormal) {
  using M = Matrix<TypeParam>;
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
    EXPECT_LT(Norm(Difference(Exponential(Transposed(a)), Transposed(expected))), 1e-13 * Norm(expected)) << a;
  }
}

TEST(ComplexMatrixFunction, ExponentialOfATriangleFarFromNormal) {
  const std::complex<double> a(0.5, 1), b(-1, 2), c(1e18, -3e17);
  const auto z = [](std::complex<double> w) { return Complex(w.real(), w.imag()); };
  const Matrix<Complex> expected{{z(std::exp(a)), z(c * (std::exp(b) - std::exp(a)) / (b - a))}, {0, z(std::exp(b))}};
  EXPECT_LT(Norm(Difference(Exponential(Matrix<Complex>{{z(a), z(c)}, {0, z(b)}}), expected)), 1e-13 * Norm(expected));
}

// Far from normal, the eigenvectors lose the diagonal of the logarithm below the rounding of the elements beside it.
// ln [[a, c], [0, b]] = [[ln a, c·(ln b − ln a)/(b − a)], [0, ln b]], and a Jordan block of λ gives ln λ·I + N/λ −
// N²/(2λ²) for its coupling N.
TEST(MatrixLogarithm, KeepsTheDiagonalOfATriangleFarFromNormal) {
  const auto pair = [](double a, double b, double c) {
    return Matrix<Complex>{{std::log(a), c * (std::log(b) - std::log(a)) / (b - a)}, {0, std::log(b)}};
  };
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
      for (int32_t i = 0; i < a.rows(); ++i) EXPECT_LT(Abs(x(i, i) - e(i, i)), 1e-15) << a;
    }
  }
}

TYPED_TEST(MatrixFunction, ExponentialOfADiagonalIsElementwise) {
  using M = Matrix<TypeParam>;
  EXPECT_TRUE(AllNear(Exponential(M{{3, iDNaN}, {0, -iDInf}}), {{std::exp(3.0), iDNaN}, {0, 0}}, 0));
  Exponential(M{{3, iDNaN}, {1, 0}}, kErrNonFinite);
}

TEST(PadeDegree, GrowsWithTheNormAndIsBounded) {
  const std::pair<double, int32_t> degrees[] = {{0, 1}, {0.001, 3}, {1, 4},  {2, 5},
                                                {5, 5}, {10, 6},    {20, 7}, {100, 16}};
  for (const auto& [norm, degree] : degrees) EXPECT_EQ(ExpPadeOrder(1e-8, norm), degree) << norm;
  for (const double norm : {1e3, iDInf, iDNaN, -1.0}) EXPECT_LT(ExpPadeOrder(1e-8, norm), 80);
}

TYPED_TEST(MatrixFunction, PowersAreRepeatedProducts) {
  using T = TypeParam;
  const Matrix<T> a = Sum(Scaled(Random().Values<T>(4, 4), 0.1), Identity<T>(4));
  Matrix<T> expected = Identity<T>(4);
  for (int32_t p = 0; p <= 13; ++p, expected = Product(expected, a)) {
    EXPECT_TRUE(AllNear(Power(a, p), expected, 1e-13)) << p;
    EXPECT_TRUE(AllNear(Product(Power(a, -p), expected), Identity<T>(4), 1e-12)) << p;
  }
}

TYPED_TEST(MatrixFunction, ExtremeAndSingularPowers) {
  using M = Matrix<TypeParam>;
  const M cycle{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  EXPECT_EQ(Power(M{{1, 1}, {0, 1}}, kMaxInt32), (M{{1, kMaxInt32}, {0, 1}}));
  EXPECT_TRUE(AllNear(Power(cycle, kMinInt32), cycle, 1e-5));
  EXPECT_TRUE(AllNear(Power(M{{1, 1}, {1, 1}}, -2), {{0.125, 0.125}, {0.125, 0.125}}, 1e-15));
  EXPECT_EQ(Power(M(2, 2), 0), Identity<TypeParam>(2));
}

TYPED_TEST(MatrixFunction, RootSquaresToTheMatrix) {
  for (const auto& kind : SquareKinds<TypeParam>()) {
    if (kind.rank < kind.a.rows() || kind.name == "tiny") continue;
    const Matrix<Complex> x = Root(kind.a);
    EXPECT_LT(Residual(Product(x, x), As<Complex>(kind.a), Norm(x) * Norm(x)), kResidualBound) << kind.name;
  }
}

TYPED_TEST(MatrixFunction, RootIsThePrincipalOne) {
  using M = Matrix<TypeParam>;
  EXPECT_TRUE(AllNear(Root(M{{33, 24}, {48, 57}}), {{5, 2}, {4, 7}}, 1e-14));
  EXPECT_TRUE(AllNear(Root(M{{0, -2}, {2, 0}}), {{1, -1}, {1, 1}}, 1e-15));
  EXPECT_TRUE(AllNear(Root(M{{0, 2}, {0, 4}}), {{0, 1}, {0, 2}}, 1e-15));
  EXPECT_TRUE(
      AllNear(Root(M{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, kWarnInaccurate), {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 1e-7));
  EXPECT_TRUE(std::isnan(Root(M{{0, 1}, {0, 0}}, kWarnInaccurate)[1].re));
}

TEST(RealMatrixFunction, RootInPlaceDropsTheImaginaryPart) {
  const Matrix<> a{{-4, 0}, {0, 9}};
  EXPECT_TRUE(AllNear(Root(a), {{Complex(0, 2), 0}, {0, 3}}, 1e-15));
  EXPECT_TRUE(AllNear(Apply(MatrixSqrt_head, a), {{0, 0}, {0, 3}}, 1e-15));
}

TYPED_TEST(MatrixFunction, LogarithmInvertsTheSeries) {
  Random random;
  for (const double size : {0.01, 0.1, 0.3, 0.9}) {
    const Matrix<TypeParam> x = Scaled(random.Values<TypeParam>(4, 4), size);
    EXPECT_TRUE(AllNear(Logarithm(TaylorSeries(x)), As<Complex>(x), kPadeAccuracy)) << size;
  }
}

TYPED_TEST(MatrixFunction, LogarithmOfADiagonalOrDefectiveMatrix) {
  using T = TypeParam;
  EXPECT_TRUE(AllNear(Logarithm(Matrix<T>{{2, 0}, {0, -1}}), {{ln2, 0}, {0, Complex(0, kPi)}}, 1e-15));

  // ln(2·I + N) = ln 2·I + N/2 − N²/8 + N³/24 − …
  const auto jordan = [](int32_t i, int32_t j) { return j == i ? 2.0 : j == i + 1 ? 1.0 : 0.0; };
  const auto series = [](int32_t i, int32_t j) { return j < i ? 0 : j == i ? ln2 : -std::pow(-0.5, j - i) / (j - i); };
  for (const int32_t n : {3, 25}) {
    EXPECT_TRUE(AllNear(Logarithm(Tabulate<T>(n, n, jordan)), Tabulate<Complex>(n, n, series), 1e-10)) << n;
  }
}

TEST(RealMatrixFunction, LogarithmWarnsOfANearlyDefectiveMatrix) {
  // 2·I + N with N² = 0, whose computed eigenvectors are a basis, but barely.
  const Matrix<Complex> x = Logarithm(Matrix<>{{5, -1}, {9, -1}}, kWarnInaccurate);
  EXPECT_TRUE(AllNear(x, {{ln2 + 1.5, -0.5}, {4.5, ln2 - 1.5}}, 1e-6));
}

// Rounding decides whether the halves of the double eigenvalue −1 fall on opposite sides of the branch cut.
TEST(ComplexMatrixFunction, WrongRootOrLogarithmComesWithAWarning) {
  int32_t warnings = 0;
  for (double p = 1; p <= 6; ++p) {
    for (double q = 1; q <= 6; ++q) {
      const Matrix<Complex> a{{p * q - 1, -p * p}, {q * q, -p * q - 1}}, root = a, logarithm(2, 2);
      ErrorCode status;
      CxMatrixSqrt_head(root, &status);
      warnings += status == kWarnInaccurate;
      EXPECT_TRUE(status != kOk || AllNear(Product(root, root), a, 1e-7 * Norm(a)));
      status = CxMatrixLnInvScaling(a.data(), 2, logarithm.data(), 10, 0.1);
      EXPECT_TRUE(status != kOk || AllNear(Exponential(logarithm), a, 1e-4 * Norm(a)));
    }
  }
  EXPECT_GT(warnings, 0);
}

TEST(ComplexMatrixFunction, RootsOfASingularMatrixNeverReachTheIdentity) {
  const Matrix<Complex> a{{4, 0}, {0, 0}}, logarithm(2, 2);
  EXPECT_EQ(CxMatrixLnInvScaling(a.data(), 2, logarithm.data(), 10, 0.1), kErrNoConvergence);
}

TYPED_TEST(MatrixFunction, Errors) {
  using M = Matrix<TypeParam>;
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
  Root(M(0, 3), kIsComplex<TypeParam> ? kErrNotSquare : kErrEmptyInput);
  Logarithm(M{{1, 0}, {0, 0}}, kErrComplexDomain);
  Logarithm(M{{0, 1}, {0, 1}}, kErrComplexDomain);
  Logarithm(M{{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}, kErrComplexDomain);
}

}  // namespace
}  // namespace quern::test
