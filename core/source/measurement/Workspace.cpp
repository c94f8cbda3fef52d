/*
 * Reuses a slot's histogram counters while the bin count stays the same, and otherwise destroys
 * them and allocates anew.
 */
#include "measurement/workspace.h"

#include "frame/memory.h"
#include "quern/host.h"

namespace quern {

pulse_workspace* pulse_create_workspace(int32_t bins) {
  Scratch<pulse_workspace> workspace(1);
  Scratch<int32_t> counts(bins);
  if (!workspace || !counts) return nullptr;
  workspace[0] = {bins, counts.Release()};
  RTSetCleanupProc(pulse_destroy_workspace, workspace, kCleanupRegister);
  return workspace.Release();
}

void pulse_destroy_workspace(void* workspace) {
  // The counters go first, as their pointer is read from the workspace.
  MemFree(static_cast<pulse_workspace*>(workspace)->counts);
  MemFree(workspace);
}

ErrorCode ReservePulseWorkspace(pulse_workspace** slot, int32_t bins) {
  if (*slot) {
    if ((*slot)->bins == bins) return kOk;
    // Withdrawn before the memory goes, or the host's clean-up would free it again.
    RTSetCleanupProc(pulse_destroy_workspace, *slot, kCleanupWithdraw);
    pulse_destroy_workspace(*slot);
  }
  *slot = pulse_create_workspace(bins);
  return *slot ? kOk : kErrOutOfMemory;
}

}  // namespace quern
