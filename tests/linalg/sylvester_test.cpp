/*
 * Checks the solvers of A·X ± X·B = C, with either coefficient optionally replaced by its adjoint,
 * and of the continuous and discrete Lyapunov equations. Sylvester<T> holds one equation with its
 * options and the results of the last call: Apply builds a right side from a known X or puts a
 * solution back in, and Solve overwrites C with X. Solvers may return X for scale·C to keep it
 * finite, and flag a singular equation in perturbed, so a solution is to be read together with
 * both. The tests cover each option, extreme scales, singular equations, Schur forms as input, and
 * errors.
 */
#include "linalg/sylvester.h"

#include "linalg/solver_checks.h"

namespace quern::test {
namespace {

template <class T>
class MatrixEquation : public testing::Test {};
TYPED_TEST_SUITE(MatrixEquation, RealAndComplex);

template <class T>
struct Sylvester {
  Matrix<T> Apply(const Matrix<T>& x) const {
    return Sum(Product(adjoint_a ? Adjoint(a) : a, x), Scaled(Product(x, adjoint_b ? Adjoint(b) : b), sign));
  }

  // Replaces C by X.
  ErrorCode Solve(const Matrix<T>& c, int32_t triangular = 0) {
    // c is a const reference, but its elements are overwritten, so callers pass a copy of any
    // right side they need afterwards.
    const auto solve = Twin<T>(Sylvester81_head, CxSylvester81_head);
    return solve(a, b, c, adjoint_a, adjoint_b, sign, triangular, &scale, &perturbed);
  }

  void ExpectSolved(const Matrix<T>& c, int32_t triangular, bool singular) {
    const Matrix<T> x = c;
    ASSERT_EQ(Solve(x, triangular), kOk);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(perturbed, singular);
    // The residual is measured against the size of the terms that cancel in it, as is fair for a
    // backward stable method.
    EXPECT_LT(Residual(Apply(x), c, (Norm(a) + Norm(b)) * Norm(x)), kResidualBound);
    // With a tiny pivot in place of the zero one, X could grow so large that the bound above would
    // pass for a useless solution. This one does not grow with X; it presumes that C can be
    // reached by the operator.
    if (singular) {
      EXPECT_LT(Residual(Apply(x), c), 10 * kResidualBound);
    }
  }

  Matrix<T> a, b;
  int32_t adjoint_a = 0, adjoint_b = 0, sign = 1;
  // Neither initial value is a possible result of a solved equation: scale is then positive and
  // perturbed 0 or 1. After an error scale is expected to be 1, so the 0 also shows whether it was
  // stored.
  double scale = 0;
  int32_t perturbed = -1;
};

template <class T, class Check>
void ForEachOption(const Matrix<T>& a, const Matrix<T>& b, Check check) {
  for (int32_t option = 0; option < 8; ++option) {
    SCOPED_TRACE(testing::Message() << a.rows() << " x " << b.rows() << ", option " << option);
    // Bit 0 takes the adjoint of A, bit 1 that of B, and bit 2 the minus sign: option 5 solves
    // Aᴴ·X − X·B = C.
    check(Sylvester<T>{a, b, option & 1, option >> 1 & 1, option & 4 ? -1 : 1});
  }
}

// A Schur form whose first eigenvalue is 0, uncoupled, and whose others have real parts from `shift` on; in a real one
// they come in pairs. Two of these make a singular equation that can be solved column by column.
template <class T>
Matrix<T> SingularForm(int32_t n, double shift) {
  // Seeded by the order, so equal orders and shifts give the same matrix; the test of the large
  // singular equation relies on it.
  Random random(n);
  Matrix<T> a = Tabulate<T>(n, n, [&](int32_t i, int32_t j) {
    return i == 0 || j < i ? T(0) : random.Value<T>() * 0.2 + (i == j ? shift : 0);
  });
  // Each block {{d, 1}, {−0.5, d}} has the eigenvalues d ± i·√0.5, with the equal diagonal of a
  // real Schur form. For an even n the last element stays alone: n = 4 has blocks of 1, 2 and 1.
  for (int32_t i = 1; !kIsComplex<T> && i + 1 < n; i += 2) {
    a(i + 1, i + 1) = a(i, i);
    a(i, i + 1) = 1;
    a(i + 1, i) = -0.5;
  }
  return a;
}

TYPED_TEST(MatrixEquation, SylvesterWithEveryOption) {
  using T = TypeParam;
  Random random;
  for (const auto& [m, n] : {std::pair{1, 1}, {7, 4}, {3, 12}}) {
    // At 1e160 a product of two elements overflows, and at 1e-160 it all but vanishes. Since A, B
    // and C share the factor, X does not depend on it and the scale has to stay 1.
    for (const double size : {1.0, 1e160, 1e-160}) {
      const Matrix<T> c = Scaled(random.Values<T>(m, n), size), a = Scaled(random.Values<T>(m, m), size);
      ForEachOption(a, Scaled(random.Values<T>(n, n), size), [&](auto e) { e.ExpectSolved(c, 0, false); });
    }
  }
}

TYPED_TEST(MatrixEquation, OverflowIsAvoided) {
  using M = Matrix<TypeParam>;
  // A + B = 2e308 is beyond the largest double in the first equation, yet X = 0.5 is harmless.
  Sylvester<TypeParam> huge{M{{1e308}}, M{{1e308}}}, tiny{M{{1e-100}}, M{{1e-100}}};
  M x{{1e308}};
  ASSERT_EQ(huge.Solve(x), kOk);
  EXPECT_EQ(x, M{{0.5}});

  x = M{{1e300}};
  ASSERT_EQ(tiny.Solve(x), kOk);
  // X would be 1e300/2e-100 = 5e399, so what comes back satisfies 2e-100·X = scale·1e300 for a
  // scale below 1.
  EXPECT_TRUE(Close(x[0] * 2e-100, tiny.scale * 1e300, 1e-15));
  EXPECT_GT(tiny.scale, 0);
}

// Coefficients far below 1 are raised as large ones are lowered, apart from C, and X is then scaled only if it would
// overflow. Y is the solution for coefficients M and N and the right side M·Y + Y·Nᴴ, all exact.
TYPED_TEST(MatrixEquation, CoefficientsOfAnySizeGiveAFiniteX) {
  using T = TypeParam;
  const auto element = [](double re, double im) {
    if constexpr (kIsComplex<T>) {
      return T(re, im);
    } else {
      return re + im;
    }
  };
  // M is upper and N lower triangular, so Nᴴ is upper as well. The eigenvalues of both are
  // positive, so no sum of two of them vanishes and the equation has one solution.
  const Matrix<T> m{{1, 2, element(0, 1)}, {0, 3, 1}, {0, 0, 2}}, n{{1, 0, 0}, {1, 1, 0}, {element(-1, 1), 4, 3}};
  const Matrix<T> y{{0.5, -2, 3}, {element(0, 2), 5, 1}, {2, 1, -1}};
  for (const int32_t order : {1, 3}) {
    const auto leading = [order](const Matrix<T>& a) {
      return Tabulate<T>(order, order, [&](int32_t i, int32_t j) { return a(i, j); });
    };
    for (const auto& sizes : {std::pair{1e-300, 1e300}, {1e-300, 1.0}, {1e-300, 1e-300}, {1e300, 1e300}}) {
      const double coefficients = sizes.first, right_side = sizes.second;
      SCOPED_TRACE(testing::Message() << order << " x " << order << ", coefficients " << coefficients << ", C "
                                      << right_side);
      const double ratio = right_side / coefficients;  // May overflow.
      const auto expect_x = [&](const Matrix<T>& x, double scale) {
        // Only 1e300/1e-300 is infinite among these pairs, and only there may X be scaled;
        // 1/1e-300 still fits.
        EXPECT_EQ(scale < 1, !std::isfinite(ratio));
        EXPECT_GT(scale, 0);
        // X is scale·(right_side/coefficients)·Y. The factor is undone with the scale inside the
        // division, because the ratio on its own may be infinite.
        EXPECT_LT(Residual(Scaled(x, coefficients / (scale * right_side)), leading(y)), kResidualBound);
      };
      Sylvester<T> e{Scaled(leading(m), coefficients), Scaled(leading(n), coefficients), 0, 1};
      const Matrix<T> c = Scaled(Sum(Product(leading(m), leading(y)), Product(leading(y), Adjoint(leading(n)))),
                                 right_side),
                      x = c;
      ASSERT_EQ(e.Solve(x), kOk);
      EXPECT_EQ(e.perturbed, 0);
      expect_x(x, e.scale);

      // The same A and Y with Mᴴ in place of Nᴴ. M is already a Schur form, so both values of the
      // triangular flag have to give this Y.
      const Matrix<T> lyapunov =
          Scaled(Sum(Product(leading(m), leading(y)), Product(leading(y), Adjoint(leading(m)))), right_side);
      for (const int32_t triangular : {0, 1}) {
        const Matrix<T> z = lyapunov;
        double scale = 0;
        ASSERT_EQ(Twin<T>(Lyapunov_head, CxLyapunov_head)(e.a, z, triangular, &scale), kOk);
        expect_x(z, scale);
      }
    }
  }
}

// The Cayley transform of the discrete equation multiplies C by 2·‖(A + I)⁻¹‖² or so, here 43, although X stays finite.
TYPED_TEST(MatrixEquation, DiscreteLyapunovOfALargeRightSide) {
  using T = TypeParam;
  // The largest element of C is 5e307, and 43 times that is past the largest double, about
  // 1.8e308.
  const Matrix<T> a{{-0.5, 0.25, 0}, {0, -0.5, 0.25}, {0, 0, -0.5}},
      c = Scaled(Matrix<T>{{1, -2, 3}, {0, 5, 1}, {2, 1, -1}}, 1e307);
  for (const int32_t triangular : {0, 1}) {
    const Matrix<T> x = c;
    double scale = 0;
    ASSERT_EQ(Twin<T>(Lyapunov85_head, CxLyapunov85_head)(a, x, triangular, kLyapunovDiscrete, &scale), kOk);
    EXPECT_EQ(scale, 1);
    // Both sides are brought down by 1e-300 to leave room for the norms in the residual.
    EXPECT_LT(Residual(Scaled(Difference(Product(a, x, Adjoint(a)), x), 1e-300), Scaled(c, 1e-300)), kResidualBound);
  }
}

// For a large A, (A + I)⁻¹ is about 1/‖A‖, and 2·(A + I)⁻¹·C·(A + I)⁻ᴴ about C/‖A‖², which must not underflow although
// C is brought near 1 first. A = u·Q·diag(1.5, 2, 2.5, 3)·Qᵀ for a reflection Q, also its upper triangle, and in the
// complex form turned by e^(0.7i); X is judged by the residual of the equation itself.
TYPED_TEST(MatrixEquation, DiscreteLyapunovOfLargeCoefficients) {
  using T = TypeParam;
  const Vector<> v{1, 2, 3, 4};
  // The squares in v add up to 30, so I − 2·v·vᵀ/30 has 15 as its divisor. Q is symmetric, and Q
  // on both sides serves as Q·D·Qᵀ.
  const Matrix<> q = Tabulate<double>(4, 4, [&](int32_t i, int32_t j) { return (i == j) - v[i] * v[j] / 15; });
  const Matrix<> m = Product(q, Diagonal(Vector<>{1.5, 2, 2.5, 3}), q);
  T phase = 1;
  if constexpr (kIsComplex<T>) phase = Complex{std::cos(0.7), std::sin(0.7)};
  const Matrix<T> n = Random(11).Values<T>(4, 4), c = Scaled(n, 1e300);
  // With C near 1, dividing by u² gives 1e-340 at u = 1e170, which is lost as 0. The true X is
  // about 1e300/1e340 = 1e-40 and well within range.
  for (const double u : {1e150, 1e160, 1e170, 1e200, 1e250}) {
    for (const int32_t triangular : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "u = " << u << ", triangular " << triangular);
      const Matrix<T> a = Scaled(As<T>(triangular ? TriangleOf(m, kTriangleUpper) : m), phase * u), x = c;
      double scale = 0;
      ASSERT_EQ(Twin<T>(Lyapunov85_head, CxLyapunov85_head)(a, x, triangular, kLyapunovDiscrete, &scale), kOk);
      EXPECT_EQ(scale, 1);
      // The parentheses matter: ‖A‖² alone is infinite from u = 1e160 on, while ‖A‖·‖X‖ is small
      // enough to be multiplied by ‖A‖ again.
      EXPECT_LT(Residual(Difference(Product(a, x, Adjoint(a)), x), c, Norm(a) * (Norm(a) * Norm(x)) + Norm(c)),
                kResidualBound);
    }
  }
}

TYPED_TEST(MatrixEquation, SingularSylvesterGetsTheSolutionOfLeastNorm) {
  using T = TypeParam;
  // X(0, 0) is free, and nothing can produce C(0, 0).
  ForEachOption(SingularForm<T>(4, 2), SingularForm<T>(5, 5), [](auto e) {
    // The shifts of 2 and 5 keep the other eigenvalues apart under the minus sign too, so the two
    // zeros are the only singular pair. Since X(0, 0) has no effect on the equation, the least
    // norm requires it to be 0.
    Matrix<T> expected = Random().Values<T>(4, 5);
    expected(0, 0) = 0;
    const Matrix<T> x = e.Apply(expected);
    // This makes the equation inconsistent in just the element that no X can reach, so the
    // least-squares solution is still `expected`.
    x(0, 0) = 1;
    ASSERT_EQ(e.Solve(x), kOk);
    EXPECT_EQ(e.perturbed, 1);
    EXPECT_TRUE(AllNear(x, expected, 1e-13));
  });
}

TYPED_TEST(MatrixEquation, ColumnsOfASingularSylvesterAreSolvedInTurn) {
  using T = TypeParam;
  // Order 5 ends with a pair in the real form and order 6 with a single element, so each side
  // meets both endings.
  for (const auto& [p, q] : {std::pair{6, 5}, {5, 6}}) {
    Matrix<T> expected = Random().Values<T>(p, q);
    expected(0, 0) = 0;
    ForEachOption(SingularForm<T>(p, 2), SingularForm<T>(q, 5), [&](auto e) {
      // SylvesterLeastSquares is given the transposes of A, B and C and leaves that of X, so the
      // result is turned back before it is compared.
      const Matrix<T> t = Transposed(e.a), s = Transposed(e.b), y = Transposed(e.Apply(expected));
      const TriangularSylvester<T> equation{e.adjoint_a == 1, e.adjoint_b == 1, e.sign,  t.data(),
                                            s.data(),         t.rows(),         s.rows()};
      ASSERT_EQ(SylvesterLeastSquares(equation, 0, y.data()), kOk);
      EXPECT_TRUE(AllNear(Transposed(y), expected, 1e-13));
    });
  }
}

TYPED_TEST(MatrixEquation, LargeSingularEquationKeepsItsBlocksAtASmallScale) {
  using T = TypeParam;
  const int32_t n = kIsComplex<T> ? 29 : 41;
  // A and B are the same matrix, as their seeds are. With the adjoint of B the equation is A·X +
  // X·Aᴴ = C, so the Lyapunov solver below can take the same right side.
  Sylvester<T> e{Scaled(SingularForm<T>(n, 2), 1e-16), Scaled(SingularForm<T>(n, 2), 1e-16), 0, 1};
  // Built from an X, so C is within reach of the singular operator and a small residual can be
  // demanded.
  const Matrix<T> c = e.Apply(Random().Values<T>(n, n)), x = c;
  e.ExpectSolved(c, 1, true);
  ASSERT_EQ(Twin<T>(Lyapunov_head, CxLyapunov_head)(e.a, x, 1, &e.scale), kOk);
  EXPECT_LT(Residual(e.Apply(x), c), kResidualBound);
}

TEST(ComplexMatrixEquation, ZeroOperatorGivesZero) {
  // i + conj(i) = 0 in the first equation and i − i = 0 in the second. No X changes the residual,
  // so the one of least norm is 0, whatever C is.
  const Matrix<Complex> a{{Complex(0, 1)}}, x{{1}}, y{{1}};
  double scale;
  int32_t perturbed;
  EXPECT_EQ(CxLyapunov_head(a, x, 0, &scale), kOk);
  EXPECT_EQ(CxSylvester_head(a, a, y, 0, 0, -1, &scale, &perturbed), kOk);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(y[0], 0.0);
}

TYPED_TEST(MatrixEquation, LyapunovOfBothTypes) {
  using T = TypeParam;
  const auto solve = Twin<T>(Lyapunov85_head, CxLyapunov85_head);
  Random random;
  for (const int32_t n : {1, 2, 9, 30}) {
    // Dividing by n + 1 keeps A small at every order, which holds the products of its eigenvalues
    // away from 1, where the discrete equation becomes singular.
    const Matrix<T> a = Scaled(random.Values<T>(n, n), 1.0 / (n + 1)), c = random.Values<T>(n, n), x = c, y = c;
    double scale;
    ASSERT_EQ(solve(a, x, 0, kLyapunovContinuous, &scale), kOk);
    EXPECT_LT(Residual(Sum(Product(a, x), Product(x, Adjoint(a))), c, Norm(a) * Norm(x)), kResidualBound);
    ASSERT_EQ(solve(a, y, 0, kLyapunovDiscrete, &scale), kOk);
    EXPECT_LT(Residual(Difference(Product(a, y, Adjoint(a)), y), c), kResidualBound);
    EXPECT_EQ(scale, 1);
  }
}

TYPED_TEST(MatrixEquation, WhatLiesBelowASchurFormIsIgnored) {
  using T = TypeParam;
  // The continuous equation is singular, which takes it to the least-squares solver.
  const Matrix<T> clean = SingularForm<T>(4, 0.5), dirty = clean, c = Random().Values<T>(4, 4);
  dirty(3, 0) = dirty(2, 0) = 7;
  // In a real Schur form the element just below the diagonal may belong to a 2 x 2 block and does
  // count, so it is made dirty only in the complex form.
  if (kIsComplex<T>) dirty(1, 0) = 7;
  double scale;
  int32_t perturbed;
  for (const int32_t type : {kLyapunovContinuous, kLyapunovDiscrete}) {
    const Matrix<T> x = c, expected = c;
    // The reference is solved as a general matrix, so the two calls share neither the flag nor the
    // dirt.
    ASSERT_EQ(Twin<T>(Lyapunov85_head, CxLyapunov85_head)(clean, expected, 0, type, &scale), kOk);
    ASSERT_EQ(Twin<T>(Lyapunov85_head, CxLyapunov85_head)(dirty, x, 1, type, &scale), kOk);
    EXPECT_TRUE(AllNear(x, expected, 1e-12));
  }
  const Matrix<T> x = c, expected = c;
  ASSERT_EQ((Sylvester<T>{clean, clean}.Solve(expected)), kOk);
  // Sylvester_head has no triangular flag and must read A and B as Schur forms, or the sevens
  // would show in X.
  ASSERT_EQ(Twin<T>(Sylvester_head, CxSylvester_head)(dirty, dirty, x, 0, 0, 1, &scale, &perturbed), kOk);
  EXPECT_TRUE(AllNear(x, expected, 1e-12));
}

TYPED_TEST(MatrixEquation, Errors) {
  using M = Matrix<TypeParam>;
  const auto sylvester = [](ErrorCode status, Sylvester<TypeParam> e, const M& c, int32_t triangular = 0) {
    EXPECT_EQ(e.Solve(c, triangular), status);
    // Each error leaves C empty and the scale at 1, while perturbed is still the −1 it started
    // with.
    EXPECT_TRUE(c.emptied() && e.scale == 1 && e.perturbed == -1);
  };
  const M one{{1}}, nan{{iDNaN}};
  sylvester(kErrNotSquare, {one, M(1, 2)}, M(one));
  sylvester(kErrLengthMismatch, {one, M(2, 2)}, M(2, 1));
  sylvester(kErrEmptyInput, {one, M()}, M(1, 0));
  // C holds a NaN here, but the bad selector is reported first.
  sylvester(kErrInvalidSelector, {one, one, 2}, M(nan));
  sylvester(kErrInvalidSelector, {one, one, 0, 0, 0}, M(one));
  sylvester(kErrInvalidSelector, {one, one}, M(one), 2);
  sylvester(kErrNonFinite, {one, nan}, M(one));

  const auto lyapunov = [](ErrorCode status, const M& a, const M& c, int32_t triangular, int32_t type) {
    double scale = 0;
    EXPECT_EQ(Twin<TypeParam>(Lyapunov85_head, CxLyapunov85_head)(a, c, triangular, type, &scale), status);
    EXPECT_TRUE(c.emptied() && scale == 1);
  };
  // The type 2 is invalid too, so this fixes that the shapes are checked before the selectors.
  lyapunov(kErrLengthMismatch, one, M(1, 2), 0, 2);
  lyapunov(kErrInvalidSelector, one, M(one), 0, 2);
  lyapunov(kErrInvalidSelector, one, M(one), -1, 0);
  lyapunov(kErrNonFinite, one, M(nan), 0, 1);
  // The eigenvalue −1 gives (−1)·(−1) − 1 = 0. A singular discrete equation is an error, unlike a
  // singular continuous one, which gets a least-squares solution.
  for (const int32_t triangular : {0, 1}) lyapunov(kErrSingular, M{{2, 1}, {0, -1}}, M(2, 2), triangular, 1);
  // X = 1e308/1e-323 would need a scale below the least normal double.
  lyapunov(kErrOverflow, M{{5e-324}}, M{{1e308}}, 0, 0);
}

}  // namespace
}  // namespace quern::test
