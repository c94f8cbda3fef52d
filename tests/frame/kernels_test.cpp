/*
 * Tests the building blocks under the numeric functions: error merging, integer helpers, scratch
 * memory, locks, classification of doubles, polynomials and array loops. The integer and merging
 * rules are checked at compile time, the rest at run time. FailAllocation makes a chosen
 * allocation fail, so the out-of-memory paths run too.
 */
#include "frame/arrays.h"
#include "frame/memory.h"
#include "frame/mutex.h"
#include "support/test.h"

namespace quern::test {
namespace {

// An error replaces a warning; between two of the same severity the first one stays.
static_assert(MergeErrorCode(kOk, kWarnSingular) == kWarnSingular);
static_assert(MergeErrorCode(kWarnSingular, kErrOutOfMemory) == kErrOutOfMemory);
static_assert(MergeErrorCode(kWarnSingular, kWarnInaccurate) == kWarnSingular);
static_assert(MergeErrorCode(kErrEmptyInput, kErrOutOfMemory) == kErrEmptyInput);
static_assert(FloorLog2(0) == -1 && FloorLog2(1) == 0 && FloorLog2(1023) == 9 && FloorLog2(kMaxInt32) == 30);
static_assert(CeilLog2(1) == 0 && CeilLog2(1024) == 10 && CeilLog2(1025) == 11 && CeilLog2(kMaxInt32) == 31);
// 46340 squared is 2147395600 and fits in int32, while 46341 squared is 2147488281 and does not.
// Two negative extents are refused although their product is positive.
static_assert(ElementCount(46340, 46340) > 0 && ElementCount(46341, 46341) == -1 && ElementCount(-2, -2) == -1);
static_assert(SaturateToInt32(-2.9) == -2 && SaturateToInt32(1e300) == kMaxInt32 && SaturateToInt32(iDNaN) == 0);

TEST(Scratch, RefusesWhatCannotBeHad) {
  // A count of 0 is a valid block and tests true; only a refused request tests false.
  const Scratch<double> overflowing(65536, 65536), negative(-1), none(0);
  EXPECT_FALSE(overflowing);
  EXPECT_FALSE(negative);
  EXPECT_TRUE(none);
  FailAllocation(1);
  const AlignedScratch<double> refused(1);
  EXPECT_FALSE(refused);
}

TEST(Scratch, ResizingKeepsTheContentsOrFreesThem) {
  AlignedScratch<int32_t> block(1);
  block[0] = 42;
  ASSERT_EQ(block.Resize(100000), kOk);
  EXPECT_EQ(block[0], 42);
  EXPECT_EQ(block.Resize(0), kOk);
  FailAllocation(1);
  // After a failed resize the block tests false, so callers must check before using it again.
  EXPECT_EQ(block.Resize(5), kErrOutOfMemory);
  EXPECT_FALSE(block);
}

TEST(Mutex, NullIsNoLock) {
  const ScopedLock none(nullptr);
  Mutex* mutex;
  ASSERT_EQ(MutexCreate(&mutex), kOk);
  // The second round can take the lock only because the first released it at the end of its scope.
  for (int round = 0; round < 2; ++round) const ScopedLock lock(mutex);
  MutexDestroy(mutex);
}

TEST(Classification, RefusesTheEndsOfTheRange) {
  // This lies slightly above -kMaxDouble. It is refused itself, and so is the finite kMaxDouble,
  // but their neighbours toward 0 pass.
  const double bound = -1.7976931348623e308;
  for (const double x : {iDNaN, iDInf, -iDInf, kMaxDouble, bound}) {
    EXPECT_TRUE(HasNonFiniteReal(Vector<>{0, x}.data(), 2)) << x;
    EXPECT_TRUE(HasNonFiniteCx(In(Complex(0, x)), 1)) << x;
  }
  for (const double x : {0.0, std::nextafter(kMaxDouble, 0), std::nextafter(bound, 0)}) {
    EXPECT_FALSE(HasNonFiniteReal(&x, 1)) << x;
  }
  EXPECT_FALSE(HasNonFiniteReal(nullptr, -1));
  EXPECT_EQ(std::tuple(qkIsInf(-iDInf), qkIsInf(iDInf), qkIsInf(iDNaN), qkIsNaN(iDNaN)), std::tuple(-1, 1, 0, 1));
}

TEST(Polynomials, ReadTheirTablesInTheirOwnOrder) {
  const double c[] = {2, 3, 5};
  // At x = 10 this is 2*100 + 3*10 + 5. qkPolEval1 takes the leading coefficient as 1, giving 135,
  // and qkPolEvalRev starts from the constant term: 2 + 30 + 500.
  EXPECT_EQ(qkPolEval(c, 2, 10), 235);
  EXPECT_EQ(qkPolEval1(c, 2, 10), 135);
  EXPECT_EQ(qkPolEvalRev(c, 2, 10), 532);
  for (const auto evaluate : {qkPolEval, qkPolEval1, qkPolEvalRev}) {
    // Degree 0 returns c[0] in all three, even where the leading coefficient is otherwise implied;
    // a negative degree gives NaN without reading the table.
    EXPECT_EQ(evaluate(c, 0, 10), 2);
    EXPECT_TRUE(std::isnan(evaluate(nullptr, -1, 10)));
  }
}

TEST(CubeRoot, IsWithinTwoUlp) {
  Random random;
  // The low exponents reach into the subnormals, where a double has fewer digits.
  for (int exponent = -1070; exponent < 1024; ++exponent) {
    const double x = std::ldexp(random.Uniform(), exponent);
    EXPECT_TRUE(Close(qkCbrt(x), static_cast<double>(std::cbrt(static_cast<long double>(x))), 2 * kEpsilon));
  }
  EXPECT_TRUE(std::signbit(qkCbrt(-0.0)));
  EXPECT_EQ(qkCbrt(-iDInf), -iDInf);
}

TEST(ArrayKernels, ExtremesSkipNaNAndKeepTheFirst) {
  double max, min;
  int32_t max_index, min_index;
  ArrayMaxMinSkipNaN(Vector<>{iDNaN, 3, 1, iDNaN, 3, 1}.data(), 6, &max, &max_index, &min, &min_index);
  EXPECT_EQ(std::tuple(max, max_index, min, min_index), std::tuple(3, 1, 1, 2));
  // With nothing but NaN the call still succeeds, and an index of -1 marks that no element was
  // found.
  EXPECT_EQ(ArrayMaxMinSkipNaN(In(iDNaN), 1, &max, &max_index, &min, &min_index), kOk);
  EXPECT_TRUE(std::isnan(max) && std::isnan(min) && max_index == -1 && min_index == -1);
}

TEST(ArrayKernels, WorkInPlaceForANullOutput) {
  const Vector<> x{1, 2, 3}, y(3);
  // A null output means in place: 2x + 1 gives 3, 5, 7, which the next call reverses.
  Line1Core(x.data(), 3, nullptr, 2, 1);
  ReverseArray(x.data(), 3, nullptr);
  EXPECT_EQ(x, (Vector<>{7, 5, 3}));
  ReverseArray(x.data(), 3, y.data());
  // Negating y = 3, 5, 7 gives -3, -5, -7, and ZeroFill then clears just the first element.
  LinEvCore(y.data(), 1, 3, x.data(), -1, 0);
  ZeroFill(x.data(), 1);
  EXPECT_EQ(x, (Vector<>{0, -5, -7}));
  SortArray(x.data(), 3, sizeof(double), [](const void* a, const void* b) {
    return static_cast<int>(*static_cast<const double*>(a) - *static_cast<const double*>(b));
  });
  EXPECT_EQ(x, (Vector<>{-7, -5, 0}));
  EXPECT_EQ(LinEvCore(nullptr, -1, -1, nullptr, 1, 1), kErrEmptyInput);
}

TEST(ArrayKernels, Signs) {
  // NaN is skipped by both functions. A zero spoils a uniform sign but has no vote in the
  // majority, and a tie counts as positive.
  const struct {
    Vector<> x;
    int32_t uniform, majority;
  } cases[] = {{{2, iDNaN, 3}, 1, 1}, {{2, 0}, 0, 1}, {{-1, -2}, -1, -1}, {{0, 0, -1}, 0, -1}, {{1, -1}, 0, 1}};
  for (const auto& [x, uniform, majority] : cases) {
    EXPECT_EQ(UniformSign(x.data(), x.size()), uniform) << x;
    EXPECT_EQ(MajoritySign(x.data(), x.size()), majority) << x;
  }
}

}  // namespace
}  // namespace quern::test
