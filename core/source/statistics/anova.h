// The analysis of variance and the test of independence, with the layouts and codes that quern/statistics.h gives.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode Anova1Way(const double* x, const int32_t* levels, int32_t n, int32_t k, double* ss_a, double* ms_a, double* f,
                    double* p, double* ss_e, double* ms_e, double* ss_t);

// r observations in each cell. A negative number of levels marks a random factor.
ErrorCode Anova2Way(const double* x, const int32_t* levels_a, const int32_t* levels_b, int32_t n, int32_t r, int32_t a,
                    int32_t b, double* table, double* p_a, double* p_b, double* p_ab);
ErrorCode ANOVA3Way(const double* x, const int32_t* levels_a, const int32_t* levels_b, const int32_t* levels_c,
                    int32_t n, int32_t r, int32_t a, int32_t b, int32_t c, double* table, double* p_a, double* p_b,
                    double* p_c, double* p_ab, double* p_ac, double* p_bc, double* p_abc);

ErrorCode Contingency(int32_t rows, int32_t cols, const int32_t* counts, double* chi_square, double* p);

}  // namespace quern
