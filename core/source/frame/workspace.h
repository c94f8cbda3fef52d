// The library keeps no analysis workspace, so every step of its life cycle succeeds at once.

#pragma once

#include "frame/status.h"

namespace quern {

inline ErrorCode InitializeAnalysisWorkspace() { return kOk; }
inline ErrorCode EnableAnalysisWorkspace() { return kOk; }
inline ErrorCode DisableAnalysisWorkspace() { return kOk; }
inline ErrorCode UninitializeAnalysisWorkspace() { return kOk; }

}  // namespace quern
