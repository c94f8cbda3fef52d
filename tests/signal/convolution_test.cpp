#include "quern/signal.h"
#include "support/test.h"

namespace quern::test {
namespace {

constexpr int32_t kAlgorithms[] = {kConvolutionDirect, kConvolutionFft};

template <class T>
Vector<T> ConvolutionBySums(const Vector<T>& x, const Vector<T>& h) {
  Vector<T> y(x.size() + h.size() - 1);
  for (int32_t i = 0; i < x.size(); ++i) {
    for (int32_t j = 0; j < h.size(); ++j) y[i + j] = MulAdd(h[j], x[i], y[i + j]);
  }
  return y;
}

TEST(Convolution, FollowsItsSums) {
  Random random;
  for (const auto& [n, m] : {std::pair{1, 1}, {1, 40}, {7, 3}, {33, 33}, {70, 1100}, {1100, 70}, {3, 3000}}) {
    const Vector<> x = random.Values(n), h = random.Values(m), y;
    const Vector<Complex> z = random.Values<Complex>(n), g = random.Values<Complex>(m), w;
    for (const int32_t algorithm : kAlgorithms) {
      const double tolerance = algorithm == kConvolutionDirect ? 0 : 1e-11;
      ErrorCode error;
      ::Convolution(x, h, y, &algorithm, &error);
      EXPECT_EQ(error, kOk);
      EXPECT_TRUE(AllNear(y, ConvolutionBySums(x, h), tolerance)) << n << ' ' << m;
      EXPECT_EQ(CxConvolution(z, g, w, algorithm, 0, 3), kOk);
      EXPECT_TRUE(AllNear(w, ConvolutionBySums(z, g), tolerance)) << n << ' ' << m;
    }
  }
}

TEST(Convolution, KeepsAnInfinityToItsOwnSums) {
  const Vector<> x = Random().Values(100), h = Random(2).Values(40), y;
  x[0] = h[39] = iDInf;
  ErrorCode error;
  ::Convolution(x, h, y, In(int32_t{kConvolutionDirect}), &error);
  EXPECT_TRUE(AllNear(y, ConvolutionBySums(x, h), 0));
}

// Constants of 1e153: the spectra at frequency 0 multiply to 1e310, while no sum reaches 1.001e308.
TEST(Convolution, KeepsTheProductOfLargeSpectraInRange) {
  constexpr double kLarge = 1e153;
  const Vector<> x(std::vector(100, kLarge)), y, direct;
  const Vector<Complex> z(std::vector<Complex>(100, kLarge)), w, cx_direct;
  const Matrix<> image(10, 10), kernel(10, 10), y_2d, direct_2d;
  std::fill(image.begin(), image.end(), kLarge);
  std::fill(kernel.begin(), kernel.end(), kLarge);
  ErrorCode error;
  ::Convolution(x, x, direct, In(int32_t{kConvolutionDirect}), &error);
  ::Convolution(x, x, y, In(int32_t{kConvolutionFft}), &error);
  EXPECT_TRUE(AllNear(y, direct, 1e-13 * 1e308));
  ASSERT_EQ(CxConvolution(z, z, cx_direct, kConvolutionDirect, 0, 0), kOk);
  ASSERT_EQ(CxConvolution(z, z, w, kConvolutionFft, 0, 0), kOk);
  EXPECT_TRUE(AllNear(w, cx_direct, 1e-13 * 1e308));
  // A long sequence goes through the transform in blocks.
  const Vector<> long_x(std::vector(20000, kLarge));
  ::Convolution(long_x, x, direct, In(int32_t{kConvolutionDirect}), &error);
  ::Convolution(long_x, x, y, In(int32_t{kConvolutionFft}), &error);
  EXPECT_TRUE(AllNear(y, direct, 1e-13 * 1e308));
  const Vector<Complex> long_z(std::vector<Complex>(20000, kLarge));
  ASSERT_EQ(CxConvolution(z, long_z, cx_direct, kConvolutionDirect, 0, 0), kOk);
  ASSERT_EQ(CxConvolution(z, long_z, w, kConvolutionFft, 0, 0), kOk);
  EXPECT_TRUE(AllNear(w, cx_direct, 1e-13 * 1e308));
  ::Convolution(x, x, direct, In(int32_t{kConvolutionDirect}), &error);
  ::AutoCorrelation(x, &error);
  EXPECT_TRUE(AllNear(x, direct, 1e-13 * 1e308));
  ASSERT_EQ(Convolve_2DH(image, kernel, direct_2d, kConvolutionFull, kConvolutionDirect), kOk);
  ASSERT_EQ(Convolve_2DH(image, kernel, y_2d, kConvolutionFull, kConvolutionFft), kOk);
  EXPECT_TRUE(AllNear(y_2d, direct_2d, 1e-13 * 1e308));
}

// Values in [1/2, 1) times 2^exponent.
template <class T, std::integral... Extents>
Array<T, sizeof...(Extents)> Scaled(Random& random, int exponent, Extents... extents) {
  Array<T, sizeof...(Extents)> values(extents...);
  for (T& value : values) {
    if constexpr (kIsComplex<T>) {
      value = {std::ldexp(random.Uniform(0.5, 1), exponent), std::ldexp(random.Uniform(0.5, 1), exponent)};
    } else {
      value = std::ldexp(random.Uniform(0.5, 1), exponent);
    }
  }
  return values;
}

// Every combination of two vectors and of two matrices through the transforms against the direct sums, which are sound
// at any scale.
template <class T>
void ExpectTheTransformsToKeepTheirRange(int x_exponent, int h_exponent) {
  const auto expect = [](auto combine, const auto& x, const auto& h, double tolerance) {
    std::remove_cvref_t<decltype(x)> direct, by_fft;
    ASSERT_EQ(combine(x, h, direct, kConvolutionDirect), kOk);
    ASSERT_EQ(combine(x, h, by_fft, kConvolutionFft), kOk);
    double largest = 0;
    for (const auto& value : direct) largest = std::max(largest, Distance(value, decltype(value){}));
    ASSERT_TRUE(std::isfinite(largest) && largest > 0);
    EXPECT_TRUE(AllNear(by_fft, direct, tolerance * largest));
  };
  const auto vectors = [](bool correlate) {
    return [=](const Vector<T>& x, const Vector<T>& h, const Vector<T>& y, int32_t algorithm) {
      if constexpr (kIsComplex<T>) {
        return CxConvolution(x, h, y, algorithm, correlate, kCorrelationRaw);
      } else {
        ErrorCode error;
        if (correlate) {
          Rxy80(x, h, y, &algorithm, kCorrelationUnbiased, &error);
        } else {
          ::Convolution(x, h, y, &algorithm, &error);
        }
        return error;
      }
    };
  };
  const auto matrices = [](bool correlate) {
    return [=](const Matrix<T>& x, const Matrix<T>& h, const Matrix<T>& y, int32_t algorithm) {
      if constexpr (kIsComplex<T>) {
        return correlate ? CxCorrelation_2DH(x, h, y, algorithm) : CxConvolve_2DH(x, h, y, kConvolutionSame, algorithm);
      } else {
        return correlate ? Correlation_2DH(x, h, y, algorithm) : Convolve_2DH(x, h, y, kConvolutionSame, algorithm);
      }
    };
  };
  Random random;
  for (const bool correlate : {false, true}) {
    SCOPED_TRACE(correlate ? "correlation" : "convolution");
    expect(vectors(correlate), Scaled<T>(random, x_exponent, 300), Scaled<T>(random, h_exponent, 300), 1e-12);
    // The long one goes through the transform in blocks.
    expect(vectors(correlate), Scaled<T>(random, x_exponent, 100000), Scaled<T>(random, h_exponent, 128), 1e-12);
    expect(vectors(correlate), Scaled<T>(random, x_exponent, 128), Scaled<T>(random, h_exponent, 100000), 1e-12);
    expect(matrices(correlate), Scaled<T>(random, x_exponent, 20, 20), Scaled<T>(random, h_exponent, 3, 3), 1e-12);
  }
}

// The spectrum of 300 values of 2^1018 overflows, and that of values of 2^-1018 keeps few digits, while their products
// with the other input lie well inside the range.
TEST(Convolution, TransformsInputsNearTheEndsOfTheRange) {
  for (const auto& [x_exponent, h_exponent] : {std::pair{1018, -60}, {-60, 1018}, {-1018, 60}, {1018, -1018}}) {
    SCOPED_TRACE(testing::Message() << "2^" << x_exponent << " with 2^" << h_exponent);
    ExpectTheTransformsToKeepTheirRange<double>(x_exponent, h_exponent);
    ExpectTheTransformsToKeepTheirRange<Complex>(x_exponent, h_exponent);
  }

  // Their spectra multiply to 1e308 everywhere, which the inverse transform adds up 300 times.
  const Vector<Complex> impulse(300), y;
  impulse[0] = 1e154;
  ASSERT_EQ(CxConvolution(impulse, impulse, y, kConvolutionFft, 0, 0), kOk);
  Vector<Complex> expected(599);
  expected[0] = 1e308;
  EXPECT_TRUE(AllNear(y, expected, 1e-15 * 1e308));
  ASSERT_EQ(CxConvolution(impulse, impulse, y, kConvolutionFft, 1, 0), kOk);
  std::swap(expected[0], expected[299]);
  EXPECT_TRUE(AllNear(y, expected, 1e-15 * 1e308));
  const Vector<> real_impulse(300), real_y;
  real_impulse[0] = 1e154;
  ErrorCode error;
  ::Convolution(real_impulse, real_impulse, real_y, In(int32_t{kConvolutionFft}), &error);
  EXPECT_EQ(error, kOk);
  EXPECT_TRUE(Close(real_y[0], 1e308, 1e-15));
  ::AutoCorrelation(real_impulse, &error);
  EXPECT_TRUE(Close(real_impulse[299], 1e308, 1e-15));
}

TEST(Correlation, HasLagZeroAtTheEndOfTheFirstInput) {
  const Vector<> x{1, 2, 3}, y{1, 1, 0, 4, 5}, out;
  const Vector<> expected[] = {
      {3, 5, 3, 13, 23, 14, 5}, {3, 2.5, 1, 13. / 3, 23. / 3, 7, 5}, {.6, 1, .6, 2.6, 4.6, 2.8, 1}};
  const Vector<Complex> z;
  ErrorCode error;
  for (const int32_t algorithm : kAlgorithms) {
    for (const int32_t normalisation : {kCorrelationRaw, kCorrelationUnbiased, kCorrelationBiased}) {
      Rxy80(x, y, out, &algorithm, normalisation, &error);
      EXPECT_TRUE(AllNear(out, expected[normalisation], 1e-12));
      Rxy80(y, x, out, &algorithm, normalisation, &error);
      std::reverse(out.begin(), out.end());
      EXPECT_TRUE(AllNear(out, expected[normalisation], 1e-12));
    }
    Rxy(x, x, out, &algorithm, &error);
    EXPECT_TRUE(AllNear(out, {3, 8, 14, 8, 3}, 1e-12));
    CxConvolution(Vector<Complex>{{0, 1}, 2}, Vector<Complex>{1, {0, 3}}, z, algorithm, 1, kCorrelationUnbiased);
    EXPECT_TRUE(AllNear(z, {2, {0, 2.5}, 3}, 1e-12));
  }

  ::AutoCorrelation(x, &error);
  EXPECT_TRUE(AllNear(x, {3, 8, 14, 8, 3}, 1e-12));
  const Vector<> pair{1, 3};
  AutoCorrelation80(pair, kCorrelationUnbiased, &error);
  EXPECT_TRUE(AllNear(pair, {3, 5, 3}, 1e-12));
  AutoCorrelation80(pair, 3, &error);
  EXPECT_EQ(error, kErrInvalidSelector);
  EXPECT_EQ(pair.size(), 5);
}

TEST(Convolution, RefusesUnknownAlgorithms) {
  const Vector<> x{1, 2};
  for (const auto combine : {::Convolution, Rxy}) {
    const Vector<> y(3);
    ErrorCode error;
    EXPECT_EQ(combine(x, x, y, In(2), &error), kOk);
    EXPECT_EQ(error, kErrInvalidSelector);
    EXPECT_TRUE(y.emptied());
  }
}

template <class T>
void Expect2D(auto convolve, auto correlate) {
  Random random;
  for (const auto& [h_rows, h_cols] : {std::pair{1, 1}, {2, 3}, {5, 4}, {7, 12}}) {
    const Matrix<T> x = random.Values<T>(5, 11), h = random.Values<T>(h_rows, h_cols), y;
    const Matrix<T> full(4 + h_rows, 10 + h_cols), correlation = full;
    for (int32_t i = 0; i < x.size(); ++i) {
      for (int32_t j = 0; j < h.size(); ++j) {
        full(j / h_cols + i / 11, j % h_cols + i % 11) += x[i] * h[j];
        correlation(j / h_cols + 4 - i / 11, j % h_cols + 10 - i % 11) += Conj(x[i]) * h[j];
      }
    }
    const auto part = [&](int32_t top, int32_t left, int32_t rows, int32_t cols) {
      Matrix<T> block(rows, cols);
      for (int32_t i = 0; i < block.size(); ++i) block[i] = full(top + i / cols, left + i % cols);
      return block;
    };
    for (const int32_t algorithm : kAlgorithms) {
      EXPECT_EQ(correlate(x, h, y, algorithm), kOk);
      EXPECT_TRUE(AllNear(y, correlation, 1e-11));
      EXPECT_EQ(convolve(x, h, y, kConvolutionFull, algorithm), kOk);
      EXPECT_TRUE(AllNear(y, full, 1e-11));
      EXPECT_EQ(convolve(x, h, y, kConvolutionSame, algorithm), kOk);
      const Matrix<T> same = part(h_rows / 2, h_cols / 2, 5, 11);
      EXPECT_TRUE(AllNear(y, same, 1e-11));
      EXPECT_EQ(convolve(x, h, y, kConvolutionValid, algorithm), h_rows > 5 ? kErrInconsistentSizes : kOk);
      EXPECT_TRUE(AllNear(y, h_rows > 5 ? same : part(h_rows - 1, h_cols - 1, 6 - h_rows, 12 - h_cols), 1e-11));
    }
    EXPECT_EQ(convolve(x, h, y, 3, kConvolutionDirect), kErrInvalidSelector);
    EXPECT_FALSE(y.emptied());
    EXPECT_EQ(convolve(x, h, y, kConvolutionFull, 2), kErrInvalidSelector);
    EXPECT_TRUE(y.emptied());
  }
}

TEST(Convolution2D, DeliversEachModeByEitherAlgorithm) {
  Expect2D<double>(Convolve_2DH, Correlation_2DH);
  Expect2D<Complex>(CxConvolve_2DH, CxCorrelation_2DH);
}

TEST(Deconvolution, UndoesAConvolutionAtAnyScale) {
  const struct {
    Vector<> h;
    int32_t length;
  } cases[] = {
      {{2}, 1},
      {{0, 1}, 2},
      {{1, 3}, 100},               // Long division would blow up,
      {{1e-15, 3e-15}, 100},       // also if a small scale passed for a zero.
      {{1e-200, 3e-200}, 100},     // The squares of the bins underflow.
      {{100.1, 300.3, 200.2}, 5},  // Rounding hides the zero at -1.
      {{0, 0, 1, 1}, 700},
      {{1, 1, 1, 1, 1, 1, 1, 1}, 3},
  };
  for (const auto& [h, length] : cases) {
    const Vector<> quotient = Random().Values(length), x = ConvolutionBySums(quotient, h);
    ErrorCode error;
    EXPECT_EQ(::Deconvolution(x, h, &error), kOk);
    EXPECT_TRUE(AllNear(x, quotient, 1e-13)) << h;
  }
}

// A root just inside or outside the unit circle, near the bin of frequency 0, costs spectral division digits by the
// thousand-fold, while long division keeps them.
TEST(Deconvolution, RecoversTheQuotientWhereARootLiesNearABin) {
  Random random;
  for (const double gap : {1e-3, 1e-5, 1e-7, 1e-9, 1e-11, 1e-12, 1e-13, 1e-15, -1e-5, -1e-9, -1e-12}) {
    for (const int32_t length : {99, 999}) {
      const Vector<> h{1, -(1 - gap)}, quotient = random.Values(length), x = ConvolutionBySums(quotient, h);
      ErrorCode error;
      EXPECT_EQ(::Deconvolution(x, h, &error), kOk);
      EXPECT_TRUE(AllNear(x, quotient, 3e-14)) << gap << ' ' << length;
    }
  }
}

// The largest distance of x from q, over the largest part of q.
double DistanceOver(const Vector<>& x, const Vector<>& q) {
  if (x.size() != q.size()) return iDInf;
  double distance = 0, largest = 0;
  for (int32_t i = 0; i < q.size(); ++i) {
    distance = std::max(distance, Distance(x[i], q[i]));
    largest = std::max(largest, std::abs(q[i]));
  }
  return distance / largest;
}

// Long division runs through a recursion that flushes values below the smallest normal number to zero, and feeds the
// loss back.
TEST(Deconvolution, RecoversQuotientsNearTheBottomOfTheRange) {
  for (const double scale : {1e-305, 1e-306, 1e-300 * 0x1p-60}) {
    for (const Vector<>& h : {Vector<>{1, -(1 - 1e-12)}, Vector<>{1, 1}}) {
      Random random;
      const Vector<> quotient = Tabulate(999, [&](int32_t) { return scale * random.Normal(); });
      const Vector<> x = ConvolutionBySums(quotient, h);
      ErrorCode error;
      EXPECT_EQ(::Deconvolution(x, h, &error), kOk);
      EXPECT_LT(DistanceOver(x, quotient), 1e-12) << scale << ' ' << h;
    }
  }
}

// Long division by h magnifies the rounding errors of x by the response of 1/h, which grows without bound where a root
// lies outside the unit circle. Where a bin of h is near zero too, the division of spectra may still be sound, or that
// of the spectra half a bin away, which a root on a bin, at 1 or −1, does not reach; if neither is, the call fails.
TEST(Deconvolution, NeverDeliversAnExplodingQuotient) {
  Random random;
  const Vector<> quotient = random.Values(999), x = ConvolutionBySums(quotient, Vector<>{1, -(3 - 1e-12), 2 - 2e-12});
  ErrorCode error;
  EXPECT_EQ(::Deconvolution(x, Vector<>{1, -(3 - 1e-12), 2 - 2e-12}, &error), kOk);
  EXPECT_LT(DistanceOver(x, quotient), 1e-5);

  // Roots at −1 and far outside; at 2, 1/2 and −1 three times; at 1 and 2 (x of 300 values, with 512 bins).
  for (const Vector<>& h : {Vector<>{1e-20, 1, 1}, Vector<>{1, 2.5, 1, 1, 2.5, 1}, Vector<>{1, -3, 2}}) {
    const Vector<> q = random.Values(301 - h.size()), dividend = ConvolutionBySums(q, h);
    EXPECT_EQ(::Deconvolution(dividend, h, &error), kOk) << h;
    EXPECT_LT(DistanceOver(dividend, q), 1e-13) << h;
  }

  // A root on a bin, at 1, one half a bin from it, at e^(±iπ/512), and others both inside and outside the circle.
  Vector<> h{1, -1};
  for (const Vector<>& factor : {Vector<>{1, -2 * std::cos(kPi / 512), 1}, Vector<>{1, -2.5, 1}}) {
    h = ConvolutionBySums(h, factor);
  }
  const Vector<> dividend = ConvolutionBySums(random.Values(300 - 4), h);
  EXPECT_EQ(::Deconvolution(dividend, h, &error), kErrSignificanceLost);
  EXPECT_TRUE(dividend.emptied());
}

// A short quotient reaches only the first taps of a long divisor, however large the later ones: long division keeps its
// digits there, where a zero bin leaves the spectra nothing.
TEST(Deconvolution, WeighsLongDivisionByTheTapsThatReachTheQuotient) {
  for (const auto& [root, power, length] : {std::tuple{3.0, 22, 3}, {2.0, 22, 5}, {3.0, 18, 5}}) {
    Vector<> h{1, 0, -1};
    for (int32_t k = 0; k < power; ++k) h = ConvolutionBySums(h, Vector<>{1, -root});
    Random random;
    const Vector<> quotient = random.Values(length), x = ConvolutionBySums(quotient, h);
    ErrorCode error;
    EXPECT_EQ(::Deconvolution(x, h, &error), kOk) << root << ' ' << power;
    EXPECT_LT(DistanceOver(x, quotient), 1e-9) << root << ' ' << power;
  }
}

TEST(Deconvolution, RefusesWhatCannotDivide) {
  const struct {
    Vector<> h;
    ErrorCode code;
  } cases[] = {{{0, 0}, kErrZeroValue}, {{1, 2, 3, 4}, kErrInconsistentSizes}, {{}, kErrEmptyInput}};
  for (const auto& bad : cases) {
    const Vector<> x{1, 2, 3};
    ErrorCode error;
    EXPECT_EQ(::Deconvolution(x, bad.h, &error), bad.code);
    EXPECT_EQ(error, bad.code);
    EXPECT_TRUE(x.emptied());
  }
}

}  // namespace
}  // namespace quern::test
