// Scratch memory: the heap kernels, and the guard that frees a block on every path.

#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "frame/integers.h"
#include "frame/status.h"

namespace quern {

// Stores a new block, or null, in *out. A request for no bytes succeeds.
ErrorCode MemAlloc(void** out, size_t bytes);
ErrorCode MemFree(void* block);

// The family for blocks that go to LAPACK and BLAS. The alignment is a wish that the heap need not grant: these are
// ordinary blocks, which is what lets them grow in place.
inline constexpr uint32_t kBlasAlignment = 32;
void* AlignedMalloc(size_t bytes, uint32_t alignment);
void AlignedFree(void* block);
ErrorCode MemAllocAligned(void** out, size_t bytes, uint32_t alignment);
ErrorCode MemFreeAligned(void* block);

// Resizes *block and keeps its contents. On failure the old block is freed and *block is null.
ErrorCode MemReallocAligned(void** block, size_t bytes, uint32_t alignment);

// An uninitialised array that lives to the end of its scope and is used like a pointer. It is null if there was no
// memory, or if the product of its extents is no valid count:
//
//   Scratch<double> work(rows, cols);
//   if (!work) return kErrOutOfMemory;
template <class T, bool kAligned = false>
class Scratch {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  Scratch() = default;

  template <std::integral... Extents>
  explicit Scratch(Extents... extents) {
    const int32_t count = ElementCount(extents...);
    if (!Fits(count)) return;
    const size_t bytes = count * sizeof(T);
    void* block = nullptr;
    kAligned ? MemAllocAligned(&block, bytes, kBlasAlignment) : MemAlloc(&block, bytes);
    data_ = static_cast<T*>(block);
  }

  Scratch(Scratch&& other) noexcept : data_(other.Release()) {}
  Scratch& operator=(Scratch&& other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }
  ~Scratch() { kAligned ? MemFreeAligned(data_) : MemFree(data_); }

  T* data() const { return data_; }
  operator T*() const& { return data_; }
  operator T*() const&& = delete;

  // Changes the count and keeps the elements that still fit. On failure the array is null.
  ErrorCode Resize(int64_t count) {
    if (!Fits(ElementCount(count))) {
      *this = Scratch();
      return kErrOutOfMemory;
    }
    void* block = data_;
    const ErrorCode status = MemReallocAligned(&block, static_cast<size_t>(count) * sizeof(T), kBlasAlignment);
    data_ = static_cast<T*>(block);
    return status;
  }

  // Hands the block to an owner who will give it to MemFree.
  T* Release() { return std::exchange(data_, nullptr); }

 private:
  static bool Fits(int32_t count) { return count >= 0 && static_cast<size_t>(count) <= PTRDIFF_MAX / sizeof(T); }

  T* data_ = nullptr;
};

template <class T>
using AlignedScratch = Scratch<T, true>;

// Such an array with a copy of `values`.
template <class T, std::integral... Extents>
Scratch<T> ScratchCopy(const T* values, Extents... extents) {
  Scratch<T> copy(extents...);
  if (copy) std::copy_n(values, ElementCount(extents...), copy.data());
  return copy;
}

}  // namespace quern
