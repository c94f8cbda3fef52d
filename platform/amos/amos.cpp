// The stand-in for AMOS: the package's checks, scalings and flags around the connection formulas, which express each
// function in the upper half-plane by I and K in the right one. The lower half-plane is its mirror image.

#include "platform/amos/amos.h"

#include <algorithm>
#include <cmath>

#include "frame/integers.h"
#include "platform/amos/half_plane.h"
#include "special/airy_series.h"
#include "special/kernels.h"

namespace quern::amos {
namespace {

using namespace special;

constexpr Complex kI(0, 1);

// Beyond this size of an order or a phase the package gives up, and beyond its root it warns.
constexpr double kLargest = 0.5 * kMaxInt32;

// The package takes anything closer to a singularity for an overflow.
constexpr double kSmallest = 1000 * kMinNormal;

// e^(iπx).
Complex HalfTurns(double x) { return {CosPi(x), SinPi(x)}; }

// Combine for −π/2 <= arg z <= 3π/2, by DLMF 10.34.1 and 10.34.2.
Complex Continued(double nu, Complex z, bool is_left, Complex of_i, Complex of_k, Complex shift) {
  if (!is_left) return Combine(nu, z, of_i, of_k, shift);
  const Complex turn = HalfTurns(nu);
  return Combine(nu, -z, of_i * turn - kPi * kI * of_k, of_k * Conj(turn), shift);
}

enum class Bessel { J, Y, H1, H2, I, K };

// The logarithm of the scale factor.
Complex ShiftOf(Bessel kind, Complex z) {
  switch (kind) {
    case Bessel::H1: return -kI * z;
    case Bessel::H2: return kI * z;
    case Bessel::I: return -std::abs(z.re);
    case Bessel::K: return z;
    default: return -z.im;
  }
}

// For Im z >= 0. DLMF 10.27.6 and 10.27.8 give J and H1, and Y and H2 follow from H = J ± iY.
Complex BesselAbove(Bessel kind, double nu, Complex z, Complex shift) {
  if (kind == Bessel::I) return Continued(nu, z, z.re < 0, 1.0, 0.0, shift);
  if (kind == Bessel::K) return Continued(nu, z, z.re < 0, 0.0, 1.0, shift);
  const Complex turned(z.im, -z.re), j = HalfTurns(0.5 * nu), h = -2 / kPi * kI * Conj(j);
  switch (kind) {
    case Bessel::J: return Combine(nu, turned, j, 0.0, shift);
    case Bessel::Y: return Combine(nu, turned, kI * j, -kI * h, shift);
    case Bessel::H1: return Combine(nu, turned, 0.0, h, shift);
    default: return Combine(nu, turned, 2.0 * j, -h, shift);
  }
}

Complex BesselAt(Bessel kind, double nu, Complex z, bool scaled) {
  if (z == 0.0) return nu == 0 ? 1.0 : 0.0;
  if (z.im < 0) {
    const Bessel mirrored = kind == Bessel::H1 ? Bessel::H2 : kind == Bessel::H2 ? Bessel::H1 : kind;
    return Conj(BesselAt(mirrored, nu, Conj(z), scaled));
  }
  const Complex value = BesselAbove(kind, nu, z, scaled ? ShiftOf(kind, z) : 0.0);
  const bool is_real = z.im == 0 && z.re > 0 && kind != Bessel::H1 && kind != Bessel::H2;
  return is_real ? value.re : value;
}

// By the Maclaurin series near 0, and elsewhere by DLMF 9.6.2 to 9.6.5 with I_−ν = I_ν + (2/π)·sin πν·K_ν.
Complex AiryAt(bool is_bi, bool derivative, Complex z, bool scaled) {
  if (z.im < 0) return Conj(AiryAt(is_bi, derivative, Conj(z), scaled));
  const Complex root = z.im != 0 ? Sqrt(z) : z.re < 0 ? Complex(0, std::sqrt(-z.re)) : Complex(std::sqrt(z.re));
  const Complex zeta = 2.0 / 3 * z * root;
  const Complex shift = !scaled ? 0.0 : is_bi ? Complex(-std::abs(zeta.re)) : zeta;

  Complex value;
  if (Abs(z) <= 2) {
    const AiryValues<Complex> all = AiryBySeries(z);
    value = Exp(shift) * (is_bi ? (derivative ? all.bi_slope : all.bi) : (derivative ? all.ai_slope : all.ai));
  } else {
    const double nu = derivative ? 2.0 / 3 : 1.0 / 3;
    const Complex factor = (derivative ? z : root) / kSqrt3;
    const double of_k = (is_bi ? kSqrt3 : derivative ? -1 : 1) / kPi;
    value = Continued(nu, zeta, zeta.re < 0 || z.re < 0, is_bi ? 2.0 * factor : 0.0, of_k * factor, shift);
  }
  return z.im == 0 && shift.im == 0 ? value.re : value;
}

// Where a routine leaves its result.
struct Outputs {
  double *re, *im;
  int32_t* underflows;
};

// `size` is what the package judges the loss of digits by.
template <class Function>
Flag Deliver(double size, Function function, Outputs outputs) {
  if (!(size <= kLargest)) return kNoDigits;
  const Complex value = function();
  if (!AreFinite(value.re, value.im)) return kOverflowed;
  *outputs.re = value.re, *outputs.im = value.im;
  *outputs.underflows = value == 0.0;
  return size * size > kLargest ? kHalfTheDigits : kNormal;
}

Flag RunBessel(Bessel kind, Complex z, double nu, int32_t kode, int32_t n, Outputs outputs) {
  const bool is_singular = kind != Bessel::J && kind != Bessel::I;
  *outputs.underflows = 0;
  if (!(nu >= 0) || kode < 1 || kode > 2 || n != 1 || (is_singular && z == 0.0)) return kBadInput;
  const double size = Abs(z);
  if (is_singular && size < kSmallest && nu <= kLargest) return kOverflowed;
  const auto function = [=] { return BesselAt(kind, nu, z, kode == 2); };
  return Deliver(std::max(size, nu), function, outputs);
}

Flag RunAiry(bool is_bi, Complex z, int32_t id, int32_t kode, Outputs outputs) {
  *outputs.underflows = 0;
  if (id < 0 || id > 1 || kode < 1 || kode > 2) return kBadInput;
  const auto function = [=] { return AiryAt(is_bi, id == 1, z, kode == 2); };
  return Deliver(Abs(z) * std::sqrt(Abs(z)), function, outputs);
}

}  // namespace
}  // namespace quern::amos

using quern::amos::Bessel;
using quern::amos::RunAiry;
using quern::amos::RunBessel;

void zbesj_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr) {
  *ierr = RunBessel(Bessel::J, {*zr, *zi}, *fnu, *kode, *n, {cyr, cyi, nz});
}

void zbesy_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, double* /*cwrkr*/, double* /*cwrki*/, int32_t* ierr) {
  *ierr = RunBessel(Bessel::Y, {*zr, *zi}, *fnu, *kode, *n, {cyr, cyi, nz});
}

void zbesi_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr) {
  *ierr = RunBessel(Bessel::I, {*zr, *zi}, *fnu, *kode, *n, {cyr, cyi, nz});
}

void zbesk_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr) {
  *ierr = RunBessel(Bessel::K, {*zr, *zi}, *fnu, *kode, *n, {cyr, cyi, nz});
}

void zbesh_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* m,
            const int32_t* n, double* cyr, double* cyi, int32_t* nz, int32_t* ierr) {
  *nz = 0;
  *ierr = *m != 1 && *m != 2
              ? quern::amos::kBadInput
              : RunBessel(*m == 1 ? Bessel::H1 : Bessel::H2, {*zr, *zi}, *fnu, *kode, *n, {cyr, cyi, nz});
}

void zairy_(const double* zr, const double* zi, const int32_t* id, const int32_t* kode, double* air, double* aii,
            int32_t* nz, int32_t* ierr) {
  *ierr = RunAiry(false, {*zr, *zi}, *id, *kode, {air, aii, nz});
}

void zbiry_(const double* zr, const double* zi, const int32_t* id, const int32_t* kode, double* bir, double* bii,
            int32_t* ierr) {
  int32_t underflows;
  *ierr = RunAiry(true, {*zr, *zi}, *id, *kode, {bir, bii, &underflows});
}
