/*
 * Checks the removal of outliers by index and by range on six points whose y includes a NaN and an
 * infinity. The fixture holds the inputs and the output buffers, and ByIndex and ByRange pass both
 * to the library. ExpectKept then compares the buffers with the current y, x and w, so a test can
 * change an input between calls.
 */
#include "samples.h"

namespace quern::test {
namespace {

class Outliers : public testing::Test {
 protected:
  ErrorCode ByIndex(const Vector<int32_t>& indices) {
    return RmvOutlierIndx_head(y, x, w, indices, y_kept, x_kept, w_kept, mask);
  }
  ErrorCode ByRange(const Vector<>& limits, int32_t mode) {
    return RmvOutlierRng_head(y, x, w, limits, mode, y_kept, x_kept, w_kept, removed);
  }

  // x holds the indices.
  void ExpectKept(const Vector<>& indices) {
    const auto pick = [&](const Vector<>& from) {
      return Map(indices, [&](double i) { return from[static_cast<int32_t>(i)]; });
    };
    // x[i] equals i, so the kept x are the kept indices themselves.
    EXPECT_EQ(x_kept, indices);
    EXPECT_TRUE(AllNear(y_kept, pick(y), 0));
    EXPECT_EQ(w_kept, w.size() ? pick(w) : None());
  }

  Vector<> y{1, 3, iDNaN, 5, 4, iDInf}, x = Steps(6), w = Steps(6, 10), y_kept, x_kept, w_kept;
  Vector<uint8_t> mask;
  Vector<int32_t> removed;
};

TEST_F(Outliers, ByIndex) {
  EXPECT_EQ(ByIndex({5, 4, 3, 2, 1, 0}), kOk);
  ExpectKept({});
  EXPECT_EQ(ByIndex({4, 0, 4}), kOk);
  ExpectKept({1, 2, 3, 5});
  EXPECT_EQ(mask, (Vector<uint8_t>{1, 0, 0, 0, 1, 0}));
  w = None();
  EXPECT_EQ(ByIndex({1}), kOk);
  ExpectKept({0, 2, 3, 4, 5});

  EXPECT_EQ(ByIndex({0, 6}), kErrIndexOutOfRange);
  ExpectKept({});
  EXPECT_TRUE(mask.emptied());
  EXPECT_EQ(ByIndex({-1}), kErrIndexOutOfRange);
  EXPECT_EQ(ByIndex({}), kErrEmptyInput);
  // A w of the wrong length is reported ahead of the empty index list.
  w = {1};
  EXPECT_EQ(ByIndex({}), kErrLengthMismatch);
}

TEST_F(Outliers, ByRange) {
  // Limits come in either order, and a point on a limit goes: {5, 1} on y drops 1, 5 and the
  // infinity but keeps the NaN. With kOutliersInXOrY the first pair is for x, so {-1, 4, 9, 2}
  // drops index 0 for its y and index 4 for its x.
  const struct {
    Vector<> limits;
    int32_t mode;
    Vector<> kept;
    Vector<int32_t> removed;
  } cases[] = {{{5, 1, iDNaN}, kOutliersInY, {1, 2, 4}, {0, 3, 5}},
               {{-iDInf, iDInf}, kOutliersInY, {0, 1, 2, 3, 4}, {5}},
               {{1, 5}, kOutliersInX, {2, 3, 4}, {0, 1, 5}},
               {{-1, 4, 9, 2}, kOutliersInXOrY, {1, 2, 3}, {0, 4, 5}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ByRange(c.limits, c.mode), kOk);
    ExpectKept(c.kept);
    EXPECT_EQ(removed, c.removed);
  }

  EXPECT_EQ(ByRange({1, 2, 3, iDNaN}, kOutliersInXOrY), kErrNonFinite);
  ExpectKept({});
  EXPECT_TRUE(removed.emptied());
  EXPECT_EQ(ByRange({1, 2, 3}, kOutliersInXOrY), kErrNeedFourValues);
  EXPECT_EQ(ByRange({1}, kOutliersInX), kErrNeedTwoValues);
  EXPECT_EQ(ByRange({1}, -1), kErrInvalidSelector);
  EXPECT_EQ(ByRange({}, 3), kErrEmptyInput);
  x = {1};
  EXPECT_EQ(ByRange({1, 2}, kOutliersInY), kErrLengthMismatch);
}

}  // namespace
}  // namespace quern::test
