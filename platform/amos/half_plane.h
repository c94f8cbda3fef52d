// The modified Bessel functions in the right half-plane, to which the stand-in reduces everything else.

#pragma once

#include "frame/complex.h"

namespace quern::amos {

// e^shift·(of_i·I_ν(z) + of_k·K_ν(z)) for 0 <= ν < 2^30, Re z >= 0 and 0 < |z| < 2^30. The shift joins the exponents
// before any exponential is taken, so the result is infinite or NaN only if it overflows itself.
Complex Combine(double nu, Complex z, Complex of_i, Complex of_k, Complex shift);

}  // namespace quern::amos
