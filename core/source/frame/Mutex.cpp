/*
 * Wraps a heap-allocated pthread mutex with default attributes, which MutexCreate hands to the
 * caller and MutexDestroy frees.
 */
#include "frame/mutex.h"

#include <pthread.h>

#include <new>

namespace quern {

struct Mutex {
  pthread_mutex_t handle;
};

ErrorCode MutexCreate(Mutex** out) {
  *out = new (std::nothrow) Mutex;
  if (!*out) return kErrOutOfMemory;
  pthread_mutex_init(&(*out)->handle, nullptr);
  return kOk;
}

void MutexDestroy(Mutex* mutex) {
  pthread_mutex_destroy(&mutex->handle);
  delete mutex;
}

void MutexLock(Mutex* mutex) {
  // A null mutex makes this a no-op, so it excludes no other thread.
  if (mutex) pthread_mutex_lock(&mutex->handle);
}

void MutexUnlock(Mutex* mutex) {
  if (mutex) pthread_mutex_unlock(&mutex->handle);
}

}  // namespace quern
