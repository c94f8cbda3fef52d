/*
 * Checks the cosine, sine, Hartley and Hilbert transforms and their inverses, in place or out of
 * place as each is called, against sums over explicit weights or results known in closed form. The
 * helpers take the functions and their site as arguments, so one body serves both the slot forms
 * and the _IDP forms. A forward result is passed on to the inverse, which must restore the input,
 * so the order of the calls within a helper matters. Two tests use values near the largest double,
 * where intermediate sums would overflow though the results do not.
 */
#include "transform/real_transforms.h"

#include <functional>

#include "fft/fft.h"
#include "transform/definitions.h"

namespace quern::test {
namespace {

// The weight of sample j in value k of a transform of length n.
using Basis = double(int32_t j, int32_t k, int32_t n);
// The weight is cos(πk(2j + 1)/(2n)), written as a root of order 4n. The smaller factor at k = 0
// makes the basis orthonormal: for n = 4 it is 1/2 there, and the four squares add up to 1.
double CosineBasis(int32_t j, int32_t k, int32_t n) {
  return std::sqrt((k == 0 ? 1.0 : 2.0) / n) * Root(k * (2 * j + 1), 4 * n).re;
}
// Root has a negative exponent, so the minus sign gives sin(π(j + 1)(k + 1)/(n + 1)). There is no
// scale here; the inverse carries the 2/(n + 1).
double SineBasis(int32_t j, int32_t k, int32_t n) { return -Root((j + 1) * (k + 1), 2 * n + 2).im; }

void Expect1D(Basis* basis, auto forward, auto inverse, auto site) {
  Random random;
  for (const int32_t n : {1, 2, 3, 8, 75, 150}) {
    const Vector<> x = random.Values(n), out, restored;
    // Longer than the input, shorter, and 0 for its own length. The last must stay last, since the
    // inverse below needs the transform of the whole input.
    for (const int32_t asked : {n + 3, (n + 1) / 2, 0}) {
      const int32_t length = asked > 0 ? asked : n;
      const Vector<> expected(length);
      for (int32_t k = 0; k < length; ++k) {
        // A shorter length cuts the samples and not the values: for n = 8 and 4 asked, this is the
        // transform of length 4 of the first four samples.
        for (int32_t j = 0; j < std::min(n, length); ++j) expected[k] += x[j] * basis(j, k, length);
      }
      ASSERT_EQ(forward(x, out, asked, site), kOk);
      EXPECT_TRUE(AllNear(out, expected, kFftTolerance)) << n << ' ' << asked;
    }
    ASSERT_EQ(inverse(out, restored, site), kOk);
    EXPECT_TRUE(AllNear(restored, x, kFftTolerance)) << n;
    // The length asked for is valid, so the empty input alone must cause the refusal, and the out
    // it has to empty still holds the last transform.
    EXPECT_EQ(forward(Vector<>(), out, n, site), kErrEmptyInput);
    EXPECT_TRUE(out.emptied());
  }
}

TEST(CosineAndSine, FollowTheirSumsInOneDimension) {
  PlanCell* slot = nullptr;
  Instance instance;
  Expect1D(CosineBasis, DCT_1DH, InvDCT_1DH, &slot);
  Expect1D(SineBasis, DST_1DH, InvDST_1DH, &slot);
  Expect1D(CosineBasis, DCT_1DH_IDP, InvDCT_1DH_IDP, &instance.holder);
  Expect1D(SineBasis, DST_1DH_IDP, InvDST_1DH_IDP, &instance.holder);
}

void Expect2D(Basis* basis, auto forward, auto inverse, auto... site) {
  const Matrix<> x = Random().Values(5, 18), out, restored;
  // The first pair pads 5 rows to 8 and cuts 18 columns to 3, and the second does the reverse. In
  // the last, 0 and -1 both stand for the size of the input, which leaves the full transform for
  // the inverse.
  for (const auto& [asked_rows, asked_cols] : {std::pair{8, 3}, {1, 21}, {0, -1}}) {
    const int32_t rows = asked_rows > 0 ? asked_rows : x.rows(), cols = asked_cols > 0 ? asked_cols : x.cols();
    const Matrix<> expected(rows, cols);
    for (int32_t i = 0; i < rows * cols; ++i) {
      for (int32_t r = 0; r < std::min(rows, x.rows()); ++r) {
        for (int32_t c = 0; c < std::min(cols, x.cols()); ++c) {
          // The weights multiply, one for the row and one for the column, so each dimension has
          // its own length and scale.
          expected[i] += x(r, c) * basis(r, i / cols, rows) * basis(c, i % cols, cols);
        }
      }
    }
    ASSERT_EQ(forward(x, out, asked_rows, asked_cols, site...), kOk);
    EXPECT_TRUE(AllNear(out, expected, kFftTolerance));
  }
  ASSERT_EQ(inverse(out, restored, site...), kOk);
  EXPECT_TRUE(AllNear(restored, x, kFftTolerance));
}

TEST(CosineAndSine, FollowTheirSumsInTwoDimensions) {
  PlanCell* slots[2] = {};
  Instance instance;
  Expect2D(CosineBasis, DCT_2DH, InvDCT_2DH, &slots[0], &slots[1]);
  Expect2D(SineBasis, DST_2DH, InvDST_2DH, &slots[0], &slots[1]);
  Expect2D(CosineBasis, DCT_2DH_IDP, InvDCT_2DH_IDP, &instance.holder);
  Expect2D(SineBasis, DST_2DH_IDP, InvDST_2DH_IDP, &instance.holder);
}

TEST(CosineAndSine, CoresTakeStridesAndRefuseTheWrongTable) {
  const PlanReference table(4);
  // The 3s are the data, at every second place, and the 9s between them must survive. The DCT of
  // four 3s is 3·√4 = 6 followed by zeros, written over the input.
  const Vector<> x{3, 9, 3, 9, 3, 9, 3, 9}, work(8);
  ASSERT_EQ(DCT1D(table, x.data(), 4, x.data(), 2, 2, 4, work.data()), kOk);
  EXPECT_TRUE(AllNear(x, {6, 9, 0, 9, 0, 9, 0, 9}, 1e-15));
  // The table is for 4, so a length of 2 is refused. The next call shows that it does not serve a
  // DST of length 4 either.
  EXPECT_EQ(InvDCT1D(x.data(), x.data(), 1, 1, 2, work.data(), table), kErrInternal);
  EXPECT_EQ(DST1D(table, x.data(), 4, x.data(), 1, 1, 4, work.data()), kErrInternal);
}

// Values whose transforms lie near the top of the range, where the sums inside them, or their products with the
// twiddles, would overflow unless scaled first.
TEST(CosineAndSine, KeepLargeResultsFinite) {
  PlanCell* slot = nullptr;
  PlanCell* slots[2] = {};
  Instance instance;
  const auto constant = [](int32_t n, double c) { return Vector<>(std::vector(n, c)); };
  const auto impulse = [](int32_t n, double c) {
    Vector<> x(n);
    x[0] = c;
    return x;
  };
  // Of the constant c, or of an impulse c at 0: DCT c·√n at 0; inverse DCT c/√n; DST c·sin(π(k + 1)/(n + 1)), and the
  // inverse DST 2/(n + 1) times that.
  const auto cosine_of_constant = [&](int32_t n, double c) { return impulse(n, c * std::sqrt(n)); };
  const auto inverse_cosine_of_impulse = [&](int32_t n, double c) { return constant(n, c / std::sqrt(n)); };
  const auto sine_of_impulse = [](int32_t n, double c) {
    Vector<> s(n);
    for (int32_t k = 0; k < n; ++k) s[k] = c * std::sin(kPi * (k + 1) / (n + 1));
    return s;
  };
  using Transform = std::function<ErrorCode(const Vector<>&, const Vector<>&)>;
  const Transform dct = [&](const auto& x, const auto& out) { return DCT_1DH(x, out, 0, &slot); };
  const Transform dct_idp = [&](const auto& x, const auto& out) { return DCT_1DH_IDP(x, out, 0, &instance.holder); };
  // A single row, so that the columns have length 1 and the row must give the one-dimensional
  // result. The matrix result is copied into out, which the caller has to size beforehand.
  const Transform dct_2d = [&](const auto& x, const auto& out) {
    const Matrix<> row(1, x.size()), rows;
    std::copy(x.begin(), x.end(), row.begin());
    const ErrorCode status = DCT_2DH(row, rows, 0, 0, &slots[0], &slots[1]);
    std::copy(rows.begin(), rows.end(), out.begin());
    return status;
  };
  // The same data as a single column, through the holder, so that the large sums arise along the
  // other dimension.
  const Transform dct_2d_column = [&](const auto& x, const auto& out) {
    const Matrix<> column(x.size(), 1), columns;
    std::copy(x.begin(), x.end(), column.begin());
    const ErrorCode status = DCT_2DH_IDP(column, columns, 0, 0, &instance.holder);
    std::copy(columns.begin(), columns.end(), out.begin());
    return status;
  };
  const Transform inverse_dct = [&](const auto& x, const auto& out) { return InvDCT_1DH(x, out, &slot); };
  const Transform dst = [&](const auto& x, const auto& out) { return DST_1DH(x, out, 0, &slot); };
  const Transform inverse_dst = [&](const auto& x, const auto& out) { return InvDST_1DH(x, out, &slot); };
  // For 65536 values of 1e305 the plain sum is 6.6e309, while the result is 1e305 · 256 =
  // 2.56e307. The factors 2.0 / 9 and 2.0 / 65537 are in brackets because 1e308 · 2 would overflow
  // in the expected value itself.
  const struct {
    const Transform& transform;
    Vector<> x, expected;
  } cases[] = {
      {dct, constant(65536, 1e303), cosine_of_constant(65536, 1e303)},
      {dct, constant(65537, 1e302), cosine_of_constant(65537, 1e302)},
      {dct_idp, constant(65536, 1e303), cosine_of_constant(65536, 1e303)},
      {dct, constant(65536, 1e305), cosine_of_constant(65536, 1e305)},
      {dct, constant(1001, 1e306), cosine_of_constant(1001, 1e306)},
      {dct_2d, constant(65536, 1e303), cosine_of_constant(65536, 1e303)},
      {dct_2d_column, constant(65537, 1e302), cosine_of_constant(65537, 1e302)},
      {inverse_dct, impulse(65536, 1e306), inverse_cosine_of_impulse(65536, 1e306)},
      {inverse_dct, impulse(65537, 1e306), inverse_cosine_of_impulse(65537, 1e306)},
      {inverse_dct, impulse(8, 1.7e308), inverse_cosine_of_impulse(8, 1.7e308)},
      {dst, impulse(8, 1e308), sine_of_impulse(8, 1e308)},
      {inverse_dst, impulse(8, 1e308), sine_of_impulse(8, 1e308 * (2.0 / 9))},
      {inverse_dst, impulse(65536, 1e308), sine_of_impulse(65536, 1e308 * (2.0 / 65537))},
  };
  for (const auto& [transform, x, expected] : cases) {
    const Vector<> out(x.size());
    ASSERT_EQ(transform(x, out), kOk);
    // The tolerance follows the largest expected value, since the DCT of a constant should be 0 at
    // all places but the first and a relative error there would mean nothing.
    double largest = 0;
    for (const double value : expected) largest = std::max(largest, std::abs(value));
    EXPECT_TRUE(AllNear(out, expected, 1e-12 * largest)) << x.size() << ' ' << x[0];
  }
}

void ExpectHartleyAndHilbert(auto hartley, auto inverse_hartley, auto hilbert, auto inverse_hilbert, auto site) {
  for (const int32_t n : {1, 9, 10}) {
    const Vector<> x = Random().Values(n), expected(n), y = x;
    const Vector<Complex> bins = DftBySums(x);
    // The real part sums x·cos and the imaginary part -x·sin, so the difference gives the Hartley
    // sum of x·(cos + sin).
    for (int32_t k = 0; k < n; ++k) expected[k] = bins[k].re - bins[k].im;
    ASSERT_EQ(hartley(y, site), kOk);
    EXPECT_TRUE(AllNear(y, expected, 1e-14));
    ASSERT_EQ(inverse_hartley(y, site), kOk);
    EXPECT_TRUE(AllNear(y, x, 1e-14));

    // The highest frequency that survives, with a constant and, for even n, the frequency n/2.
    const Vector<> cosine(n), sine(n);
    for (int32_t j = 0; j < n; ++j) {
      // The frequency is 4 for both n = 9 and n = 10, the last one below n/2. For n = 1 it would
      // be 0, a constant that the transform removes, so cosine and sine are set to 0.
      const Complex turned = n > 1 ? Conj(Root(j * ((n - 1) / 2), n)) * Polar(1, 0.3) : 0;
      cosine[j] = turned.re;
      sine[j] = turned.im;
      // For even n, j % 2 is a half less half of (-1)^j, so it adds both a constant and the
      // frequency n/2.
      y[j] = cosine[j] + 2 + (n % 2 == 0 ? j % 2 : 0);
    }
    ASSERT_EQ(hilbert(y, site), kOk);
    EXPECT_TRUE(AllNear(y, sine, 1e-14));
    // What the forward transform removed cannot return, so the result is cosine and not the
    // original y.
    ASSERT_EQ(inverse_hilbert(y, site), kOk);
    EXPECT_TRUE(AllNear(y, cosine, 1e-14));
  }
}

// A constant of 1e305 and a tone of that height, whose spectra overflow where the results do not.
TEST(HartleyAndHilbert, KeepLargeResultsFinite) {
  constexpr int32_t kLength = 4096, kBin = 5;
  // The constant has a bin of 4096 · 1e305 = 4.1e308 and the tone two of half that, 2.05e308, all
  // beyond the largest double.
  constexpr double kHeight = 1e305;
  PlanCell* slot = nullptr;
  Instance instance;
  const Vector<> constant(std::vector(kLength, kHeight)), impulse(kLength), cosine(kLength), sine(kLength);
  impulse[0] = kHeight;
  for (int32_t j = 0; j < kLength; ++j) {
    cosine[j] = kHeight * Root(kBin * j, kLength).re;
    // Root turns backwards, so the minus sign makes this +sin, which is the Hilbert transform of
    // the cosine above.
    sine[j] = -kHeight * Root(kBin * j, kLength).im;
  }
  const struct {
    std::function<ErrorCode(const Vector<>&)> transform;
    const Vector<>&x, &expected;
  } cases[] = {
      {[&](const auto& x) { return InvFHTH(x, &slot); }, constant, impulse},
      {[&](const auto& x) { return InvFHTH_IDP(x, instance); }, constant, impulse},
      {[&](const auto& x) { return FastHilbertTransformH(x, &slot); }, cosine, sine},
      {[&](const auto& x) { return FastHilbertTransformH_IDP(x, instance); }, cosine, sine},
      {[&](const auto& x) { return InvFastHilbertTransformH(x, &slot); }, sine, cosine},
      {[&](const auto& x) { return InvFastHilbertTransformH_IDP(x, instance); }, sine, cosine},
  };
  for (const auto& [transform, x, expected] : cases) {
    // The transforms work in place and the cases refer to shared vectors, with cosine an input in
    // one and the expected result in another, so each runs on its own copy.
    const Vector<> y = x;
    ASSERT_EQ(transform(y), kOk);
    EXPECT_TRUE(AllNear(y, expected, 1e-12 * kHeight));
  }
}

TEST(HartleyAndHilbert, FollowTheirDefinitions) {
  PlanCell* slot = nullptr;
  Instance instance;
  ExpectHartleyAndHilbert(FHTH, InvFHTH, FastHilbertTransformH, InvFastHilbertTransformH, &slot);
  ExpectHartleyAndHilbert(FHTH_IDP, InvFHTH_IDP, FastHilbertTransformH_IDP, InvFastHilbertTransformH_IDP,
                          &instance.holder);
}

}  // namespace
}  // namespace quern::test
