// Interpolated FIR filters. A model filter whose taps lie L samples apart has a band L times narrower than its own, and
// images of it; a short interpolator at the full rate removes the images.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/filter.h"

namespace quern {

struct NarrowFIRDesign {
  int32_t kind;
  int32_t interpFactor;
  int32_t modelCount;
  double* modelCoefs;
  int32_t interpCount;
  double* interpCoefs;
};

// The kinds whose output is the delayed input plus that of the taps, which are negated.
constexpr bool IsComplement(int32_t kind) { return kind >= kNarrowBandstop && kind <= kNarrowWideHighpass; }

enum NarrowFIRPart : int32_t { kWholeDesign, kModelTaps, kInterpolatorTaps };

// Allocates a new design with both its arrays, or one array of an existing design, whose count the caller then sets.
// After a failure the whole design is gone and *design is null.
ErrorCode AllocNarrowFIRDesign(int32_t model_count, int32_t interp_count, NarrowFIRPart part, NarrowFIRDesign** design);
void FreeNarrowFIRDesign(NarrowFIRDesign** design, NarrowFIRPart part);

// The factor and the two lengths that are about the cheapest for a lowpass with the edges f1 < f2 < fs/2. The results
// saturate.
ErrorCode EstimateNarrowFIRParams(int32_t* factor, int32_t* model_count, int32_t* interp_count, double fs, double f1,
                                  double f2, double pass_ripple, double stop_ripple);

// *design is null on entry and after a failure. Otherwise the caller frees it.
ErrorCode FIRNarrowCoefCore(int32_t type, NarrowFIRDesign** design, double fs, double f_pass, double f_stop,
                            double f_centre, double ripple, double attenuation);

// The number of taps of the two filters in series.
constexpr int64_t NarrowFIRLength(const NarrowFIRDesign& design) {
  if (design.interpFactor == 1) return design.modelCount;
  return (design.modelCount - int64_t{1}) * design.interpFactor + design.interpCount;
}

// The whole convolution, of n + NarrowFIRLength - 1 values.
ErrorCode FIRnarrowFilterCore(const double* x, int32_t n, const NarrowFIRDesign* design, double* y);
ErrorCode CxSigFIRnarrowFilterCore(const Complex* x, int32_t n, const NarrowFIRDesign* design, Complex* y);

// The (m - 1)·spacing + n values of x convolved with taps that lie `spacing` samples apart.
ErrorCode StridedConvolve(const double* x, int32_t n, const double* h, int32_t m, int32_t spacing, double* y);

}  // namespace quern
