/*
 * Differentiates, integrates and unwraps sampled signals in place. The 85 and 90 entry points take
 * boundary values as vectors and check that the chosen method has enough of them, while the older
 * forms take pointers to boundary values and use a fixed method. Status and array then go to
 * EmptyOnError or Report.
 */
#include "signal/calculus.h"

#include "entry/entry.h"
#include "quern/signal.h"

namespace {

ErrorCode CheckBoundary(RealVector values, int32_t needed) {
  // A method that needs no boundary values passes even with an empty vector. If it needs 2 and
  // gets 1, the result is kErrNeedTwoValues; if it needs 1 and gets none, it is kErrEmptyInput.
  if (Count(values) >= needed) return kOk;
  return needed == 1 ? kErrEmptyInput : kErrNeedTwoValues;
}

ErrorCode CheckBoundaries(RealVector initial, RealVector final, quern::BoundaryCounts needed) {
  // The final values are checked first, so when both vectors are too short the error describes the
  // final one.
  QUERN_TRY(CheckBoundary(final, needed.final));
  return CheckBoundary(initial, needed.initial);
}

ErrorCode Differentiate(RealVector x, RealVector initial, RealVector final, double dt, int32_t method) {
  if (IsEmpty(x)) return kErrEmptyInput;
  // Written as a negated comparison so that NaN is rejected along with zero and negative
  // intervals.
  if (!(dt > 0)) return kErrSampleInterval;
  QUERN_TRY(CheckBoundaries(initial, final, quern::DerivativeBoundary(method)));
  return quern::DerivativeCore(Data(x), Length(x), Data(initial), Data(final), method, nullptr, dt);
}

ErrorCode Integrate(RealVector x, RealVector initial, RealVector final, int32_t method, double dt) {
  // The interval is tested before the length, the reverse of Differentiate: an empty x with dt = 0
  // gives kErrSampleInterval here and kErrEmptyInput there.
  if (!(dt > 0)) return kErrSampleInterval;
  if (IsEmpty(x)) return kErrEmptyInput;
  QUERN_TRY(CheckBoundaries(initial, final, quern::IntegralBoundary(method)));
  return quern::IntegralCore(Data(x), Length(x), Data(initial), Data(final), nullptr, method, dt);
}

}  // namespace

ErrorCode Derivative85(RealVector x, RealVector initial, RealVector final, const double* dt, int32_t method) {
  return EmptyOnError(Differentiate(x, initial, final, *dt, method), x);
}

HostStatus Derivative(RealVector x, const double* initial, const double* final, const double* dt, ErrorCode* errorOut) {
  if (!(*dt > 0)) return Report(kErrSampleInterval, errorOut, x);
  // The method is fixed to kDerivativeCentral2, so there is no boundary count to look up as in
  // Differentiate.
  return Report(quern::DerivativeCore(Data(x), Length(x), initial, final, kDerivativeCentral2, nullptr, *dt), errorOut,
                x);
}

ErrorCode Integral90(RealVector x, RealVector initial, RealVector final, int32_t method, double dt) {
  return EmptyOnError(Integrate(x, initial, final, method, dt), x);
}

HostStatus Integral(RealVector x, const double* initial, const double* final, const double* dt, ErrorCode* errorOut) {
  return Report(quern::IntegralCore(Data(x), Length(x), initial, final, nullptr, kRunningIntegralSimpson, *dt),
                errorOut, x);
}

ErrorCode unWrap85(RealVector x, int32_t mode) {
  // An empty array is reported as inconsistent sizes, not as empty input like elsewhere here.
  return EmptyOnError(IsEmpty(x) ? kErrInconsistentSizes : quern::UnwrapPhase(Data(x), mode, Length(x)), x);
}

ErrorCode unWrap(RealVector x, ErrorCode* errorOut) { return *errorOut = unWrap85(x, kUnwrapRadians); }
