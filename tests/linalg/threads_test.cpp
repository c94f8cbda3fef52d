#include <atomic>
#include <thread>

#include "quern/linalg.h"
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

}  // namespace
}  // namespace quern::test
