/*
 * Turns the signal and pulse routines of the quern library into flat entry points that fill host
 * arrays. Most entries pass Generate a lambda taking a sample count and a buffer, and the lambda
 * adds the remaining parameters and calls the core. Entries that return HostStatus take their
 * scalars by pointer and also report through errorOut, while those that return ErrorCode take them
 * by value. The pulse entries go through ShapePulse instead, which picks between times supplied by
 * the caller and an evenly stepped grid. The two modulators at the end forward raw buffers
 * directly.
 */
#include "generation/waveforms.h"

#include "entry/generation/generate.h"
#include "quern/generation.h"

namespace {

// Calls core(times, out, n, dt, delay) on the times in x, or with no times if x is empty.
template <class Core>
ErrorCode ShapePulse(RealVector x, int32_t samples, double dt, double delay, Core core) {
  // Here x is both input and output: its elements go in as times, out is null, and the result
  // replaces them. The length of x decides n, so samples, dt and delay have no effect. With 5
  // times and samples = 100 the core gets n = 5, step 1 and shift 0.
  if (!IsEmpty(x)) return EmptyOnError(core(Data(x), nullptr, Length(x), 1, 0), x);
  // With no times the core gets a null times pointer and works from dt and delay, writing to the
  // buffer y that Generate supplies.
  return Generate(x, samples, [=](int32_t n, double* y) { return core(nullptr, y, n, dt, delay); });
}

}  // namespace

// The lambda copies the pointers, not the values behind them, so amplitude and frequency are read
// when the core runs. The phase pointer itself goes to the core, which lets a caller keep one
// phase variable across successive blocks.
HostStatus SineWaveWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* frequency,
                       double* phase, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SineWave(n, phase, y, *amplitude, *frequency); });
}

// duty is forwarded as given, whereas Square below tests its own duty before generating anything.
HostStatus SquareWaveWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* frequency,
                         double* phase, const double* duty, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SquareWave(n, phase, y, *amplitude, *frequency, *duty); });
}

HostStatus TriangleWaveWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* frequency,
                           double* phase, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::TriangleWave(n, phase, y, *amplitude, *frequency); });
}

HostStatus SawtoothWaveWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* frequency,
                           double* phase, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SawtoothWave(n, phase, y, *amplitude, *frequency); });
}

HostStatus ArbitraryWaveWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* frequency,
                            double* phase, RealVector table, const int32_t* interpolation, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut, [=](int32_t n, double* y) {
    // The table handle is captured, and its data pointer and length are looked up at the moment
    // the core runs.
    return quern::ArbitraryWave(n, phase, Data(table), Length(table), *interpolation, y, *amplitude, *frequency);
  });
}

// There is no phase pointer, so this interface carries nothing over from one call to the next.
HostStatus ChirpWBK(RealVector out, const int32_t* samples, const double* amplitude, const double* startFrequency,
                    const double* endFrequency, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::Chirp(n, y, *amplitude, *startFrequency, *endFrequency); });
}

// Phase is a const input here, unlike in the wave functions above, and the signal is described by
// a number of cycles over the array instead of a frequency.
HostStatus SinePtrn(RealVector out, const int32_t* samples, const double* amplitude, const double* phase,
                    const double* cycles, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SinePattern(n, y, *amplitude, *phase, *cycles); });
}

HostStatus Square(RealVector out, const int32_t* samples, const double* amplitude, const double* duty,
                  const double* cycles, ErrorCode* errorOut) {
  // Integer division rounds down, which leaves at least two samples for each cycle: 7 samples
  // allow up to 3 cycles. With 0 or 1 samples the limit is 0, so no cycle count passes the next
  // test.
  const int32_t most_cycles = *samples / 2;
  // The condition is written as a negated acceptance so that a NaN, which fails both comparisons,
  // is rejected too. Fractions are accepted: 2.5 cycles fit in 7 samples.
  if (!(*cycles > 0 && *cycles <= most_cycles)) return Report(kErrCycleCount, errorOut, out);
  // This rejects zero, negative and NaN duty and sets no upper limit. It runs second, so when both
  // values are bad the cycle count is the one reported.
  if (!(*duty > 0)) return Report(kErrDutyCycle, errorOut, out);
  // This core takes duty and cycles before amplitude, unlike its neighbours. The three are
  // doubles, so a swapped order would still compile.
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SquarePattern(n, y, *duty, *cycles, *amplitude); });
}

HostStatus ImpulsePtrn(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* delay,
                       ErrorCode* errorOut) {
  // The delay is a whole number and precedes the buffer in this call, while SincWave takes a
  // fractional delay together with dt.
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::ImpulsePattern(n, *delay, y, *amplitude); });
}

HostStatus PulsePtrn(RealVector out, const int32_t* samples, const double* amplitude, const int32_t* delay,
                     const int32_t* width, ErrorCode* errorOut) {
  // delay and width have the same type and sit side by side, so keep their order when editing.
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::PulsePattern(n, *delay, *width, y, *amplitude); });
}

HostStatus SincWave(RealVector out, const int32_t* samples, const double* amplitude, const double* delay,
                    const double* dt, ErrorCode* errorOut) {
  return Generate(out, *samples, errorOut,
                  [=](int32_t n, double* y) { return quern::SincPattern(n, y, *amplitude, *delay, *dt); });
}

ErrorCode RampPtrn85(RealVector out, int32_t samples, uint32_t excludeEnd, uint32_t mode, double start, double end) {
  // The ramp parameters are checked before Generate is called, so a refused ramp hands out to
  // EmptyOnError and the core is not run.
  QUERN_TRY(EmptyOnError(quern::CheckRamp(samples, excludeEnd, mode, start, end), out));
  return Generate(out, samples,
                  [=](int32_t n, double* y) { return quern::RampPattern(n, excludeEnd, y, mode, start, end); });
}

ErrorCode RampPtrn80(RealVector out, int32_t samples, uint32_t excludeEnd, double start, double end) {
  // The linear mode is fixed here; the checks and the generation are those of RampPtrn85.
  return RampPtrn85(out, samples, excludeEnd, kRampLinear, start, end);
}

HostStatus RampPtrn(RealVector out, const int32_t* samples, const double* start, const double* end,
                    ErrorCode* errorOut) {
  // out is not passed to Report because RampPtrn85 has already dealt with it on its failure path.
  // The zero means that the end value is not excluded.
  return Report(RampPtrn80(out, *samples, /*excludeEnd=*/0, *start, *end), errorOut);
}

ErrorCode AperiodTriangleH(RealVector x, int32_t samples, double amplitude, double delay, double dt, double width,
                           double skew) {
  // The lambda must use its own step and shift, not the outer dt and delay. ShapePulse passes 1
  // and 0 when the caller supplies times, and the outer values would bypass that.
  return ShapePulse(x, samples, dt, delay, [=](double* times, double* out, int32_t n, double step, double shift) {
    return quern::AperiodTriangle(times, out, n, amplitude, shift, step, width, skew);
  });
}

ErrorCode GaussMonopulseH(RealVector x, int32_t samples, double dt, double delay, double centreFrequency,
                          double amplitude) {
  // This core wants step before shift, the reverse of the triangle and the Gaussian pulse.
  return ShapePulse(x, samples, dt, delay, [=](double* times, double* out, int32_t n, double step, double shift) {
    return quern::GaussMonopulse(times, out, n, step, shift, centreFrequency, amplitude);
  });
}

ErrorCode GaussPulseH(RealVector x, int32_t samples, double amplitude, double delay, double dt, double centreFrequency,
                      double bandwidth, double attenuation) {
  return ShapePulse(x, samples, dt, delay, [=](double* times, double* out, int32_t n, double step, double shift) {
    return quern::GaussPulse(times, out, n, amplitude, shift, step, centreFrequency, bandwidth, attenuation);
  });
}

ErrorCode PeriodicSincH(RealVector x, int32_t samples, int32_t order, double amplitude, double dt, double delay) {
  // order directly follows n in the core call and has the same integer type, so exchanging them
  // would go unnoticed by the compiler.
  return ShapePulse(x, samples, dt, delay, [=](double* times, double* out, int32_t n, double step, double shift) {
    return quern::PeriodicSinc(times, out, n, order, amplitude, step, shift);
  });
}

// This works on plain buffers rather than array handles. Nothing here can measure or resize them,
// so the caller must supply buffers that suit n, and the status is returned as it comes.
ErrorCode FreqMod(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                  double carrierFrequency) {
  return quern::ModulateFrequency(n, phase, data, peak, state, dt, carrierFrequency);
}

ErrorCode PhasMod(int32_t n, double* phase, double* data, double* peak, double* state, double dt,
                  double carrierFrequency) {
  return quern::ModulatePhase(n, phase, data, peak, state, dt, carrierFrequency);
}
