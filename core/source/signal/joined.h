#pragma once

#include <cstdint>

namespace quern {

// What a resampler sees of its stream: the samples that it kept, followed by the new block.
template <class T>
struct JoinedSamples {
  int64_t size() const { return int64_t{history_count} + n; }
  T operator[](int64_t j) const { return j < history_count ? history[j] : x[j - history_count]; }

  // Makes the samples from `first` on the new history, for which there must be room.
  void KeepFrom(int64_t first) const {
    for (int64_t j = first; j < size(); ++j) history[j - first] = (*this)[j];
  }

  T* history;
  int32_t history_count;
  const T* x;
  int32_t n;
};

}  // namespace quern
