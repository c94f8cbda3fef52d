// Reductions to condensed form a panel of columns at a time. The reflectors of a panel are formed against the panel
// alone, each column first brought up to date with what the panel's earlier reflectors do to it, and the rest of the
// matrix then takes the whole panel in one matrix product. Dongarra, Sorensen and Hammarling, Block reduction of
// matrices to condensed forms for eigenvalue computations, J. Comput. Appl. Math. 27, 1989.
//
// Each element meets the same reflectors as in the reduction one reflector at a time, in sums of another order, so
// only the rounding differs.

#pragma once

#include <cstdint>

namespace quern {

// The order from which the tridiagonal form is reached by panels. Below it the matrix stays in the cache between
// reflectors, and the one-at-a-time reduction is as fast.
inline constexpr int32_t kLeastForTridiagonalPanels = 640;

// The elements of scratch that TridiagonaliseByPanels takes for a matrix of order n.
int64_t TridiagonalPanelSize(int32_t n);

// M is Hermitian of order n, held by its lower triangle in columns `stride` apart. Column i, from the subdiagonal
// down, becomes the reflector (orthogonal.h) that takes it to the first axis, and subdiagonal[i] what the reflection
// makes of it, for i up to the count returned; the columns beyond are left reduced by those reflectors from both
// sides. A real reflector takes a first element of zero as negative.
template <class T>
int32_t TridiagonaliseByPanels(T* m, int32_t n, int32_t stride, T* subdiagonal, T* work);

}  // namespace quern
