// Peak detection.

#ifndef QUERN_PEAK_H_
#define QUERN_PEAK_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_PEAK_H_
