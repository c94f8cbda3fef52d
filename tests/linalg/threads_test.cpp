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
  const Matrix<> lu = a, factor = a;
  const Vector<int32_t> pivots;
  int32_t parity;
  ErrorCode error;
  LU_head(lu, pivots, &parity, &error);
  FullCholesky_head(factor, &error);

  std::atomic<int> wrong = 0;
  const auto factorise = [&] {
    for (int round = 0; round < 40; ++round) {
      const Matrix<> own_lu = a, own_factor = a;
      const Vector<int32_t> own_pivots;
      int32_t own_parity;
      ErrorCode own_error;
      LU_head(own_lu, own_pivots, &own_parity, &own_error);
      FullCholesky_head(own_factor, &own_error);
      wrong += own_lu != lu || own_pivots != pivots || own_factor != factor;
    }
  };
  std::thread threads[8];
  for (std::thread& thread : threads) thread = std::thread(factorise);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quern::test
