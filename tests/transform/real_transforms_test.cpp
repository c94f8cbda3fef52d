#include "transform/real_transforms.h"

#include "fft/fft.h"
#include "transform/definitions.h"

namespace quern::test {
namespace {

// The weight of sample j in value k of a transform of length n.
using Basis = double(int32_t j, int32_t k, int32_t n);
double CosineBasis(int32_t j, int32_t k, int32_t n) {
  return std::sqrt((k == 0 ? 1.0 : 2.0) / n) * Root(k * (2 * j + 1), 4 * n).re;
}
double SineBasis(int32_t j, int32_t k, int32_t n) { return -Root((j + 1) * (k + 1), 2 * n + 2).im; }

void Expect1D(Basis* basis, auto forward, auto inverse, auto site) {
  Random random;
  for (const int32_t n : {1, 2, 3, 8, 75, 150}) {
    const Vector<> x = random.Values(n), out, restored;
    for (const int32_t asked : {n + 3, (n + 1) / 2, 0}) {
      const int32_t length = asked > 0 ? asked : n;
      const Vector<> expected(length);
      for (int32_t k = 0; k < length; ++k) {
        for (int32_t j = 0; j < std::min(n, length); ++j) expected[k] += x[j] * basis(j, k, length);
      }
      ASSERT_EQ(forward(x, out, asked, site), kOk);
      EXPECT_TRUE(AllNear(out, expected, kFftTolerance)) << n << ' ' << asked;
    }
    ASSERT_EQ(inverse(out, restored, site), kOk);
    EXPECT_TRUE(AllNear(restored, x, kFftTolerance)) << n;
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
  for (const auto& [asked_rows, asked_cols] : {std::pair{8, 3}, {1, 21}, {0, -1}}) {
    const int32_t rows = asked_rows > 0 ? asked_rows : x.rows(), cols = asked_cols > 0 ? asked_cols : x.cols();
    const Matrix<> expected(rows, cols);
    for (int32_t i = 0; i < rows * cols; ++i) {
      for (int32_t r = 0; r < std::min(rows, x.rows()); ++r) {
        for (int32_t c = 0; c < std::min(cols, x.cols()); ++c) {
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
  const Vector<> x{3, 9, 3, 9, 3, 9, 3, 9}, work(8);
  ASSERT_EQ(DCT1D(table, x.data(), 4, x.data(), 2, 2, 4, work.data()), kOk);
  EXPECT_TRUE(AllNear(x, {6, 9, 0, 9, 0, 9, 0, 9}, 1e-15));
  EXPECT_EQ(InvDCT1D(x.data(), x.data(), 1, 1, 2, work.data(), table), kErrInternal);
  EXPECT_EQ(DST1D(table, x.data(), 4, x.data(), 1, 1, 4, work.data()), kErrInternal);
}

void ExpectHartleyAndHilbert(auto hartley, auto inverse_hartley, auto hilbert, auto inverse_hilbert, auto site) {
  for (const int32_t n : {1, 9, 10}) {
    const Vector<> x = Random().Values(n), expected(n), y = x;
    const Vector<Complex> bins = DftBySums(x);
    for (int32_t k = 0; k < n; ++k) expected[k] = bins[k].re - bins[k].im;
    ASSERT_EQ(hartley(y, site), kOk);
    EXPECT_TRUE(AllNear(y, expected, 1e-14));
    ASSERT_EQ(inverse_hartley(y, site), kOk);
    EXPECT_TRUE(AllNear(y, x, 1e-14));

    // The highest frequency that survives, with a constant and, for even n, the frequency n/2.
    const Vector<> cosine(n), sine(n);
    for (int32_t j = 0; j < n; ++j) {
      const Complex turned = n > 1 ? Conj(Root(j * ((n - 1) / 2), n)) * Polar(1, 0.3) : 0;
      cosine[j] = turned.re;
      sine[j] = turned.im;
      y[j] = cosine[j] + 2 + (n % 2 == 0 ? j % 2 : 0);
    }
    ASSERT_EQ(hilbert(y, site), kOk);
    EXPECT_TRUE(AllNear(y, sine, 1e-14));
    ASSERT_EQ(inverse_hilbert(y, site), kOk);
    EXPECT_TRUE(AllNear(y, cosine, 1e-14));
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
