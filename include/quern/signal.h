// Convolution, correlation, resampling and other operations on sampled signals.

#ifndef QUERN_SIGNAL_H_
#define QUERN_SIGNAL_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_SIGNAL_H_
