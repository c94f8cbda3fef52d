// FFT plan tables, and their reservation by call sites. The transforms themselves are in transform.h.
//
// A plan table holds what the transforms of one length have in common: real and complex, forward and inverse. All
// users of a length share one table, and it is freed with its last reference. There is no cache, so a function that
// keeps no reservation builds the table anew in every call unless somebody holds a reference to it.
//
// Every length from 1 up is transformed as it is, without padding. Lengths whose prime factors are at most 43, except
// 23, are the fast ones. A prime factor p from 53 up costs two transforms of length p - 1, so the work doubles again
// with every such prime in p - 1: 2879 is many times slower than 2880.
//
// The relative error, in the Euclidean norm, is below 2e-15 for lengths made of 2, 3 and 5. The kernels of the primes
// from 7 to 43 hold their multipliers to 15 decimals, so each such factor adds up to 3e-14 (29 and 43 up to 7e-14), and
// that nearly doubles with each level of large primes above it. Few lengths exceed 1e-13: 2777 has 1.2e-13, and 179519
// has 3e-13.
//
// The module also exports `_ctors` and `_dtors`, null-terminated lists of `void (*)(void)` for the host's loader to run
// at load and unload. They make and destroy the lock on the tables. The platform's own loader does the same, and doing
// it twice is harmless.

#ifndef QUERN_FFT_H_
#define QUERN_FFT_H_

#include "quern/status.h"
#include "quern/types.h"

// A plan table. It starts with its length, an int32_t; the rest is private.
typedef struct qxfft_table qxfft_table;

// What a plain transform keeps for one dimension of a call site. The host passes the address of a slot that is null at
// first. The library registers the cell with RTSetCleanupProc; that clean-up frees the cell and cannot clear the slot,
// so the host must not use the slot's value afterwards. Calls that share a slot must not overlap in time.
typedef struct PlanCell PlanCell;

// The same for all dimensions of an `_IDP` transform. It is not registered: see TransformUnreserveProc.
typedef struct InstanceHolder InstanceHolder;

// Takes a reference to the table of length n, which is built if there is none. Null for n < 1 or if memory runs out.
// Any thread may call it, but waits while another builds a table.
QUERN_API qxfft_table* create_qxfft_table(int32_t n);

// Gives one reference back. Null is allowed.
QUERN_API void destroy_qxfft_table(qxfft_table* table);

// Releases what the `_IDP` transforms keep in *instanceData, if anything, and sets it to null. Always returns 0.
QUERN_API ErrorCode TransformUnreserveProc(InstanceHolder** instanceData);

#endif  // QUERN_FFT_H_
