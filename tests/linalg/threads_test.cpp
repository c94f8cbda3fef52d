#include <atomic>
#include <thread>

#include "quern/linalg.h"
#include "support/random.h"
#include "support/test.h"

namespace quern::test {
namespace {

// Many short products, so that threads often ask the BLAS for a work buffer at the same moment.
TEST(Threads, ProductsDoNotDisturbEachOther) {
  constexpr int32_t kOrder = 12;
  std::atomic<int> wrong = 0;
  const auto multiply = [&wrong](double value) {
    const Matrix<> a(kOrder, kOrder), square;
    std::fill(a.begin(), a.end(), value);
    for (int round = 0; round < 5000; ++round) {
      ErrorCode error;
      MatrixMul_head(a, a, square, &error);
      wrong += std::count(square.begin(), square.end(), kOrder * value * value) != kOrder * kOrder;
    }
  };
  std::thread threads[8];
  for (int i = 0; i < 8; ++i) threads[i] = std::thread(multiply, i + 1);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// Large factorisations call the BLAS many times each, and must come out the same whatever else is running.
TEST(Threads, FactorisationsDoNotDisturbEachOther) {
  constexpr int32_t kOrder = 130;
  Matrix<> a = Random().Values(kOrder, kOrder);
  for (int32_t i = 0; i < kOrder; ++i) a(i, i) += kOrder;
  struct Factors {
    Matrix<> lu, cholesky;
    Vector<int32_t> pivots;
  };
  const auto factorise = [&a] {
    const Factors factors = {a, a, {}};
    int32_t parity;
    ErrorCode error;
    LU_head(factors.lu, factors.pivots, &parity, &error);
    FullCholesky_head(factors.cholesky, &error);
    return factors;
  };
  const Factors expected = factorise();

  std::atomic<int> wrong = 0;
  const auto compare = [&] {
    for (int round = 0; round < 40; ++round) {
      const Factors factors = factorise();
      wrong += factors.lu != expected.lu || factors.pivots != expected.pivots || factors.cholesky != expected.cholesky;
    }
  };
  std::thread threads[8];
  for (std::thread& thread : threads) thread = std::thread(compare);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quern::test
