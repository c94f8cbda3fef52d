/*
 * Evaluates elliptic integrals and Jacobi functions, choosing the complete integral by a flag or
 * by a NaN amplitude.
 */
#include "special/elliptic.h"
#include "frame/floating.h"
#include "quern/special.h"

void TS_Elliptic1_85(double* out, int32_t complete, double m, double phi) {
  *out = complete == kSpecialComplete ? quern::qkCompleteEllipticI1(m) : quern::qkEllipticI1(phi, m);
}

// The result of the NaN test serves as the flag, so kSpecialComplete must equal the value of a
// true test.
void TS_Elliptic1(double* out, double m, double phi) { TS_Elliptic1_85(out, quern::qkIsNaN(phi), m, phi); }

void TS_Elliptic2_85(double* out, int32_t complete, double m, double phi) {
  *out = complete == kSpecialComplete ? quern::qkCompleteEllipticI2(m) : quern::qkEllipticI2(phi, m);
}

void TS_Elliptic2(double* out, double m, double phi) { TS_Elliptic2_85(out, quern::qkIsNaN(phi), m, phi); }

void TS_EllipticJ(double* cn, double* sn, double* dn, double* phi, double u, double m) {
  const double amplitude = quern::qkEllipticJ(cn, sn, dn, u, m);
  // The amplitude is optional: a null phi drops it.
  if (phi) *phi = amplitude;
}
