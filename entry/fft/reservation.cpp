#include "entry/fft/reservation.h"

#include <utility>

#include "frame/memory.h"
#include "quern/host.h"

namespace quern {
namespace {

// Whether the cell now has the table of length n. The old table goes first, to make room.
bool Retarget(PlanCell* cell, int32_t n) {
  if (cell->table) {
    if (cell->table->n == n) return true;
    destroy_qxfft_table(cell->table);
  }
  cell->table = create_qxfft_table(n);
  return cell->table != nullptr;
}

ErrorCode Abandon(PlanCell** slot) {
  MemFree(std::exchange(*slot, nullptr));
  return kErrOutOfMemory;
}

}  // namespace

ErrorCode ReservePlanTable(PlanCell** slot, int32_t n) {
  if (!*slot) {
    const ErrorCode status = ReservePlanTableIDP(slot, n);
    if (status == kOk) RTSetCleanupProc(TS_destroy_qxfft_table, *slot, kCleanupRegister);
    return status;
  }
  if (Retarget(*slot, n)) return kOk;
  RTSetCleanupProc(TS_destroy_qxfft_table, *slot, kCleanupWithdraw);
  return Abandon(slot);
}

ErrorCode ReservePlanTableIDP(PlanCell** slot, int32_t n) {
  if (!*slot) *slot = NewRecord<PlanCell>();
  if (!*slot) return kErrOutOfMemory;
  return Retarget(*slot, n) ? kOk : Abandon(slot);
}

ErrorCode EnsureInstanceHolder(InstanceHolder** instance_data) {
  if (!*instance_data) *instance_data = NewRecord<InstanceHolder>();
  return *instance_data ? kOk : kErrOutOfMemory;
}

void TS_destroy_qxfft_table(void* cell) {
  if (cell) destroy_qxfft_table(static_cast<PlanCell*>(cell)->table);
  MemFree(cell);
}

}  // namespace quern

ErrorCode TransformUnreserveProc(InstanceHolder** instanceData) {
  if (!*instanceData) return kOk;
  for (PlanCell* cell : (*instanceData)->cell) quern::TS_destroy_qxfft_table(cell);
  return quern::MemFree(std::exchange(*instanceData, nullptr));
}
