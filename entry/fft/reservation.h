// The plan tables that a call site keeps between calls, one for each dimension of its transform.
//
//   if (ReservePlanTable(slot, n) != kOk) return kErrOutOfMemory;
//   return quern::SomeTransform((*slot)->table, ...);

#pragma once

#include "fft/fft.h"

struct PlanCell {
  qxfft_table* table;  // One reference.
};

struct InstanceHolder {
  PlanCell* cell[2];  // Null for a dimension without a reservation.
};

namespace quern {

// Leaves in *slot a cell with the table of length n, and has the host clean a new cell up. On failure, which includes
// n < 1, the result is kErrOutOfMemory and the slot is empty.
ErrorCode ReservePlanTable(PlanCell** slot, int32_t n);

// The same for a cell of an InstanceHolder, of which the host is not told.
ErrorCode ReservePlanTableIDP(PlanCell** slot, int32_t n);

// Stores a holder without cells in *instance_data, unless there is one.
ErrorCode EnsureInstanceHolder(InstanceHolder** instance_data);

// The clean-up procedure of a PlanCell.
void TS_destroy_qxfft_table(void* cell);

}  // namespace quern
