// A small host for the module: array memory, the clean-up registry and a loader. Linking this library gives a program
// the two functions of host.h. Any thread may call it.

#ifndef QUERN_REFERENCE_HOST_H_
#define QUERN_REFERENCE_HOST_H_

#include <stddef.h>

#include "quern/host.h"
#include "quern/status.h"

// Arrays

// The handle of a new array of zeros with `numDims` (1 to 3) dimensions of the sizes `dims`, or of an empty one if
// `dims` is null. Null if there is no memory or an argument is invalid. Assign it to the matching handle type.
QUERN_API void* HostNewArray(NumericTypeCode typeCode, int32_t numDims, const int32_t* dims);

// The same for a vector of `length` records of `recordSize` bytes that hold doubles. It cannot be resized.
QUERN_API void* HostNewRecordArray(int32_t recordSize, int32_t length);

// Releases an array. Null is allowed.
QUERN_API void HostDisposeArray(void* handle);

// Clean-up

// Calls every registered procedure once, the latest first. That frees what the call-site and workspace slots point
// to, so the caller must set its slots to null before it uses them again.
QUERN_API void HostRunCleanups(void);

// The number of requests that are registered.
QUERN_API int32_t HostPendingCleanups(void);

// Modules

typedef struct HostModule HostModule;

// Opens a module and runs its `_ctors`. Null on failure, for which HostLoadError has the reason.
QUERN_API HostModule* HostLoadModule(const char* path);
QUERN_API const char* HostLoadError(void);

// An exported function, to be cast to its declared type, or null.
typedef void (*HostFunction)(void);
QUERN_API HostFunction HostFindFunction(HostModule* module, const char* name);

// The function `name` with the type that its header declares.
#define HOST_FUNCTION(module, name) ((__typeof__(name)*)HostFindFunction(module, #name))

// Runs the pending clean-ups and the module's `_dtors`, and closes it.
QUERN_API void HostUnloadModule(HostModule* module);

// For tests

// In strict mode every resize moves the block, and fills the old block and the new elements with a pattern that reads
// as NaN or -1. A resize with the wrong type or rank, or the withdrawal of a clean-up that was never registered, ends
// the process.
QUERN_API void HostSetStrict(int32_t strict);

// Makes every resize to a block of more than `bytes` fail.
QUERN_API void HostLimitResize(size_t bytes);

// The status of a resize that was made to fail. It differs from kHostOutOfMemory, so a test can see it passed on.
enum { kHostInjectedFailure = 77 };

// Makes the calling thread's nth resize from now on fail, or none for 0. Returns what was left of the previous count,
// which is 0 if that failure has happened.
QUERN_API int32_t HostFailResize(int32_t nth);

#endif  // QUERN_REFERENCE_HOST_H_
