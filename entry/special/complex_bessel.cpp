/*
 * Evaluates Bessel, Hankel and Airy functions of a complex argument, reading scalars through
 * pointers and returning the core's status unchanged. The output is not cleared here on failure.
 */
#include "special/complex_bessel.h"
#include "quern/special.h"

ErrorCode TS_CxBesselJr(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  return quern::qkCxBesJ(*order, z, *scaling, out);
}

ErrorCode TS_CxBesselYr(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  return quern::qkCxBesY(*order, z, *scaling, out);
}

ErrorCode TS_CxBesselIr(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  return quern::qkCxBesI(*order, z, *scaling, out);
}

ErrorCode TS_CxBesselKr(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  return quern::qkCxBesK(*order, z, *scaling, out);
}

ErrorCode TS_CxBesselHr(const double* order, const Complex* z, const int32_t* kind, const int32_t* scaling,
                        Complex* out) {
  return quern::qkCxBesH(*order, z, *kind, *scaling, out);
}

ErrorCode TS_CxBesselJs(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  // The spherical form is built on the cylindrical one: the core gets that function as a callback,
  // and the order follows as the argument to call it with.
  return quern::qkCxBesSpherical(z, *scaling, out, quern::qkCxBesJ, *order);
}

ErrorCode TS_CxBesselYs(const double* order, const Complex* z, const int32_t* scaling, Complex* out) {
  return quern::qkCxBesSpherical(z, *scaling, out, quern::qkCxBesY, *order);
}

ErrorCode TS_CxBesselHs(const double* order, const Complex* z, const int32_t* kind, const int32_t* scaling,
                        Complex* out) {
  return quern::qkCxBesHSpherical(*order, z, *kind, *scaling, out);
}

ErrorCode TS_CxAiry(const Complex* z, const int32_t* selector, const int32_t* scaling, Complex* out) {
  // The selectors run in one sequence, the Ai pair before the Bi pair, and the range test and the
  // split below depend on that order.
  if (*selector < kAiryAi || *selector > kAiryBiPrime) return kErrInvalidSelector;
  // Subtracting the first selector of the pair gives each core function a 0 for the value and a 1
  // for the derivative.
  return *selector < kAiryBi ? quern::qkCxAiryA(z, *selector - kAiryAi, *scaling, out)
                             : quern::qkCxAiryB(z, *selector - kAiryBi, *scaling, out);
}
