// Bessel and Airy functions of complex argument, through AMOS. Scalings and codes are those of quern/special.h.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// The code for the package's error flag.
ErrorCode CxBesErrorCode(int32_t ierr);

ErrorCode qkCxBesJ(double nu, const Complex* z, int32_t scaling, Complex* out);
ErrorCode qkCxBesY(double nu, const Complex* z, int32_t scaling, Complex* out);
ErrorCode qkCxBesI(double nu, const Complex* z, int32_t scaling, Complex* out);
ErrorCode qkCxBesK(double nu, const Complex* z, int32_t scaling, Complex* out);
ErrorCode qkCxBesH(double nu, const Complex* z, int32_t kind, int32_t scaling, Complex* out);

// Ai and Bi for id 0, their derivatives for id 1.
ErrorCode qkCxAiryA(const Complex* z, int32_t id, int32_t scaling, Complex* out);
ErrorCode qkCxAiryB(const Complex* z, int32_t id, int32_t scaling, Complex* out);

// √(π/2z) times a cylinder function of order n + ½.
using CxBesKernel = ErrorCode (*)(double nu, const Complex* z, int32_t scaling, Complex* out);
ErrorCode qkCxBesSpherical(const Complex* z, int32_t scaling, Complex* out, CxBesKernel kernel, double n);
ErrorCode qkCxBesHSpherical(double n, const Complex* z, int32_t kind, int32_t scaling, Complex* out);

inline void CxMulInPlace(Complex* a, const Complex* b) { *a *= *b; }

}  // namespace quern
