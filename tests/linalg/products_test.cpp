/*
 * Checks the dense products, the transposes and the vector norm against the plain definition of
 * the result or against values worked by hand. Typed tests run for real and complex elements, and
 * Twin picks the real or the complex export by T. Other tests pin how a failure comes back,
 * through the return value, the error argument or an emptied output, which differs between
 * exports. Some tests call raw-pointer kernels directly.
 */
#include "linalg/products.h"

#include "linalg/matrices.h"

namespace quern::test {
namespace {

template <class T>
class Products : public testing::Test {};
TYPED_TEST_SUITE(Products, RealAndComplex);

TYPED_TEST(Products, MatchTheDefinition) {
  using T = TypeParam;
  Random random;
  for (const auto& [name, a, rank] : MatrixKinds<T>()) {
    SCOPED_TRACE(name);
    const Matrix<T> b = random.Values<T>(a.cols(), 3);
    const Vector<T> column = random.Values<T>(a.cols()), row = random.Values<T>(a.rows());
    Matrix<T> c, c_aligned;
    Vector<T> y;
    ErrorCode error;

    Twin<T>(MatrixMul_head, AxBCxWBK)(a, b, c, &error);
    EXPECT_EQ(error, kOk);
    EXPECT_LT(Residual(c, Product(a, b), Norm(a) * Norm(b)), 1);
    Twin<T>(MatrixMulAligned_head, AxBCxAlignedWBK)(a, b, c_aligned, 1, &error);
    EXPECT_LT(Residual(c_aligned, c, Norm(a) * Norm(b)), 1);

    Twin<T>(AxVect_head, AxVectorCx)(a, column, y, &error);
    EXPECT_EQ(error, kOk);
    EXPECT_LT(Residual(AsColumn(y), Product(a, AsColumn(column)), Norm(a) * Norm(column)), 1);
    // The row product is checked as Aᵀ times a column. Using Transposed and not Adjoint shows that
    // the complex export does not conjugate.
    EXPECT_EQ(Twin<T>(vectxA_head, CxVectxA_head)(row, a, y), kOk);
    EXPECT_LT(Residual(AsColumn(y), Product(Transposed(a), AsColumn(row)), Norm(a) * Norm(row)), 1);
  }
}

TEST(Products, TallProductIsWholeAcrossItsBlocks) {
  Random random;
  const Matrix<> a = random.Values(1532, 257), b = random.Values(257, 3);
  Matrix<> c;
  ErrorCode error;
  MatrixMul_head(a, b, c, &error);
  EXPECT_TRUE(AllNear(c, Product(a, b), 1e-12));
}

TYPED_TEST(Products, EmptyAndMismatchedOperands) {
  using T = TypeParam;
  const auto multiply = Twin<T>(MatrixMul_head, AxBCxWBK);
  Matrix<T> c;
  Vector<T> y(1);
  ErrorCode error;

  // The inner sum has no terms, yet the shape 2 × 3 is kept and every part of the six elements
  // comes out as NaN, with no error.
  multiply(Matrix<T>(2, 0), Matrix<T>(0, 3), c, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(c.size(), 6);
  EXPECT_TRUE(std::all_of(Parts(c.begin()), Parts(c.end()), [](double part) { return std::isnan(part); }));
  multiply(Matrix<T>(0, 2), Matrix<T>(2, 3), c, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(c, Matrix<T>(0, 3));
  multiply(Matrix<T>(2, 2), Matrix<T>(3, 2), c, &error);
  EXPECT_EQ(error, kErrInnerDimensions);
  EXPECT_TRUE(c.emptied());

  // Unlike the matrix product, an inner size of 0 leaves y empty here. y starts with one element
  // so that the check can fail.
  Twin<T>(AxVect_head, AxVectorCx)(Matrix<T>(2, 0), Vector<T>(), y, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_TRUE(y.emptied());
  Twin<T>(AxVect_head, AxVectorCx)(Matrix<T>(2, 3), Vector<T>(2), y, &error);
  EXPECT_EQ(error, kErrInnerDimensions);
  EXPECT_EQ(Twin<T>(vectxA_head, CxVectxA_head)(Vector<T>(3), Matrix<T>(2, 3), y), kErrInnerDimensions);
  EXPECT_EQ(Twin<T>(vectxA_head, CxVectxA_head)(Vector<T>(), Matrix<T>(0, 3), y), kOk);
  EXPECT_TRUE(y.emptied());
}

TEST(Products, EachReportsAFailedResizeInItsOwnWay) {
  Vector<> y;
  Vector<Complex> z;
  Matrix<> c;
  ErrorCode error;
  // Armed again before the next call. For the same failed resize, AxVect_head returns the host's
  // code and sets error, AxVectorCx returns kOk and sets error, Transpose_head returns the host's
  // code, and KroneckerProd_H turns it into kErrOutOfMemory.
  HostFailResize(1);
  EXPECT_EQ(AxVect_head(Identity(2), Vector<>(2), y, &error), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
  HostFailResize(1);
  EXPECT_EQ(AxVectorCx(Identity<Complex>(2), Vector<Complex>(2), z, &error), kOk);
  EXPECT_EQ(error, kErrOutOfMemory);
  HostFailResize(1);
  EXPECT_EQ(Transpose_head(Identity(2), c), kHostInjectedFailure);
  HostFailResize(1);
  EXPECT_EQ(KroneckerProd_H(Identity(2), Identity(2), c), kErrOutOfMemory);
  // No failure is injected here: 65536² = 2^32 elements are more than an int32_t can count.
  EXPECT_EQ(KroneckerProd_H(Matrix<>(65536, 1), Matrix<>(65536, 1), c), kErrOutOfMemory);
  EXPECT_EQ(InitialMatrixH(65536, 65536, c), kErrOutOfMemory);
}

TEST(Products, OuterAndDotDoNotConjugate) {
  const Vector<Complex> x{{1, 2}, {0, 1}}, y{{0, 3}, {2, 0}};
  Matrix<Complex> outer;
  Complex dot;
  ErrorCode error;
  // (1 + 2i)·3i = −6 + 3i, where conjugating y would give 6 − 3i. Likewise the dot product below
  // is (−6 + 3i) + 2i = −6 + 5i.
  OuterProdCx_head(x, Vector<Complex>{{0, 3}, 2, 1}, outer, &error);
  EXPECT_EQ(outer, (Matrix<Complex>{{{-6, 3}, {2, 4}, {1, 2}}, {-3, {0, 2}, {0, 1}}}));
  DotprodCx(x, y, &dot, &error);
  EXPECT_EQ(dot, Complex(-6, 5));

  double real_dot;
  DotProduct_head(Vector<>{1, 2, 3}, Vector<>{4, 5, 6}, &real_dot, &error);
  EXPECT_EQ(real_dot, 32);
  DotProduct_head(Vector<>(), Vector<>(3), &real_dot, &error);
  EXPECT_EQ(error, kErrLengthMismatch);
  EXPECT_TRUE(std::isnan(real_dot));
  Matrix<> real_outer(1, 1);
  OuterProd_head(Vector<>(2), Vector<>(), real_outer, &error);
  EXPECT_EQ(error, kErrEmptyInput);
  EXPECT_TRUE(real_outer.emptied());
}

TYPED_TEST(Products, KroneckerTraceAndZeros) {
  using T = TypeParam;
  Random random;
  const Matrix<T> a = random.Values<T>(2, 3), b = random.Values<T>(4, 5);
  Matrix<T> c;
  EXPECT_EQ(Twin<T>(KroneckerProd_H, CxKroneckerProd_H)(a, b, c), kOk);
  // Element (5, 7) is a(1, 1)·b(1, 2), from 5 = 1·4 + 1 and 7 = 1·5 + 2.
  EXPECT_EQ(c, Tabulate<T>(8, 15, [&](int32_t i, int32_t j) { return a(i / 4, j / 5) * b(i % 4, j % 5); }));

  T trace;
  ErrorCode error;
  Twin<T>(Trace_head, CxTrace_head)(a, &trace, &error);
  EXPECT_EQ(trace, a(0, 0) + a(1, 1));

  EXPECT_EQ(Twin<T>(InitialMatrixH, CxInitialMatrixH)(2, 3, c), kOk);
  EXPECT_EQ(c, Matrix<T>(2, 3));
  EXPECT_EQ(Twin<T>(InitialMatrixH, CxInitialMatrixH)(0, 5, c), kErrEmptyInput);
  EXPECT_TRUE(c.emptied());
}

TYPED_TEST(Products, TransposeApartAndInPlace) {
  using T = TypeParam;
  for (const auto& [name, a, rank] : MatrixKinds<T>()) {
    Matrix<T> apart, in_place = a;
    ErrorCode error;
    if constexpr (kIsComplex<T>) {
      CxTranspose_head(a, apart, &error);
    } else {
      error = Transpose_head(a, apart);
    }
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(apart, Adjoint(a)) << name;
    // The kernel reorders the storage without conjugating and cannot change the dimensions of
    // in_place, so the elements are compared in storage order, not as matrices.
    EXPECT_EQ(Transpose(in_place.data(), a.rows(), a.cols(), nullptr), kOk);
    EXPECT_TRUE(std::equal(in_place.begin(), in_place.end(), Transposed(a).begin())) << name;
  }
}

TEST(Products, KernelsThatNoExportReaches) {
  const Matrix<> a{{1, 2, 3}, {4, 5, 6}};
  const Vector<> column(2);
  EXPECT_EQ(GetMatrixColumn(a.data(), 2, 3, 1, column.data()), kOk);
  EXPECT_EQ(column, (Vector<>{2, 5}));
  EXPECT_EQ(GetMatrixColumn(a.data(), 2, 3, 3, column.data()), kErrIndexOutOfRange);

  const Vector<Complex> x{{1, 2}, 9, {0, 1}}, y{1, 9, 9, 2};
  // Strides 2 and 3 pick x[0], x[2] and y[0], y[3], so the nines in y must stay. 1 + 2i·(1 + 2i) =
  // −3 + 2i, and 2 + 2i·i = 0.
  CxStridedAxpy(2, In(Complex(0, 2)), x.data(), 2, y.data(), 3);
  EXPECT_EQ(y, (Vector<Complex>{{-3, 2}, 9, 9, 0}));
  Complex dot;
  // The first operand is conjugated: (1 − 2i)(−3 + 2i) + (−i)·9 = (1 + 8i) − 9i = 1 − i.
  CxDotConj(2, x.data(), 2, y.data(), 1, &dot);
  EXPECT_EQ(dot, Complex(1, -1));
}

TEST(VectorNorm, HoldsOverTheWholeRange) {
  const struct {
    double p, norm;
  } cases[] = {{1, 19}, {2, 13}, {3, std::cbrt(1819)}, {400, 12}, {iDInf, 12}, {-1, 1.5}, {-900, 3}, {-iDInf, 3}};
  // Squares of 1e160 overflow and squares of 1e-170 underflow to zero, so a plain sum of squares
  // would fail. The complex vector has the same moduli 3, 4 and 12, so one table serves both
  // exports; p = −1 gives 1 / (1/3 + 1/4 + 1/12) = 1.5.
  for (const double scale : {1.0, 1e160, 1e-170}) {
    for (const auto& [p, expected] : cases) {
      double norm;
      EXPECT_EQ(vectorNormH(Scaled(Vector<>{3, -4, 12}, scale), &norm, p), kOk);
      EXPECT_TRUE(Close(norm, expected * scale, 4 * kEpsilon)) << "p = " << p;
      EXPECT_EQ(CxVectorNormH(Scaled(Vector<Complex>{{0, 3}, {-2.4, 3.2}, 12}, scale), &norm, p), kOk);
      EXPECT_TRUE(Close(norm, expected * scale, 4 * kEpsilon)) << "p = " << p;
    }
  }
}

TEST(VectorNorm, SpecialValues) {
  // At p = ±∞ the place of a NaN matters: the maximum skips a leading one, while the minimum skips
  // a trailing one but keeps a leading one. A zero element with a negative p makes the norm 0.
  const struct {
    Vector<> x;
    double p, norm;
    ErrorCode status = kOk;
  } cases[] = {
      {{0, 0}, 2, 0},
      {{0, 5}, -1, 0},
      {{1, iDInf}, 2, iDInf},
      {{1, iDNaN}, 2, iDNaN},
      {{iDNaN, 1}, iDInf, 1},
      {{1, iDNaN}, -iDInf, 1},
      {{iDNaN, 1}, -iDInf, iDNaN},
      {{1, 2}, 0, iDNaN, kErrZeroValue},
      {{1, 2}, iDNaN, iDNaN, kErrNonFinite},
      {{}, 2, iDNaN, kErrEmptyInput},
  };
  for (const auto& expected : cases) {
    double norm;
    EXPECT_EQ(vectorNormH(expected.x, &norm, expected.p), expected.status);
    EXPECT_TRUE(Close(norm, expected.norm, 0)) << expected.x;
  }
}

TEST(VectorNorm, NormalisesEvenSubnormalVectors) {
  // The norm is 5·2^-1070, whose reciprocal overflows, so multiplying by that reciprocal would
  // give infinity. A zero vector must stay zero and not become 0/0.
  const Vector<> x{0x3p-1070, 0x4p-1070}, zeros(2);
  double norm;
  VectorNorm(x.data(), 2, &norm, true, 2);
  EXPECT_EQ(x, (Vector<>{0.6, 0.8}));
  VectorNorm(zeros.data(), 2, &norm, true, 2);
  EXPECT_EQ(zeros, Vector<>(2));
}

}  // namespace
}  // namespace quern::test
