#include "frame/memory.h"

#include <algorithm>
#include <cstdlib>

namespace quern {
namespace {

// For no bytes malloc may answer null and realloc may free the block, and both would pass for a failure.
size_t AtLeastOne(size_t bytes) { return std::max<size_t>(bytes, 1); }

}  // namespace

ErrorCode MemAlloc(void** out, size_t bytes) {
  *out = std::malloc(AtLeastOne(bytes));
  return *out ? kOk : kErrOutOfMemory;
}

ErrorCode MemFree(void* block) {
  std::free(block);
  return kOk;
}

void* AlignedMalloc(size_t bytes, uint32_t /*alignment*/) { return std::malloc(AtLeastOne(bytes)); }

void AlignedFree(void* block) { std::free(block); }

ErrorCode MemAllocAligned(void** out, size_t bytes, uint32_t alignment) {
  *out = AlignedMalloc(bytes, alignment);
  return *out ? kOk : kErrOutOfMemory;
}

ErrorCode MemFreeAligned(void* block) {
  AlignedFree(block);
  return kOk;
}

ErrorCode MemReallocAligned(void** block, size_t bytes, uint32_t /*alignment*/) {
  void* resized = std::realloc(*block, AtLeastOne(bytes));
  if (!resized) AlignedFree(*block);
  *block = resized;
  return resized ? kOk : kErrOutOfMemory;
}

}  // namespace quern
