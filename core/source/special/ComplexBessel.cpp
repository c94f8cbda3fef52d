/*
 * Evaluates Bessel, Hankel and Airy functions of a complex argument, one order at a time, by
 * handing the work to the AMOS routines. The cylinder and Airy functions each wrap their routine
 * in a lambda and go through CallAmos, which screens the input and turns the package's flag into
 * an ErrorCode. The spherical ones first let a cylinder function of order n + ½ fill out, then
 * multiply out in place by √(π/(2z)).
 */
#include "platform/amos/amos.h"
#include "quern/special.h"
#include "special/complex_bessel.h"
#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

constexpr int32_t kOneMember = 1;

// Runs routine(re, im, kode, nz, ierr). NaN would pass the package's own range tests, and can crash it.
template <class Routine>
ErrorCode CallAmos(double nu, Complex z, int32_t scaling, Routine routine) {
  if (std::isnan(nu) || std::isnan(z.re) || std::isnan(z.im)) return kErrBesselInput;
  if (scaling != kBesselUnscaled && scaling != kBesselScaled) return kErrBesselInput;
  const int32_t kode = scaling + 1;
  int32_t underflows = 0, flag = amos::kNormal;
  // z is a copy local to this call, so out may point to the caller's own argument. The count of
  // underflows is dropped, and the flag alone decides the status.
  routine(&z.re, &z.im, &kode, &underflows, &flag);
  return CxBesErrorCode(flag);
}

// For the three routines that share a signature.
ErrorCode CallCylinder(decltype(zbesj_) routine, double nu, Complex z, int32_t scaling, Complex* out) {
  return CallAmos(nu, z, scaling, [&](auto re, auto im, auto kode, auto nz, auto ierr) {
    routine(re, im, &nu, kode, &kOneMember, &out->re, &out->im, nz, ierr);
  });
}

// On the negative real axis the quotient has the imaginary part −0, which selects the root that matches the package's
// side of the cut.
template <class Cylinder>
ErrorCode Spherical(Complex z, Complex* out, Cylinder cylinder) {
  if (z == 0.0) return kErrBesselInput;
  const ErrorCode status = cylinder();
  if (Failed(status)) return status;
  // For tiny z the quotient π/(2z) would overflow although its root does not. With z = 1e-310 it
  // would be 1.6e310; multiplying z by 2^100 makes it about 1.2e280, whose root 1.1e140 times 2^50
  // is the wanted 1.25e155.
  const double lift = Abs1(z) < 1e-300 ? 0x1p50 : 1;
  const Complex factor = Sqrt(kHalfPi / (z * lift * lift)) * lift;
  CxMulInPlace(out, &factor);
  return AreFinite(out->re, out->im) ? status : kErrOverflow;
}

}  // namespace

ErrorCode CxBesErrorCode(int32_t ierr) {
  switch (ierr) {
    case amos::kNormal: return kOk;
    case amos::kBadInput: return kErrBesselInput;
    case amos::kOverflowed: return kErrOverflow;
    // The one flag that becomes a warning, since out still holds a usable value.
    case amos::kHalfTheDigits: return kWarnInaccurate;
    case amos::kNoDigits: return kErrSignificanceLost;
    case amos::kNotTerminated: return kErrNoConvergence;
    default: return kErrInternal;
  }
}

ErrorCode qkCxBesJ(double nu, const Complex* z, int32_t scaling, Complex* out) {
  return CallCylinder(zbesj_, nu, *z, scaling, out);
}

ErrorCode qkCxBesI(double nu, const Complex* z, int32_t scaling, Complex* out) {
  return CallCylinder(zbesi_, nu, *z, scaling, out);
}

ErrorCode qkCxBesK(double nu, const Complex* z, int32_t scaling, Complex* out) {
  return CallCylinder(zbesk_, nu, *z, scaling, out);
}

ErrorCode qkCxBesY(double nu, const Complex* z, int32_t scaling, Complex* out) {
  return CallAmos(nu, *z, scaling, [&](auto re, auto im, auto kode, auto nz, auto ierr) {
    // zbesy_ needs scratch space for as many members as it computes, here one.
    Complex work = 0.0;
    zbesy_(re, im, &nu, kode, &kOneMember, &out->re, &out->im, nz, &work.re, &work.im, ierr);
  });
}

ErrorCode qkCxBesH(double nu, const Complex* z, int32_t kind, int32_t scaling, Complex* out) {
  return CallAmos(nu, *z, scaling, [&](auto re, auto im, auto kode, auto nz, auto ierr) {
    zbesh_(re, im, &nu, kode, &kind, &kOneMember, &out->re, &out->im, nz, ierr);
  });
}

ErrorCode qkCxAiryA(const Complex* z, int32_t id, int32_t scaling, Complex* out) {
  return CallAmos(0, *z, scaling, [&](auto re, auto im, auto kode, auto nz, auto ierr) {
    zairy_(re, im, &id, kode, &out->re, &out->im, nz, ierr);
  });
}

ErrorCode qkCxAiryB(const Complex* z, int32_t id, int32_t scaling, Complex* out) {
  // zbiry_ reports no underflows, so that argument stays unused. An Airy function has no order
  // either, and the 0 only satisfies the NaN test.
  return CallAmos(0, *z, scaling, [&](auto re, auto im, auto kode, auto /*nz*/, auto ierr) {
    zbiry_(re, im, &id, kode, &out->re, &out->im, ierr);
  });
}

ErrorCode qkCxBesSpherical(const Complex* z, int32_t scaling, Complex* out, CxBesKernel kernel, double n) {
  return Spherical(*z, out, [=] { return kernel(n + 0.5, z, scaling, out); });
}

ErrorCode qkCxBesHSpherical(double n, const Complex* z, int32_t kind, int32_t scaling, Complex* out) {
  return Spherical(*z, out, [=] { return qkCxBesH(n + 0.5, z, kind, scaling, out); });
}

}  // namespace quern
