// The heap as the library sees it in a test program, where the linker diverts malloc and its kin.
//
// A new block is filled with a pattern that reads as NaN or -1, and a request for more than the limit fails.

#pragma once

#include <cstddef>
#include <cstdint>

namespace quern::test {

// Makes the calling thread's nth allocation from now on fail, or none for 0. Returns what was left of the previous
// count, which is 0 if that failure has happened.
int32_t FailAllocation(int32_t nth);

// The allocations so far, and the blocks that have not been freed.
int64_t AllocationCount();
int64_t LiveBlocks();

// The largest block that a test may have, so that a huge request fails alike on every machine.
inline constexpr size_t kBlockLimit = size_t{1} << 30;

// Sets another limit for the calling thread.
void SetAllocationLimit(size_t bytes);

}  // namespace quern::test
