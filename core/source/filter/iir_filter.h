// IIR filtering by cascades, and forwards and backwards by either form. The output may be the input.

#pragma once

#include <cstdint>

#include "filter/iir_design.h"
#include "frame/complex.h"
#include "signal/iir.h"

namespace quern {

// The direct form for the other combinations of real and complex.
inline constexpr auto& CxSigIIRFilterCore = IIRFilterCore<Complex, double, Complex>;
inline constexpr auto& CxIIRFilterCore = IIRFilterCore<Complex, Complex, Complex>;
inline constexpr auto& CxIIRReSigFilterCore = IIRFilterCore<double, Complex, Complex>;

// The record of a cascade in a valid structure, as yet without a state.
IIRFilterRecord CascadeRecord(int32_t structure, double* reverse, int32_t reverse_count, double* forward,
                              int32_t forward_count);

// Runs each section in direct form II. The state has a section's last q inner values, the latest first.
// Codes: kErrFilterArrays if the record's counts do not fit each other; kErrEmptyInput.
ErrorCode CascadeIIRFilter(const double* x, int32_t n, IIRFilterRecord* record, double* y);
ErrorCode CxSigCascadeIIRFilter(const Complex* x, int32_t n, IIRFilterRecord* record, Complex* y);

// Each pads x with zeros, filters it forwards with the first states and backwards with the second, and on success
// writes the n values in the middle.
ErrorCode ZeroPhaseFiltCore(const double* x, int32_t n, const double* a, double* a_state1, double* a_state2, int32_t na,
                            const double* b, double* b_state1, double* b_state2, int32_t nb, double* y);
ErrorCode ZeroPhaseCascadeFiltCore(const double* x, int32_t n, const int32_t* structure, double* a, int32_t na,
                                   double* b, int32_t nb, double* state1, int32_t state_count1, double* state2,
                                   int32_t state_count2, double* y);

}  // namespace quern
