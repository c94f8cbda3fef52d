#include "filter/iir_filter.h"

#include "entry/entry.h"
#include "quern/filter.h"

namespace {

// What becomes of a state array that cannot be resized.
enum class OnFailure { kEmpty, kLeave };

// One of a filter's state arrays, and the length that the coefficients call for. A negative one means that the filter
// has no use for the array.
template <class T>
struct State {
  State(ArrayHandle<T, 1> handle, int32_t needed) : array(handle), length(needed) {}

  bool Fits() const { return length < 0 || Length(array) == length; }

  HostStatus Clear(OnFailure on_failure) const {
    if (Fits()) {
      std::fill_n(Data(array), std::max(length, 0), 0);
      return kOk;
    }
    const HostStatus status = ResizeToZeros(array, length);
    return on_failure == OnFailure::kEmpty ? EmptyOnError(status, array) : status;
  }

  ArrayHandle<T, 1> array;
  int32_t length;
};

// The states belong together: all start afresh if one of them does not fit.
template <class... T>
HostStatus PrepareStates(bool keep, OnFailure on_failure, State<T>... states) {
  if (keep && (states.Fits() && ...)) return kOk;
  HostStatus status = kOk;
  ((status = status == kOk ? states.Clear(on_failure) : status), ...);
  return status;
}

// Only coefficients that do not fit each other empty the signal.
template <class T, class Core>
ErrorCode Cascade(Core core, ArrayHandle<T, 1> signal, int32_t structure, RealVector reverse, RealVector forward,
                  ArrayHandle<T, 1> state, bool keep) {
  if (IsEmpty(signal)) return kErrEmptyInput;
  if (!quern::IsStructure(structure)) return kErrInvalidSelector;
  if (IsEmpty(reverse) && IsEmpty(forward)) return kOk;
  if (IsEmpty(reverse) || IsEmpty(forward)) return EmptyOnError(kErrInconsistentSizes, signal);

  const int32_t q = quern::SectionOrder(structure);
  const State whole_sections(state, Length(reverse) / q * q);
  if (!whole_sections.Fits()) QUERN_TRY(whole_sections.Clear(OnFailure::kEmpty));
  auto record = quern::CascadeRecord(structure, Data(reverse), Length(reverse), Data(forward), Length(forward));
  record.initState = !keep;
  record.stateCount = Length(state);
  record.state = Data(state);
  return EmptyOnError(core(Data(signal), Length(signal), &record, Data(signal)), signal);
}

// `output` is the signal itself where the two are of one type.
template <class Core, class Input, class Coefficient, class Output>
ErrorCode Direct(Core core, ArrayHandle<Input, 1> signal, ArrayHandle<Output, 1> output,
                 ArrayHandle<Coefficient, 1> reverse, ArrayHandle<Coefficient, 1> forward,
                 ArrayHandle<Input, 1> forward_state, ArrayHandle<Output, 1> reverse_state, bool keep) {
  if (IsEmpty(signal)) return kErrEmptyInput;
  const int32_t na = Count(reverse), nb = Count(forward);
  if (nb == 0) return na == 0 ? kOk : EmptyOnError(kErrInconsistentSizes, output);
  QUERN_TRY(PrepareStates(keep, OnFailure::kEmpty, State(forward_state, nb - 1), State(reverse_state, na - 1)));
  if constexpr (!std::is_same_v<Input, Output>) QUERN_TRY(ResizeLike(output, signal));
  return core(Data(signal), Length(signal), Data(reverse), Data(reverse_state), na, Data(forward), Data(forward_state),
              nb, Data(output));
}

ErrorCode ZeroPhaseDirect(RealVector signal, RealVector reverse, RealVector forward, RealVector forward_state1,
                          RealVector forward_state2, RealVector reverse_state1, RealVector reverse_state2, bool keep) {
  const int32_t na = Count(reverse), nb = Count(forward);
  QUERN_TRY(PrepareStates(keep, OnFailure::kLeave, State(forward_state1, nb - 1), State(forward_state2, nb - 1),
                          State(reverse_state1, na - 1), State(reverse_state2, na - 1)));
  return quern::ZeroPhaseFiltCore(Data(signal), Length(signal), Data(reverse), Data(reverse_state1),
                                  Data(reverse_state2), na, Data(forward), Data(forward_state1), Data(forward_state2),
                                  nb, Data(signal));
}

}  // namespace

HostStatus IIR_Filter2(RealVector signal, const int32_t* structure, RealVector reverse, RealVector forward,
                       RealVector state, const uint8_t* keepState, ErrorCode* errorOut) {
  return Report(Cascade(quern::CascadeIIRFilter, signal, *structure, reverse, forward, state, *keepState == 1),
                errorOut);
}

HostStatus CxSigIIR_Filter2(ComplexVector signal, const int32_t* structure, RealVector reverse, RealVector forward,
                            ComplexVector state, const uint8_t* keepState, ErrorCode* errorOut) {
  return Report(Cascade(quern::CxSigCascadeIIRFilter, signal, *structure, reverse, forward, state, *keepState == 1),
                errorOut);
}

HostStatus IIR_Filter(RealVector signal, RealVector reverse, RealVector forward, RealVector forwardState,
                      RealVector reverseState, const uint8_t* keepState, ErrorCode* errorOut) {
  return Report(Direct(quern::IIRFilterCore<double, double, double>, signal, signal, reverse, forward, forwardState,
                       reverseState, *keepState == 1),
                errorOut);
}

HostStatus CxSigIIR_Filter(ComplexVector signal, RealVector reverse, RealVector forward, ComplexVector forwardState,
                           ComplexVector reverseState, const uint8_t* keepState, ErrorCode* errorOut) {
  return Report(
      Direct(quern::CxSigIIRFilterCore, signal, signal, reverse, forward, forwardState, reverseState, *keepState == 1),
      errorOut);
}

HostStatus CxIIR_Filter_H(ComplexVector signal, ComplexVector reverse, ComplexVector forward,
                          ComplexVector forwardState, ComplexVector reverseState, const uint8_t* keepState,
                          ErrorCode* errorOut) {
  return Report(
      Direct(quern::CxIIRFilterCore, signal, signal, reverse, forward, forwardState, reverseState, *keepState == 1),
      errorOut);
}

ErrorCode CxIIRReSig_Filter_H(RealVector signal, ComplexVector output, ComplexVector reverse, ComplexVector forward,
                              RealVector forwardState, ComplexVector reverseState, const uint8_t* keepState) {
  const ErrorCode status = Direct(quern::CxIIRReSigFilterCore, signal, output, reverse, forward, forwardState,
                                  reverseState, *keepState == 1);
  return EmptyOnError(OwnCode(status), output);
}

ErrorCode zeroPhaseFiltH(RealVector signal, RealVector reverse, RealVector forward, RealVector forwardState1,
                         RealVector forwardState2, RealVector reverseState1, RealVector reverseState2,
                         uint8_t keepState) {
  if (IsEmpty(signal)) return kErrEmptyInput;
  if (IsEmpty(forward)) return IsEmpty(reverse) ? kOk : kErrInconsistentSizes;
  return EmptyOnError(
      ZeroPhaseDirect(signal, reverse, forward, forwardState1, forwardState2, reverseState1, reverseState2, keepState),
      forwardState1, forwardState2, reverseState1, reverseState2);
}

ErrorCode zeroPhaseCascadeFiltH(RealVector signal, const int32_t* structure, RealVector reverse, RealVector forward,
                                RealVector state1, RealVector state2, uint8_t keepState) {
  if (IsEmpty(signal)) return kErrEmptyInput;
  if (IsEmpty(reverse) && IsEmpty(forward)) return kOk;
  if (IsEmpty(reverse) || IsEmpty(forward)) return kErrInconsistentSizes;
  QUERN_TRY(
      PrepareStates(keepState, OnFailure::kLeave, State(state1, Length(reverse)), State(state2, Length(reverse))));
  return quern::ZeroPhaseCascadeFiltCore(Data(signal), Length(signal), structure, Data(reverse), Length(reverse),
                                         Data(forward), Length(forward), Data(state1), Length(state1), Data(state2),
                                         Length(state2), Data(signal));
}
