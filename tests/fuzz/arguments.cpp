/*
 * Gives the fuzzer one view of call arguments, with every number read and written as a double
 * whatever its stored type. A Field converts the bytes at its offset, and a Leaf finds the
 * elements that fields apply to, in plain memory or in a host array behind a handle. Arguments
 * releases it all at the end.
 */
#include "fuzz/arguments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "quern/reference_host.h"

namespace quern::fuzz {
namespace {

template <class T>
T Read(const void* base, size_t offset) {
  // Copying the bytes avoids any demand on alignment or on the type of the storage.
  T value;
  std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
  return value;
}

template <class T>
void Write(T value, void* base, size_t offset) {
  std::memcpy(static_cast<char*>(base) + offset, &value, sizeof value);
}

}  // namespace

double Field::Load(const void* element) const {
  if (is_real) return size == 8 ? Read<double>(element, offset) : Read<float>(element, offset);
  if (size == 4) return Read<int32_t>(element, offset);
  return size == 2 ? Read<int16_t>(element, offset) : Read<uint8_t>(element, offset);
}

void Field::Store(double value, void* element) const {
  if (is_real) return size == 8 ? Write(value, element, offset) : Write(static_cast<float>(value), element, offset);
  // The value must fit in int32 for this cast to be defined. Narrower fields then keep the low
  // bits, so 65536 becomes 0 in two bytes.
  const auto integer = static_cast<int32_t>(value);
  if (size == 4) return Write(integer, element, offset);
  size == 2 ? Write(static_cast<int16_t>(integer), element, offset)
            : Write(static_cast<uint8_t>(integer), element, offset);
}

bool Field::IsPoison(const void* element) const {
  if (!is_real) return false;
  // The shift drops the sign bit, so all bits set matches with either sign. In an integer the same
  // bits are an ordinary -1, hence the early return.
  return size == 8 ? Read<uint64_t>(element, offset) << 1 == ~uint64_t{1}
                   : Read<uint32_t>(element, offset) << 1 == ~uint32_t{1};
}

// The span points into the block itself, so one taken before Reshape must not be used after it.
std::span<int32_t> Leaf::dims() const {
  if (rank == 0) return {};
  return {*static_cast<int32_t**>(handle()), static_cast<size_t>(rank)};
}

int32_t Leaf::count() const {
  int32_t product = buffer_length;
  // A negative extent counts as 0; otherwise two of them would multiply to a positive count.
  for (const int32_t extent : dims()) product *= std::max(extent, 0);
  return product;
}

void* Leaf::element(int32_t index) const {
  if (rank == 0) return static_cast<char*>(address) + index * element_size;
  const size_t alignment = fields[0].size;
  // Elements start after the extents, rounded up to the size of the first field: for doubles, rank
  // 1 goes from 4 to 8 and rank 3 from 12 to 16.
  const size_t offset = (4 * rank + alignment - 1) / alignment * alignment;
  return reinterpret_cast<char*>(dims().data()) + offset + index * element_size;
}

void Leaf::Reshape(std::span<const int32_t> extents) const {
  int32_t sizes[3] = {};
  std::transform(extents.begin(), extents.end(), sizes, [](int32_t extent) { return std::max(extent, 0); });
  HostDisposeArray(handle());
  *static_cast<void**>(address) = type_code ? HostNewArray(type_code, rank, sizes)
                                            : HostNewRecordArray(static_cast<int32_t>(element_size), sizes[0]);
  // The block was allocated with clamped extents; the raw ones, negatives included, are written
  // over them.
  std::copy(extents.begin(), extents.end(), dims().begin());
}

uint64_t Leaf::Digest() const {
  uint64_t digest = 0;
  const auto mix = [&digest](double value) {
    // Every NaN mixes in as 1, so sign and payload do not matter. The final + 1 makes leading
    // zeros change the digest too.
    digest = (digest ^ (digest >> 29) ^ (std::isnan(value) ? 1 : Read<uint64_t>(&value, 0))) * 0x9e3779b97f4a7c15 + 1;
  };
  for (const int32_t extent : dims()) mix(extent);
  for (int32_t i = 0, n = count(); i < n; ++i) {
    for (const Field& field : fields) mix(field.Load(element(i)));
  }
  return digest;
}

std::string Leaf::ToString() const {
  constexpr int32_t kMostShown = 64;
  std::ostringstream text;
  // Seventeen digits are enough to read the same double back.
  text << std::setprecision(17) << parameter;
  for (const int32_t extent : dims()) text << '[' << extent << ']';
  text << " =";
  for (int32_t i = 0; i < std::min(count(), kMostShown); ++i) {
    for (const Field& field : fields) text << (&field == fields.data() ? ' ' : ',') << field.Load(element(i));
  }
  if (count() > kMostShown) text << " ...";
  return text.str();
}

Arguments::~Arguments() {
  // The releases run while the arrays still exist, and storage_, being a member, outlives this
  // whole body.
  for (const auto& release : releases) release();
  for (const Leaf& leaf : leaves) {
    if (leaf.rank > 0) HostDisposeArray(leaf.handle());
  }
}

}  // namespace quern::fuzz
