// The chirp-Z and Zak transforms, as quern/transform.h describes them. T is double or Complex.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/transform.h"

namespace quern {

// kErrNonFinite or kErrZeroValue, for a and then for w.
ErrorCode CheckChirpContour(const Complex* a, const Complex* w);

// Σ g[j]·w^(jk) over j < n, for a w that is not 0: one value of the direct algorithm.
Complex DirectChirpSum(const Complex* g, int32_t n, const Complex* w, int32_t k);

template <class T>
ErrorCode ChirpZT(const T* x, int32_t n, uint32_t algorithm, const Complex* a, const Complex* w, Complex* out,
                  int32_t count);
inline constexpr auto CxChirpZT = ChirpZT<Complex>;

// The result goes over the transform if out is null.
ErrorCode InvChirpZT(Complex* transform, int32_t n, const Complex* a, const Complex* w, Complex* out, int32_t count);

// Codes: kErrEmptyInput; kErrTransformLength; kErrLengthTooLarge; kErrInternal unless the table is that of `length`.
template <class T>
ErrorCode ZakTransform(const qxfft_table* table, const T* x, int32_t n, int32_t decimation, int32_t length,
                       int32_t shift, Complex* out, int32_t count);
inline constexpr auto ReDZT = ZakTransform<double>;
inline constexpr auto CxDZT = ZakTransform<Complex>;

}  // namespace quern
