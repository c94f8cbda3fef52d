#include "quern/quern.h"
#include "support/test.h"

namespace quern::test {
namespace {

void Increment(void* counter) { ++*static_cast<int*>(counter); }

TEST(ReferenceHost, AStrictResizeMovesTheBlockAndPoisonsWhatIsNew) {
  const Vector<> x{1, 2};
  RealVector handle = x;
  const auto old_address = reinterpret_cast<uintptr_t>(x.data());
  ASSERT_EQ(NumericArrayResize(kTypeDouble, 1, &handle, 3), kOk);
  EXPECT_EQ(handle, x.handle());
  EXPECT_NE(reinterpret_cast<uintptr_t>(x.data()), old_address);
  EXPECT_EQ(x, (Vector<>{1, 2}));
  EXPECT_TRUE(std::isnan(x[2]));
}

TEST(ReferenceHost, RunsEachCleanupOnceUnlessWithdrawn) {
  int kept = 0, withdrawn = 0;
  RTSetCleanupProc(Increment, &kept, kCleanupRegister);
  RTSetCleanupProc(Increment, &withdrawn, kCleanupRegister);
  RTSetCleanupProc(Increment, &withdrawn, kCleanupWithdraw);
  EXPECT_EQ(HostPendingCleanups(), 1);
  HostRunCleanups();
  HostRunCleanups();
  EXPECT_EQ(std::pair(kept, withdrawn), std::pair(1, 0));
}

TEST(Loader, FindsExportsAndCleansUpAtUnload) {
  EXPECT_EQ(HostLoadModule("no-such-module.so"), nullptr);
  EXPECT_STRNE(HostLoadError(), "");

  HostModule* module = HostLoadModule(QUERN_MODULE_PATH);
  ASSERT_NE(module, nullptr) << HostLoadError();
  EXPECT_EQ(HostFindFunction(module, "MemAlloc"), nullptr);
  Vector<> modes;
  EXPECT_EQ(HOST_FUNCTION(module, ModeH)(Vector<>{1, 2, 2}, 0, modes), kOk);
  EXPECT_EQ(modes, Vector<>{2});

  int cleaned = 0;
  RTSetCleanupProc(Increment, &cleaned, kCleanupRegister);
  HostUnloadModule(module);
  EXPECT_EQ(cleaned, 1);
}

}  // namespace
}  // namespace quern::test
