// State levels, and measurements of pulses, cycles and transitions.

#ifndef QUERN_MEASUREMENT_H_
#define QUERN_MEASUREMENT_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_MEASUREMENT_H_
