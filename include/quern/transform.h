// Fourier and related transforms, spectra, moving sums and modulators.

#ifndef QUERN_TRANSFORM_H_
#define QUERN_TRANSFORM_H_

#include "quern/status.h"
#include "quern/types.h"

#endif  // QUERN_TRANSFORM_H_
