// The passes of a prime p without codelets: 23 and 47 by a direct sum, the larger ones by Rader's method. They do what
// the codelets of the same names do, but need a workspace and so can give kErrOutOfMemory.

#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/table.h"

namespace quern {

using PrimeRealLeafPass = ErrorCode(int32_t p, const double* in, double* out, const qxfft_stage* stage, ptrdiff_t is,
                                    ptrdiff_t os, int32_t howmany);
using PrimeComplexLeafPass = ErrorCode(int32_t p, const double* in_re, const double* in_im, double* out_re,
                                       double* out_im, const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os,
                                       int32_t howmany);
using PrimeRealTwiddlePass = ErrorCode(int32_t p, double* data, const qxfft_stage* stage, ptrdiff_t stride, int32_t m);
using PrimeComplexTwiddlePass = ErrorCode(int32_t p, double* re, double* im, const qxfft_stage* stage, ptrdiff_t stride,
                                          int32_t m);

extern PrimeRealLeafPass *const r2hc_generic, *const r2hc_rader;
extern PrimeComplexLeafPass *const c2c_generic, *const c2c_rader;
extern PrimeRealTwiddlePass *const c2hc_tw_generic, *const c2hc_tw_rader;
extern PrimeComplexTwiddlePass *const c2c_tw_generic, *const c2c_tw_rader;

}  // namespace quern
