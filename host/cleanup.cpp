/*
 * Keeps clean-up requests in one list behind a mutex: registering appends, withdrawing erases, and
 * a run takes the whole list and calls it from the back.
 */
#include <mutex>
#include <vector>

#include "quern/reference_host.h"
#include "strict.h"

namespace {

struct Request {
  CleanupProc procedure;
  void* data;

  bool operator==(const Request&) const = default;
};

std::mutex registry_mutex;
std::vector<Request> registry;

}  // namespace

int32_t RTSetCleanupProc(CleanupProc procedure, void* data, int32_t mode) {
  const std::lock_guard lock(registry_mutex);
  const Request request{procedure, data};
  // Erasing first keeps each pair unique: registering A, B, A leaves B, A, so A runs once, before
  // B.
  const bool was_registered = std::erase(registry, request) > 0;
  if (mode == kCleanupRegister) {
    registry.push_back(request);
  } else {
    host::Require(was_registered, "a clean-up is withdrawn that is not registered");
  }
  return kOk;
}

void HostRunCleanups() {
  // The procedures run outside the lock, as they may call the host.
  std::vector<Request> pending;
  {
    const std::lock_guard lock(registry_mutex);
    // Empties the registry, so a request made during the run waits for the next one.
    pending.swap(registry);
  }
  for (; !pending.empty(); pending.pop_back()) pending.back().procedure(pending.back().data);
}

int32_t HostPendingCleanups() {
  const std::lock_guard lock(registry_mutex);
  return static_cast<int32_t>(registry.size());
}
