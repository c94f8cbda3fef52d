/*
 * Fills arrays with random noise of several distributions. Each entry point wraps its core
 * generator in a lambda and gives it to Generate, which sizes the output, runs the lambda and
 * empties the output on an error. The random state, and the spare or cache where there is one,
 * belong to the caller and are passed straight through.
 */
#include "generation/noise.h"

#include <cmath>

#include "entry/generation/generate.h"
#include "quern/generation.h"

HostStatus white(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* seed,
                 ErrorCode* errorOut, RandomState* state) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::UniformWhiteNoise(n, *seed, y, state, *amplitude); });
}

HostStatus Gauss(RealVector out, const int32_t* samples, const double* sigma, const int32_t* seed, ErrorCode* errorOut,
                 RandomState* state, GaussSpare* spare) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::GaussianDeviates(n, *seed, y, state, spare, *sigma); });
}

HostStatus PeriodNoise(const int32_t* samples, const double* amplitude, const int32_t* seed, RealVector out,
                       ErrorCode* errorOut, RandomState* state) {
  // Keeps the core's own code, which Generate would otherwise only store in errorOut. It stays kOk
  // if the core is never reached, for instance when samples is 0.
  ErrorCode core_status = kOk;
  const HostStatus host_status = Generate(out, *samples, errorOut, [&](int32_t n, double* y) {
    return core_status = quern::PeriodicRandomNoise(n, *seed, y, state, *amplitude);
  });
  return host_status != kOk ? host_status : core_status;
}

ErrorCode GammaNoiseH(RealVector out, int32_t samples, int32_t order, int32_t seed, RandomState* state) {
  if (order < 1) return EmptyOnError(kErrInvalidSelector, out);
  return Generate(out, samples, [=](int32_t n, double* y) { return quern::GammaDeviates(n, order, seed, y, state); });
}

ErrorCode PoissonNoiseH(RealVector out, int32_t samples, int32_t seed, RandomState* state, double mean) {
  // NaN is not less than 0, so the finite test is what refuses it. A mean of 0 is accepted.
  if (mean < 0 || !std::isfinite(mean)) return EmptyOnError(kErrInvalidSelector, out);
  return Generate(out, samples, [=](int32_t n, double* y) { return quern::PoissonDeviates(n, seed, y, state, mean); });
}

ErrorCode BinomialNoiseH(UnsignedVector out, int32_t samples, int32_t trials, int32_t seed, RandomState* state,
                         BinomialCache* cache, double p) {
  // Written as a negated range so that a NaN p, which fails both comparisons, is refused too. Both
  // ends, 0 and 1, are accepted.
  if (trials < 0 || !(p >= 0 && p <= 1)) return EmptyOnError(kErrInvalidSelector, out);
  return Generate(out, samples,
                  [=](int32_t n, uint32_t* y) { return quern::BinomialDeviates(n, trials, seed, y, state, cache, p); });
}
