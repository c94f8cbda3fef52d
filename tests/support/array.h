// Host arrays that own themselves and pass for their handles, for tests and benchmarks.
//
//   Vector<> x{1, 2, 3}, zeros(100), output;
//   Matrix<Complex> a{{1, {0, 2}}, {3, 4}}, wide(2, 5);

#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "frame/complex.h"
#include "platform/type_code.h"
#include "quern/reference_host.h"

// Lets the printer of Array show complex elements, for example as (3, 4).
template <class R>
std::ostream& operator<<(std::ostream& out, BasicComplex<R> z) {
  return out << '(' << z.re << ", " << z.im << ')';
}

namespace quern::test {

// Owns one host handle, and reads dimensions and elements through it on each access, so a resize
// by an export shows at once. Constness is shallow: a const Array still gives writable elements.
template <class T, int Rank>
class Array {
 public:
  using value_type = T;
  using Dims = std::array<int32_t, Rank>;

  Array() : Array(Dims{}) {}

  explicit Array(Dims dims) {
    // Element types without a type code, such as structs, become record arrays, which take a
    // single length.
    if constexpr (TypeCodeOf<T>() != 0) {
      handle_ = static_cast<ArrayHandle<T, Rank>>(HostNewArray(kTypeCode<T>, Rank, dims.data()));
    } else {
      handle_ = static_cast<ArrayHandle<T, Rank>>(HostNewRecordArray(sizeof(T), dims[0]));
    }
    assert(handle_);
  }

  // Zeros.
  template <std::integral... Extents>
  requires(sizeof...(Extents) == Rank) explicit Array(Extents... extents)
      : Array(Dims{static_cast<int32_t>(extents)...}) {}

  Array(const T* first, const T* last) requires(Rank == 1) : Array(last - first) { std::copy(first, last, begin()); }
  // Braces list elements and parentheses give extents: Vector<>{5} holds one 5, Vector<>(5) five
  // zeros.
  Array(std::initializer_list<T> values) requires(Rank == 1) : Array(values.begin(), values.end()) {}
  Array(const std::vector<T>& values) requires(Rank == 1) : Array(values.data(), values.data() + values.size()) {}

  // The first row sets the width, so there must be at least one row and all must be equally long.
  // Rows are stored one after another.
  Array(std::initializer_list<std::initializer_list<T>> rows) requires(Rank == 2)
      : Array(rows.size(), rows.begin()->size()) {
    T* next = begin();
    for (const auto& row : rows) {
      assert(row.size() == rows.begin()->size());
      next = std::copy(row.begin(), row.end(), next);
    }
  }

  Array(const Array& other) : Array(other.dims()) { std::copy(other.begin(), other.end(), begin()); }
  // Leaves the source without a handle. It may then only be destroyed or assigned to, as the
  // accessors dereference the handle.
  Array(Array&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  // The parameter is already a copy or a moved value, so a swap suffices, and its destructor
  // disposes of the old handle. Self-assignment works too.
  Array& operator=(Array other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Array() { HostDisposeArray(handle_); }

  ArrayHandle<T, Rank> handle() const { return handle_; }
  // Lets an array be passed straight to an export, which may resize it through the same handle.
  operator ArrayHandle<T, Rank>() const { return handle_; }

  Dims dims() const { return std::to_array((*handle_)->dims); }
  int32_t rows() const { return dims()[0]; }
  int32_t cols() const { return dims()[1]; }
  int32_t size() const {
    int32_t count = 1;
    // A negative extent counts as 0, so the array is then empty.
    for (const int32_t extent : (*handle_)->dims) count *= std::max(extent, 0);
    return count;
  }

  // True if every dimension is 0, as after an error.
  bool emptied() const { return dims() == Dims{}; }

  T* data() const { return (*handle_)->data; }
  T* begin() const { return data(); }
  T* end() const { return data() + size(); }

  // Matches any integer type exactly, so it is preferred to subscripting the handle that the array
  // converts to.
  template <std::integral Index>
  T& operator[](Index i) const {
    return data()[i];
  }
  // Row by row: in a 2 by 5 matrix, (1, 2) is element 1 · 5 + 2 = 7.
  T& operator()(int32_t row, int32_t col) const { return data()[row * cols() + col]; }

  friend bool operator==(const Array& a, const Array& b) {
    // The dimensions come first, which also keeps std::equal within b. A NaN makes arrays unequal,
    // even to themselves.
    return a.dims() == b.dims() && std::equal(a.begin(), a.end(), b.begin());
  }

  friend std::ostream& operator<<(std::ostream& out, const Array& array) {
    for (const int32_t extent : array.dims()) out << '[' << extent << ']';
    for (int32_t i = 0; i < std::min(array.size(), 32); ++i) {
      // Elements that cannot be printed are left out, and only the dimensions appear.
      if constexpr (requires { out << array[i]; }) out << ' ' << array[i];
    }
    return out;
  }

 private:
  ArrayHandle<T, Rank> handle_;
};

template <class T = double>
using Vector = Array<T, 1>;

template <class T = double>
using Matrix = Array<T, 2>;

// The vector of function(0) to function(n − 1), evaluated in that order.
template <class Function>
Vector<> Tabulate(int32_t n, Function function) {
  Vector<> values(n);
  for (int32_t i = 0; i < n; ++i) values[i] = function(i);
  return values;
}

// The elements from `first` up to `last`, and the joining of such blocks.
template <class T>
Vector<T> Slice(const Vector<T>& x, int32_t first, int32_t last) {
  // Copies, with `last` excluded: from 2 to 5 gives elements 2, 3 and 4.
  return Vector<T>(x.begin() + first, x.begin() + last);
}

template <class T>
void Append(const Vector<T>& block, std::vector<T>* stream) {
  stream->insert(stream->end(), block.begin(), block.end());
}

}  // namespace quern::test
