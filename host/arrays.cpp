/*
 * Implements the array side of a host: it creates, resizes and frees blocks that hold the
 * dimensions followed by the elements. Creation and resizing both get their sizes from BlockBytes.
 * Settings can make resizes fail or move every block, so that callers' handling of both can be
 * tried.
 */
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "quern/reference_host.h"
#include "strict.h"

namespace {

// ElementOf has no size for this code, so the creator of a record array must supply one.
constexpr NumericTypeCode kTypeRecord = -1;

struct Element {
  int32_t size;
  int32_t alignment;
};

// A handle is the address of the first field.
struct Array {
  void* block;
  // Counts the dimensions and padding too. MoveAndPoison relies on it to know how much to copy and
  // overwrite.
  size_t bytes;
  NumericTypeCode type_code;
  int32_t num_dims;
};

std::atomic<size_t> resize_limit = SIZE_MAX;
// Counts down on its own thread, and 0 means that no failure is due.
thread_local int32_t resizes_to_failure = 0;

Element ElementOf(NumericTypeCode type_code) {
  switch (type_code) {
    case kTypeUint8: return {1, 1};
    case kTypeInt32:
    case kTypeUint32:
    case kTypeSingle: return {4, 4};
    case kTypeComplexSingle: return {8, 4};
    case kTypeDouble: return {8, 8};
    case kTypeComplexDouble: return {16, 8};
    default: return {0, 1};
  }
}

// The size of a block, or 0 if there can be none.
size_t BlockBytes(Element element, int32_t num_dims, int64_t count) {
  if (element.size < 1 || num_dims < 1 || num_dims > 3 || count < 0 || count > INT32_MAX) return 0;
  // Rounds the dimensions up to the alignment of the elements: three take 12 bytes, so doubles
  // start at byte 16.
  const int32_t offset = (4 * num_dims + element.alignment - 1) / element.alignment * element.alignment;
  const int64_t bytes = offset + count * element.size;
  return bytes <= PTRDIFF_MAX ? static_cast<size_t>(bytes) : 0;
}

Array* NewArray(NumericTypeCode type_code, Element element, int32_t num_dims, const int32_t* dims) {
  int64_t count = dims ? 1 : 0;
  for (int32_t i = 0; dims && i < num_dims; ++i) {
    // Testing before the multiplication keeps the product of two values below 2^31 within 64 bits.
    if (dims[i] < 0 || count > INT32_MAX) return nullptr;
    count *= dims[i];
  }
  const size_t bytes = BlockBytes(element, num_dims, count);
  // calloc makes the elements zero, and the dimensions too if `dims` is null.
  void* block = bytes ? std::calloc(1, bytes) : nullptr;
  if (!block) return nullptr;
  if (dims) std::copy_n(dims, num_dims, static_cast<int32_t*>(block));

  auto* array = new (std::nothrow) Array{block, bytes, type_code, num_dims};
  if (!array) std::free(block);
  return array;
}

// Called through a volatile pointer, or the compiler would drop the stores to a block that is about to be freed.
void* (*const volatile fill_bytes)(void*, int, size_t) = std::memset;

// The block moves on every resize, so a stale pointer shows up. Growing from 24 to 40 bytes fills
// the last 16 with 0xff, which reads as NaN in a double.
void* MoveAndPoison(void* block, size_t old_bytes, size_t new_bytes) {
  auto* moved = static_cast<char*>(std::malloc(new_bytes));
  if (!moved) return nullptr;
  const size_t kept = std::min(old_bytes, new_bytes);
  std::memcpy(moved, block, kept);
  fill_bytes(moved + kept, 0xff, new_bytes - kept);
  fill_bytes(block, 0xff, old_bytes);
  std::free(block);
  return moved;
}

}  // namespace

void* HostNewArray(NumericTypeCode typeCode, int32_t numDims, const int32_t* dims) {
  return NewArray(typeCode, ElementOf(typeCode), numDims, dims);
}

void* HostNewRecordArray(int32_t recordSize, int32_t length) {
  return NewArray(kTypeRecord, {recordSize, 8}, 1, &length);
}

void HostDisposeArray(void* handle) {
  auto* array = static_cast<Array*>(handle);
  if (array) std::free(array->block);
  delete array;
}

// `handle` points to the handle. The stored dimensions are not updated here, so the caller must
// write them.
HostStatus NumericArrayResize(NumericTypeCode typeCode, int32_t numDims, void* handle, int32_t totalElements) {
  void* own_handle;
  std::memcpy(&own_handle, handle, sizeof own_handle);
  Array& array = *static_cast<Array*>(own_handle);
  host::Require(typeCode == array.type_code && numDims == array.num_dims, "a resize names another type or rank");
  host::Require(totalElements >= 0, "a resize asks for a negative count");
  // With a count of 2 the first resize goes on and the second fails.
  if (resizes_to_failure > 0 && --resizes_to_failure == 0) return kHostInjectedFailure;

  const size_t bytes = BlockBytes(ElementOf(typeCode), numDims, totalElements);
  if (bytes == 0 || bytes > resize_limit) return kHostOutOfMemory;
  void* block = host::strict ? MoveAndPoison(array.block, array.bytes, bytes) : std::realloc(array.block, bytes);
  // The old block is still valid here, so the array stays usable.
  if (!block) return kHostOutOfMemory;
  array.block = block;
  array.bytes = bytes;
  return kOk;
}

void HostSetStrict(int32_t strict) { host::strict = strict != 0; }

void HostLimitResize(size_t bytes) { resize_limit = bytes; }

// Returns the count that was left, so 0 after arming means the failure has occurred.
int32_t HostFailResize(int32_t nth) { return std::exchange(resizes_to_failure, nth); }
