// The deterministic generators. quern/generation.h has their definitions and their codes.

#pragma once

#include <cstdint>

#include "frame/status.h"

namespace quern {

ErrorCode SineWave(int32_t n, double* phase, double* out, double amplitude, double frequency);
ErrorCode SquareWave(int32_t n, double* phase, double* out, double amplitude, double frequency, double duty);
ErrorCode TriangleWave(int32_t n, double* phase, double* out, double amplitude, double frequency);
ErrorCode SawtoothWave(int32_t n, double* phase, double* out, double amplitude, double frequency);
ErrorCode ArbitraryWave(int32_t n, double* phase, const double* table, int32_t length, int32_t interpolation,
                        double* out, double amplitude, double frequency);

ErrorCode Chirp(int32_t n, double* out, double amplitude, double start_frequency, double end_frequency);
ErrorCode SinePattern(int32_t n, double* out, double amplitude, double phase, double cycles);
ErrorCode SquarePattern(int32_t n, double* out, double duty, double cycles, double amplitude);
ErrorCode ImpulsePattern(int32_t n, int32_t delay, double* out, double amplitude);
ErrorCode PulsePattern(int32_t n, int32_t delay, int32_t width, double* out, double amplitude);
ErrorCode RampPattern(int32_t n, uint32_t exclude_end, double* out, uint32_t mode, double start, double end);

// What RampPattern demands of the count and the mode.
ErrorCode CheckRamp(int32_t n, uint32_t exclude_end, uint32_t mode, double start, double end);

ErrorCode SincPattern(int32_t n, double* out, double amplitude, double delay, double dt);

// The pulse shapes at the times x, or at i·dt − delay if x is null. The result goes to out, or to x if out is null.
ErrorCode AperiodTriangle(double* x, double* out, int32_t n, double amplitude, double delay, double dt, double width,
                          double skew);
ErrorCode GaussMonopulse(double* x, double* out, int32_t n, double dt, double delay, double frequency,
                         double amplitude);
ErrorCode GaussPulse(double* x, double* out, int32_t n, double amplitude, double delay, double dt, double frequency,
                     double bandwidth, double attenuation);
ErrorCode PeriodicSinc(double* x, double* out, int32_t n, int32_t order, double amplitude, double dt, double delay);

// The triangle over [0, width] at the times x. out may be x.
ErrorCode TrianglePulseKernel(const double* x, double* out, int32_t n, double amplitude, double width, double skew);

// sin(order·x) / (order·sin x), continued through the multiples of π.
double DirichletKernel(int32_t order, double x);

using CarrierModulator = ErrorCode(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                                   double carrier_frequency);
CarrierModulator ModulateFrequency, ModulatePhase;

}  // namespace quern
