// Plane rotations of the rows of a matrix, held back and then applied to a strip of columns at a time.
//
// A sweep of rotations runs over every row, and a matrix of many rows does not stay in the cache from one sweep to the
// next. Held back, the rotations of many sweeps pass over one strip while it stays there, and where each rotation
// takes up the row that the one before it left, that row stays in registers between them. Each element still meets
// the same rotations in the same order, so the result is that of applying them one at a time, to the bit.

#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

#include "frame/complex.h"
#include "linalg/orthogonal.h"
#include "platform/simd.h"

namespace quern {

template <class T>
class PendingRotations {
 public:
  // The matrix has `count` rows of `length` elements. `store` is null, and then each rotation is applied at once, or
  // else it has room for `bytes` bytes, where rotations wait until Apply or until it is full. A matrix that fits in
  // the cache next to one core is rotated at once.
  PendingRotations(T* rows, int32_t count, int32_t length, void* store, int64_t bytes)
      : rows_(Parts(rows)),
        length_(int64_t{length} * kPartsOf),
        held_(static_cast<Held*>(store)),
        capacity_(store && count * length_ > kLeastHeldBack
                      ? std::min<int64_t>(kMostHeld, bytes / int64_t{sizeof(Held)})
                      : 0) {}

  // (x, y) ← (c·x + s·y, c·y − s·x) for the rows x ≠ y.
  void Rotate(int32_t x, int32_t y, double c, double s) { Add(x, y, c, s); }

  // x ← −x.
  void Negate(int32_t x) { Add(x, x, -1, 0); }

  // Applies what is held.
  void Apply() {
    int64_t start = 0;
    for (; start + kStrip <= length_; start += kStrip) {
      for (int64_t i = 0; i < count_;) {
        const int64_t end = EndOfChain(i);
        if (end > i + 1) {
          RotateChain(i, end, start);
        } else {
          ApplyTo(held_[i], start, kStrip);
        }
        i = end;
      }
    }
    for (int64_t i = 0; start < length_ && i < count_; ++i) ApplyTo(held_[i], start, length_ - start);
    count_ = 0;
  }

 private:
  struct Held {
    double c, s;
    int32_t x, y;
  };

  // A complex element is two doubles, which turn alike.
  static constexpr int32_t kPartsOf = kIsComplex<T> ? 2 : 1;
  static constexpr int32_t kVectorsInStrip = 8;
  static constexpr int32_t kStrip = kVectorsInStrip * kLanes;
  // Rows are fetched this many rotations before they are wanted.
  static constexpr int64_t kAhead = 4;
  // Doubles in a matrix below which rotating whole rows is as fast.
  static constexpr int64_t kLeastHeldBack = int64_t{1} << 17;
  // Enough sweeps of a thousand rotations to make up for the loops over the strips.
  static constexpr int64_t kMostHeld = 16384;

  double* Row(int32_t i) const { return rows_ + int64_t{i} * length_; }

  // Rotations from i on in which each takes the other row of the one before on to the next row in the same direction.
  // The rows of a chain are distinct.
  int64_t EndOfChain(int64_t i) const {
    const int32_t step = held_[i].y - held_[i].x;
    if (step != 1 && step != -1) return i + 1;
    int64_t end = i + 1;
    while (end < count_ && held_[end].x == held_[end - 1].y && held_[end].y - held_[end].x == step) ++end;
    return end;
  }

  void RotateChain(int64_t begin, int64_t end, int64_t start) const {
    Lanes carried[kVectorsInStrip];
    const double* const head = Row(held_[begin].x) + start;
    for (int32_t v = 0; v < kVectorsInStrip; ++v) carried[v] = LoadLanes(head + v * kLanes);
    for (int64_t i = begin; i < end; ++i) {
      const Lanes c = Broadcast(held_[i].c), s = Broadcast(held_[i].s), minus_s = Broadcast(-held_[i].s);
      double* const x = Row(held_[i].x) + start;
      const double* const y = Row(held_[i].y) + start;
      if (i + kAhead < end) {
        const double* const ahead = Row(held_[i + kAhead].y) + start;
        for (int32_t v = 0; v < kVectorsInStrip; v += 8 / kLanes) __builtin_prefetch(ahead + v * kLanes);
      }
      for (int32_t v = 0; v < kVectorsInStrip; ++v) {
        const Lanes first = carried[v], second = LoadLanes(y + v * kLanes);
        StoreLanes(MulAdd(c, first, s * second), x + v * kLanes);
        carried[v] = MulAdd(minus_s, first, c * second);
      }
    }
    double* const tail = Row(held_[end - 1].y) + start;
    for (int32_t v = 0; v < kVectorsInStrip; ++v) StoreLanes(carried[v], tail + v * kLanes);
  }

  // A complex row can have more parts than a count holds.
  void ApplyTo(const Held& r, int64_t start, int64_t width) const {
    constexpr int64_t kPiece = int64_t{1} << 30;
    for (int64_t done = 0; done < width; done += kPiece) {
      const auto piece = static_cast<int32_t>(std::min(kPiece, width - done));
      double* const x = Row(r.x) + start + done;
      if (r.x == r.y) {
        MultiplyBy(-1.0, x, piece);
      } else {
        RotatePair(r.c, r.s, x, Row(r.y) + start + done, piece);
      }
    }
  }

  void Add(int32_t x, int32_t y, double c, double s) {
    if (capacity_ == 0) {
      ApplyTo(Held{c, s, x, y}, 0, length_);
      return;
    }
    if (count_ == capacity_) Apply();
    new (held_ + count_++) Held{c, s, x, y};
  }

  double* rows_;
  int64_t length_;
  Held* held_;
  int64_t capacity_, count_ = 0;
};

}  // namespace quern
