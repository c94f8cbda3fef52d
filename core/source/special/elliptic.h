// Elliptic integrals and Jacobi's functions, of the parameter m = k² in [0, 1].

#pragma once

namespace quern {

// K(m) and E(m).
double qkCompleteEllipticI1(double m);
double qkCompleteEllipticI2(double m);

// F(φ|m) and E(φ|m).
double qkEllipticI1(double phi, double m);
double qkEllipticI2(double phi, double m);

// Returns the amplitude am(u|m). Null outputs are skipped, and all are for a bad argument.
double qkEllipticJ(double* cn, double* sn, double* dn, double u, double m);

}  // namespace quern
