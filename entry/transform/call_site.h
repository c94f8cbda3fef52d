// What lets a plain transform and its `_IDP` twin share their body.

#pragma once

#include <cstdint>
#include <utility>

#include "entry/entry.h"
#include "entry/fft/reservation.h"

// Where a caller keeps its plan tables: in a slot for each dimension, or in its instance data.
class CallSite {
 public:
  CallSite(PlanCell** first, PlanCell** second = nullptr) : slots_{first, second} {}
  CallSite(InstanceHolder** instance_data) : instance_data_(instance_data) {}

  // The table of this length, kept in the first place or the second. Null if there is no memory for it.
  const qxfft_table* Reserve(int64_t length, int place = 0) const {
    const int32_t n = quern::ElementCount(length);  // Too long a length fails as a negative one does.
    if (!instance_data_) return quern::ReservePlanTable(slots_[place], n) == kOk ? (*slots_[place])->table : nullptr;
    if (quern::EnsureInstanceHolder(instance_data_) != kOk) return nullptr;
    PlanCell** cell = &(*instance_data_)->cell[place];
    return quern::ReservePlanTableIDP(cell, n) == kOk ? (*cell)->table : nullptr;
  }

  // The tables for both places. The second is null if either is.
  std::pair<const qxfft_table*, const qxfft_table*> ReserveBoth(int64_t first_length, int64_t second_length) const {
    const qxfft_table* first = Reserve(first_length);
    return {first, first ? Reserve(second_length, 1) : nullptr};
  }

 private:
  PlanCell** slots_[2] = {};
  InstanceHolder** instance_data_ = nullptr;
};

// Replaces x by a core that looks its table up by itself. The reservation keeps that table alive between calls.
inline ErrorCode TransformInPlace(ErrorCode (*core)(double*, int32_t), RealVector x, CallSite site) {
  if (IsEmpty(x)) return EmptyOnError(kErrEmptyInput, x);
  return EmptyOnError(site.Reserve(Length(x)) ? core(Data(x), Length(x)) : kErrOutOfMemory, x);
}

// As EmptyOnError, except that the host's status of a failed resize leaves the output as it was.
inline ErrorCode EmptyOnOwnError(ErrorCode status, ComplexVector out) {
  return status < 0 ? EmptyOnError(status, out) : status;
}
