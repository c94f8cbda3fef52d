/*
 * Scales, normalises and converts arrays in place, so the caller's input array is also the output.
 * The functions are thin wrappers: they put the arguments in the order the core expects and pass
 * the status, the array and any scalar results to Report or EmptyOnError. Argument order differs
 * between sibling functions, so callers and core calls need to be matched with care.
 */
#include "numeric/scaling.h"

#include "entry/entry.h"
#include "frame/arrays.h"
#include "linalg/products.h"
#include "numeric/polar.h"
#include "quern/numeric.h"

namespace {

constexpr int32_t kNormalise = 1;

// Both converters fit one function pointer type because their signatures agree; a converter with
// different parameters wouldn't compile here.
ErrorCode ConvertPairs(decltype(quern::PolarToRect1D) convert, RealVector first, RealVector second) {
  // A single length is passed for both arrays, so unequal lengths would make the converter run
  // past the shorter one.
  if (Length(first) != Length(second)) return kErrLengthMismatch;
  // The inputs are also the outputs, so the converter must read both values of a pair before it
  // writes either.
  return convert(Data(first), Data(second), Length(first), Data(first), Data(second));
}

}  // namespace

// b comes before a in this parameter list, but Line1Core takes a first. LinEv below has them in
// the core's order.
HostStatus Line1(RealVector x, const double* b, const double* a, ErrorCode* errorOut) {
  return Report(quern::Line1Core(Data(x), Length(x), nullptr, *a, *b), errorOut, x);
}

HostStatus LinEv(RealMatrix x, const double* a, const double* b, ErrorCode* errorOut) {
  return Report(quern::LinEvCore(Data(x), Rows(x), Cols(x), nullptr, *a, *b), errorOut, x);
}

// sdev comes before mean here and after it in Norm2, while both cores take mean first. Both are
// double pointers, so the compiler won't catch a swap.
HostStatus Norm1(RealVector x, double* sdev, double* mean, ErrorCode* errorOut) {
  return Report(quern::Normalize1D(Data(x), Length(x), nullptr, mean, sdev), errorOut, x, mean, sdev);
}

HostStatus Norm2(RealMatrix x, double* mean, double* sdev, ErrorCode* errorOut) {
  return Report(quern::Normalize2D(Data(x), Rows(x), Cols(x), nullptr, mean, sdev), errorOut, x, mean, sdev);
}

HostStatus QS1D(RealVector x, double* scale, ErrorCode* errorOut) {
  return Report(quern::QuickScale1D(Data(x), Length(x), nullptr, scale), errorOut, x, scale);
}

HostStatus QScale(RealMatrix x, double* scale, ErrorCode* errorOut) {
  return Report(quern::QuickScale2D(Data(x), Rows(x), Cols(x), nullptr, scale), errorOut, x, scale);
}

HostStatus Scale1DWBK(RealVector x, double* offset, double* scale, ErrorCode* errorOut) {
  return Report(quern::Scale1D(Data(x), Length(x), nullptr, offset, scale), errorOut, x, offset, scale);
}

// Takes scale before offset, the opposite of Scale1DWBK; the core and Report get offset first in
// both.
HostStatus Scale(RealMatrix x, double* scale, double* offset, ErrorCode* errorOut) {
  return Report(quern::Scale2D(Data(x), Rows(x), Cols(x), nullptr, offset, scale), errorOut, x, offset, scale);
}

HostStatus unitVector80_head(RealVector x, double* norm, double p, ErrorCode* errorOut) {
  // kNormalise selects the mode of VectorNorm, and the norm comes back separately from the array.
  return Report(quern::VectorNorm(Data(x), Length(x), norm, kNormalise, p), errorOut, x, norm);
}

HostStatus unitVector_head(RealVector x, double* norm, ErrorCode* errorOut) {
  return unitVector80_head(x, norm, 2, errorOut);
}

ErrorCode CxUnitVector80_head(ComplexVector x, double* norm, double p) {
  return EmptyOnError(quern::CxVectorNorm(Data(x), Length(x), norm, kNormalise, p), x, norm);
}

ErrorCode CxUnitVector_head(ComplexVector x, double* norm) { return CxUnitVector80_head(x, norm, 2); }

HostStatus PolarToRect1D_head(RealVector magnitudes, RealVector phases, ErrorCode* errorOut) {
  return Report(ConvertPairs(quern::PolarToRect1D, magnitudes, phases), errorOut, magnitudes, phases);
}

HostStatus RectToPolar1D_head(RealVector x, RealVector y, ErrorCode* errorOut) {
  return Report(ConvertPairs(quern::RectToPolar1D, x, y), errorOut, x, y);
}
