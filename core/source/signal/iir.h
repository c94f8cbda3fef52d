#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// Filters x by a[0]·y[i] = Σ b[k]·x[i-k] - Σ a[k]·y[i-k] in direct form I. y may be x. Nothing is allocated.
//
// `b_state` holds the last nb - 1 inputs and `a_state` the last na - 1 outputs, oldest first; both are updated. If
// na < 1 or `a` or `a_state` is null, the filter is b alone. So `a_state` must not be null for na = 1, although it is
// empty. With a denominator, parts of an output that are no larger than the smallest normal number become 0.
//
// The signal and the coefficients are each double or Complex, and the output is Complex if either is.
// Codes: kErrEmptyInput for n < 1 or nb < 1.
template <class Input, class Coefficient, class Output>
ErrorCode IIRFilterCore(const Input* x, int32_t n, const std::type_identity_t<Coefficient>* a,
                        std::type_identity_t<Output>* a_state, int32_t na, const Coefficient* b,
                        std::type_identity_t<Input>* b_state, int32_t nb, Output* y);

}  // namespace quern
