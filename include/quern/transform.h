// Fourier and related transforms, spectra, moving sums and modulators.

#ifndef QUERN_TRANSFORM_H_
#define QUERN_TRANSFORM_H_

#include "quern/status.h"
#include "quern/types.h"

// How a convolution or a correlation is computed. The direct sums take n·m operations, and each value is as accurate
// as its own terms allow. Through the FFT, every value has an error in proportion to the largest ones.
enum { kConvolutionDirect = 0, kConvolutionFft = 1 };

#endif  // QUERN_TRANSFORM_H_
