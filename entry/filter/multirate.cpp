/*
 * Runs one block of a signal through a streaming FIR filter that can also raise or lower the
 * sample rate, for real and complex samples in double or single precision. The exported functions
 * pack their arguments into a Call and hand MultiRate four handlers, one for each mode. MultiRate
 * checks the parameters, picks the handler by mode and empties the results on an error. Handle
 * sizes the state and the output, runs the core and moves the counters on. The state, the skip
 * counter and the phase counter belong to the caller and join one block to the next, so they have
 * to come back unchanged.
 */
#include "filter/multirate.h"

#include <array>

#include "entry/entry.h"
#include "quern/filter.h"

namespace {

// The arguments of one call, in the order in which the exported functions fill the braces. The
// taps are real even when the samples are complex. skip and phase point at the caller's counters,
// so a copy of a Call still updates the originals.
template <class T>
struct Call {
  ArrayHandle<T, 1> input;
  ArrayHandle<T, 1> output;
  ArrayHandle<T, 1> state;
  uint32_t up;
  uint32_t down;
  ArrayHandle<typename quern::MultiRateFIR<T>::Real, 1> taps;
  bool reset;
  uint32_t* skip;
  uint32_t* phase;
  double gain;
};

// The handlers of one sample type share this signature, which lets MultiRate pick one from an
// array at run time.
template <class T>
using Handler = ErrorCode (*)(const Call<T>&);

// Mode and core are template arguments, so each pairing becomes a function of its own. The clock
// answers for both lengths, so it is set up first, and it advances only after the core has run
// from the old position.
template <class T, int32_t kMode, auto& kCore>
ErrorCode Handle(const Call<T>& call) {
  constexpr bool kUp = kMode == kMultiRateInterpolate || kMode == kMultiRateResample;
  constexpr bool kDown = kMode == kMultiRateDecimate || kMode == kMultiRateResample;
  // A rate that the mode does not use is held at 1 and an unused phase at 0, whatever the caller
  // passed.
  quern::MultiRateClock clock{kUp ? call.up : 1, kDown ? call.down : 1, *call.skip, kDown ? *call.phase : 0};

  const int64_t state_length = quern::MultiRateStateLength(kMode, Length(call.taps), clock);
  if (call.reset) {
    if (ResizeToZeros(call.state, state_length) != kOk) return kErrOutOfMemory;
    // With down = 4, a wait of 1 becomes (4 - 1) % 4 = 3 gone by, and the remainder keeps a wait
    // of 0 at 0 instead of 4. Only a reset converts, because the phase stored after a call is
    // already in the second form.
    clock.phase = (clock.down - clock.phase) % clock.down;  // From instants to wait, to instants gone by.
  } else if (Length(call.state) != state_length) {
    // A state kept from the block before has to fit this mode, these taps and these rates; it is
    // not resized, as that would spoil the history it holds.
    return kErrStateSize;
  }

  const int32_t n = Count(call.input);
  if (Resize(call.output, clock.Delivered(n)) != kOk) return kErrOutOfMemory;
  kCore(Data(call.input), n, Data(call.output), Data(call.state), clock, Data(call.taps), Length(call.taps), call.gain);
  // Output size and core both need the position at the start of the block, so this must stay
  // behind them.
  clock.Advance(n);
  *call.skip = static_cast<uint32_t>(clock.skip);
  if (kDown) *call.phase = static_cast<uint32_t>(clock.phase);
  return kOk;
}

// DBL stands for double, SGL for float, CDB for Complex and CSG for ComplexSingle. The mode sets
// the lengths and the core fills them, so the two arguments have to name the same kind of filter.
constexpr Handler<double> ppFilterH_DBL = Handle<double, kMultiRateFilter, quern::StreamFIR_DBL>;
constexpr Handler<double> ppInterpolateH_DBL = Handle<double, kMultiRateInterpolate, quern::InterpolateFIR_DBL>;
constexpr Handler<double> ppDecimateH_DBL = Handle<double, kMultiRateDecimate, quern::DecimateFIR_DBL>;
constexpr Handler<double> ppResampleH_DBL = Handle<double, kMultiRateResample, quern::ResampleFIR_DBL>;

constexpr Handler<float> ppFilterH_SGL = Handle<float, kMultiRateFilter, quern::StreamFIR_SGL>;
constexpr Handler<float> ppInterpolateH_SGL = Handle<float, kMultiRateInterpolate, quern::InterpolateFIR_SGL>;
constexpr Handler<float> ppDecimateH_SGL = Handle<float, kMultiRateDecimate, quern::DecimateFIR_SGL>;
constexpr Handler<float> ppResampleH_SGL = Handle<float, kMultiRateResample, quern::ResampleFIR_SGL>;

constexpr Handler<Complex> ppFilterH_CDB = Handle<Complex, kMultiRateFilter, quern::StreamFIR_CDB>;
constexpr Handler<Complex> ppInterpolateH_CDB = Handle<Complex, kMultiRateInterpolate, quern::InterpolateFIR_CDB>;
constexpr Handler<Complex> ppDecimateH_CDB = Handle<Complex, kMultiRateDecimate, quern::DecimateFIR_CDB>;
constexpr Handler<Complex> ppResampleH_CDB = Handle<Complex, kMultiRateResample, quern::ResampleFIR_CDB>;

constexpr Handler<ComplexSingle> ppFilterH_CSG = Handle<ComplexSingle, kMultiRateFilter, quern::StreamFIR_CSG>;
constexpr Handler<ComplexSingle> ppInterpolateH_CSG =
    Handle<ComplexSingle, kMultiRateInterpolate, quern::InterpolateFIR_CSG>;
constexpr Handler<ComplexSingle> ppDecimateH_CSG = Handle<ComplexSingle, kMultiRateDecimate, quern::DecimateFIR_CSG>;
constexpr Handler<ComplexSingle> ppResampleH_CSG = Handle<ComplexSingle, kMultiRateResample, quern::ResampleFIR_CSG>;

// The mode is the index into `handlers`, so their order (filter, interpolate, decimate, resample)
// has to follow the values of the mode constants. `call` is taken by value because the reset flag
// is changed here.
template <class T>
ErrorCode MultiRate(const std::array<Handler<T>, 4>& handlers, int32_t mode, bool remove_delay, Call<T> call) {
  // An empty state has no history to go on from, so a first call starts afresh even without the
  // flag.
  call.reset |= IsEmpty(call.state);
  // The check gets the number of taps less one, the order of the filter: 31 taps give 30. It also
  // gets both counter pointers, and the handler reads the counters afterwards.
  ErrorCode status =
      quern::ppMultiRateCheckParams(Length(call.input), Count(call.taps) - 1, mode, static_cast<int32_t>(call.up),
                                    static_cast<int32_t>(call.down), call.reset, remove_delay, call.skip, call.phase);
  // The array access has no range check of its own, so a mode that failed above must not get here.
  // A warning does not stop the call and is merged with the handler's code.
  if (!quern::Failed(status)) status = quern::MergeErrorCode(status, handlers[mode](call));
  return EmptyOnError(status, call.output, call.state, Fallback(call.skip, 0), Fallback(call.phase, 0));
}

}  // namespace

ErrorCode ppMultiRateFIRH_DBL(RealVector input, RealVector output, RealVector state, int32_t mode, uint32_t up,
                              uint32_t down, RealVector coefficients, const uint8_t* reset, const uint8_t* removeDelay,
                              uint32_t* skipCounter, uint32_t* phaseCounter, double gain) {
  return MultiRate<double>(
      {ppFilterH_DBL, ppInterpolateH_DBL, ppDecimateH_DBL, ppResampleH_DBL}, mode, *removeDelay,
      {input, output, state, up, down, coefficients, *reset != 0, skipCounter, phaseCounter, gain});
}

ErrorCode ppMultiRateFIRH_SGL(SingleVector input, SingleVector output, SingleVector state, int32_t mode, uint32_t up,
                              uint32_t down, SingleVector coefficients, const uint8_t* reset,
                              const uint8_t* removeDelay, uint32_t* skipCounter, uint32_t* phaseCounter, double gain) {
  return MultiRate<float>({ppFilterH_SGL, ppInterpolateH_SGL, ppDecimateH_SGL, ppResampleH_SGL}, mode, *removeDelay,
                          {input, output, state, up, down, coefficients, *reset != 0, skipCounter, phaseCounter, gain});
}

ErrorCode ppMultiRateFIRH_CDB(ComplexVector input, ComplexVector output, ComplexVector state, int32_t mode, uint32_t up,
                              uint32_t down, RealVector coefficients, const uint8_t* reset, const uint8_t* removeDelay,
                              uint32_t* skipCounter, uint32_t* phaseCounter, double gain) {
  return MultiRate<Complex>(
      {ppFilterH_CDB, ppInterpolateH_CDB, ppDecimateH_CDB, ppResampleH_CDB}, mode, *removeDelay,
      {input, output, state, up, down, coefficients, *reset != 0, skipCounter, phaseCounter, gain});
}

ErrorCode ppMultiRateFIRH_CSG(ComplexSingleVector input, ComplexSingleVector output, ComplexSingleVector state,
                              int32_t mode, uint32_t up, uint32_t down, SingleVector coefficients, const uint8_t* reset,
                              const uint8_t* removeDelay, uint32_t* skipCounter, uint32_t* phaseCounter, double gain) {
  return MultiRate<ComplexSingle>(
      {ppFilterH_CSG, ppInterpolateH_CSG, ppDecimateH_CSG, ppResampleH_CSG}, mode, *removeDelay,
      {input, output, state, up, down, coefficients, *reset != 0, skipCounter, phaseCounter, gain});
}
