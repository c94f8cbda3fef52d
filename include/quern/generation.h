// Waveforms, patterns, noise and shuffles.

#ifndef QUERN_GENERATION_H_
#define QUERN_GENERATION_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_GENERATION_H_
