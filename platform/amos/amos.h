// The Fortran interface of AMOS (D. E. Amos, ACM Algorithm 644): Bessel and Airy functions of complex argument.
// cmake/Amos.cmake links either the package or the stand-in in this folder, which serves n = 1 only.
//
// The cut is the negative real axis, which belongs to the upper half-plane whatever the sign of its zero. `kode` is 1
// for the plain function and 2 for the exponentially scaled one. `nz` counts the results that underflowed to 0.

#pragma once

#include <cstdint>

namespace quern::amos {

// The values of `ierr`.
enum Flag : int32_t { kNormal, kBadInput, kOverflowed, kHalfTheDigits, kNoDigits, kNotTerminated };

}  // namespace quern::amos

extern "C" {

void zbesj_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr);
void zbesy_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, double* cwrkr, double* cwrki, int32_t* ierr);
void zbesi_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr);
void zbesk_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* n, double* cyr,
            double* cyi, int32_t* nz, int32_t* ierr);
void zbesh_(const double* zr, const double* zi, const double* fnu, const int32_t* kode, const int32_t* m,
            const int32_t* n, double* cyr, double* cyi, int32_t* nz, int32_t* ierr);

// `id` is 0 for the function and 1 for its derivative.
void zairy_(const double* zr, const double* zi, const int32_t* id, const int32_t* kode, double* air, double* aii,
            int32_t* nz, int32_t* ierr);
void zbiry_(const double* zr, const double* zi, const int32_t* id, const int32_t* kode, double* bir, double* bii,
            int32_t* ierr);
}
