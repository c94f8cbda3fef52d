// Shifts, rotations and conversions of coordinates.

#ifndef QUERN_GEOMETRY_H_
#define QUERN_GEOMETRY_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_GEOMETRY_H_
