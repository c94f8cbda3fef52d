/*
 * Opens modules with dlopen, finds their functions, and runs their `_ctors` after opening and
 * `_dtors` before closing.
 */
#include <dlfcn.h>

#include <string>

#include "quern/reference_host.h"

namespace {

// Holds a copy, since later dl calls may overwrite dlerror's text.
thread_local std::string load_error;

// Runs a null-terminated list of procedures, if the module exports one of this name.
void RunList(HostModule* module, const char* name) {
  for (auto* procedure = static_cast<HostFunction*>(dlsym(module, name)); procedure && *procedure; ++procedure) {
    (*procedure)();
  }
}

}  // namespace

HostModule* HostLoadModule(const char* path) {
  auto* module = static_cast<HostModule*>(dlopen(path, RTLD_NOW | RTLD_LOCAL));
  load_error = module ? "" : dlerror();
  if (module) RunList(module, "_ctors");
  return module;
}

const char* HostLoadError() { return load_error.c_str(); }

HostFunction HostFindFunction(HostModule* module, const char* name) {
  return reinterpret_cast<HostFunction>(dlsym(module, name));
}

void HostUnloadModule(HostModule* module) {
  if (!module) return;
  // Comes before dlclose, as procedures may lie in the module's code. The registry is shared, so
  // other modules' requests run too.
  HostRunCleanups();
  RunList(module, "_dtors");
  dlclose(module);
}
