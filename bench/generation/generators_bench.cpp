/*
 * Times the waveform and noise generators on a million samples each. The waves are measured
 * against one cosine a sample, the noises against GSL's generator drawing one number at a time.
 * Two templates own the output and the state, and each benchmark supplies only the function and
 * its extra arguments.
 */
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <cmath>

#include "bench/support/compare.h"
#include "frame/floating.h"
#include "quern/generation.h"

namespace quern::test {
namespace {

constexpr int32_t kSamples = 1'000'000, kSeed = 7;
constexpr double kAmplitude = 1, kFrequency = 0.0123, kDuty = 30;

// The extra arguments go between the phase and the error code, which is where the square wave
// takes its duty.
template <class Wave, class... Extra>
void CompareWithCosines(benchmark::State& state, Wave wave, Extra... extra) {
  const Vector<> out(kSamples);
  double phase = 0;
  ErrorCode error;
  Compare(
      state, "one std::cos a sample", [&] { wave(out, &kSamples, &kAmplitude, &kFrequency, &phase, extra..., &error); },
      [&] {
        // The parentheses make the step a single constant, which leaves one multiplication and one
        // cosine a sample.
        for (int32_t i = 0; i < kSamples; ++i) out[i] = std::cos(i * (kTwoPi * kFrequency));
      });
}

void Sine(benchmark::State& state) { CompareWithCosines(state, SineWaveWBK); }
BENCHMARK(Sine);

void Square(benchmark::State& state) { CompareWithCosines(state, SquareWaveWBK, &kDuty); }
BENCHMARK(Square);

void Triangle(benchmark::State& state) { CompareWithCosines(state, TriangleWaveWBK); }
BENCHMARK(Triangle);

void Sawtooth(benchmark::State& state) { CompareWithCosines(state, SawtoothWaveWBK); }
BENCHMARK(Sawtooth);

// Here the extra arguments come last, after the state words.
template <class Noise, class Draw, class... Extra>
void CompareWithGsl(benchmark::State& state, Noise noise, const char* peer_name, Draw draw, Extra... extra) {
  const Vector<> out(kSamples);
  RandomState words;
  ErrorCode error;
  gsl_rng* generator = gsl_rng_alloc(gsl_rng_default);
  // The peer's generator is made once and simply runs on from one run to the next.
  Compare(
      state, peer_name, [&] { noise(out, &kSamples, &kAmplitude, &kSeed, &error, &words, extra...); },
      [&] { std::generate(out.begin(), out.end(), [&] { return draw(generator); }); });
  gsl_rng_free(generator);
}

void UniformNoise(benchmark::State& state) { CompareWithGsl(state, white, "gsl_rng_uniform", gsl_rng_uniform); }
BENCHMARK(UniformNoise);

void GaussianNoise(benchmark::State& state) {
  GaussSpare spare;
  CompareWithGsl(state, Gauss, "gsl_ran_ugaussian", gsl_ran_ugaussian, &spare);
}
BENCHMARK(GaussianNoise);

}  // namespace
}  // namespace quern::test
