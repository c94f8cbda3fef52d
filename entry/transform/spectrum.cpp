/*
 * Computes power spectra and cross spectra from array handles. The real power spectrum replaces
 * its input through TransformInPlace, while the others check their inputs, size a separate output
 * and reserve a table before they call a core.
 */
#include "transform/spectrum.h"

#include "entry/transform/call_site.h"
#include "quern/transform.h"

namespace {

ErrorCode PowerOfComplex(ComplexVector x, RealVector out, CallSite site) {
  if (IsEmpty(x)) return kErrEmptyInput;
  // The table is reserved but not passed on, since the core takes just data and length. A failed
  // resize is reported as lack of memory, whatever the host's own code was.
  if (!site.Reserve(Length(x)) || ResizeLike(out, x) != kOk) return kErrOutOfMemory;
  return quern::CxSpectrum(Data(x), Data(out), Length(x));
}

template <class T>
ErrorCode Cross(ArrayHandle<T, 1> x, ArrayHandle<T, 1> y, ComplexVector out, CallSite site) {
  if (IsEmpty(x) || IsEmpty(y)) return kErrEmptyInput;
  if (Length(x) != Length(y)) return kErrLengthMismatch;
  // Complex input turns a host failure into kErrOutOfMemory, while real input passes the host's
  // code through. That is why the real functions below use EmptyOnOwnError and the complex ones
  // EmptyOnError.
  if (const HostStatus status = ResizeLike(out, x)) return quern::kIsComplex<T> ? kErrOutOfMemory : status;
  if (!site.Reserve(Length(x))) return kErrOutOfMemory;
  if constexpr (quern::kIsComplex<T>) {
    return quern::CxCrossSpectrum(Data(x), Data(y), Length(x), Data(out));
  } else {
    // Real and imaginary parts alternate in `out`, so a stride of 2 fills both: element 3 lies in
    // parts[6] and parts[7].
    double* parts = quern::Parts(Data(out));
    return quern::CrossSpectrum(Data(x), Data(y), 1, Length(x), parts, parts + 1, 2);
  }
}

}  // namespace

ErrorCode SpectrumH(RealVector x, PlanCell** slot) { return TransformInPlace(quern::ReSpectrum, x, slot); }

ErrorCode SpectrumH_IDP(RealVector x, InstanceHolder** instanceData) {
  return TransformInPlace(quern::ReSpectrum, x, instanceData);
}

ErrorCode CxSpectrumH(ComplexVector x, RealVector out, PlanCell** slot) {
  return EmptyOnError(PowerOfComplex(x, out, slot), out);
}

ErrorCode CxSpectrumH_IDP(ComplexVector x, RealVector out, InstanceHolder** instanceData) {
  return EmptyOnError(PowerOfComplex(x, out, instanceData), out);
}

ErrorCode CrossSpectrumH(RealVector x, RealVector y, ComplexVector out, PlanCell** slot) {
  return EmptyOnOwnError(Cross(x, y, out, slot), out);
}

ErrorCode CrossSpectrumH_IDP(RealVector x, RealVector y, ComplexVector out, InstanceHolder** instanceData) {
  return EmptyOnOwnError(Cross(x, y, out, instanceData), out);
}

ErrorCode CxCrossSpectrumH(ComplexVector x, ComplexVector y, ComplexVector out, PlanCell** slot) {
  return EmptyOnError(Cross(x, y, out, slot), out);
}

ErrorCode CxCrossSpectrumH_IDP(ComplexVector x, ComplexVector y, ComplexVector out, InstanceHolder** instanceData) {
  return EmptyOnError(Cross(x, y, out, instanceData), out);
}
