// Telling status codes apart, combining them and passing them on.

#pragma once

#include "quern/status.h"

namespace quern {

constexpr bool IsWarning(ErrorCode status) { return status >= kFirstWarning && status <= kLastWarning; }

// True for an error, and for the host's status of a failed resize.
constexpr bool Failed(ErrorCode status) { return status != kOk && !IsWarning(status); }

// The first nonzero code stands, except that an error replaces a warning.
constexpr ErrorCode MergeErrorCode(ErrorCode current, ErrorCode later) {
  return current == kOk || (current > 0 && later < 0) ? later : current;
}

}  // namespace quern

// Runs a step, and returns its status from the calling function if it failed. A warning is dropped.
#define QUERN_TRY(...)                                                                               \
  do {                                                                                               \
    if (const ErrorCode step_status = (__VA_ARGS__); quern::Failed(step_status)) return step_status; \
  } while (false)
