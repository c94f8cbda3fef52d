// The arguments of one call, as a flat list of the numbers and arrays in them, whatever records or pointers hold them.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quern/quern.h"

namespace quern::fuzz {

// One number within a scalar or an array element.
struct Field {
  size_t offset;
  size_t size;
  bool is_real;

  double Load(const void* element) const;
  void Store(double value, void* element) const;

  // True if it holds the pattern of memory that was never written, or a NaN that came from there.
  bool IsPoison(const void* element) const;
};

// A scalar, a buffer of scalars, or the handle of a host array.
struct Leaf {
  std::string_view parameter;
  void* address;
  std::vector<Field> fields;
  size_t element_size;
  int32_t rank = 0;               // Above 0 for a handle.
  NumericTypeCode type_code = 0;  // 0 for an array of records.
  int32_t buffer_length = 1;
  size_t place = 0;  // Among the leaves of its call.

  void* handle() const { return *static_cast<void**>(address); }
  std::span<int32_t> dims() const;
  int32_t count() const;
  void* element(int32_t index) const;

  // Replaces the array by a new one. A negative extent is written into the block, which then has no elements.
  void Reshape(std::span<const int32_t> extents) const;

  uint64_t Digest() const;
  std::string ToString() const;
};

class Arguments {
 public:
  Arguments() = default;
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  ~Arguments();

  // Zeroed storage of exactly this size, so that AddressSanitizer guards its ends.
  template <class T>
  T* New(int32_t count = 1) {
    const auto block = std::shared_ptr<T[]>(new T[count]());
    storage_.push_back(block);
    return block.get();
  }

  std::vector<Leaf> leaves;
  ErrorCode* error_out = nullptr;
  std::function<int32_t()> call;                // Returns the function's result if that is a status, else 0.
  std::vector<std::function<void()>> releases;  // What the host does when it is done with the call site.

 private:
  std::vector<std::shared_ptr<void>> storage_;
};

struct Export {
  std::string_view domain;
  std::string_view name;
  std::function<void(Arguments&)> bind;
};

const std::vector<Export>& Exports();

}  // namespace quern::fuzz
