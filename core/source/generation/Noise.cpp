// Uniform, Gaussian and periodic noise.

#include "generation/noise.h"

#include <cmath>

#include "frame/complex.h"
#include "frame/memory.h"
#include "generation/wichmann_hill.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Marsaglia's polar method (SIAM Review 6, 1964), for a generator that is not stuck.
double NextNormal(RandomState* state, GaussSpare* spare) {
  if (spare->haveSpare) {
    spare->haveSpare = 0;
    return spare->spare;
  }
  for (;;) {
    const double a = 2 * WHRandom(state) - 1;
    const double b = 2 * WHRandom(state) - 1;
    const double square = a * a + b * b;
    if (square >= 1 || square == 0) continue;
    const double factor = std::sqrt(-2 * std::log(square) / square);
    *spare = {.haveSpare = 1, .spare = factor * a};
    return factor * b;
  }
}

}  // namespace

ErrorCode UniformWhiteNoise(int32_t n, int32_t seed, double* out, RandomState* state, double amplitude) {
  if (n < 1) return kErrEmptyInput;
  WHSeed(seed, state);
  for (int32_t i = 0; i < n; ++i) out[i] = (2 * WHRandom(state) - 1) * amplitude;
  return kOk;
}

ErrorCode GaussianDeviates(int32_t n, int32_t seed, double* out, RandomState* state, GaussSpare* spare, double sigma) {
  if (n < 1) return kErrEmptyInput;
  WHSeed(seed, state);
  if (seed > 0) *spare = {};
  if (WHIsStuck(*state)) return kErrInternal;
  for (int32_t i = 0; i < n; ++i) out[i] = NextNormal(state, spare) * sigma;
  return kOk;
}

// The inverse transform of a flat spectrum. Its phases are whole numbers of radians, which spread evenly over a turn.
ErrorCode PeriodicRandomNoise(int32_t n, int32_t seed, double* out, RandomState* state, double amplitude) {
  if (n < 1) return kErrEmptyInput;
  const Scratch<double> im(n);
  if (!im) return kErrOutOfMemory;
  WHSeed(seed, state);
  double* re = out;
  re[0] = im[0] = re[n / 2] = im[n / 2] = 0;
  for (int32_t k = 1; k < n - k; ++k) {
    const Complex bin = Polar(n * amplitude / 2, WHRandomInt(state));
    re[k] = re[n - k] = bin.re;
    im[k] = bin.im;
    im[n - k] = -bin.im;
  }
  return InvReFFTHalfComplex(re, im, n);
}

}  // namespace quern
