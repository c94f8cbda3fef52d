// FFT plan tables, and their reservation by call sites.

#ifndef QUERN_FFT_H_
#define QUERN_FFT_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_FFT_H_
