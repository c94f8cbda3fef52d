// Noise and shuffles. quern/generation.h has their definitions and their codes. Each applies its seed and then draws.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/generation.h"

namespace quern {

ErrorCode UniformWhiteNoise(int32_t n, int32_t seed, double* out, RandomState* state, double amplitude);
ErrorCode GaussianDeviates(int32_t n, int32_t seed, double* out, RandomState* state, GaussSpare* spare, double sigma);
ErrorCode PeriodicRandomNoise(int32_t n, int32_t seed, double* out, RandomState* state, double amplitude);

// The parameters of these distributions must be valid.
ErrorCode GammaDeviates(int32_t n, int32_t order, int32_t seed, double* out, RandomState* state);
ErrorCode PoissonDeviates(int32_t n, int32_t seed, double* out, RandomState* state, double mean);
ErrorCode BinomialDeviates(int32_t n, int32_t trials, int32_t seed, uint32_t* out, RandomState* state,
                           BinomialCache* cache, double p);

template <class T>
using Riffle = ErrorCode(int32_t n, int32_t seed, T* data, RandomState* state, int32_t* indices, uint32_t fisher_yates);
Riffle<double> RiffleDBL;
Riffle<Complex> RiffleCDB;
Riffle<int32_t> RiffleInt;
ErrorCode RiffleIntNum(int32_t n, int32_t seed, int32_t* out, RandomState* state, uint32_t fisher_yates);

}  // namespace quern
