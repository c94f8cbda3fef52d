// A POSIX mutex on the heap. It is not recursive. Null stands for no mutex, and locking that does nothing.

#pragma once

#include "frame/status.h"

namespace quern {

struct Mutex;

ErrorCode MutexCreate(Mutex** out);
void MutexDestroy(Mutex* mutex);
void MutexLock(Mutex* mutex);
void MutexUnlock(Mutex* mutex);

// Holds a mutex to the end of its scope.
class ScopedLock {
 public:
  explicit ScopedLock(Mutex* mutex) : mutex_(mutex) { MutexLock(mutex_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { MutexUnlock(mutex_); }

 private:
  Mutex* mutex_;
};

}  // namespace quern
