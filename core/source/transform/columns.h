// The column pass of every two-dimensional transform.

#pragma once

#include <algorithm>
#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"

namespace quern {

// Calls transform(column, result) for the first `count` columns of two matrices with rows of `stride` values. The
// column is a copy of `used` values from `in`; the result is `rows` values, and goes to `out`, which may be `in`.
// Neighbouring columns are moved together, so that a line of the cache is fetched once.
template <class In, class Out, class Transform>
ErrorCode TransformColumns(const In* in, int32_t used, Out* out, int32_t rows, int32_t stride, int32_t count,
                           Transform transform) {
  constexpr int32_t kGroup = 128 / sizeof(Out);
  constexpr int64_t kGap = 8;  // Keeps columns of a power of two from competing for the same places in the cache.
  const int64_t column_size = used + kGap, result_size = rows + kGap;
  Scratch<In> columns(std::min(kGroup, count), column_size);
  Scratch<Out> results(std::min(kGroup, count), result_size);
  if (!columns || !results) return kErrOutOfMemory;

  for (int32_t first = 0, group; first < count; first += group) {
    group = std::min(kGroup, count - first);
    for (int32_t r = 0; r < used; ++r) {
      for (int32_t c = 0; c < group; ++c) columns[c * column_size + r] = in[r * stride + first + c];
    }
    for (int32_t c = 0; c < group; ++c) QUERN_TRY(transform(columns + c * column_size, results + c * result_size));
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < group; ++c) out[r * stride + first + c] = results[c * result_size + r];
    }
  }
  return kOk;
}

}  // namespace quern
