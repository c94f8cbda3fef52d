/*
 * Compares the complex kernels with std::complex across the range of double, then tests their
 * edges and calls whose input and output share memory. Apply and Power work on a local copy and
 * insist on kOk, so calls that should fail go to the kernels directly.
 */
#include <complex>

#include "support/test.h"

namespace quern::test {
namespace {

using UnaryKernel = ErrorCode (*)(double*, double*, double, double);

// The parts are passed by value, so they are read before the kernel writes over z.
Complex Apply(UnaryKernel kernel, Complex z) {
  EXPECT_EQ(kernel(&z.re, &z.im, z.re, z.im), kOk);
  return z;
}

Complex Power(Complex z, double p) {
  EXPECT_EQ(CxPowReal(&z, &z, p), kOk);
  return z;
}

TEST(ComplexKernels, AgreeWithTheStandardLibraryAtEveryScale) {
  const auto ours = [](std::complex<double> z) { return Complex(z.real(), z.imag()); };
  Random random;
  // Squared parts leave the range here: 1e-170 squared underflows to 0, 1e-161 squared is a
  // subnormal with few digits, and 1e155 squared overflows.
  for (const double scale : {1e-300, 1e-170, 1e-161, 1e-5, 30.0, 1e155, 1e300}) {
    for (int trial = 0; trial < 50; ++trial) {
      const Complex z = random.Value<Complex>() * scale, w = random.Value<Complex>();
      const std::complex<double> sz(z.re, z.im), sw(w.re, w.im);
      Complex result;
      CxMultiply(&result.re, &result.im, z.re, z.im, w.re, w.im);
      EXPECT_TRUE(Close(result, ours(sz * sw), 1e-15));
      CxDivide(&result.re, &result.im, w.re, w.im, z.re, z.im);
      EXPECT_TRUE(Close(result, ours(sw / sz), 1e-15));
      EXPECT_TRUE(Close(Apply(CxExp, w), ours(std::exp(sw)), 1e-15));
      EXPECT_TRUE(Close(Apply(CxLog, z), ours(std::log(sz)), 1e-15));
      EXPECT_TRUE(Close(Apply(CxSqrt, z), ours(std::sqrt(sz)), 1e-15));
      EXPECT_TRUE(Close(Apply(CxReciprocal, z), ours(1.0 / sz), 1e-15));
      EXPECT_TRUE(Close(Power(z, 0.5), ours(std::sqrt(sz)), 1e-15));
    }
  }
}

TEST(ComplexKernels, EdgesAndBranchCuts) {
  EXPECT_EQ(Apply(CxExp, iDInf), Complex(iDInf));
  // The sign of the zero picks the side of the branch cut: -0.0 gives -pi here and -2i for the
  // root below.
  EXPECT_EQ(Apply(CxLog, {-1, -0.0}), Complex(0, -kPi));
  EXPECT_TRUE(Close(Apply(CxSqrt, {-4, -0.0}), {0, -2}, 1e-16));
  // The modulus is 1.5 * 2^1023.5, too large for a double, though its logarithm is not.
  EXPECT_TRUE(Close(Apply(CxLog, {0x1.8p1023, 0x1.8p1023}).re, 1023.5 * std::log(2) + std::log(1.5), 1e-15));
  EXPECT_TRUE(Close(Apply(CxLog, {0x1p-1074, 0x1p-1074}).re, -1073.5 * std::log(2), 1e-15));
  EXPECT_EQ(Power(0.0, -1), Complex(0));

  Complex z(1, 1);
  z_div(&z, &z, In(Complex(0)));
  EXPECT_TRUE(std::isnan(z.re) && std::isnan(z.im));

  // The 7 must survive all three refused calls.
  Complex untouched = 7;
  EXPECT_EQ(CxLog(&untouched.re, &untouched.im, 0, 0), kErrComplexDomain);
  EXPECT_EQ(CxReciprocal(&untouched.re, &untouched.im, 0, 0), kErrComplexDomain);
  EXPECT_EQ(CxPowReal(In(Complex(0)), &untouched, 0), kErrComplexDomain);
  EXPECT_EQ(untouched, Complex(7));
}

TEST(ComplexKernels, ArraysWorkInPlace) {
  const Vector<Complex> a{{1, 2}, {3, -1}}, b{{0, 1}, {2, 2}};
  // The first element goes (1+2i)i = -2+i, then -2+2i, -2-2i and -2-3i; the last call writes over
  // its second operand.
  CxMultiplyArray(a.data(), b.data(), 2, a.data());
  CxAddArray(a.data(), b.data(), 2, a.data());
  CxConjugateArray(a.data(), 2);
  CxSubtractArray(a.data(), b.data(), 2, b.data());
  EXPECT_EQ(b, (Vector<Complex>{{-2, -3}, {8, -8}}));
  EXPECT_EQ(CxAddArray(nullptr, nullptr, 0, nullptr), kErrEmptyInput);

  const Vector<Complex> z{1, 0, 5};
  // The 1 becomes log 1 = 0, but the 5 stays, since nothing after the failing zero is written.
  EXPECT_EQ(CxLogArray(z.data(), 3, z.data()), kErrComplexDomain);
  EXPECT_EQ(z, (Vector<Complex>{0, 0, 5}));
}

}  // namespace
}  // namespace quern::test
