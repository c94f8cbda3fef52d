// Window functions.

#ifndef QUERN_WINDOW_H_
#define QUERN_WINDOW_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_WINDOW_H_
