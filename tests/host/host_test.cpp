#include <dlfcn.h>
#include <malloc.h>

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

TEST(Loader, LoadingAgainAndAgainLeavesNothingBehind) {
  const auto load_use_unload = [] {
    HostModule* module = HostLoadModule(QUERN_MODULE_PATH);
    ASSERT_NE(module, nullptr) << HostLoadError();
    PlanCell* slot = nullptr;
    InstanceHolder* instance = nullptr;
    const Vector<> x = Random().Values(107);  // A length whose plan holds further plans.
    EXPECT_EQ(HOST_FUNCTION(module, SpectrumH)(x, &slot), kOk);
    EXPECT_EQ(HOST_FUNCTION(module, SpectrumH_IDP)(x, &instance), kOk);
    HOST_FUNCTION(module, TransformUnreserveProc)(&instance);
    EXPECT_EQ(HostPendingCleanups(), 1);
    HostUnloadModule(module);
    EXPECT_EQ(dlopen(QUERN_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is still mapped";
  };

  // The heap counts the blocks in its own caches as used, and those take a while to fill. A leak is at least one block
  // of the smallest size in every round. Under AddressSanitizer the heap reports nothing, and the leak checker takes
  // over.
  constexpr size_t kRounds = 300, kSmallestBlock = 16;
  for (int round = 0; round < 30; ++round) load_use_unload();
  const size_t in_use = mallinfo2().uordblks;
  for (size_t round = 0; round < kRounds; ++round) load_use_unload();
  EXPECT_LT(mallinfo2().uordblks, in_use + kRounds * kSmallestBlock);
}

}  // namespace
}  // namespace quern::test
