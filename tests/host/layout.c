// The public headers are C11, and C sees the layouts that the host makes.

#include <stddef.h>

#include "quern/quern.h"
#include "quern/reference_host.h"

#define DATA_AT(Name, offset) _Static_assert(offsetof(struct Name##Block, data) == (offset), #Name)

DATA_AT(ByteVector, 4);
DATA_AT(IntVector, 4);
DATA_AT(IntMatrix, 8);
DATA_AT(UnsignedVector, 4);
DATA_AT(SingleVector, 4);
DATA_AT(RealVector, 8);
DATA_AT(RealMatrix, 8);
DATA_AT(RealVolume, 16);
DATA_AT(ComplexSingleVector, 4);
DATA_AT(ComplexVector, 8);
DATA_AT(ComplexMatrix, 8);
DATA_AT(HistIntervalVector, 8);
