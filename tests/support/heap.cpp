#include "support/heap.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace {

// The counters are relaxed, or they would order the threads and hide races from ThreadSanitizer.
constexpr auto kRelaxed = std::memory_order_relaxed;
std::atomic<long> allocations = 0;
std::atomic<long> live_blocks = 0;
thread_local size_t limit = quern::test::kBlockLimit;
thread_local int32_t allocations_to_failure = 0;

bool Grant(size_t bytes) {
  allocations.fetch_add(1, kRelaxed);
  if (allocations_to_failure > 0 && --allocations_to_failure == 0) return false;
  return bytes <= limit;
}

}  // namespace

namespace quern::test {

int32_t FailAllocation(int32_t nth) { return std::exchange(allocations_to_failure, nth); }
int64_t AllocationCount() { return allocations.load(kRelaxed); }
int64_t LiveBlocks() { return live_blocks.load(kRelaxed); }
void SetAllocationLimit(size_t bytes) { limit = bytes; }

}  // namespace quern::test

// The linker will not divert a symbol that shared libraries use to a hidden one.
#pragma GCC visibility push(default)
extern "C" {

void* __real_malloc(size_t bytes);
void* __real_realloc(void* block, size_t bytes);
void __real_free(void* block);

void* __wrap_malloc(size_t bytes) {
  void* block = Grant(bytes) ? __real_malloc(bytes) : nullptr;
  if (!block) return nullptr;
  live_blocks.fetch_add(1, kRelaxed);
  return std::memset(block, 0xff, bytes);
}

void* __wrap_calloc(size_t count, size_t size) {
  size_t bytes;
  void* block = __builtin_mul_overflow(count, size, &bytes) ? nullptr : __wrap_malloc(bytes);
  return block ? std::memset(block, 0, bytes) : nullptr;
}

void* __wrap_realloc(void* block, size_t bytes) {
  if (!block) return __wrap_malloc(bytes);
  return Grant(bytes) ? __real_realloc(block, bytes) : nullptr;
}

void __wrap_free(void* block) {
  if (block) live_blocks.fetch_sub(1, kRelaxed);
  __real_free(block);
}

}  // extern "C"
#pragma GCC visibility pop
