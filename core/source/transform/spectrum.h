// Two-sided power and cross spectra, divided by n². Each takes its own reference to the plan table, and reports
// kErrEmptyInput for n < 1.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode ReSpectrum(double* x, int32_t n);
ErrorCode CxSpectrum(const Complex* x, double* out, int32_t n);

// conj(X)·Y. The strides count doubles.
ErrorCode CrossSpectrum(const double* x, const double* y, int32_t in_stride, int32_t n, double* out_re, double* out_im,
                        int32_t out_stride);
ErrorCode CxCrossSpectrum(const Complex* x, const Complex* y, int32_t n, Complex* out);

}  // namespace quern
