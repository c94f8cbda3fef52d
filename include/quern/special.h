// Special functions of real and complex argument.

#ifndef QUERN_SPECIAL_H_
#define QUERN_SPECIAL_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_SPECIAL_H_
