// Design and application of digital filters.

#ifndef QUERN_FILTER_H_
#define QUERN_FILTER_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_FILTER_H_
