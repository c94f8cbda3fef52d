#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace host {

inline std::atomic<bool> strict = false;

// In strict mode, ends the process when the module breaks its contract with the host.
inline void Require(bool condition, const char* complaint) {
  if (condition || !strict) return;
  std::fprintf(stderr, "reference host: %s\n", complaint);
  std::abort();
}

}  // namespace host
