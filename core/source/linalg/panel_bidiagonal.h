// The reduction to bidiagonal form a panel of columns and rows at a time, with the rest of the matrix brought up to
// date once a panel by a matrix product.
//
// It gives the reflectors of the reduction one at a time, to rounding, and leaves them where that does. Since the
// bidiagonal then differs in its last bits, so may the number of sweeps that the diagonalisation takes.

#pragma once

#include <cstdint>

namespace quern {

// The elements of scratch that ReduceByPanels takes for a matrix of `count` columns of `length` elements; 0 if it is
// too small for the panels to pay.
template <class T>
int64_t PanelReductionSize(int32_t count, int32_t length);

// The matrix has `count` columns of `length` ≥ count elements, one after another. Column i comes to hold from its
// diagonal on the reflector that makes d[i] of it; e[i + 1] is what the reflector of row i leaves of that row. If
// `right` is not null, its row i + 1 receives from i + 1 on the conjugate of that reflector. The reduction stops where
// the part that is left is too small for a panel, and returns the index of the first column not reduced, whose block
// from there on it has brought up to date.
template <class T>
int32_t ReduceByPanels(T* columns, int32_t count, int32_t length, T* d, T* e, T* right, T* work);

}  // namespace quern
