/*
 * Checks that equal transform lengths share one counted table, how long a table lives, and that
 * failed builds leave nothing behind. References takes a reference of its own and subtracts it, so
 * asking about an absent table builds it for a moment and yields 0. The Registry tests create and
 * destroy tables directly or through PlanReference; the Reservation tests go through slots and
 * instances that hold references for a caller.
 */
#include <algorithm>
#include <thread>
#include <vector>

#include "entry/fft/reservation.h"
#include "support/test.h"

extern "C" void (*const _ctors[])();
extern "C" void (*const _dtors[])();

namespace quern::test {
namespace {

// The references that others hold to the table of length n.
int32_t References(int32_t n) { return PlanReference(n)->refcount - 1; }

TEST(Registry, SharesATableUntilItsLastReferenceGoes) {
  EXPECT_EQ(create_qxfft_table(0), nullptr);
  EXPECT_EQ(create_qxfft_table(-7), nullptr);
  destroy_qxfft_table(nullptr);

  // In every order, so that tables leave from the head, the middle and the end of the list.
  int32_t order[] = {0, 1, 2};
  // The array starts sorted, so next_permutation gives all 3! = 6 orders before it returns false.
  do {
    qxfft_table* tables[] = {create_qxfft_table(1), create_qxfft_table(2), create_qxfft_table(3)};
    for (const int32_t leaving : order) {
      destroy_qxfft_table(std::exchange(tables[leaving], nullptr));
      // The exchange has put null in the slots already released, so the slot tells which count to
      // expect.
      for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(References(i + 1), tables[i] ? 1 : 0);
    }
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST(Registry, EveryRaderFactorHoldsTheOrdinaryTableOfOneLess) {
  const PlanReference inner(52);
  {
    const PlanReference once(53), twice(2 * 53 * 53);
    // One reference is the test's own, one comes from 53, and two come from 2·53·53, one for each
    // factor of 53.
    EXPECT_EQ(inner->refcount, 4);
  }
  EXPECT_EQ(inner->refcount, 1);
}

// 48000 gives up three tens first, and the remaining 48 is split into 3 and 16.
TEST(Registry, FactorsAscendAndTenIsTriedFirst) {
  const std::vector<int32_t> cases[] = {{3, 4}, {2, 10}, {2, 32}, {4, 32, 32}, {3, 10, 10, 10, 16}, {23, 47, 53}};
  for (const std::vector<int32_t>& factors : cases) {
    int32_t n = 1;
    for (const int32_t factor : factors) n *= factor;
    const PlanReference plan(n);
    EXPECT_EQ(std::vector(plan->factor, plan->factor + plan->nfactors), factors);
  }
}

// The build has twiddles, generic tables, and Rader kernels whose own transform needs memory.
TEST(Registry, AFailedBuildLeavesNoTrace) {
  const PlanReference inner(52);
  const int64_t blocks = LiveBlocks();
  for (int32_t nth = 1;; ++nth) {
    FailAllocation(nth);
    qxfft_table* table = create_qxfft_table(2 * 23 * 107);
    // Zero back means that the armed failure was used up; the call also disarms it before the
    // checks below.
    const bool failed = FailAllocation(0) == 0;
    ASSERT_EQ(table == nullptr, failed) << nth;
    destroy_qxfft_table(table);
    ASSERT_EQ(LiveBlocks(), blocks) << nth;
    // 107 leads to 106 = 2·53 and 53 to 52, so a failed build that kept a reference would show
    // here.
    ASSERT_EQ(inner->refcount, 1) << nth;
    if (!failed) break;
  }
}

TEST(Registry, RefusesLengthsBeyondTheMemory) {
  for (const int32_t n : {kMaxInt32, kMaxInt32 - 1, 1 << 30, 1'708'984'375, 46'337 * 46'337}) {
    EXPECT_EQ(create_qxfft_table(n), nullptr) << n;
  }
}

// Nothing here runs the constructor first: linking the registry must be enough to get its lock.
TEST(Registry, ThreadsCreateUseAndDestroyTablesAtOnce) {
  const auto work = [](uint64_t seed) {
    // The lengths depend on each other: 107 needs 106, whose factor 53 needs 52, so the threads
    // contend for shared tables.
    constexpr int32_t kLengths[] = {52, 53, 64, 106, 107};
    Random random(seed);
    std::vector<double> ones(107, 1), spectrum(107);
    for (int round = 0; round < 500; ++round) {
      const int32_t n = kLengths[random.Integer(0, 4)];
      const PlanReference plan(n);
      ASSERT_EQ(r2hc_fft(plan, ones.data(), spectrum.data(), 1, 1, n), kOk);
      ASSERT_NEAR(spectrum[0], n, 1e-12);
      ASSERT_NEAR(spectrum[1], 0, 1e-12);
    }
  };
  // A jthread joins in its destructor, so the test waits here for all four workers.
  std::vector<std::jthread> threads;
  for (int seed = 0; seed < 4; ++seed) threads.emplace_back(work, seed);
}

TEST(Registry, StartingOrStoppingTwiceIsHarmless) {
  // The sequence ends with the constructor, so the tests that follow find the registry started.
  for (const auto list : {_ctors, _dtors, _dtors, _ctors}) {
    list[0]();
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(References(8), 0);
  }
}

TEST(Reservation, APlainCallSiteKeepsOneReferenceAndOneRegistration) {
  PlanCell* slot = nullptr;
  ASSERT_EQ(ReservePlanTable(&slot, 1000), kOk);
  const int64_t allocations = AllocationCount();
  ASSERT_EQ(ReservePlanTable(&slot, 1000), kOk);
  EXPECT_EQ(AllocationCount(), allocations);
  EXPECT_EQ(References(1000), 1);

  // A new length replaces the table but adds no registration: 1000 is let go and one cleanup stays
  // pending.
  ASSERT_EQ(ReservePlanTable(&slot, 512), kOk);
  EXPECT_EQ(slot->table->n, 512);
  EXPECT_EQ(References(1000), 0);
  EXPECT_EQ(HostPendingCleanups(), 1);
  HostRunCleanups();
  EXPECT_EQ(References(512), 0);
}

// The strict host ends the process if a registration is withdrawn that was never made.
TEST(Reservation, AFailureEmptiesTheSlot) {
  for (const auto reserve : {ReservePlanTable, ReservePlanTableIDP}) {
    // An empty slot is failed at its first and at its second allocation, a slot that holds length
    // 8 at the first.
    for (const auto& [replacing, nth] : {std::pair(false, 1), {false, 2}, {true, 1}}) {
      PlanCell* slot = nullptr;
      ASSERT_EQ(replacing ? reserve(&slot, 8) : kOk, kOk);
      FailAllocation(nth);
      EXPECT_EQ(reserve(&slot, 9), kErrOutOfMemory);
      EXPECT_EQ(slot, nullptr);
      EXPECT_EQ(HostPendingCleanups(), 0);
    }
  }
}

TEST(Reservation, AnInstanceIsReleasedByTheHostsCall) {
  InstanceHolder* instance = nullptr;
  FailAllocation(1);
  EXPECT_EQ(EnsureInstanceHolder(&instance), kErrOutOfMemory);
  EXPECT_EQ(TransformUnreserveProc(&instance), kOk);

  // Starting at 1 leaves cell 0 empty, so the release meets a half-filled instance and one
  // reference instead of two.
  for (const int32_t first_cell : {0, 1}) {
    for (int32_t cell = first_cell; cell < 2; ++cell) {
      ASSERT_EQ(EnsureInstanceHolder(&instance), kOk);
      ASSERT_EQ(ReservePlanTableIDP(&instance->cell[cell], 6), kOk);
    }
    EXPECT_EQ(References(6), 2 - first_cell);
    EXPECT_EQ(HostPendingCleanups(), 0);
    EXPECT_EQ(TransformUnreserveProc(&instance), kOk);
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(References(6), 0);
  }
}

}  // namespace
}  // namespace quern::test
