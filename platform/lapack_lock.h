// The single-threaded build of OpenBLAS hands out its work buffers without a lock. Two threads that call it at once can
// get the same buffer, and wrong results with no sign of failure. So with that build, and only that one, the library
// makes one call at a time.

#pragma once

#include <pthread.h>

// Null unless OpenBLAS is loaded, and 0 for its single-threaded build.
extern "C" __attribute__((weak, visibility("default"))) int openblas_get_parallel();

namespace quern {

class LapackLock {
 public:
  LapackLock() {
    if (needed_) pthread_mutex_lock(&mutex_);
  }
  LapackLock(const LapackLock&) = delete;
  LapackLock& operator=(const LapackLock&) = delete;
  ~LapackLock() {
    if (needed_) pthread_mutex_unlock(&mutex_);
  }

 private:
  static inline pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  const bool needed_ = openblas_get_parallel && openblas_get_parallel() == 0;
};

// Every routine of LAPACK and CBLAS is called through this: Guarded(dgees_)(...).
template <class... Parameters>
constexpr auto Guarded(void (*routine)(Parameters...)) {
  return [routine](Parameters... arguments) {
    const LapackLock lock;
    routine(arguments...);
  };
}

}  // namespace quern
