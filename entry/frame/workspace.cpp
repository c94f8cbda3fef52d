/*
 * Runs each workspace step only when the caller's error cluster holds no earlier error, and
 * records the outcome there.
 */
#include "frame/workspace.h"

#include "entry/entry.h"
#include "quern/frame.h"

namespace {

ErrorCode RunUnlessPending(ErrorCode (*step)(), ErrorCluster* error) {
  if (error->status != 0) return kOk;
  error->code = step();
  // Only a negative code raises status and so blocks later steps. A positive code is stored
  // without stopping them.
  if (error->code < 0) error->status = 1;
  return kOk;
}

}  // namespace

ErrorCode InitializeAnalysisWorkspaceH(int32_t /*unused*/, ErrorCluster* error) {
  return RunUnlessPending(quern::InitializeAnalysisWorkspace, error);
}

ErrorCode EnableAnalysisWorkspaceH(ErrorCluster* error) {
  return RunUnlessPending(quern::EnableAnalysisWorkspace, error);
}

ErrorCode DisableAnalysisWorkspaceH(ErrorCluster* error) {
  return RunUnlessPending(quern::DisableAnalysisWorkspace, error);
}

ErrorCode UninitializeAnalysisWorkspaceH(ErrorCluster* error) {
  return RunUnlessPending(quern::UninitializeAnalysisWorkspace, error);
}
