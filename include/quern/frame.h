// The analysis workspace: four calls that mark points in the host's life cycle.
//
// The library keeps no workspace, so they have nothing to do. Each leaves a record with a pending error alone, and
// otherwise sets its code to 0, which also erases a pending warning. Each returns 0.

#ifndef QUERN_FRAME_H_
#define QUERN_FRAME_H_

#include "quern/status.h"
#include "quern/types.h"

QUERN_API ErrorCode InitializeAnalysisWorkspaceH(int32_t unused, ErrorCluster* error);
QUERN_API ErrorCode EnableAnalysisWorkspaceH(ErrorCluster* error);
QUERN_API ErrorCode DisableAnalysisWorkspaceH(ErrorCluster* error);
QUERN_API ErrorCode UninitializeAnalysisWorkspaceH(ErrorCluster* error);

#endif  // QUERN_FRAME_H_
