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

// The largest block that is granted; at first 1 GiB.
void SetAllocationLimit(size_t bytes);

}  // namespace quern::test
