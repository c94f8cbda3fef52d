// What the module needs of its host. Any program that exports these two functions can load it.

#ifndef QUERN_HOST_H_
#define QUERN_HOST_H_

#include "quern/types.h"

// The element type of an array, as a resize names it.
typedef int32_t NumericTypeCode;
enum {
  kTypeInt32 = 3,
  kTypeUint8 = 5,
  kTypeUint32 = 7,
  kTypeSingle = 9,
  kTypeDouble = 10,
  kTypeComplexSingle = 12,
  kTypeComplexDouble = 13,
};

// Makes room for `totalElements` elements in the array whose handle is at `handle`, and keeps the elements that still
// fit. The handle stays valid; the block may move. The caller writes the dimensions afterwards.
QUERN_API HostStatus NumericArrayResize(NumericTypeCode typeCode, int32_t numDims, void* handle, int32_t totalElements);

typedef void (*CleanupProc)(void* data);
enum {
  kCleanupWithdraw = 0,  // Forget the request for this procedure and data.
  kCleanupRegister = 2,  // Call procedure(data) once, at the host's clean-up time.
};

// Makes or withdraws a request for clean-up. The library ignores the result.
QUERN_API int32_t RTSetCleanupProc(CleanupProc procedure, void* data, int32_t mode);

#endif  // QUERN_HOST_H_
