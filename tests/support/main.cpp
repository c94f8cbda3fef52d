// Every test runs against the strict host, and must leave no block of the library behind once the host has cleaned up.

#include <gtest/gtest.h>

#include "quern/reference_host.h"
#include "support/heap.h"

namespace {

class LeakCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override { blocks_before_ = quern::test::LiveBlocks(); }

  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    HostRunCleanups();
    EXPECT_EQ(quern::test::LiveBlocks(), blocks_before_) << "the library leaked heap blocks";
  }

  int64_t blocks_before_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new LeakCheck);
  HostSetStrict(1);
  HostLimitResize(quern::test::kBlockLimit);
  return RUN_ALL_TESTS();
}
