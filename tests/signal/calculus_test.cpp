/*
 * Checks numerical derivatives, running integrals and phase unwrapping against results known in
 * closed form. Powers cuts one polynomial into the samples under test and the values on either
 * side, so a boundary is the neighbouring stretch of the same curve. The stencil tests then pass
 * their call, wrapped as run, to ExpectBoundaryChecks for the failing sizes. A const Vector can
 * still be overwritten here, so the input of a call also holds its result.
 */
#include "quern/signal.h"
#include "support/test.h"

namespace quern::test {
namespace {

constexpr double kDt = 0.5;

// Samples `first` and on of tᵖ, followed by a NaN that nothing may read.
Vector<> Powers(int32_t first, int32_t count, int32_t p, bool guarded) {
  Vector<> x(count + guarded);
  for (int32_t i = 0; i < x.size(); ++i) x[i] = i < count ? std::pow((first + i) * kDt, p) : iDNaN;
  return x;
}

struct Method {
  int32_t method, initial, final;
  int32_t degree;  // The highest for which it is exact.
};

// With one value too few on either side.
void ExpectBoundaryChecks(const Method& m, auto run) {
  // The other side stays complete, so the error can come only from the short one. A side that
  // needs nothing is skipped, as its size would be −1.
  for (const bool before : {true, false}) {
    const int32_t needed = before ? m.initial : m.final;
    if (needed == 0) continue;
    const Vector<> x(3);
    EXPECT_EQ(run(x, Vector<>(m.initial - before), Vector<>(m.final - !before)),
              needed == 1 ? kErrEmptyInput : kErrNeedTwoValues);
    EXPECT_TRUE(x.emptied());
  }
}

TEST(Derivative, IsExactForPolynomialsOfItsOrder) {
  // The one-sided differences are the central ones half a sample away.
  const std::pair<Method, double> cases[] = {{{kDerivativeCentral2, 1, 1, 2}, 0},
                                             {{kDerivativeCentral4, 2, 2, 4}, 0},
                                             {{kDerivativeForward, 0, 1, 2}, 0.5},
                                             {{kDerivativeBackward, 1, 0, 2}, -0.5}};
  for (const auto& [m, offset] : cases) {
    const auto run = [method = m.method](auto&&... arrays) { return Derivative85(arrays..., &kDt, method); };
    for (const int32_t n : {1, 2, 7}) {
      const Vector<> x = Powers(3, n, m.degree, false), expected(n);
      // For the forward case at i = 0 the slope of t² at 3.5 samples is 2 · 1.75 = 3.5, and the
      // difference gives (2² − 1.5²) / 0.5 = 3.5 too.
      for (int32_t i = 0; i < n; ++i) expected[i] = m.degree * std::pow((3 + i + offset) * kDt, m.degree - 1);
      EXPECT_EQ(run(x, Powers(3 - m.initial, m.initial, m.degree, true), Powers(3 + n, m.final, m.degree, true)), kOk);
      EXPECT_TRUE(AllNear(x, expected, 1e-12)) << m.method;
    }
    ExpectBoundaryChecks(m, run);
  }
}

TEST(Integral, AddsTheMeanOverEachNeighbourhood) {
  for (const Method& m : {Method{kRunningIntegralTrapezoid, 1, 0, 1},
                          {kRunningIntegralSimpson, 1, 1, 3},
                          {kRunningIntegralThreeEighths, 2, 1, 3},
                          {kRunningIntegralBoole, 2, 2, 5}}) {
    const auto run = [&](auto&&... arrays) { return Integral90(arrays..., m.method, kDt); };
    const auto primitive = [&](int32_t i) { return std::pow(i * kDt, m.degree + 1) / (m.degree + 1); };
    for (const int32_t n : {1, 2, 7}) {
      const Vector<> x = Powers(3, n, m.degree, false), expected(n);
      double total = 0;
      for (int32_t i = 0; i < n; ++i) {
        // Each step is kDt times the mean over the span, and kDt cancels against the span's
        // length. The trapezoid at i = 0 adds 1.125 − 0.5 = 0.625, which is 0.5 · (1 + 1.5) / 2.
        expected[i] = total += (primitive(3 + i + m.final) - primitive(3 + i - m.initial)) / (m.initial + m.final);
      }
      EXPECT_EQ(run(x, Powers(3 - m.initial, m.initial, m.degree, true), Powers(3 + n, m.final, m.degree, true)), kOk);
      EXPECT_TRUE(AllNear(x, expected, 1e-11)) << m.method;
    }
    ExpectBoundaryChecks(m, run);
  }
}

// Samples of ±1.5·2^1022, whose differences and weighted sums overflow while the results, over an interval of 4, do
// not: each is the result for ±1.5 times 2^1022, to the bit.
TEST(Calculus, KeepsItsSumsInRangeNearTheTop) {
  const auto alternating = [](int32_t count, int exponent) {
    return Tabulate(count, [=](int32_t i) { return std::ldexp(i % 2 ? -1.5 : 1.5, exponent); });
  };
  for (const int32_t method : {0, 1, 2, 3}) {
    for (const bool derivative : {true, false}) {
      const auto run = [&](int exponent) {
        const Vector<> x = alternating(7, exponent), boundary = alternating(2, exponent);
        EXPECT_EQ(derivative ? Derivative85(x, boundary, boundary, In(4.0), method)
                             : Integral90(x, boundary, boundary, method, 4.0),
                  kOk);
        return x;
      };
      const Vector<> reference = run(0), large = run(1022);
      // A power of two changes only the exponent, so the comparison can be exact.
      for (double& value : reference) value = std::ldexp(value, 1022);
      EXPECT_EQ(large, reference) << method << ' ' << derivative;
    }
  }
}

TEST(Calculus, OldFormsHaveOneMethodAndTheirOwnOrderOfChecks) {
  Vector<> x{1, 2, 4}, none;
  ErrorCode error;
  ::Derivative(x, In(0.0), In(8.0), In(1.0), &error);
  // Central differences with 0 before and 8 after: (2 − 0) / 2, (4 − 1) / 2 and (8 − 2) / 2.
  EXPECT_EQ(x, (Vector<>{1, 1.5, 3}));
  ::Integral(x = {1, 2}, In(0.0), In(7.0), In(6.0), &error);
  // Simpson's rule, whose divisor cancels the interval of 6: 0 + 4 · 1 + 2 = 6, then 1 + 4 · 2 + 7
  // = 16 on top.
  EXPECT_EQ(x, (Vector<>{6, 22}));

  ::Derivative(none, &kDt, &kDt, In(0.0), &error);
  // Two arguments are bad at once, so the code tells which check comes first: the interval here,
  // the empty input in the old integral, and the reverse in the newer forms.
  EXPECT_EQ(error, kErrSampleInterval);
  ::Integral(none, &kDt, &kDt, In(0.0), &error);
  EXPECT_EQ(error, kErrEmptyInput);
  EXPECT_EQ(Derivative85(none, x, x, In(0.0), 0), kErrEmptyInput);
  EXPECT_EQ(Integral90(none, x, x, 0, 0), kErrSampleInterval);
  EXPECT_EQ(Integral90(Vector<>(1), x, x, 0, iDNaN), kErrSampleInterval);
  // The selector is judged before the boundaries, which are empty too.
  EXPECT_EQ(Integral90(Vector<>(1), none, none, -1, 1), kErrInvalidSelector);
  EXPECT_EQ(Derivative85(Vector<>(1), none, none, &kDt, 4), kErrInvalidSelector);
}

TEST(Unwrap, RemovesWholeTurnsInEitherUnit) {
  const struct {
    int32_t mode;
    Vector<> x, expected;
  } cases[] = {
      {7, {0, 6, 12.5}, {0, 6 - kTwoPi, 12.5 - 2 * kTwoPi}},
      {kUnwrapRadiansToDegrees, {kPi, -kPi / 2}, {180, 270}},
      {kUnwrapDegrees, {350, 10, 190}, {350, 370, 190}},
      {kUnwrapDegreesToRadians, {90, 720}, {kPi / 2, 0}},
  };
  for (const auto& wrapped : cases) {
    EXPECT_EQ(unWrap85(wrapped.x, wrapped.mode), kOk);
    EXPECT_TRUE(AllNear(wrapped.x, wrapped.expected, 1e-13));
  }
  const Vector<> x{0, kPi};
  ErrorCode error;
  EXPECT_EQ(unWrap(x, &error), kOk);
  // A rise of exactly half a turn becomes a fall. Likewise 190 degrees after 10, itself moved to
  // 370, stays at 190 and not 550.
  EXPECT_EQ(x, (Vector<>{0, -kPi}));
  EXPECT_EQ(unWrap(Vector<>(), &error), kErrInconsistentSizes);
  EXPECT_EQ(error, kErrInconsistentSizes);
}

}  // namespace
}  // namespace quern::test
