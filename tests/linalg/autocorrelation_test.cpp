/*
 * Feeds blocks of a series to the correlation routines and checks the data and correlation
 * matrices that come back. Stream holds the history and count that one call leaves for the next,
 * so a series given in pieces can be compared with the same series given at once. The tables cover
 * small matrices written out by hand and the state that a refused call leaves behind.
 */
#include "linalg/matrices.h"

namespace quern::test {
namespace {

template <class T>
struct Stream {
  ErrorCode Add(const Vector<T>& x) {
    return Twin<T>(AutoCorrMtrxH, CxAutoCorrMtrxH)(x, history, correlation, data, lag, method, &count, In(x.size()));
  }

  // Aggregate initialisation follows this order, and lag must stand before history, whose length
  // is derived from it.
  int32_t lag, method;
  int32_t count = 0;
  // A negative lag has to reach the routine, so the length is held at zero or more.
  Vector<T> history = Vector<T>(std::max(lag, 0));
  Matrix<T> correlation = {}, data = {};
};

template <class T>
class Autocorrelation : public testing::Test {};
TYPED_TEST_SUITE(Autocorrelation, RealAndComplex);

TEST(Autocorrelation, DataMatrixOfEachMethod) {
  const Complex a(1, 1), b(2, -1), c(0, 3);
  const struct {
    int32_t method;
    double weight;
    Matrix<Complex> data;
  } cases[] = {
      {kCorrelationFull, 3, {{a, 0}, {b, a}, {c, b}, {0, c}}},
      {kCorrelationPrewindowed, 3, {{a, 0}, {b, a}, {c, b}}},
      {kCorrelationPostwindowed, 3, {{b, a}, {c, b}, {0, c}}},
      {kCorrelationCovariance, 2, {{b, a}, {c, b}}},
      {kCorrelationForwardBackward, 4, {{b, a}, {c, b}, {Conj(a), Conj(b)}, {Conj(b), Conj(c)}}},
  };
  for (const auto& [method, weight, data] : cases) {
    Stream<Complex> stream{1, method};
    EXPECT_EQ(stream.Add({a, b, c}), kOk);
    // Dividing the rows by sqrt(weight) makes the product below the correlation itself. With three
    // samples at lag 1 the covariance method has 3 - 1 = 2 rows, and going backward as well makes
    // 4.
    EXPECT_TRUE(AllNear(stream.data, Scaled(data, 1 / std::sqrt(weight)), 1e-15));
    EXPECT_TRUE(AllNear(stream.correlation, Scaled(Product(Adjoint(data), data), 1 / weight), 1e-14));
  }
}

TYPED_TEST(Autocorrelation, BlocksOfAnyLengthGiveTheMatrixOfTheWhole) {
  using T = TypeParam;
  const Vector<T> x = Random().Values<T>(40);
  for (int32_t method = kCorrelationFull; method <= kCorrelationForwardBackward; ++method) {
    for (const int32_t lag : {0, 5}) {
      Stream<T> stream{lag, method};
      // The last two methods get at least 6 samples a block, more than the larger lag; 3 samples
      // at lag 3 are refused with kErrTooFewPoints below.
      const auto ends = method < kCorrelationCovariance ? std::vector{1, 3, 5, 6, 20, 40} : std::vector{6, 12, 40};
      for (const int32_t end : ends) {
        SCOPED_TRACE(testing::Message() << "method " << method << ", lag " << lag << ", to " << end);
        Stream<T> whole{lag, method}, last{lag, method};
        const Vector<T> block(x.data() + stream.count, x.data() + end);
        ASSERT_EQ(stream.Add(block), kOk);
        whole.Add(Vector<T>(x.data(), x.data() + end));
        last.Add(block);
        EXPECT_TRUE(AllNear(stream.correlation, Product(Adjoint(whole.data), whole.data), 1e-14));
        EXPECT_EQ(stream.correlation, Adjoint(stream.correlation));
        // The data matrix covers the latest block alone, while the correlation accumulates.
        EXPECT_EQ(stream.data, last.data);
        EXPECT_EQ(stream.count, end);
      }
    }
  }
}

TEST(Autocorrelation, RefusalsEmptyTheMatricesAndKeepTheRest) {
  // The stream's fields are lag, method, count, history and correlation. A count of kMaxInt32 - 2
  // cannot take three more samples.
  struct {
    Stream<double> stream;
    ErrorCode status;
  } cases[] = {
      {{-1, kCorrelationFull}, kErrNegativeIndex},
      {{3, kCorrelationCovariance}, kErrTooFewPoints},
      {{2, 5, 0, Vector<>(1)}, kErrInternal},
      {{2, 5}, kErrInvalidSelector},
      {{2, kCorrelationFull, 10, {1, 2}, Identity(2)}, kErrInternal},
      {{1, kCorrelationPostwindowed, -1, {1}, Identity(2)}, kErrNegativeIndex},
      {{1, kCorrelationFull, kMaxInt32 - 2, {1}, Identity(2)}, kErrLengthTooLarge},
  };
  for (auto& [stream, status] : cases) {
    const Stream<double> before = stream;
    EXPECT_EQ(stream.Add({1, 2, 3}), status);
    EXPECT_TRUE(stream.correlation.emptied() && stream.data.emptied());
    EXPECT_EQ(stream.history, before.history);
    EXPECT_EQ(stream.count, before.count);
  }
}

}  // namespace
}  // namespace quern::test
