// The product of many reflectors, formed a block of them at a time by matrix products.
//
// The solvers form it once the reduced matrix is known, so the order of the sums in the BLAS reaches the last bits of
// their vectors only, and never the number of iterations or the sign of a vector.

#pragma once

#include <cstdint>

namespace quern {

// The elements of scratch that ExpandReflectorsInBlocks takes for `count` reflectors of `length` elements; 0 if it
// takes them one at a time anyway.
int64_t BlockExpansionSize(int32_t count, int32_t length);

// ExpandReflectors (orthogonal.h), with all but the last block of reflectors applied to the columns formed before
// them as I − V·T·Vᴴ. Only the rounding differs. Without scratch the reflectors are taken one at a time.
template <class T>
void ExpandReflectorsInBlocks(T* rows, int32_t count, int32_t length, T* work);

}  // namespace quern
