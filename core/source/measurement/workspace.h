// The histogram counters that a call site keeps in its slot. They carry nothing from one call to the next.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/measurement.h"

struct pulse_workspace {
  int32_t bins;
  int32_t* counts;
};

namespace quern {

// A workspace that is registered for the host's clean-up, or null if there is no memory.
pulse_workspace* pulse_create_workspace(int32_t bins);

// The clean-up procedure of a pulse_workspace.
void pulse_destroy_workspace(void* workspace);

// Sees to it that the slot holds a workspace of this many bins. It holds null after kErrOutOfMemory.
ErrorCode ReservePulseWorkspace(pulse_workspace** slot, int32_t bins);

}  // namespace quern
